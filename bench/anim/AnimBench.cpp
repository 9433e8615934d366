// 200 animation clips of 20 parts each, advanced and drawn every frame, against
// the same quads drawn as plain images moved by hand, in the same run, the two
// in turns over several rounds. Prints the ratio of the medians as its last
// line: "anim_ratio 1.23".

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "anim/Converter.h"
#include "anim/ZipWriter.h"
#include "anim/Extensions.h"
#include "anim/MovieClip.h"
#include "anim/Settings.h"
#include "display/DisplayHost.h"
#include "display/Mesh.h"
#include "display/Texture.h"
#include "display/TextureAtlas.h"
#include "../support/Interleaved.h"

namespace {

// Each side draws CLIPS * PARTS = 4,000 quads a frame, the count both benchmarks report per
// iteration. PARTS also sizes the atlas grid and groups the flat image list, so its uses must
// change together.
constexpr int CLIPS = 200;
constexpr int PARTS = 20;
constexpr int FRAMES = 30;

// Where part p stands in frame f (both timelines and the plain images use it).
void placement(int p, int f, float& x, float& y, float& s) {
    // One full turn over FRAMES frames: f = 15 gives half a turn, and f = 30 would land on f = 0
    // again, so the motion loops without a jump.
    const float t = static_cast<float>(f) / FRAMES * 6.2831853f;
    // Parts rest on a grid five wide with 12 px steps, and each circles its place at radius 4 with
    // its own phase. Part 7 is in column 2, row 1, so it circles (24, 12).
    x = static_cast<float>(p % 5) * 12 + 4 * std::cos(t + static_cast<float>(p));
    y = static_cast<float>(p / 5) * 12 + 4 * std::sin(t + static_cast<float>(p));
    s = 1.0f + 0.25f * std::sin(t);
}

// "r0", "r1", …: the region of part p. (Built by appending: g++ 12 warns falsely on "r" + string.)
std::string regionName(int p) {
    std::string name = "r";
    name += std::to_string(p);
    return name;
}

// One 128 × 128 texture cut into 10 px regions on a 16 px grid, eight to a row: region 19 is at
// column 3, row 2, so at (48, 32). The clips' archive and the plain images name regions through
// the same regionName, so both sides refer to the same ones.
struct Atlas : anim::IAtlasProvider {
    std::shared_ptr<display::TextureAtlas> atlas;
    Atlas() {
        atlas = std::make_shared<display::TextureAtlas>(display::Texture::fromColor(128, 128, 0xFFFFAA33));
        for (int i = 0; i < PARTS; ++i)
            atlas->addRegion(regionName(i), display::Rectangle(static_cast<float>(i % 8) * 16,
                                                                          static_cast<float>(i / 8) * 16, 10, 10));
    }
    std::shared_ptr<display::Texture> getTexture(const std::string& name) override { return atlas->getTexture(name); }
};

// Builds the clip's zip in memory, with the placement of every part written out for every frame.
// Ids and frame numbers start at 1 while placement counts from 0; the p + 1 in the objects must
// match the p + 1 in the frames.
std::vector<uint8_t> archive() {
    using nlohmann::json;
    json objects = json::array(), frames = json::array();
    for (int p = 0; p < PARTS; ++p)
        objects.push_back({{"instance", p + 1}, {"type", "texture"}, {"region", regionName(p)}});
    for (int f = 0; f < FRAMES; ++f) {
        json instances = json::array();
        for (int p = 0; p < PARTS; ++p) {
            float x, y, s;
            placement(p, f, x, y, s);
            // A uniform scale s followed by the move to (x, y), the same three values drawImages
            // sets on its images.
            instances.push_back({{"id", p + 1}, {"matrix", {s, 0, 0, s, x, y}}});
        }
        frames.push_back({{"frame", f + 1}, {"instances", instances}});
    }
    // nlohmann reads a brace list of string-first pairs as an object, so json::array is spelled
    // out to keep the one-element lists arrays.
    json d = {{"version", 1},
              {"stage", {{"fps", 60}, {"width", 64}, {"height", 64}}},
              {"atlases", json::array({{{"id", "app"}, {"source", "no_atlas"}}})},
              {"timelines", json::array({{{"id", 0}, {"linkage", "bench"}, {"frameCount", FRAMES},
                                          {"objects", objects}, {"frames", frames}}})}};
    anim::ZipWriter w;
    w.add("bench.json", d.dump());
    return w.finish();
}

// The host is declared first and so destroyed last, after the clips, images and layers. Nothing
// can be drawn until make has returned true.
struct Scene {
    std::unique_ptr<display::DisplayHost> host;
    Atlas atlas;
    std::shared_ptr<anim::Timeline> timeline;
    std::vector<std::shared_ptr<anim::MovieClip>> clips;
    std::vector<std::shared_ptr<display::Image>> images;
    std::shared_ptr<display::Sprite> clipLayer = std::make_shared<display::Sprite>();
    std::shared_ptr<display::Sprite> imageLayer = std::make_shared<display::Sprite>();
    int frame = 0;

    // Call once: a second call would add another 200 clips and holders to the same layers.
    bool make() {
        display::DisplayHostOptions o;
        o.window.width = 800;
        o.window.height = 600;
        o.window.vsync = false;
        o.window.highDpi = false;
        std::string error;
        host = display::DisplayHost::create(o, runtime::Clock::instance(), &error);
        if (!host) {
            std::fprintf(stderr, "no GL host: %s\n", error.c_str());
            return false;
        }
        // A frame's cost is measured: every frame draws everything.
        host->setDrawOnlyChanges(false);
        // A raw pointer into this Scene, which must stay in place until main clears it.
        anim::Settings::globalAtlasProvider = &atlas;
        anim::Converter c;
        // The bundle is read straight after convert returns, so parsing has to be finished by
        // then.
        c.setParseAsync(false);
        c.convert(archive(), "bench.zip");
        if (c.bundle().assets.empty()) {
            std::fprintf(stderr, "%s\n", c.errorMessage().c_str());
            return false;
        }
        timeline = c.bundle().assets[0].timelines[0];
        for (int i = 0; i < CLIPS; ++i) {
            auto clip = std::make_shared<anim::MovieClip>(timeline, -1, false);
            // Twenty clips to a row: clip 45 is at column 5, row 2, so at (200, 120). The last row
            // starts at y = 540, inside the 600 px window.
            clip->setX(static_cast<float>(i % 20) * 40);
            clip->setY(static_cast<float>(i / 20) * 60);
            clip->play();
            clipLayer->addChild(clip);
            clips.push_back(clip);
            // A holder takes its clip's position, so its images can use the same part-local
            // coordinates as the timeline.
            auto holder = std::make_shared<display::Sprite>();
            holder->setX(clip->x());
            holder->setY(clip->y());
            for (int p = 0; p < PARTS; ++p) {
                auto img = std::make_shared<display::Image>(atlas.getTexture(regionName(p)));
                holder->addChild(img);
                images.push_back(img);
            }
            imageLayer->addChild(holder);
        }
        return true;
    }

    void drawClips() {
        // A step of 1/60 s matches the archive's 60 fps, one timeline frame per draw.
        for (auto& c : clips) c->advanceTime(1.0 / 60);
        host->render();
        // Waits for the GPU, so the drawing is counted in the timed iteration and not left to a
        // later one.
        host->painter().backend()->finish();
    }

    void drawImages() {
        frame = (frame + 1) % FRAMES;
        for (std::size_t i = 0; i < images.size(); ++i) {
            float x, y, s;
            // Images were stored holder by holder, so the remainder gives the part: image 45 is
            // part 5 of the third holder.
            placement(static_cast<int>(i % PARTS), frame, x, y, s);
            display::Image& img = *images[i];
            img.setX(x);
            img.setY(y);
            img.setScale(s);
        }
        host->render();
        host->painter().backend()->finish();
    }
};

// Both benchmarks share this one scene, so clip and frame positions carry on from round to round.
Scene& scene() {
    static Scene s;
    return s;
}

void BM_Clips(benchmark::State& state) {
    Scene& s = scene();
    // The layers are swapped before the timed loop, so only this side's quads are on the stage and
    // the swap isn't measured.
    s.host->stage().removeChildren();
    s.host->stage().addChild(s.clipLayer);
    for (auto _ : state) s.drawClips();
    state.SetItemsProcessed(state.iterations() * CLIPS * PARTS);
}

void BM_Images(benchmark::State& state) {
    Scene& s = scene();
    s.host->stage().removeChildren();
    s.host->stage().addChild(s.imageLayer);
    for (auto _ : state) s.drawImages();
    state.SetItemsProcessed(state.iterations() * CLIPS * PARTS);
}

}  // namespace

int main(int argc, char** argv) {
    // The last argument 0 keeps a driver already set in the environment. It has to be set before
    // make creates the host.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    if (!scene().make()) return 1;
    bench::registerInterleaved("BM_Images", BM_Images, "BM_Clips", BM_Clips, 5,
                               [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond)->MinTime(0.3); });
    bench::RoundsReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::fflush(stdout);
    const double imagesNs = reporter.medianOf("BM_Images"), clipsNs = reporter.medianOf("BM_Clips");
    // Above 1 means clips cost more: medians of 3 ms and 2 ms print 1.50. With no positive image
    // median the line is left out.
    if (imagesNs > 0) std::printf("anim_ratio %.2f\n", clipsNs / imagesNs);
    // The scene is a static destroyed after main returns, so the global pointer is cleared before
    // it can dangle.
    anim::Settings::globalAtlasProvider = nullptr;
    return 0;
}
