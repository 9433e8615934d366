/*
 * Drives dialogs through a real LayerManager on a stage whose time moves only when a test advances
 * it. A test shows a dialog, steps the tween manager, sends taps through a touch processor or keys
 * through the stage, and then reads the counters that the test dialog keeps in its hooks. The
 * tween manager reaches the dialogs through StarlingEnv, so it has to be installed before a dialog
 * is shown and cleared when the test ends.
 */
#include <gtest/gtest.h>

#include "LayerFixtures.h"
#include "screen/layers/LayerManager.h"
#include "screen/layers/StarlingDialog.h"
#include "screen/stage3d/StarlingEnv.h"
#include "display/KeyboardEvent.h"
#include "display/TouchProcessor.h"

using namespace game;
using namespace layertest;

namespace {

// Passes a null movie clip, so a dialog can be shown without any artwork, and counts its hook
// calls so that a test can tell "once" from "at least once".
class CountingDialog : public StarlingDialog {
public:
    explicit CountingDialog(bool closable = true) : StarlingDialog(std::shared_ptr<anim::MovieClip>(), closable) {}
    void actionOnClose() override { ++closeActions; }
    void onShown() override { ++shownHooks; }
    int closeActions = 0, shownHooks = 0;
};

class StarlingDialogTest : public ::testing::Test {
protected:
    // The layer manager and the touch processor are both built from dm, so dm must stay declared
    // ahead of them. A layer is put up first, so each dialog opens over an existing one.
    StarlingDialogTest()
        : tweens(std::make_shared<tween::TweenManager>()),
          dm(std::make_shared<GpuDisplayManager>()),
          lm(dm, std::make_shared<Config>()),
          touches(*dm->stage()) {
        StarlingEnv::setTweens(tweens);
        lm.showLayer(std::make_shared<FakeLayer>("map", j));
    }
    // StarlingEnv outlives the fixture, so without this the next user would find the finished
    // test's tween manager.
    ~StarlingDialogTest() override { StarlingEnv::setTweens(nullptr); }

    // Splits the time evenly: advance(0.6, 6) makes six steps of 0.1 s, much as frames would.
    void advance(double seconds, int steps = 1) {
        for (int i = 0; i < steps; ++i) tweens->advanceTime(seconds / steps);
    }
    void pressBack() {
        display::KeyboardEvent key(display::DisplayEvent::KEY_DOWN, display::Keyboard::BACK);
        dm->stage()->broadcastEvent(key);
    }
    // Press and release share touch id 0, and the two passes give each phase a frame of its own.
    void tap(float x, float y) {
        touches.enqueue(0, display::TouchPhase::Began, x, y);
        touches.enqueue(0, display::TouchPhase::Ended, x, y);
        touches.advanceTime(0.016);
        touches.advanceTime(0.016);
    }
    std::shared_ptr<CountingDialog> make(bool closable = true) {
        auto d = std::make_shared<CountingDialog>(closable);
        return d;
    }

    Journal j;
    std::shared_ptr<tween::TweenManager> tweens;
    std::shared_ptr<GpuDisplayManager> dm;
    LayerManager lm;
    display::TouchProcessor touches;
};

}  // namespace

TEST_F(StarlingDialogTest, FreshDialogIsOpaqueAtOnceAndTakesInputAfterHalfASecond) {
    auto d = make();
    lm.showDialog(d);
    EXPECT_FLOAT_EQ(d->alpha(), 1);
    EXPECT_TRUE(d->opening());
    ASSERT_TRUE(d->shadow());
    EXPECT_EQ(d->getChildIndex(d->shadow().get()), 0);
    EXPECT_FLOAT_EQ(d->shadow()->width(), 870);
    // The two halves bracket the end of the show: at 0.3 s the shadow is at full strength but the
    // dialog is not yet shown, and by 0.6 s it is.
    advance(0.3, 3);
    EXPECT_NEAR(d->shadow()->alpha(), StarlingDialog::SHADOW_STRONG, 1e-4);
    EXPECT_FALSE(d->shown);
    advance(0.3, 3);
    EXPECT_TRUE(d->shown);
    EXPECT_FALSE(d->opening());
    EXPECT_TRUE(d->touchable());
    EXPECT_EQ(d->shownHooks, 1);
}

TEST_F(StarlingDialogTest, ShadowTapClosesOncePerShowAndNotDuringTheShow) {
    auto d = make();
    lm.showDialog(d);
    tap(10, 10);  // still animating in: no input
    EXPECT_EQ(d->closeActions, 0);
    advance(0.6, 6);
    tap(10, 10);
    EXPECT_EQ(d->closeActions, 1);  // the close request reached the manager
    // With input forced back on, the count can stay at 1 only if the dialog itself remembers that
    // it has already asked to close.
    d->setTouchable(true);  // even if something turns input back on during the fade
    tap(10, 10);
    EXPECT_EQ(d->closeActions, 1);
    advance(0.6, 6);
    EXPECT_TRUE(d->isDestroyed());
    EXPECT_TRUE(lm.currentDialogs().empty());
}

TEST_F(StarlingDialogTest, BackKeyClosesOnlyTheCurrentClosableDialog) {
    auto below = make();
    auto waiting = make();
    lm.showDialog(below);
    lm.showDialog(waiting);
    advance(0.6, 6);
    auto above = make();
    lm.showDialog(above, false, true);
    // Closing now finishes inside the key dispatch, so the dialog below becomes current while the
    // same key event is still being delivered.
    StarlingEnv::setTweens(nullptr);  // later fades end at once
    pressBack();
    // One press, one dialog: the one below became current during the same pass.
    EXPECT_EQ(above->closeActions, 1);
    EXPECT_EQ(below->closeActions, 0);
    EXPECT_EQ(waiting->closeActions, 0);

    auto fixed = make(false);
    lm.showDialog(fixed, false, true);
    advance(0.6, 6);
    pressBack();
    tap(10, 10);
    EXPECT_EQ(fixed->closeActions, 0);
    EXPECT_EQ(lm.currentDialog(), fixed);

    display::KeyboardEvent other(display::DisplayEvent::KEY_DOWN, display::Keyboard::ESCAPE);
    dm->stage()->broadcastEvent(other);  // only the back key (the desktop maps Escape to it)
    EXPECT_EQ(lm.currentDialogs().size(), 2u);
}

TEST_F(StarlingDialogTest, HiddenHandlersRunOnceEachPriorityFirstAndSynchronouslyWithoutAnimation) {
    auto d = make();
    std::vector<std::string> calls;
    auto plain = makeHiddenHandler([&](IDialog&) { calls.push_back("plain"); });
    auto first = makeHiddenHandler([&](IDialog&) { calls.push_back("first"); });
    d->addHiddenHandler(plain);
    d->addHiddenHandler(plain);
    // The flag puts this handler ahead of those added earlier, though it is added last.
    d->addHiddenHandler(first, true);
    d->hide(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "plain"}));
    d->removeHiddenHandler(plain);
    d->removeHiddenHandler(plain);
    calls.clear();
    d->hide(false);
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
    // The list is not cleared after this, so the unchanged single "first" shows that a destroyed
    // dialog runs neither its old handlers nor one added later.
    d->destroy();
    d->addHiddenHandler(plain);
    d->hide(false);
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
}

TEST_F(StarlingDialogTest, DestroyingADialogMidFadeKillsItsTweens) {
    auto d = make();
    lm.showDialog(d);
    advance(0.6, 6);
    int handled = 0;
    d->addHiddenHandler(makeHiddenHandler([&](IDialog&) { ++handled; }));
    d->hide(true);
    advance(0.2, 2);
    d->destroy();
    advance(1.0, 10);
    EXPECT_EQ(handled, 0);
    EXPECT_FALSE(tweens->isTweening(static_cast<display::DisplayObject*>(d.get())));

    // A show still running when a flush closes the dialog never completes on it.
    auto flushed = make();
    lm.showDialog(flushed);
    // No time passes between the two calls, so the new layer closes a dialog whose show has not
    // advanced at all.
    lm.showLayer(std::make_shared<FakeLayer>("round", j));
    advance(1.0, 10);
    EXPECT_EQ(flushed->shownHooks, 0);
    EXPECT_TRUE(flushed->isDestroyed());
}
