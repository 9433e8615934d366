// The island map scrolled across all 13 islands frame after frame (every
// island with its full background, culling on), drawn through the real views
// (tweens advanced, tree traversed, batched, uploaded, drawn; the stage painted
// as the host's frame paints it, see CapturedFrame.h), against a
// raw side that draws what the views' frame sends to the GPU at the same
// scroll positions, frame for frame (the same triangles, textures, blend modes
// and order, captured once and kept in one vertex and one index buffer, indexed as the game draws them). Both sides finish the GPU inside the
// timed loop and run interleaved in one process, several bursts each, every
// pair of bursts over the same positions; the ratio is that of their medians.
//
// Last line: "map_frame_ratio X load L", L the machine's 1-minute load average;
// a ratio below 0.95 is reported as a wrong anchor (exit status 2).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "anim/Animator.h"
#include "anim/Settings.h"
#include "screen/layers/ResizeComponent.h"
#include "screen/stage3d/StarlingEnv.h"
#include "configuration/Constants.h"
#include "configuration/IslandsStorage.h"
#include "display/DisplayHost.h"
#include "map/MapController.h"
#include "map/MapIslandViewDataContainer.h"
#include "map/MapServices.h"
#include "player/PlayerProgress.h"
#include "runtime/Clock.h"
#include "runtime/Files.h"
#include "runtime/Juggler.h"
#include "tween/TweenManager.h"
#include "../support/CapturedFrame.h"
#include "../support/GeneratedArt.h"
#include "../support/Interleaved.h"
#include "../support/Load.h"
#include "../support/RawQuads.h"

using namespace game;

namespace {

constexpr int kWidth = 1280, kHeight = 720;
// Enough pairs of bursts that a busy machine's moments move the medians little.
constexpr int kRepetitions = 31, kFramesPerBurst = 20;
constexpr double kScrollStep = 37;  // strip units a frame: one island in about 28 frames

struct Scene {
    runtime::ManualClock clock{100000};
    runtime::ScopedClock scoped{clock};
    std::shared_ptr<runtime::Juggler> juggler = std::make_shared<runtime::Juggler>();
    std::shared_ptr<tween::TweenManager> tweens = std::make_shared<tween::TweenManager>();
    std::unique_ptr<display::DisplayHost> host;
    // The frames' painter, the game's side's and the capture's (see CapturedFrame.h).
    std::unique_ptr<bench::FramePainter> painter;
    std::shared_ptr<display::Sprite> root;
    PlayerProgress progress;
    MapServices services;
    std::unique_ptr<MapController> map;
    double x = 0, minX = 0;

    void advance(double seconds) {
        clock.advance(int64_t(seconds * 1000));
        tweens->advanceTime(seconds);
        juggler->advanceTime(seconds);
        anim::Settings::animator()->advanceTime(seconds);
    }

    bool build() {
        host = bench::makeHost(kWidth, kHeight);
        if (!host) return false;
        painter = std::make_unique<bench::FramePainter>(*host);
        runtime::Files::setInstallFolder(bench::binDir());
        bool art = bench::loadArchive("map_");
        for (const std::string& bad : MapIslandViewDataContainer::resourcesList()) art = bench::loadArchive(bad + "_") && art;
        if (!art) {
            std::fprintf(stderr, "the generated art is missing\n");
            return false;
        }
        auto packed = runtime::Files::readFile(bench::binDir() / "content" / "server" / "first_start.json");
        if (!packed) {
            std::fprintf(stderr, "the packed first-start answer is missing\n");
            return false;
        }
        Constants::init(runtime::Json{{"islands_count", 13}});
        IslandsStorage::init(runtime::Json::parse(std::string(packed->begin(), packed->end()))["data"]["islands"]);
        StarlingEnv::setJuggler(juggler);
        StarlingEnv::setTweens(tweens);
        anim::Settings::juggler = juggler;
        const float scale = float(kHeight) / 670.f;
        ResizeComponent::setDefaultSize(870, 670);
        ResizeComponent::setCurrentSize(kWidth / scale, 670);
        services.progress = &progress;
        MapServices::install(&services);
        root = std::make_shared<display::Sprite>();
        root->setScale(scale);
        host->stage().addChild(root);
        map = std::make_unique<MapController>(nullptr);
        map->createView({}, {});
        // Every island is built (the strip takes input sooner, once its own island is).
        for (int i = 0; i < 100 && !map->view()->initFinished(); ++i) advance(0.016);
        if (!map->view()->initFinished()) return false;
        root->addChild(map->sharedView());
        // Every island shows its full background, as the resting one does.
        for (StarlingMapIslandView* view : map->view()->views()) {
            view->setIdleState(true);
            view->play();
        }
        advance(0.5);
        minX = -map->view()->islandIndent() * (map->numIslands() - 1);
        return true;
    }

    void place(double stripX) {
        map->view()->setStripX(stripX);
        map->view()->camera().parallax(0, 0);
    }

    // The strip's next scroll position, the one after `at` (wrapping round to the first island).
    double nextX(double at) const { return at - kScrollStep < minX ? 0 : at - kScrollStep; }

    void frame() {
        x = nextX(x);
        place(x);
        advance(0.016);
        painter->paint();
        painter->finish();
    }
};

}  // namespace

int main() {
    Scene scene;
    if (!scene.build()) return 1;
    // Every scroll position the views pass through, in their order, and the
    // draws each frame sends: the raw side draws the same frames.
    bench::CapturedFrames captured;
    std::size_t most = 0;
    double at = 0;
    do {
        at = scene.nextX(at);
        scene.place(at);
        scene.painter->paint();
        scene.painter->capture(captured);
        most = std::max(most, bench::drawCount(captured, captured.frames.size() - 1));
    } while (at != 0);
    scene.x = 0;
    bench::RawFrames side(kWidth, kHeight, captured);
    side.frame();
    std::vector<double> ours, raw;
    for (int rep = 0; rep < kRepetitions; ++rep) {
        // Both bursts start at the same place of the scroll.
        const std::size_t start = static_cast<std::size_t>(std::lround(-scene.x / kScrollStep));
        ours.push_back(bench::burstMs(scene, kFramesPerBurst));
        side.seek(start);
        raw.push_back(bench::burstMs(side, kFramesPerBurst));
    }
    const double o = bench::median(ours), r = bench::median(raw);
    const double load = bench::loadAverage();
    const double ratio = r > 0 ? o / r : 0;
    std::printf("map frame: views %.3f ms, raw %.3f ms, %zu scroll positions, at most %zu draws, %zu vertices in all, "
                "load %.1f\n",
                o, r, captured.frames.size(), most, captured.vertices.size(), load);
    std::printf("map_frame_ratio %.2f load %.1f\n", ratio, load);
    const bool anchored = bench::anchorHolds("map_frame_ratio", ratio);
    scene.root->removeFromParent(true);
    scene.map.reset();
    scene.painter.reset();
    MapServices::install(nullptr);
    IslandsStorage::reset();
    Constants::reset();
    StarlingEnv::setTweens(nullptr);
    StarlingEnv::setJuggler(nullptr);
    scene.host.reset();
    return anchored ? 0 : 2;
}
