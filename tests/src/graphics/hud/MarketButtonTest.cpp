// The coin on the coins plate: one cycle at a time, a stop that lets the pass
// under way end, and a start during that ending that begins a fresh pass.
#include "HUDFixture.h"
#include "graphics/hud/MarketButton.h"

using namespace game;
using namespace hudtest;

namespace {

class CoinCycle : public HUDTest {
protected:
    void SetUp() override {
        HUDTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        hud = createCommonHUDController(true, player, env());
        button = hud->hudView().marketButton();
        ASSERT_NE(button, nullptr);
        ASSERT_NE(button->coin(), nullptr);
    }
    std::unique_ptr<CommonHUDController> hud;
    MarketButton* button = nullptr;
};

TEST_F(CoinCycle, StartTwiceRunsOneCycleThatGoesRoundUntilStopped) {
    anim::MovieClip* coin = button->coin();
    const int frames = coin->totalFrames();
    ASSERT_GT(frames, 4);
    hud->startCoinsUpdateAnimation();
    hud->startCoinsUpdateAnimation();
    this->frames(0.2);
    const int during = coin->currentFrame();
    EXPECT_GT(during, 1);
    // Past the end of a pass it wraps to the start of the next.
    this->frames(frames / 60.0 * 1.5);
    EXPECT_TRUE(button->isUpdateAnimationRunning());
    hud->stopCoinsUpdateAnimation();
    EXPECT_TRUE(button->isUpdateAnimationRunning()) << "the pass under way plays on";
    this->frames(frames / 60.0 + 0.2);
    EXPECT_FALSE(button->isUpdateAnimationRunning());
    const int rest = coin->currentFrame();
    this->frames(0.3);
    EXPECT_EQ(coin->currentFrame(), rest) << "then the coin rests";
}

TEST_F(CoinCycle, AStartWhileFinishingCutsThePassAndBeginsAtTheFirstFrame) {
    anim::MovieClip* coin = button->coin();
    hud->startCoinsUpdateAnimation();
    frames(0.15);
    hud->stopCoinsUpdateAnimation();
    ASSERT_GT(coin->currentFrame(), 1);
    hud->startCoinsUpdateAnimation();
    EXPECT_EQ(coin->currentFrame(), 1);
    EXPECT_TRUE(button->isUpdateAnimationRunning());
    // The fresh run goes round again: a stop is needed to end it.
    frames(coin->totalFrames() / 60.0 * 2.5);
    EXPECT_TRUE(button->isUpdateAnimationRunning());
}

TEST_F(CoinCycle, TheFlightTargetIsTheCoinOnTheStage) {
    hud->moveViewOnCurrentLayer();
    const display::Point target = hud->getMarketButtonPosition();
    const display::Rectangle coinBounds = button->coin()->getBounds(dm->stage().get());
    // The coin's origin is its centre; the plus sign at its lower right widens the bounds a little.
    EXPECT_NEAR(target.x, coinBounds.x + coinBounds.width / 2, 6);
    EXPECT_NEAR(target.y, coinBounds.y + coinBounds.height / 2, 6);
    EXPECT_GT(target.x, coinBounds.x + 10);
    EXPECT_GT(target.y, coinBounds.y + 10);
    // The flying coins' layer lies just below the plate.
    auto container = hud->coinsAnimationContainer();
    const auto* clip = hud->hudView().clip().get();
    EXPECT_EQ(clip->getChildIndex(container.get()) + 1, clip->getChildIndex(button->target().get()));
}

}  // namespace
