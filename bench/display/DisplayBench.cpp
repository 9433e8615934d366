// A frame of moving sprites from one atlas, drawn by the display list (traverse,
// batch, upload, draw) against the same quads as one prebuilt vertex array drawn
// with one call. Both finish the GPU inside the timed loop, so a software
// rasteriser cannot defer the work. Prints "display_ratio R" last: the display
// list's time over the raw time, at the larger of the two sprite counts tested.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "display/DisplayHost.h"
#include "display/Mesh.h"
#include "display/TextureAtlas.h"

using namespace display;

namespace {
constexpr int kWidth = 1024, kHeight = 768, kSprite = 24;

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
        DisplayHostOptions o;
        o.window.width = kWidth;
        o.window.height = kHeight;
        o.window.highDpi = false;
        o.window.vsync = false;
        std::string error;
        s.host = DisplayHost::create(o, runtime::Clock::instance(), &error);
        if (!s.host) {
            std::fprintf(stderr, "no display: %s\n", error.c_str());
            std::exit(1);
        }
        // 8 × 8 sprites of 24 × 24 in one 256 × 256 atlas, each with a soft edge.
        Bitmap b(256, 256);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                const int cx = x % 32 - 12, cy = y % 32 - 12;
                const uint32_t a = cx * cx + cy * cy < 144 ? 0xFF : 0x40;
                b.setPixel(x, y, (a << 24) | ((x * 7) & 255) << 16 | ((y * 5) & 255) << 8 | 0x80);
            }
        s.atlas = std::make_shared<TextureAtlas>(Texture::fromBitmap(b));
        for (int i = 0; i < 64; ++i) s.atlas->addRegion(regionName(i), Rectangle((i % 8) * 32.f, (i / 8) * 32.f, kSprite, kSprite));
    }
    return s;
}

struct Mover {
    std::shared_ptr<Image> image;
    float vx, vy;
};

void BM_DisplayList(benchmark::State& state) {
    Shared& s = shared();
    const int n = static_cast<int>(state.range(0));
    Stage& stage = s.host->stage();
    stage.removeChildren(0, -1, true);
    std::vector<Mover> movers;
    uint32_t seed = 12345;
    auto rnd = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / 16777216.0f;
    };
    for (int i = 0; i < n; ++i) {
        auto img = std::make_shared<Image>(s.atlas->getTexture(regionName(i % 64)));
        img->setX(rnd() * (kWidth - kSprite));
        img->setY(rnd() * (kHeight - kSprite));
        stage.addChild(img);
        movers.push_back({img, rnd() * 4 - 2, rnd() * 4 - 2});
    }
    auto backend = s.host->painter().backend();
    for (auto _ : state) {
        for (Mover& m : movers) {
            float x = m.image->x() + m.vx, y = m.image->y() + m.vy;
            if (x < 0 || x > kWidth - kSprite) m.vx = -m.vx;
            if (y < 0 || y > kHeight - kSprite) m.vy = -m.vy;
            m.image->setX(x);
            m.image->setY(y);
        }
        s.host->render();
        backend->finish();
    }
    state.counters["drawCalls"] = s.host->lastFrameStats().drawCalls;
    stage.removeChildren(0, -1, true);
}

// The same quads, prebuilt once, drawn with one glDrawArrays and a minimal program.
void BM_RawVertexArray(benchmark::State& state) {
    Shared& s = shared();
    const int n = static_cast<int>(state.range(0));
    s.host->stage().removeChildren(0, -1, true);
    s.host->render();  // binds the framebuffer and uploads the atlas
    const GLuint texture = s.atlas->texture()->root()->currentHandle();
    const char* vsrc = "#version 100\nattribute vec2 p; attribute vec2 t; attribute vec4 c; varying vec2 vt;"
                       "varying vec4 vc; void main(){ vt=t; vc=c; gl_Position=vec4(p.x/512.0-1.0, 1.0-p.y/384.0, 0, 1);}";
    const char* fsrc = "#version 100\nprecision mediump float; varying vec2 vt; varying vec4 vc; uniform sampler2D s;"
                       "void main(){ gl_FragColor = texture2D(s, vt) * vc; }";
    auto compile = [](GLenum type, const char* src) {
        GLuint sh = glCreateShader(type);
        glShaderSource(sh, 1, &src, nullptr);
        glCompileShader(sh);
        return sh;
    };
    GLuint prog = glCreateProgram();
    glAttachShader(prog, compile(GL_VERTEX_SHADER, vsrc));
    glAttachShader(prog, compile(GL_FRAGMENT_SHADER, fsrc));
    glBindAttribLocation(prog, 0, "p");
    glBindAttribLocation(prog, 1, "t");
    glBindAttribLocation(prog, 2, "c");
    glLinkProgram(prog);
    std::vector<GpuVertex> verts;
    verts.reserve(static_cast<std::size_t>(n) * 6);
    uint32_t seed = 12345;
    auto rnd = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / 16777216.0f;
    };
    for (int i = 0; i < n; ++i) {
        const float x = rnd() * (kWidth - kSprite), y = rnd() * (kHeight - kSprite);
        rnd();
        rnd();
        const float u = (i % 64 % 8) * 32 / 256.f, v = (i % 64 / 8) * 32 / 256.f, d = kSprite / 256.f;
        const GpuVertex q[4] = {{x, y, u, v, 255, 255, 255, 255},
                                {x + kSprite, y, u + d, v, 255, 255, 255, 255},
                                {x, y + kSprite, u, v + d, 255, 255, 255, 255},
                                {x + kSprite, y + kSprite, u + d, v + d, 255, 255, 255, 255}};
        for (int k : {0, 1, 2, 1, 3, 2}) verts.push_back(q[k]);
    }
    GLuint vbo = 0;
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(GpuVertex)), verts.data(),
                 GL_STATIC_DRAW);
    for (auto _ : state) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, kWidth, kHeight);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_STENCIL_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glUseProgram(prog);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), reinterpret_cast<void*>(0));
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), reinterpret_cast<void*>(8));
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GpuVertex), reinterpret_cast<void*>(16));
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size()));
        glFinish();
    }
    glDeleteBuffers(1, &vbo);
    glDeleteProgram(prog);
    glUseProgram(0);
}

// Medians of a few repetitions: the machine may be shared, and one slow run must not decide.
BENCHMARK(BM_DisplayList)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_RawVertexArray)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(3)->ReportAggregatesOnly(true);

// Keeps the mean real time of every run by name.
class Collector : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> times;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.aggregate_name == "median") times[r.run_name.str()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};
}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    double ratio = 0;
    for (const char* n : {"5000", "20000"}) {
        const std::string ours = std::string("BM_DisplayList/") + n + "/repeats:3/real_time";
        const std::string raw = std::string("BM_RawVertexArray/") + n + "/repeats:3/real_time";
        if (!collector.times.count(ours) || !collector.times.count(raw) || collector.times[raw] <= 0) continue;
        const double r = collector.times[ours] / collector.times[raw];
        std::printf("sprites %s: display list %.2f ms, raw %.2f ms, ratio %.2f\n", n, collector.times[ours],
                    collector.times[raw], r);
        ratio = r;
    }
    shared().host.reset();
    std::printf("display_ratio %.2f\n", ratio);
    return 0;
}
