#include <gtest/gtest.h>

#include <algorithm>

#include "OverlayFixture.h"
#include "ViewFixture.h"
#include "anim/Animator.h"
#include "anim/Settings.h"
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

struct LayerRound : ModuleRound {
    GameViews views;
    std::shared_ptr<TickingParallax> parallax;
    // The field view draws the generated card art and moves on the display list's tweens.
    std::shared_ptr<runtime::Juggler> juggler = std::make_shared<runtime::Juggler>();
    std::shared_ptr<tween::TweenManager> tweens = std::make_shared<tween::TweenManager>();
    explicit LayerRound(bool withParallax = true) {
        EXPECT_EQ(viewtest::loadArchive("cards_"), "");
        EXPECT_EQ(overlaytest::OverlayContent::instance().error, "") << "the overlay shows the boosters' titles";
        StarlingEnv::setJuggler(juggler);
        StarlingEnv::setTweens(tweens);
        onFrame = [this](double seconds) {
            tweens->advanceTime(seconds);
            juggler->advanceTime(seconds);
            anim::Settings::animator()->advanceTime(seconds);
        };
        services.gameViews = &views;
        if (withParallax) services.makeCardsParallax = [this] { return parallax = std::make_shared<TickingParallax>(); };
        facade = std::make_unique<GameFacade>(services);
    }
    ~LayerRound() {
        if (facade) facade->destroy();
        facade.reset();
        tweens->killAll();
        StarlingEnv::setTweens(nullptr);
        StarlingEnv::setJuggler(nullptr);
    }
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
