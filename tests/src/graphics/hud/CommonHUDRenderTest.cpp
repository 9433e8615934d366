// The common HUD drawn headless at 1280 x 720 over a plain layer, written to
// the build's screenshots folder for a look; sampled pixels check that the
// counters' digits are drawn, large, on their plates.
#include <gtest/gtest.h>

#include "../../dialogs/DialogFixtures.h"
#include "../../dialogs/RenderFixture.h"
#include "HUDFixture.h"
#include "display/Bitmap.h"
#include "display/Mesh.h"

using namespace game;
using namespace dialogtest;

namespace {

bool ink(uint32_t argb) { return ((argb >> 16) & 255) > 225 && ((argb >> 8) & 255) > 225 && (argb & 255) > 225; }

class CommonHUDRenderTest : public rendertest::RenderFixture {
protected:
    CommonHUDRenderTest() : RenderFixture(0x7FA86A) {}
    void SetUp() override {
        ASSERT_EQ(hudtest::hudArtError(), "");
        RenderFixture::SetUp();
        if (HasFatalFailure()) return;
        showBackdrop();
    }
    void TearDown() override {
        RenderFixture::TearDown();
        TooltipOverlay::reset();
    }
    void onFrame() override { timers.update(); }
    // Light pixels of the digits inside a box of the HUD's art (1920 x 1080 units).
    int inkIn(const display::Bitmap& shot, double x0, double y0, double x1, double y1) const {
        const double s = dm->contentScale * 670.0 / 1080;
        int count = 0;
        for (int y = int(y0 * s); y < int(y1 * s); ++y)
            for (int x = int(x0 * s); x < int(x1 * s); ++x) count += ink(shot.getPixel(x, y)) ? 1 : 0;
        return count;
    }
    CommonHUDEnv env() {
        CommonHUDEnv e;
        e.clock = &clock;
        e.timers = &timers;
        e.currentLayer = [this] { return CommonHUDHost(lm->currentLayer()); };
        e.maxLives = [] { return 5u; };
        return e;
    }

    runtime::Timers timers{clock};
};

}  // namespace

TEST_F(CommonHUDRenderTest, CoinsAndLivesCountersAreDrawnOnTheirPlates) {
    Player player{nullptr, clock};
    auto hud = createCommonHUDController(false, player, env());
    hud->moveViewOnCurrentLayer();
    settle();
    const display::Bitmap empty = shoot("common-hud-empty");
    // The coins counter right of the coin, the lives count on the heart and the countdown beside it.
    const int coinsBefore = inkIn(empty, 180, 40, 510, 145);
    const int timerBefore = inkIn(empty, 640, 50, 980, 135);

    player.updateProfile({{"coins", 12345}, {"lives", {{"count", 3}, {"nextTime", 754'500}}}});
    settle();
    const display::Bitmap shot = shoot("common-hud-lives");
    EXPECT_EQ(hudtest::HUDTest::countText(hud->hudView()), "12 345");
    const int coins = inkIn(shot, 180, 40, 510, 145);
    const int timer = inkIn(shot, 640, 50, 980, 135);
    // Five digits take several times the light pixels of one.
    EXPECT_GT(coins, coinsBefore * 2 + 200) << coinsBefore << " -> " << coins;
    EXPECT_GT(timer, 150) << "the countdown 12:33 on the lives plate (" << timerBefore << " before)";
    // The plate around the digits is dark wood, not the layer's green.
    const double s = dm->contentScale * 670.0 / 1080;
    const uint32_t plate = shot.getPixel(int(515 * s), int(110 * s));
    EXPECT_LT(((plate >> 8) & 255), 140);
}

TEST_F(CommonHUDRenderTest, CoinsGameShowsTheFreeCoinsButtonAndItsCountdown) {
    Player player{nullptr, clock};
    player.updateProfile({{"coins", 980}});
    auto hud = createCommonHUDController(true, player, env());
    hud->moveViewOnCurrentLayer();
    settle();
    const display::Bitmap shot = shoot("common-hud-coins");
    EXPECT_GT(inkIn(shot, 180, 40, 510, 145), 150) << "the coins counter";
    // The free-coins button's caption and its countdown plate right of the coins; no lives plate.
    EXPECT_GT(inkIn(shot, 1030, 170, 1190, 230), 60) << "the countdown";
    EXPECT_EQ(inkIn(shot, 640, 50, 980, 135), 0) << "no lives plate in a coins game";
}
