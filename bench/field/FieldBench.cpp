// A dealt 28-card field with the effect pools warm, drawn frame after frame
// through the real views (tweens advanced, tree traversed, batched, uploaded,
// drawn), against a raw side that draws what that frame sends to the GPU (the
// same triangles, textures, blend modes and order, captured once and kept in
// one vertex and one index buffer, indexed as the game draws them). Both sides finish the GPU inside the timed
// loop, so a software rasteriser cannot defer the work, and run interleaved in
// one process, several bursts each; the ratio is that of their medians.
//
// Last lines: "field_frame_ratio X load L" (L the machine's 1-minute load
// average; a ratio below 0.95 is reported as a wrong anchor, exit status 2)
// and "field_draw_calls N minimum M", where M
// counts the runs of one texture and blend mode along the frame's drawing
// order: the fewest draws any batching of that frame could make.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "anim/Animator.h"
#include "anim/Settings.h"
#include "screen/stage3d/StarlingEnv.h"
#include "display/DisplayHost.h"
#include "game_management/game/core/cards/UsualCards.h"
#include "game_view/GameAnimationConfig.h"
#include "game_view/ViewEnv.h"
#include "game_view/field/EffectPools.h"
#include "game_view/field/GameFieldView.h"
#include "runtime/Clock.h"
#include "runtime/Files.h"
#include "runtime/Juggler.h"
#include "runtime/Timers.h"
#include "tween/TweenManager.h"
#include "../support/CapturedFrame.h"
#include "../support/FrameShape.h"
#include "../support/GeneratedArt.h"
#include "../support/Interleaved.h"
#include "../support/Load.h"
#include "../support/RawQuads.h"

using namespace game;

namespace {

constexpr int kWidth = 1280, kHeight = 720;
// Enough pairs of bursts that a busy machine's moments move the medians little.
constexpr int kRepetitions = 31, kFramesPerBurst = 20;

// Three peaks over a base row: 3 + 6 + 9 + 10 cards, each row covering the one below.
CardList tripeaks(Layers& layers) {
    CardList cards;
    layers.assign(4, {});
    uint32_t id = 0;
    auto add = [&](int layer, int x, int y) {
        ++id;
        const Card base(id, x, y, 0, {});
        cards.push_back(std::make_shared<UsualCard>(&base, id % 4, 1 + id % 13));
        layers[std::size_t(layer)].push_back(id);
    };
    for (int p = 0; p < 3; ++p) add(3, -240 + p * 240, -150);
    for (int p = 0; p < 3; ++p)
        for (int k = 0; k < 2; ++k) add(2, -270 + p * 240 + k * 60, -90);
    for (int i = 0; i < 9; ++i) add(1, -300 + i * 75, -30);
    for (int i = 0; i < 10; ++i) add(0, -338 + i * 75, 30);
    return cards;
}

struct Scene {
    runtime::ManualClock clock{100000};
    runtime::ScopedClock scoped{clock};
    runtime::Timers timers{clock};
    std::shared_ptr<runtime::Juggler> juggler = std::make_shared<runtime::Juggler>();
    std::shared_ptr<tween::TweenManager> tweens = std::make_shared<tween::TweenManager>();
    std::unique_ptr<display::DisplayHost> host;
    // The frames' painter, the game's side's and the capture's (see CapturedFrame.h).
    std::unique_ptr<bench::FramePainter> painter;
    std::shared_ptr<display::Sprite> root;
    std::shared_ptr<GameFieldView> field;

    void advance(double seconds) {
        int64_t ms = int64_t(seconds * 1000 + 0.5);
        while (ms > 0) {
            const int64_t dt = std::min<int64_t>(ms, 16);
            ms -= dt;
            clock.advance(dt);
            tweens->advanceTime(dt / 1000.0);
            juggler->advanceTime(dt / 1000.0);
            anim::Settings::animator()->advanceTime(dt / 1000.0);
            timers.update();
        }
    }

    bool build() {
        host = bench::makeHost(kWidth, kHeight);
        if (!host) return false;
        painter = std::make_unique<bench::FramePainter>(*host);
        if (!bench::loadArchive("cards_") || !bench::loadArchive("field_effects_")) {
            std::fprintf(stderr, "the generated art is missing\n");
            return false;
        }
        StarlingEnv::setJuggler(juggler);
        StarlingEnv::setTweens(tweens);
        ViewEnv::setTimers(&timers);
        GameAnimationConfig::reset();
        const float scale = float(kHeight) / 670.f;
        root = std::make_shared<display::Sprite>();
        root->setScale(scale);
        host->stage().addChild(root);
        ViewEnv::setGameSize(kWidth / scale, 670);
        bool pools = false;
        EffectPools::initPools([&] { pools = true; });
        for (int i = 0; i < 60 && !pools; ++i) advance(0.016);
        field = std::make_shared<GameFieldView>();
        root->addChild(field);
        Layers layers;
        const CardList cards = tripeaks(layers);
        const Card base(100, 0, 0, 0, {});
        field->prepare(cards, layers, 24, std::make_shared<UsualCard>(&base, 0, 7));
        bool dealt = false;
        field->addEventListener("GameViewEvent_START_ANIMATION_FINISHED", [&](runtime::Event&) { dealt = true; });
        field->showStartAnimation();
        for (int i = 0; i < 1000 && !dealt; ++i) advance(0.016);
        advance(1);
        return dealt && pools;
    }

    void frame() {
        advance(0.016);
        painter->paint();
        painter->finish();
    }
};

}  // namespace

int main() {
    Scene scene;
    if (!scene.build()) return 1;
    scene.frame();
    const int drawCalls = scene.painter->lastFrameStats().drawCalls;
    bench::FrameShape shape;
    shape.visit(scene.host->stage(), display::BlendMode::Normal);

    // The frame's own draws, for the raw side.
    bench::CapturedFrames captured;
    scene.painter->capture(captured);

    std::vector<double> ours, raw;
    for (int rep = 0; rep < kRepetitions; ++rep) {
        ours.push_back(bench::burstMs(scene, kFramesPerBurst));
        bench::RawFrames side(kWidth, kHeight, captured);
        side.frame();
        raw.push_back(bench::burstMs(side, kFramesPerBurst));
    }
    const double o = bench::median(ours), r = bench::median(raw);
    const double load = bench::loadAverage();
    const double ratio = r > 0 ? o / r : 0;
    std::printf("field frame: views %.3f ms, raw %.3f ms, %zu quads, %d vertices (raw %zu in %zu draws), load %.1f\n",
                o, r, shape.quads.size(), scene.painter->lastFrameStats().vertices, captured.vertices.size(),
                bench::drawCount(captured, 0), load);
    std::printf("field_frame_ratio %.2f load %.1f\n", ratio, load);
    const bool anchored = bench::anchorHolds("field_frame_ratio", ratio);
    std::printf("field_draw_calls %d minimum %d\n", drawCalls, shape.runs);
    scene.field->destroy();
    scene.root->removeFromParent(true);
    EffectPools::reset();
    StarlingEnv::setTweens(nullptr);
    StarlingEnv::setJuggler(nullptr);
    ViewEnv::setTimers(nullptr);
    scene.painter.reset();
    scene.host.reset();
    return anchored ? 0 : 2;
}
