/*
 * Runs GameLayer inside a real round and checks its views, its mediators, its parallax and its
 * teardown. LayerRound puts the level screen's views and a parallax factory into the round's
 * services, then builds the facade on them. Starting the round makes the layer, and each frame
 * steps the display clocks through onFrame. The juggler and the tween manager are shared through
 * StarlingEnv, so a round installs its own and clears them when it ends. Tests keep their own
 * pointers to the layer or the parallax to look at them after the facade is destroyed.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "OverlayFixture.h"
#include "ViewFixture.h"
#include "anim/Animator.h"
#include "anim/Settings.h"
#include "game_view/background/StarlingGameBackgroundView.h"
#include "game_view/field/CardsLayersParallax.h"
#include "game_view/layer/GameLayer.h"
#include "game_view/layer/GameLayerMediator.h"
#include "game_view/layer/GameViews.h"
#include "OverlayFixture.h"
#include "src/round_module/ModuleFixture.h"
#include "runtime/Juggler.h"

using namespace game;
using round_test::ModuleRound;

namespace {

// A parallax that moves by time, as the device-motion one does.
class TickingParallax : public ICardsParallax, public runtime::IAnimatable {
public:
    void setLayersConfig(const CardsParallaxLayers&) override {}
    void advanceTime(double) override { ++ticks; }
    void destroy() override { ++destroys; }
    int ticks = 0, destroys = 0;
};

// A device's tilt that the test sets by hand; each advance reports it.
class HandTilt : public IParallaxComponent {
public:
    // The pair is shared because the component itself is moved into the parallax: the test goes on
    // writing to its own pointer, and getX and getY read the new values at once.
    explicit HandTilt(std::shared_ptr<std::pair<double, double>> tilt) : tilt_(std::move(tilt)) {}
    void setZeroPoint() override {}
    void setUpdateHandler(std::function<void()> handler) override { handler_ = std::move(handler); }
    void start() override { on_ = true; }
    void stop() override { on_ = false; }
    void update(double) override {
        // Reports only between start and stop and while a handler is set; destroy drops the
        // handler, so a later update does nothing.
        if (on_ && handler_) handler_();
    }
    double getX() const override { return tilt_->first; }
    double getY() const override { return tilt_->second; }
    void destroy() override { handler_ = nullptr; }

private:
    std::shared_ptr<std::pair<double, double>> tilt_;
    std::function<void()> handler_;
    bool on_ = false;
};

struct LayerRound : ModuleRound {
    GameViews views;
    std::shared_ptr<TickingParallax> parallax;
    // The field view draws the generated card art and moves on the display list's tweens.
    std::shared_ptr<runtime::Juggler> juggler = std::make_shared<runtime::Juggler>();
    std::shared_ptr<tween::TweenManager> tweens = std::make_shared<tween::TweenManager>();
    // `makeParallax`, when given, makes the round's parallax instead of the ticking one.
    explicit LayerRound(bool withParallax = true, std::function<std::shared_ptr<ICardsParallax>()> makeParallax = {}) {
        // A constructor can't use the ASSERT macros, which return from the function, so a failed
        // load is recorded and the set-up goes on.
        EXPECT_EQ(viewtest::loadArchive("cards_"), "");
        EXPECT_EQ(overlaytest::OverlayContent::instance().error, "") << "the overlay shows the boosters' titles";
        // Installed before the facade is made, so that whatever the round builds finds this
        // round's clocks.
        StarlingEnv::setJuggler(juggler);
        StarlingEnv::setTweens(tweens);
        onFrame = [this](double seconds) {
            tweens->advanceTime(seconds);
            juggler->advanceTime(seconds);
            anim::Settings::animator()->advanceTime(seconds);
        };
        services.gameViews = &views;
        // A given factory wins over the flag. With neither, the services keep the factory they
        // came with.
        if (makeParallax)
            services.makeCardsParallax = std::move(makeParallax);
        else if (withParallax)
            services.makeCardsParallax = [this] { return parallax = std::make_shared<TickingParallax>(); };
        facade = std::make_unique<GameFacade>(services);
    }
    // The facade belongs to the base and would outlive the views, juggler and tweens declared
    // here, so it is taken down first, by hand. Clearing StarlingEnv last keeps the next test from
    // finding this round's clocks.
    ~LayerRound() {
        if (facade) facade->destroy();
        facade.reset();
        tweens->killAll();
        StarlingEnv::setTweens(nullptr);
        StarlingEnv::setJuggler(nullptr);
    }
    // Null when the facade has no layer or one of another class, so callers check it first.
    std::shared_ptr<GameLayer> layer() const { return std::dynamic_pointer_cast<GameLayer>(facade->gameLayer()); }
};

// The level screen's views draw the generated art.
class GameLayerTest : public overlaytest::OverlayTest {};

}  // namespace

TEST_F(GameLayerTest, HoldsTheFourViewsBottomToTopAndIsNeverStacked) {
    GameLayer layer;
    const auto views = layer.views();
    ASSERT_EQ(views.size(), 4u);
    EXPECT_EQ(views[0], layer.backgroundView());
    EXPECT_EQ(views[1], layer.gameFieldView());
    EXPECT_FALSE(layer.storeToStack()) << "another layer destroys the game layer instead of stacking it";
}

TEST_F(GameLayerTest, ARoundShowsItsLayerAndPairsEveryViewWithItsMediator) {
    LayerRound round;
    round.startRound();
    // This pointer keeps the layer alive past the teardown, so destroyed() can still be asked.
    auto layer = round.layer();
    ASSERT_TRUE(layer) << "the round's layer comes from the views the round was given";
    EXPECT_EQ(round.layers.shownLayer(), round.facade->gameLayer());
    auto& mediators = *round.facade->context()->injector().getInstance<mvc::MediatorMap>();
    EXPECT_TRUE(mediators.mediatorOf<GameLayerMediator>(layer.get()));
    for (const auto& view : layer->views()) EXPECT_TRUE(mediators.hasMediator(view.get()));

    EXPECT_FALSE(layer->destroyed());
    round.facade->destroy();
    EXPECT_TRUE(layer->destroyed()) << "the round's teardown destroys its layer";
    EXPECT_FALSE(layer->starlingSprite()->parent());
    layer->destroy();  // the layer manager's destroy after the round's: nothing further
    round.facade->destroy();
}

TEST_F(GameLayerTest, ItsMediatorKeepsTheParallaxOnTheSharedAnimatorForTheRound) {
    LayerRound round;
    round.startRound();
    ASSERT_TRUE(round.parallax);
    auto& animator = *anim::Settings::animator();
    EXPECT_TRUE(animator.isRegistered(round.parallax.get()));
    // A second owner: the lookup by address and the destroy count below need the object after the
    // round has let go of it.
    auto parallax = round.parallax;
    round.facade->destroy();
    EXPECT_FALSE(animator.isRegistered(parallax.get()));
    EXPECT_GE(parallax->destroys, 1);
}

TEST_F(GameLayerTest, WithoutAParallaxTheRoundRunsWithoutOne) {
    LayerRound round(false);
    round.startRound();
    EXPECT_TRUE(round.layer());
    round.facade->destroy();
    EXPECT_TRUE(round.layer() == nullptr || round.layer()->destroyed());
}

TEST_F(GameLayerTest, TheSceneryMovesAgainstTheRoundsDeviceMotionParallax) {
    auto tilt = std::make_shared<std::pair<double, double>>(0, 0);
    std::shared_ptr<LayersParallax> layers;
    // The factory stores the parallax in the test's local, which is declared before the round and
    // so outlives it.
    LayerRound round(true, [tilt, &layers] {
        layers = std::make_shared<LayersParallax>(std::make_unique<HandTilt>(tilt));
        return std::make_shared<CardsLayersParallax>(layers);
    });
    round.startRound();
    auto layer = round.layer();
    ASSERT_TRUE(layer);
    auto scenery = std::dynamic_pointer_cast<StarlingGameBackgroundView>(layer->backgroundView());
    ASSERT_TRUE(scenery);
    // The deal ends and the parallax starts: the scenery waits at its resting point.
    ASSERT_TRUE(layers);
    ASSERT_TRUE(round.runUntil([&] { return layers->started(); }, 200));
    ASSERT_TRUE(scenery->clip());
    const auto base = scenery->basePosition();
    EXPECT_NEAR(scenery->clip()->x(), base.x, 1e-3);
    // The device tilts right and down: the scenery slides left and down, 55 at full tilt.
    *tilt = {0.5, -0.4};
    round.frame();
    // The horizontal tilt is turned round and the vertical one keeps its sign: 0.5 gives base.x -
    // 27.5, and -0.4 gives base.y - 22.
    EXPECT_NEAR(scenery->clip()->x(), base.x - 0.5 * 55, 1e-3);
    EXPECT_NEAR(scenery->clip()->y(), base.y - 0.4 * 55, 1e-3);
    *tilt = {-1, 1};
    round.frame();
    // Offsets count from the resting point, not from the last position: added to the earlier
    // -27.5, this tilt would end at base.x + 27.5 instead of base.x + 55.
    EXPECT_NEAR(scenery->clip()->x(), base.x + 55, 1e-3);
    EXPECT_NEAR(scenery->clip()->y(), base.y + 55, 1e-3);
    // After the round the parallax no longer reaches the destroyed scenery.
    round.facade->destroy();
    *tilt = {0.2, 0.2};
    round.frame();
}
