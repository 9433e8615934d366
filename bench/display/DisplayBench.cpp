// A frame of moving sprites from one atlas, drawn by the display list (traverse,
// batch, upload, draw) against the same quads as one prebuilt vertex array drawn
// with one call. Both finish the GPU inside the timed loop, so a software
// rasteriser cannot defer the work.
//
// Six shapes of frame: 1,000, 5,000 and 20,000 sprites of 2 px (the shape of an
// interface frame, where fixed per-frame costs show) and of 24 px (bound by
// filling pixels). For each, both sides are built once and run paired and
// interleaved in one process: a short burst of frames of one, then of the
// other (their order alternating), many times over (more for quick shapes). The shape's ratio is the
// median of the pairs' ratios: the two bursts of a pair run a few frames apart,
// so a change in the machine's load moves both, and one busy moment moves one
// pair, not the figure. Prints one line per shape, then "display_ratio R": the
// worst of the six, each with the machine's load average.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "display/DisplayHost.h"
#include "display/Mesh.h"
#include "display/TextureAtlas.h"
#include "../support/Interleaved.h"
#include "../support/Load.h"
#include "../support/RawQuads.h"

using namespace display;

namespace {
constexpr int kWidth = 1024, kHeight = 768;
// At least kMinPairs pairs, more for quick shapes until both sides together
// ran for kMinTimedMs (a frame of a few milliseconds is at the mercy of the
// scheduler on a loaded machine; many pairs settle its median).
constexpr int kMinPairs = 21, kMaxPairs = 301, kFramesPerBurst = 4;
constexpr double kMinTimedMs = 3000;

std::string regionName(int i) {
    char name[8];
    std::snprintf(name, sizeof name, "s%d", i);
    return name;
}

struct Shared {
    std::unique_ptr<DisplayHost> host;
    std::shared_ptr<TextureAtlas> atlas;
};

Shared& shared() {
    static Shared s;
    if (!s.host) {
        s.host = bench::makeHost(kWidth, kHeight);
        if (!s.host) std::exit(1);
        // 8 × 8 sprites of 24 × 24 in one 256 × 256 atlas, each with a soft edge.
        Bitmap b(256, 256);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                const int cx = x % 32 - 12, cy = y % 32 - 12;
                const uint32_t a = cx * cx + cy * cy < 144 ? 0xFF : 0x40;
                b.setPixel(x, y, (a << 24) | ((x * 7) & 255) << 16 | ((y * 5) & 255) << 8 | 0x80);
            }
        s.atlas = std::make_shared<TextureAtlas>(Texture::fromBitmap(b));
        for (int i = 0; i < 64; ++i) {
            s.atlas->addRegion(regionName(i), Rectangle((i % 8) * 32.f, (i / 8) * 32.f, 24, 24));
            s.atlas->addRegion("small" + regionName(i), Rectangle((i % 8) * 32.f + 11, (i / 8) * 32.f + 11, 2, 2));
        }
    }
    return s;
}

struct Mover {
    std::shared_ptr<Image> image;
    float vx, vy;
};

// The display list's side: sprites on the stage, moved and drawn each frame.
class DisplayListSide {
public:
    DisplayListSide(Shared& s, int n, int size) : s_(s), size_(size) {
        Stage& stage = s.host->stage();
        stage.removeChildren(0, -1, true);
        uint32_t seed = 12345;
        auto rnd = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return (seed >> 8) / 16777216.0f;
        };
        const std::string prefix = size == 24 ? "" : "small";
        for (int i = 0; i < n; ++i) {
            auto img = std::make_shared<Image>(s.atlas->getTexture(prefix + regionName(i % 64)));
            img->setX(rnd() * (kWidth - size));
            img->setY(rnd() * (kHeight - size));
            stage.addChild(img);
            movers_.push_back({img, rnd() * 4 - 2, rnd() * 4 - 2});
        }
    }
    ~DisplayListSide() { s_.host->stage().removeChildren(0, -1, true); }
    // Each sprite bounces off the window's edges and stays wholly inside it, as
    // the raw side's sprites do: a software rasteriser sends every draw that
    // holds a triangle across the window's edge through its clipper (a pass over
    // the draw's vertices per block of output), a cost the raw side's quads
    // never pay.
    void frame() {
        const float right = static_cast<float>(kWidth - size_), bottom = static_cast<float>(kHeight - size_);
        for (Mover& m : movers_) {
            float x = m.image->x() + m.vx, y = m.image->y() + m.vy;
            if (x < 0 || x > right) {
                m.vx = -m.vx;
                x = std::clamp(x, 0.f, right);
            }
            if (y < 0 || y > bottom) {
                m.vy = -m.vy;
                y = std::clamp(y, 0.f, bottom);
            }
            m.image->setX(x);
            m.image->setY(y);
        }
        s_.host->render();
        s_.host->painter().backend()->finish();
    }
    int drawCalls() const { return s_.host->lastFrameStats().drawCalls; }

private:
    Shared& s_;
    int size_;
    std::vector<Mover> movers_;
};

// The least the same frame must do: the same quads, prebuilt once, drawn with
// one glDrawArrays and a minimal program.
class RawSide {
public:
    RawSide(Shared& s, int n, int size) : quads_(kWidth, kHeight, prepare(s), triangles(n, size)) {}
    void frame() { quads_.frame(); }

private:
    static TextureHandle prepare(Shared& s) {
        s.host->stage().removeChildren(0, -1, true);
        s.host->render();  // binds the framebuffer and uploads the atlas
        return s.atlas->texture()->root()->currentHandle();
    }
    static std::vector<GpuVertex> triangles(int n, int size) {
        std::vector<GpuVertex> verts;
        verts.reserve(static_cast<std::size_t>(n) * 6);
        uint32_t seed = 12345;
        auto rnd = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return (seed >> 8) / 16777216.0f;
        };
        const float inset = size == 24 ? 0 : 11;
        for (int i = 0; i < n; ++i) {
            const float x = rnd() * (kWidth - size), y = rnd() * (kHeight - size);
            rnd();
            rnd();
            const float u = ((i % 64 % 8) * 32 + inset) / 256.f, v = ((i % 64 / 8) * 32 + inset) / 256.f,
                        d = size / 256.f;
            const float w = static_cast<float>(size);
            const GpuVertex q[4] = {{x, y, u, v, 255, 255, 255, 255},
                                    {x + w, y, u + d, v, 255, 255, 255, 255},
                                    {x, y + w, u, v + d, 255, 255, 255, 255},
                                    {x + w, y + w, u + d, v + d, 255, 255, 255, 255}};
            for (int k : {0, 1, 2, 1, 3, 2}) verts.push_back(q[k]);
        }
        return verts;
    }

    bench::RawQuads quads_;
};

struct Shape {
    int sprites;
    int size;
};
const Shape kShapes[] = {{1000, 2}, {5000, 2}, {20000, 2}, {1000, 24}, {5000, 24}, {20000, 24}};

struct Result {
    double ours = 0, raw = 0, ratio = 0, load = -1;
    int drawCalls = 0;
};
std::map<std::string, Result>& results() {
    static std::map<std::string, Result> r;
    return r;
}
std::string key(const Shape& shape) {
    return std::to_string(shape.sprites) + " sprites of " + std::to_string(shape.size) + " px";
}

// One shape, both sides, interleaved: ours then raw, raw then ours, ... Both
// scenes are made once, outside the timing; the raw side's first (it clears
// the stage).
void BM_DisplayListAgainstRaw(benchmark::State& state) {
    const Shape shape = kShapes[state.range(0)];
    Shared& s = shared();
    for (auto _ : state) {
        std::vector<double> ours, raw, ratios;
        RawSide rawSide(s, shape.sprites, shape.size);
        DisplayListSide side(s, shape.sprites, shape.size);
        side.frame();  // the first frame uploads the batch buffers
        rawSide.frame();
        double timed = 0;
        for (int pair = 0; pair < kMaxPairs && (pair < kMinPairs || timed < kMinTimedMs); ++pair) {
            double o = 0, r = 0;
            if (pair % 2 == 0) {
                o = bench::burstMs(side, kFramesPerBurst);
                r = bench::burstMs(rawSide, kFramesPerBurst);
            } else {
                r = bench::burstMs(rawSide, kFramesPerBurst);
                o = bench::burstMs(side, kFramesPerBurst);
            }
            timed += (o + r) * kFramesPerBurst;
            ours.push_back(o);
            raw.push_back(r);
            if (r > 0) ratios.push_back(o / r);
        }
        Result& result = results()[key(shape)];
        result.ours = bench::median(ours);
        result.raw = bench::median(raw);
        result.ratio = bench::median(ratios);
        result.drawCalls = side.drawCalls();
        result.load = bench::loadAverage();
        state.counters["ours_ms"] = result.ours;
        state.counters["raw_ms"] = result.raw;
        state.counters["ratio"] = result.ratio;
        state.counters["drawCalls"] = result.drawCalls;
    }
}
BENCHMARK(BM_DisplayListAgainstRaw)->DenseRange(0, 5)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    double worst = 0;
    for (const Shape& shape : kShapes) {
        auto it = results().find(key(shape));
        if (it == results().end() || it->second.raw <= 0) continue;
        const Result& r = it->second;
        std::printf("%s: display list %.3f ms, raw %.3f ms, ratio %.2f, draw calls %d, load %.1f\n", key(shape).c_str(),
                    r.ours, r.raw, r.ratio, r.drawCalls, r.load);
        worst = std::max(worst, r.ratio);
    }
    shared().host.reset();
    std::printf("display_ratio %.2f load %.1f\n", worst, bench::loadAverage());
    return 0;
}
