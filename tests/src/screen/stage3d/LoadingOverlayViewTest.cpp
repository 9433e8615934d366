/*
 * Tests the loading cover's cycle from hidden through showing, shown and hiding back to hidden,
 * together with the requests that arrive halfway. Tweens are advanced by hand, so each fade can be
 * stopped at a chosen moment. The view puts its container on the display manager's overlay sprite,
 * where the tests look for it and tap it. The last tests cover the controller that merges several
 * loading processes and the compass of the preloading screen.
 */
#include <gtest/gtest.h>

#include "screen/layers/LayerManager.h"
#include "screen/stage3d/LoadingOverlayView.h"
#include "screen/stage3d/StarlingEnv.h"
#include "src/screen/layers/LayerFixtures.h"

using namespace game;
using namespace layertest;

namespace {

// The tween manager goes into StarlingEnv before the view is made, and the view is dropped before
// the manager is taken out, so the view never lives without it.
class LoadingOverlayViewTest : public ::testing::Test {
protected:
    LoadingOverlayViewTest()
        : tweens(std::make_shared<tween::TweenManager>()),
          dm(std::make_shared<GpuDisplayManager>()),
          lm(dm, std::make_shared<Config>()) {
        StarlingEnv::setTweens(tweens);
        view = std::make_shared<LoadingOverlayView>(lm);
        // The listener is added after construction, so the recorded list starts with the first
        // change, not with the initial HIDDEN.
        view->addStatusListener([this] { states.push_back(view->state()->name()); });
    }
    ~LoadingOverlayViewTest() override {
        view.reset();
        StarlingEnv::setTweens(nullptr);
    }
    void advance(double seconds) {
        // Adding 0.5 rounds to the nearest step. 0.3 / 0.05 comes out just below 6 in floating
        // point and would be cut to 5 steps without it.
        const int steps = static_cast<int>(seconds / 0.05 + 0.5);
        for (int i = 0; i < steps; ++i) tweens->advanceTime(0.05);
    }
    bool onOverlay() const { return view->container() && view->container()->parent() == dm->overlaySprite.get(); }

    std::shared_ptr<tween::TweenManager> tweens;
    std::shared_ptr<GpuDisplayManager> dm;
    LayerManager lm;
    std::shared_ptr<LoadingOverlayView> view;
    std::vector<std::string> states;
};

}  // namespace

TEST_F(LoadingOverlayViewTest, FollowsItsStateTable) {
    using S = LoadingOverlayState;
    // From each state, what show() and hide() lead to.
    struct Case {
        const char* name;
        std::function<void()> reach;
        const LoadingOverlayState* afterShow;
        const LoadingOverlayState* afterHide;
    };
    auto shown = [&] {
        view->show();
        // The show ends between 0.7 and 0.8 seconds, so this is enough to reach SHOWN.
        advance(0.8);
    };
    auto hiding = [&] {
        shown();
        view->hide();
        // Stops partway through the fade-out, which would be over by 0.8 seconds.
        advance(0.3);
    };
    // Two rows are less obvious: a hide while showing leaves the state at SHOWING because it
    // waits, and a show while hiding turns back to SHOWING.
    const Case cases[] = {
        {"hidden", [] {}, S::SHOWING, S::HIDDEN},
        {"showing", [&] { view->show(); }, S::SHOWING, S::SHOWING},
        {"shown", shown, S::SHOWN, S::HIDING},
        {"hiding", hiding, S::SHOWING, S::HIDING},
    };
    for (const Case& c : cases) {
        for (bool doShow : {true, false}) {
            // Each case and direction gets a fresh view. The reach functions look up the view
            // member when called, so they act on this one.
            view = std::make_shared<LoadingOverlayView>(lm);
            c.reach();
            if (doShow)
                view->show();
            else
                view->hide();
            EXPECT_EQ(view->state(), doShow ? c.afterShow : c.afterHide) << c.name << (doShow ? " show" : " hide");
            // Whatever state was reached, a final hide must bring the cover down. Three seconds
            // cover the rest of a show and a whole fade-out.
            view->hide();
            advance(3);
            EXPECT_TRUE(view->isHidden()) << c.name;
            EXPECT_FALSE(onOverlay());
        }
    }
}

TEST_F(LoadingOverlayViewTest, AHideDuringTheShowWaitsThenFadesAndTearsDown) {
    view->show();
    EXPECT_TRUE(onOverlay());
    EXPECT_FLOAT_EQ(view->container()->alpha(), 1);  // fully there at once
    EXPECT_FLOAT_EQ(view->background()->alpha(), 1);
    view->hide();
    EXPECT_TRUE(view->isShowing());
    // The state does not change yet; only this flag records that a hide is waiting for the show to
    // finish.
    EXPECT_TRUE(view->hideRequested());
    advance(0.7);
    EXPECT_TRUE(view->isShowing());
    advance(0.1);
    EXPECT_TRUE(view->isHiding());
    advance(0.4);
    EXPECT_TRUE(onOverlay());
    EXPECT_LT(view->background()->alpha(), 0.6f);
    advance(0.4);
    EXPECT_TRUE(view->isHidden());
    // The container is released once the fade is over, so code that reads it must allow for null
    // while hidden.
    EXPECT_FALSE(view->container());
    // The waiting hide adds no state of its own, so each state is reported exactly once.
    EXPECT_EQ(states, (std::vector<std::string>{"SHOWING", "SHOWN", "HIDING", "HIDDEN"}));
    EXPECT_EQ(dm->overlaySprite->numChildren(), 0);
}

TEST_F(LoadingOverlayViewTest, AShowAfterAWaitingHideKeepsTheCoverUp) {
    view->show();
    view->hide();
    view->show();  // another process began: the waiting hide is dropped
    advance(1.0);
    // After a full second the show has ended, and a hide that was still waiting would have moved
    // the state on to HIDING.
    EXPECT_TRUE(view->isShown());
}

TEST_F(LoadingOverlayViewTest, TheCoverTakesTapsOnlyWhileItIsWanted) {
    // A tap in the middle of the game area: the cover's, or nothing's (the overlay holds nothing else).
    auto coverTakesTap = [&] {
        // Checks the container first, since there is none while the view is hidden, and then asks
        // the whole overlay what lies under the point.
        const display::Point middle{float(lm.GAME_WIDTH() / 2), float(lm.GAME_HEIGHT() / 2)};
        return view->container() && dm->overlaySprite->hitTest(middle) != nullptr;
    };
    view->show();
    EXPECT_TRUE(coverTakesTap());
    view->hide();  // waits for the show to end, the cover still up
    EXPECT_TRUE(view->isShowing());
    // Taps pass through from the moment of the hide request, before the state changes or any
    // fading begins.
    EXPECT_FALSE(coverTakesTap());
    view->show();  // wanted again
    EXPECT_TRUE(coverTakesTap());
    advance(0.8);
    EXPECT_TRUE(view->isShown());
    EXPECT_TRUE(coverTakesTap());
    view->hide();
    advance(0.3);
    EXPECT_TRUE(view->isHiding());
    EXPECT_FALSE(coverTakesTap());
    view->show();  // back from the fade-out
    EXPECT_TRUE(coverTakesTap());
}

TEST_F(LoadingOverlayViewTest, AShowDuringTheFadeOutReusesTheCoverAtFullStrength) {
    view->show();
    advance(0.8);
    view->hide();
    advance(0.4);
    auto cover = view->container();
    const float faded = view->background()->alpha();
    EXPECT_LT(faded, 1);
    view->show();
    EXPECT_TRUE(view->isShowing());
    // The same container is kept, so the cover is not rebuilt in the middle of a fade, and its
    // background must climb back to 1.
    EXPECT_EQ(view->container(), cover);
    advance(0.8);
    EXPECT_TRUE(view->isShown());
    EXPECT_FLOAT_EQ(view->background()->alpha(), 1);
}

TEST_F(LoadingOverlayViewTest, SeeThroughModeSetsTheBackgroundsOpacity) {
    view->setTransparent(true);
    view->show();
    EXPECT_FLOAT_EQ(view->background()->alpha(), 0.75f);
    // Switching the mode during a show also affects the cover that is already up: its background
    // goes from 0.75 to 1 within 0.4 seconds.
    view->setTransparent(false);
    advance(0.4);
    EXPECT_FLOAT_EQ(view->background()->alpha(), 1);
}

TEST_F(LoadingOverlayViewTest, OverlappingProcessesLetTheOpaqueWishWin) {
    LoadingOverlayController& controller = lm.loadingOverlay();
    controller.setView(view);
    int social = 0, level = 0;
    // The address of a local variable serves as the process's key, and the same address must be
    // passed to remove it. The flag says whether the process wants an opaque cover.
    controller.addLoadingProcess(&social, false);
    EXPECT_TRUE(view->transparent());
    controller.addLoadingProcess(&level, true);
    EXPECT_FALSE(view->transparent());
    controller.removeLoadingProcess(&level);
    EXPECT_TRUE(view->transparent());  // only the see-through wish is left
    controller.removeLoadingProcess(&social);
    // No time has passed since the show began, so the hide first waits for it. Two seconds are
    // enough for both the show and the fade.
    advance(2);
    EXPECT_TRUE(view->isHidden());
    EXPECT_EQ(controller.state(), LoadingOverlayState::HIDDEN);
    controller.setView(nullptr);
}

TEST(PreloadingOverlayTest, CompassTurnsBackToItsStartAfter72Frames) {
    auto stage = std::make_shared<display::Stage>(870, 670);
    auto overlay = std::make_shared<PreloadingOverlay>();
    stage->addChild(overlay);
    auto compass = std::dynamic_pointer_cast<PreloadingSprite>(overlay->getChildAt(1));
    ASSERT_TRUE(compass);
    for (int i = 0; i < 72; ++i) stage->advanceTime(1.0 / 60);
    // The remainder folds the angle into the range from -pi to pi, so any whole number of turns
    // reads as about 0.
    EXPECT_NEAR(std::remainder(compass->rotation(), 2 * 3.14159265358979), 0, 0.01);
    // Half of the stage's width of 870: the compass is centred.
    EXPECT_FLOAT_EQ(compass->x(), 435);
    EXPECT_EQ(overlay->contentList().size(), 1u);
}
