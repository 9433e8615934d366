// The common HUD through its controllers, on the generated art: the coins
// counter fed by the player's profile, its buffering during a reward, the
// countdown texts, the menu plate's frames from the millisecond clock, and
// where the view goes when it is moved onto a host.
#include <cmath>

#include "support/ArtParts.h"
#include "HUDFixture.h"
#include "screen/layers/AbstractLayer.h"
#include "screen/layers/AbstractStarlingLayer.h"
#include "core/localization/Localization.h"
#include "core/notifications/NotificationCenter.h"
#include "core/notifications/AppNotifications.h"
#include "graphics/hud/MarketButton.h"

using namespace game;
using namespace hudtest;

namespace {

class CoinsCounter : public HUDTest {};

TEST_F(CoinsCounter, CountsEachDifferenceForItsTime) {
    auto hud = createCommonHUDController(true, player, env());
    CommonHUDView& view = hud->hudView();
    // The view's first value shows at once; the player's first coins then count up from 0.
    EXPECT_EQ(countText(view), "0");
    struct Step {
        int coins;
        double seconds;  // the count's length
        const char* shown;
    };
    // d / 100 of 0.75 s, at most 0.75 s.
    const Step steps[] = {{1200, 0.75, "1 200"}, {1250, 0.375, "1 250"}, {1290, 0.3, "1 290"},
                          {1234567, 0.75, "1 234 567"}, {1234568, 0.0075, "1 234 568"}, {0, 0.75, "0"}};
    // Each row starts from the value the row before left, so the order matters: 1200 to 1250 is 50
    // coins and 0.375 s, 1250 to 1290 is 40 coins and 0.3 s, one coin is 0.0075 s. The last row
    // counts down, and its distance is capped the same way.
    for (const Step& step : steps) {
        player.updateProfile({{"coins", step.coins}});
        // The length is read before a frame has run, so it is set while the profile update is
        // being handled.
        EXPECT_NEAR(view.lastCountDuration(), step.seconds, 1e-9) << step.coins;
        // The extra 0.05 s gives even the 0.0075 s count whole frames to end in: 0.0575 s rounds
        // to 3 frames.
        frames(step.seconds + 0.05);
        EXPECT_EQ(countText(view), step.shown) << step.coins;
    }
}

TEST_F(CoinsCounter, AnOverrideTimeAndANewValueDuringACount) {
    auto hud = createCommonHUDController(true, player, env());
    CommonHUDView& view = hud->hudView();
    player.updateProfile({{"coins", 100}});
    frames(1);
    // The second argument replaces the length worked out from the difference; 500 coins would
    // otherwise take 0.75 s.
    view.setCoins(600, 2);
    EXPECT_DOUBLE_EQ(view.lastCountDuration(), 2);
    frames(1);
    // Only the bounds are checked, so the test holds whatever easing the count uses.
    const uint32_t halfway = view.shownCoins();
    EXPECT_GT(halfway, 100u);
    EXPECT_LT(halfway, 600u);
    // A new value mid-count counts on from the value on show.
    view.setCoins(halfway + 40);
    // 40 coins at 0.0075 s each make 0.3 s. Counting from the old value 100 or the target 600
    // would give another length; the tolerance leaves room for about one coin of rounding.
    EXPECT_NEAR(view.lastCountDuration(), 0.3, 0.01);
    frames(0.35);
    EXPECT_EQ(view.shownCoins(), halfway + 40);
}

TEST_F(CoinsCounter, ChangesWaitWhilePausedAndShowOnTheResume) {
    auto hud = createCommonHUDController(true, player, env());
    CommonHUDView& view = hud->hudView();
    player.updateProfile({{"coins", 300}});
    frames(1);

    // The round is won: the HUD waits while the reward is counted in.
    hud->pauseCoinsChanging();
    // Pausing twice still needs just one resume below, so the pause acts as a flag and not as a
    // nesting count.
    hud->pauseCoinsChanging();
    hud->fakeAddCoinsToCounter(500);
    // 300 from the profile plus the 500 added. The raised value is kept aside while the label goes
    // on showing 300.
    EXPECT_EQ(hud->actualCoinsCount(), 800u);
    // The server's value replaces the raised one.
    player.updateProfile({{"coins", 1200}});
    // A second is longer than the longest default count, so a change that slipped past the pause
    // would be on the label by now.
    frames(1);
    EXPECT_EQ(countText(view), "300") << "nothing shows while paused";
    EXPECT_EQ(hud->actualCoinsCount(), 1200u);

    // The first coin lands: the count runs for the length of the flight.
    hud->resumeCoinsChanging(1.5);
    EXPECT_FALSE(hud->isCoinsChangingPaused());
    // The 900 coins from 300 to 1200 would take 0.75 s by default, so 1.5 can only come from the
    // resume's argument.
    EXPECT_DOUBLE_EQ(view.lastCountDuration(), 1.5);
    // At 0.75 s a count of the default length would already be over; this one ends in the second
    // stretch, at 1.55 s in all.
    frames(0.75);
    EXPECT_NE(countText(view), "1 200");
    frames(0.8);
    EXPECT_EQ(countText(view), "1 200");
    // A second resume changes nothing.
    view.setCoins(1200, 0);
    // The count of zero length just before set the last duration to 0, so a resume that started
    // another count would be seen as a 3 here.
    hud->resumeCoinsChanging(3);
    EXPECT_DOUBLE_EQ(view.lastCountDuration(), 0);
}

TEST_F(CoinsCounter, AProviderChangedWhilePausedIsBufferedToo) {
    auto hud = createCommonHUDController(true, player, env());
    CommonHUDView& view = hud->hudView();
    player.updateProfile({{"coins", 40}});
    frames(1);
    hud->pauseCoinsChanging();
    Player other{nullptr, clock};
    other.updateProfile({{"coins", 90}});
    // The new provider's 90 is taken over during the call itself, with no further update from it.
    hud->changeCoinsCountProvider(other);
    EXPECT_EQ(hud->actualCoinsCount(), 90u);
    frames(1);
    EXPECT_EQ(countText(view), "40");
    // The old provider no longer reaches the counter.
    player.updateProfile({{"coins", 7}});
    EXPECT_EQ(hud->actualCoinsCount(), 90u);
    hud->resumeCoinsChanging();
    frames(1);
    EXPECT_EQ(countText(view), "90");
}

class Countdowns : public HUDTest {
protected:
    // The cast is unchecked, so pass only a HUD created with false as the first argument; one made
    // for a coins game is a different class.
    std::string livesText(const CommonHUDController& hud) const {
        return static_cast<const LivesCommonHUDController&>(hud).livesView().timerText();
    }
};

TEST_F(Countdowns, LivesTimerTextsByState) {
    struct Case {
        const char* what;
        runtime::Json lives;
        std::string shown;
    };
    // Times are in milliseconds and the texts show whole seconds, rounded down. The odd hundreds
    // absorb the three frames of 17 ms run before the check: 65400 - 51 = 65349 ms, which reads
    // 01:05. Without that margin a time of exactly 65000 would already read 01:04.
    const std::vector<Case> cases = {
        {"full lives", {{"count", 5}, {"nextTime", 0}}, loc("lives_full")},
        {"a minute and five seconds to the next", {{"count", 4}, {"nextTime", 65'400}}, "01:05"},
        {"more than an hour", {{"count", 0}, {"nextTime", 3'661'500}}, "01:01:01"},
        {"infinite lives show their time left", {{"count", 5}, {"infiniteTimeLeft", 7'200'500}}, "02:00:00"},
    };
    for (const Case& c : cases) {
        Player fresh{nullptr, clock};
        // The lives are set before the HUD exists, so the text comes from the state found at
        // creation and not from a later change.
        fresh.lives().update(c.lives);
        auto hud = createCommonHUDController(false, fresh, env());
        frames(0.05);
        EXPECT_EQ(livesText(*hud), c.shown) << c.what;
    }
}

TEST_F(Countdowns, FullLivesStopTheCountdownAndOneLessRestartsIt) {
    player.lives().update({{"count", 4}, {"nextTime", 10'000}});
    auto hud = createCommonHUDController(false, player, env());
    auto& lives = static_cast<LivesCommonHUDController&>(*hud);
    frames(0.05);
    // 10000 - 51 = 9949 ms are left, and the part of a second is dropped.
    EXPECT_EQ(livesText(*hud), "00:09");
    EXPECT_TRUE(lives.livesView().livesButton()->enabled());
    // Five equals the fixture's maxLives, which is what makes the plate full. The text and the
    // button change during the update, without a frame.
    player.lives().update({{"count", 5}});
    EXPECT_EQ(livesText(*hud), loc("lives_full"));
    EXPECT_FALSE(lives.livesView().livesButton()->enabled()) << "a full plate takes no presses";
    // Taken while the lives are full, so that the growth after the next update shows that a
    // countdown timer was added again.
    const std::size_t timersWhenFull = timers.size();
    player.lives().update({{"count", 4}, {"nextTime", 125'000}});
    EXPECT_GT(timers.size(), timersWhenFull);
    // 0.02 s rounds to a single frame of 17 ms, leaving 124983 ms, or 02:04.
    frames(0.02);
    EXPECT_EQ(livesText(*hud), "02:04");
    // Every 200 ms, not every frame: the text follows the clock.
    frames(1.0);
    // 61 frames have passed since the update, 1037 ms on the clock, so 123963 ms are left. The
    // second is long enough for a tick to fall after the 1000 ms mark.
    EXPECT_EQ(livesText(*hud), "02:03");
}

TEST_F(Countdowns, AnOverdueLifeShowsZeroAndIsClaimed) {
    struct Backend : IPlayerBackend {
        void claimFreeLive() override { ++claims; }
        void buyItem(const IBuyable&, std::function<void(bool, const std::string&)>) override {}
        int claims = 0;
    } backend;
    Player claiming{&backend, clock};
    // The life falls due after six frames, at 102 ms, while the test runs 510 ms. The countdown
    // therefore ticks on an overdue life more than once, which is what the single claim is checked
    // against.
    claiming.lives().update({{"count", 2}, {"nextTime", 100}});
    auto hud = createCommonHUDController(false, claiming, env());
    frames(0.5);
    EXPECT_EQ(livesText(*hud), "00:00");
    EXPECT_EQ(backend.claims, 1) << "claimed once until the next update";
}

// The tests write the fields directly and the HUD reads them through the interface. The time left
// does not run with the clock, so the expected text needs no allowance for frames.
class FakeBonus : public IGameBonusTimer {
public:
    bool gameBonusAvailable() const override { return available; }
    int64_t gameBonusTimeLeft() const override { return left; }
    bool available = false;
    int64_t left = 0;
};

TEST_F(Countdowns, GameBonusCountdownUntilTheBonusIsAvailable) {
    FakeBonus bonus;
    bonus.left = 3'725'500;
    CommonHUDEnv e = env();
    // The environment holds a plain pointer, so the bonus is declared before the HUD and outlives
    // it.
    e.bonusCoins = &bonus;
    auto hud = createCommonHUDController(true, player, e);
    auto& coins = static_cast<CoinsCommonHUDController&>(*hud);
    CoinsCommonHUDView& view = coins.coinsView();
    auto* label = view.clip()->partByPath("free_coins_timer.label");
    ASSERT_NE(label, nullptr);
    frames(0.05);
    // 3725 whole seconds are 1 hour, 2 minutes and 5 seconds.
    EXPECT_EQ(dynamic_cast<anim::ClipTextField*>(label)->text(), "01:02:05");
    EXPECT_TRUE(view.extraCoinsIdleButton()->visible());
    EXPECT_FALSE(view.extraCoinsButton()->visible());
    // A signed time already past shows zero, not a wrapped-around count.
    bonus.left = -4000;
    // 15 frames move the clock 255 ms, enough for the countdown to read the changed value again.
    frames(0.25);
    EXPECT_EQ(dynamic_cast<anim::ClipTextField*>(label)->text(), "00:00");
    // The fake still answers that no bonus is available, so it is the notification's true that
    // swaps the buttons and hides the countdown.
    NotificationCenter::post(MainLayerNotifications::GAME_BONUS_AVAILABLE, true);
    EXPECT_TRUE(view.extraCoinsButton()->visible());
    EXPECT_FALSE(view.extraCoinsIdleButton()->visible());
    EXPECT_FALSE(art::part(view.clip(), "free_coins_timer").visible());
}

class MenuPlate : public HUDTest {
protected:
    struct At {
        int64_t ms;
        int frame;
    };
    // Sends one frame event and leaves the clock alone, unlike frames(), which adds 17 ms a frame.
    // The tests can so place a frame at an exact millisecond.
    void enterFrame() {
        display::EnterFrameEvent frame(1.0 / 60);
        dm->stage()->broadcastEvent(frame);
    }
};

TEST_F(MenuPlate, FramesFollowTheClockNotTheFrameCount) {
    auto hud = createCommonHUDController(true, player, env());
    CommonHUDView& view = hud->hudView();
    // The event is broadcast from the stage, so the view has to be on a layer there before the
    // plate can receive its frames.
    hud->moveViewOnCurrentLayer();
    anim::MovieClip* plate = view.menuPlate();
    ASSERT_NE(plate, nullptr);
    view.showMenu();
    EXPECT_FALSE(view.menuButton()->enabled()) << "no presses while the plate opens";
    // Opening: frame 18 x t / 300 ms, truncated, whatever the frames between.
    const int64_t start = clock.monotonicMs();
    for (const At& at : {At{0, 1}, At{100, 6}, At{250, 15}}) {
        // advance() takes a step and not a time, so the time already gone is subtracted: the steps
        // are 0, 100 and 150 ms. 18 x 100 / 300 gives frame 6 and 18 x 250 / 300 gives 15; at 0 ms
        // the result 0 is raised to the first frame, 1.
        clock.advance(start + at.ms - clock.monotonicMs());
        enterFrame();
        EXPECT_EQ(plate->currentFrame(), at.frame) << at.ms << " ms";
    }
    // One slow frame jumps to the end.
    clock.advance(400);
    enterFrame();
    // The clock is now 650 ms past the start, and the frame is held at 18 instead of running on
    // into the closing half.
    EXPECT_EQ(plate->currentFrame(), 18);
    EXPECT_TRUE(view.menuButton()->enabled());

    view.hideMenu();
    // Closing goes on from frame 18 at the same pace: half of the 300 ms adds 18 x 150 / 300 = 9
    // frames.
    clock.advance(150);
    enterFrame();
    EXPECT_EQ(plate->currentFrame(), 18 + 9);
    clock.advance(150);
    enterFrame();
    EXPECT_EQ(plate->currentFrame(), 1) << "closed, the plate rests on its start";
    EXPECT_FALSE(plate->touchable());
    EXPECT_TRUE(view.menuButton()->enabled());
}

TEST_F(MenuPlate, OnTheMapTheButtonOpensTheSettingsElsewhereThePlate) {
    auto hud = createCommonHUDController(true, player, env());
    hud->moveViewOnCurrentLayer();
    CommonHUDView& view = hud->hudView();
    frames(0.1);
    // The HUD asks the fixture at the moment of the tap, so switching this flag after creation is
    // enough.
    mapShown = true;
    tap(view.menuButton()->target().get());
    EXPECT_EQ(settingsShown, 1);
    EXPECT_FALSE(view.isMenuShown());
    mapShown = false;
    tap(view.menuButton()->target().get());
    EXPECT_TRUE(view.isMenuShown());
    // 24 frames of 17 ms make 408 ms, past the 300 ms opening during which the menu button takes
    // no presses.
    frames(0.4);
    // The sound button toggles and leaves the plate open; a tap beside it closes it.
    int soundClicks = 0;
    struct Counter : NotificationObserver {
        int* count;
        NotificationHandler notificationHandler(std::string_view) override {
            return [this](const std::any&) { ++*count; };
        }
    } counter;
    counter.count = &soundClicks;
    NotificationCenter::addObserver(CommonHUDNotifications::SFX_CLICKED, counter, "count");
    tap(view.plateButton("btn_sound_on")->target().get());
    EXPECT_EQ(soundClicks, 1);
    EXPECT_TRUE(view.isMenuShown());
    tapAt(600, 300);
    EXPECT_FALSE(view.isMenuShown());
    // The observer is a local of this test, so it is taken out of the static center before it goes
    // out of scope.
    NotificationCenter::removeObserverForAllNotifications(&counter);
}

TEST_F(MenuPlate, TheCheatButtonShowsInDebugBuildsOffALevelOnly) {
    struct Case {
        bool debug, exit, cheat;
    };
    // The cheat button needs a debug build and no exit button; the exit button follows its own
    // flag whatever the build. A new HUD is made for each row because debug is part of the
    // environment given at creation.
    for (const Case& c : {Case{true, false, true}, Case{true, true, false}, Case{false, false, false},
                          Case{false, true, false}}) {
        CommonHUDEnv e = env();
        e.debug = c.debug;
        auto hud = createCommonHUDController(true, player, e);
        hud->exitAvailability(c.exit);
        EXPECT_EQ(hud->hudView().plateButton("btn_cheat")->visible(), c.cheat) << c.debug << c.exit;
        EXPECT_EQ(hud->hudView().plateButton("btn_exit")->visible(), c.exit) << c.debug << c.exit;
        // The plate's board is the longer one while the exit button is on it.
        auto* board = hud->hudView().clip()->partByPath("menu.plate.bg");
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(dynamic_cast<anim::MovieClip*>(board)->currentFrame(), c.exit ? 2 : 1);
    }
}

TEST_F(MenuPlate, ExitClosesThePlateBeforeItsNotification) {
    auto hud = createCommonHUDController(true, player, env());
    hud->moveViewOnCurrentLayer();
    // The exit button is visible only while exit is available, so this comes before the tap on it.
    hud->exitAvailability(true);
    CommonHUDView& view = hud->hudView();
    // The plate's state is recorded inside the handler, since after the tap it would be closed in
    // either order. The flag starts as true, so a handler that never ran would fail the check too.
    struct Exit : NotificationObserver {
        CommonHUDView* view = nullptr;
        int count = 0;
        bool plateOpenWhenPosted = true;
        NotificationHandler notificationHandler(std::string_view) override {
            return [this](const std::any&) {
                ++count;
                plateOpenWhenPosted = view->isMenuShown();
            };
        }
    } exit;
    exit.view = &view;
    NotificationCenter::addObserver(CommonHUDNotifications::EXIT_GAME_CLICKED, exit, "exit");
    tap(view.menuButton()->target().get());
    frames(0.4);
    ASSERT_TRUE(view.isMenuShown());
    tap(view.plateButton("btn_exit")->target().get());
    EXPECT_EQ(exit.count, 1);
    EXPECT_FALSE(exit.plateOpenWhenPosted);
    NotificationCenter::removeObserverForAllNotifications(&exit);
}

class HostMoves : public HUDTest {};

TEST_F(HostMoves, EachHostResolvesToWhereTheViewGoes) {
    auto hud = createCommonHUDController(true, player, env());
    auto classic = std::make_shared<AbstractLayer>();
    auto gpuLayer = std::make_shared<AbstractStarlingLayer>();
    auto sprite = std::make_shared<display::Sprite>();
    // With a child already there, index 1 shows that the view is added last; in an empty host it
    // would be 0 wherever it was inserted.
    sprite->addChild(std::make_shared<display::Sprite>());

    hud->moveViewOn(classic);
    EXPECT_EQ(hud->view()->parent(), classic->starlingSprite().get()) << "a classic layer hosts it in its GPU sprite";
    EXPECT_TRUE(hud->isViewOn(classic));
    hud->moveViewOn(gpuLayer);
    EXPECT_EQ(hud->view()->parent(), gpuLayer.get());
    // Moving to the next host takes the view off the one before, with no unattachView() between
    // them.
    EXPECT_FALSE(hud->isViewOn(classic));
    hud->moveViewOn(sprite);
    EXPECT_EQ(sprite->getChildIndex(hud->view().get()), 1) << "on top of the host's children";
    // A host that is no container leaves the view where it was.
    hud->moveViewOn(CommonHUDHost(nullptr));
    EXPECT_EQ(hud->view()->parent(), sprite.get());
    // The null host was ignored by the move, and it does not count as holding the view either.
    EXPECT_FALSE(hud->isViewOn(CommonHUDHost(nullptr)));
    hud->unattachView();
    EXPECT_EQ(hud->view()->parent(), nullptr);
    // Disposing a host leaves the view whole.
    hud->moveViewOn(sprite);
    sprite->dispose();
    hud->unattachView();
    // The text is looked up through the clip's parts, so a view that had lost them would give the
    // fixture's "no counter" text.
    EXPECT_EQ(countText(hud->hudView()), "0");
}

TEST_F(HostMoves, FreeCoinsHideOnTheHostsThatAskForIt) {
    auto shop = std::make_shared<display::Sprite>();
    auto dialog = std::make_shared<display::Sprite>();
    CommonHUDEnv e = env();
    // The rule compares the host's display object with the shop, so the dialog below is an
    // ordinary host. The capture by value keeps the shop alive as long as the rule.
    e.hidesFreeCoins = [shop](const CommonHUDHost& host) { return host.displayObject == shop.get(); };
    auto hud = createCommonHUDController(true, player, e);
    auto& view = static_cast<CoinsCommonHUDController&>(*hud).coinsView();
    hud->moveViewOn(shop);
    EXPECT_FALSE(view.extraCoinsIdleButton()->visible());
    // The bonus that comes meanwhile is remembered and shows on the next host.
    NotificationCenter::post(MainLayerNotifications::GAME_BONUS_AVAILABLE, true);
    EXPECT_FALSE(view.extraCoinsButton()->visible());
    hud->moveViewOn(dialog);
    EXPECT_TRUE(view.extraCoinsButton()->visible());
    EXPECT_FALSE(view.extraCoinsIdleButton()->visible());
}

TEST_F(HostMoves, TheExitStateHidesThePlatesUntilItEnds) {
    player.lives().update({{"count", 3}, {"nextTime", 60'000}});
    auto hud = createCommonHUDController(false, player, env());
    auto& lives = static_cast<LivesCommonHUDController&>(*hud);
    GameButton* plate = lives.livesView().livesButton();
    hud->exitAvailability(true);
    EXPECT_TRUE(hud->isExitAvailable());
    EXPECT_FALSE(hud->hudView().marketButton()->visible());
    EXPECT_FALSE(plate->visible());
    hud->setMoreLiveButtonVisible(true);
    EXPECT_FALSE(plate->visible()) << "the exit state keeps the lives plate hidden";
    hud->exitAvailability(false);
    // The plate is asked for again after the exit state ends; the check below relies on this call
    // and does not show that the earlier request was remembered.
    hud->setMoreLiveButtonVisible(true);
    EXPECT_TRUE(plate->visible());
    EXPECT_TRUE(hud->hudView().marketButton()->visible());
}

}  // namespace
