// The level HUD built from the generated art: the narrow arrangement, the
// buttons beside the deck, the appear sequence, the spotlight, the undo price
// tag, the star and streak meters and the wild-card button, driven by taps
// through the display tree and by the manual clock.
#include <cmath>

#include "ViewFixture.h"
#include "screen/layers/ResizeComponent.h"
#include "display/TouchProcessor.h"
#include "game_management/game/events/RoundEvents.h"
#include "game_view/hud/GameHUDLayout.h"
#include "game_management/module/GameModuleServices.h"
#include "game_view/hud/GameHUDMediator.h"
#include "game_view/overlay/OverlayPayloads.h"
#include "mvc/Injector.h"
#include "game_view/hud/StarlingGameHUDView.h"
#include "game_view/overlay/WildCardAnimation.h"
#include "graphics/starling/ShadowSwapLayerSelection.h"

using namespace game;

namespace {

// Fixture that runs the HUD without a window. It keeps the names of the events the HUD sends and
// the callbacks of its card flights, so a test decides itself when a flight arrives.
class HUDViewTest : public viewtest::ViewTest {
protected:
    // The art has to be loaded before a HUD is made from it, and a screen size has to be set
    // before the stage is. Tests that need another size call screen() again ahead of make().
    void SetUp() override {
        viewtest::ViewTest::SetUp();
        ASSERT_EQ(viewtest::loadArchive("game_HUD_"), "") << "the HUD art must be generated";
        ResizeComponent::setDefaultSize(ResizeComponent::WEB.width(), ResizeComponent::WEB.height());
        screen(1280, 720);
    }
    void TearDown() override {
        // Tests that destroy their view themselves also reset this pointer, so that the view isn't
        // destroyed a second time here.
        if (hud) hud->destroy();
        hud.reset();
        ViewEnv::setGameSize(870, 670);
        ResizeComponent::setDefaultSize(870, 670);
        ResizeComponent::setScreenSize(870, 670);
        viewtest::ViewTest::TearDown();
    }
    // A screen of that size: the stage shows the 670-unit-high game area on it.
    void screen(double w, double h) {
        ResizeComponent::setScreenSize(w, h);
        ResizeComponent::setCurrentSize(670 * w / h, 670);
        ViewEnv::setGameSize(670 * w / h, 670);
    }
    // Builds a new stage and a HUD on it from the current game size, so screen() has no effect on
    // a view that was made before it. The fixture and the caller share the returned view.
    std::shared_ptr<StarlingGameHUDView> make() {
        // The stage spans the whole game area, so that taps reach the HUD's right edge.
        stage = std::make_shared<display::Stage>(float(ViewEnv::gameWidth()), 670.f);
        // The touch processor is bound to the stage it was made with; dropping it makes the next
        // tap build one for the new stage.
        touches.reset();
        hud = std::make_shared<StarlingGameHUDView>();
        stage->addChild(hud);
        for (const char* type : std::initializer_list<const char*>{
                 GameHUDEvent::WILD_CARD_CLICKED, GameHUDEvent::UNDO_CLICKED, GameHUDEvent::HELP_CLICKED,
                 GameHUDEvent::TAKE_STREAK_METER_BONUS, GameHUDEvent::STREAK_METER_CARD_ANIMATION,
                 GameHUDEvent::SHOW_STREAK_BONUS})
            hud->addEventListener(type, [this](runtime::Event& e) {
                events.push_back(e.type());
                // The callback is kept and not called: no flight is played here, and the streak
                // meter waits until the test calls it as the arrival.
                if (e.type() == GameHUDEvent::STREAK_METER_CARD_ANIMATION)
                    flights.push_back(e.payload(GameHUDEvent::STREAK_METER_CARD_ANIMATION).callback);
            });
        return hud;
    }
    // Presses and releases at the middle of the object's bounds on the stage. The touch is found
    // through the display tree, so something lying over that point would receive it instead.
    void tap(const display::DisplayObject& object) {
        const display::Rectangle b = object.getBounds(stage.get());
        if (!touches) touches = std::make_unique<display::TouchProcessor>(*stage);
        const float x = b.x + b.width / 2, y = b.y + b.height / 2;
        touches->enqueue(0, display::TouchPhase::Began, x, y);
        // The press is processed in a frame of its own before the release is queued, as a real tap
        // spans more than one frame.
        touches->advanceTime(0.016);
        touches->enqueue(0, display::TouchPhase::Ended, x, y);
        touches->advanceTime(0.016);
    }
    // Makes a snapshot whose checkpoint follows from whole-number division: a streak of 4 is at
    // checkpoint 0, a streak of 5 at checkpoint 1. A waiting bonus counts as one.
    static StreakMeterData streak(uint32_t streak, uint32_t progress, bool bonus = false, uint32_t multiplier = 1) {
        StreakMeterData d;
        d.streak = streak;
        d.progress = progress;
        d.checkpoint = streak / 5;
        d.bonuses = bonus ? 1 : 0;
        d.multiplier = multiplier;
        return d;
    }
    // A source place for the card. Which point it is doesn't matter; having one makes the meter
    // ask for a flight instead of changing at once.
    ViewComponentData somewhere() const { return ViewComponentData::createFromPoint({400, 300}, *stage); }

    std::shared_ptr<StarlingGameHUDView> hud;
    std::vector<std::string> events;
    std::vector<std::function<void()>> flights;
    std::unique_ptr<display::TouchProcessor> touches;
};

}  // namespace

// Shape alone doesn't decide: 1024 x 768 and 2048 x 1536 are both 4:3, yet the taller one keeps
// the wide frame. 960 x 640, at 3:2, still counts as narrow.
TEST_F(HUDViewTest, NarrowScreensNoTallerThanTheArtTakeTheFourThreeFrame) {
    struct Case {
        double w, h;
        bool narrow;
    } cases[] = {{1024, 768, true}, {960, 640, true}, {2048, 1536, false}, {1280, 800, false}, {1920, 1080, false}};
    for (const Case& c : cases) {
        screen(c.w, c.h);
        auto view = make();
        EXPECT_EQ(view->uses43Frame(), c.narrow) << c.w << "x" << c.h;
        const int frame43 = view->view()->getFrameByLabel(GameHUDLayout::FRAME_4_3);
        // Comparing the equality with the expected flag checks both directions: narrow screens
        // stand on the 4:3 frame, the others on a different one.
        EXPECT_EQ(view->view()->currentFrame() == frame43, c.narrow) << c.w << "x" << c.h;
        view->destroy();
        hud.reset();
    }
}

// Both screens are 4:3, 960 x 720 and 2048 x 1536, so the game area is the same 893.3 units wide
// and only the screen's height differs.
TEST_F(HUDViewTest, ButtonsStandBesideTheDecksPilePoint) {
    for (double h : {720.0, 1536.0}) {
        screen(h * 4 / 3, h);
        auto view = make();
        const display::Point pile = view->pilePoint();
        // The pile point is the deck's place plus the open card's offset, in the HUD clip's space.
        const display::Point expected = view->view()->globalToLocal(
            view->localToGlobal({float(std::trunc(ViewEnv::gameWidth() / 2) + 150), 600}));
        // The expected x starts from 446 + 150 = 596 on this area. Converting it through global
        // space takes the HUD clip's own place and scale into account, so the check holds in
        // either arrangement.
        EXPECT_NEAR(pile.x, expected.x, 1e-3);
        EXPECT_NEAR(pile.y, expected.y, 1e-3);
        auto* wild = view->wildCardButton()->target().get();
        EXPECT_FLOAT_EQ(wild->scale(), 1) << "the wild-card button keeps scale 1 on every screen";
        EXPECT_NEAR(wild->y(), pile.y - 12, 1e-3);
        EXPECT_NEAR(view->undoButton()->target()->x(), pile.x + 170, 1e-3);
        EXPECT_NEAR(view->undoButton()->target()->y(), pile.y + 5, 1e-3);
        EXPECT_NEAR(view->helpButton()->target()->y(), pile.y - 179.825, 1e-3);
        view->destroy();
        hud.reset();
    }
}

// Covers shapes from 4:3 to 16:9, because the panel stands beside the deck and a narrow game area
// leaves the least room at its right.
TEST_F(HUDViewTest, TheWildCardPanelWithItsPriceStaysInsideTheScreen) {
    // Every archive of a running game is loaded, the dialogs' too: a clip of
    // another archive under the card's name would swell the panel's picture.
    for (const char* art : {"dialog_views_", "dialog_kit_", "game_overlay_"})
        ASSERT_EQ(viewtest::loadArchive(art), "") << art;
    for (auto [w, h] : {std::pair{1152.0, 720.0}, {1280.0, 720.0}, {1024.0, 768.0}, {960.0, 640.0}, {1920.0, 1080.0}}) {
        screen(w, h);
        auto view = make();
        view->setWildCardPrice(Price(2000, Currency::COINS));
        // A count of zero selects the price state, the one with the plate that has to fit.
        view->setWildCardCount(0);
        view->show({});
        // Long enough for the appear sequence and for the price plate, which waits for a flight's
        // length before it fades in.
        step(2);
        const display::Rectangle screenArea(0, 0, float(ViewEnv::gameWidth()), 670);
        auto* wild = view->wildCardButton()->target().get();
        // Bounds are taken in the stage's space, which is the 670-unit-high game area, so they
        // compare directly with its edges.
        const display::Rectangle panel = wild->getBounds(stage.get());
        EXPECT_GE(panel.x, screenArea.x) << w << "x" << h;
        EXPECT_GE(panel.y, screenArea.y) << w << "x" << h;
        EXPECT_LE(panel.x + panel.width, screenArea.width) << w << "x" << h << ": the panel's right edge";
        EXPECT_LE(panel.y + panel.height, screenArea.height) << w << "x" << h << ": the panel's bottom edge";
        // The price plate is what the player reads: it shows, inside the panel.
        auto* price = view->view()->partByPath("btn_wild_card.content.price");
        // The path names nested children from the HUD clip down. A missing part ends the test
        // here, before the pointer is used.
        ASSERT_TRUE(price);
        EXPECT_GT(price->alpha(), 0.99f) << w << "x" << h;
        const display::Rectangle plate = price->getBounds(stage.get());
        EXPECT_LE(plate.y + plate.height, screenArea.height) << w << "x" << h;
        // The picture of the card fills the frame and no more.
        auto* card = view->view()->partByPath("btn_wild_card.content.card_container.anim_container.thumb");
        ASSERT_TRUE(card);
        // The thumb must be lower than the whole panel; a clip of the wrong size under the same
        // name would break this first.
        EXPECT_LT(card->getBounds(stage.get()).height, panel.height) << w << "x" << h;
        view->destroy();
        hud.reset();
    }
}

// The steps start at 0, 130, 260 and 390 ms. The clock is stopped just after a step is due, at 50,
// 270 and 400 ms, so a step that comes early or late shows up.
TEST_F(HUDViewTest, AppearRunsItsFourSteps130MsApartAndCallsBackAfterTheWildCard) {
    auto view = make();
    view->setVisible(false);
    bool done = false;
    auto* streakClip = view->streakMeter()->target().get();
    auto* wild = view->wildCardButton()->target().get();
    // Noted before show(), since the first step is proved by the clip having moved on from this
    // frame.
    const int meterFrame = view->starMeter()->view()->currentFrame();
    view->show([&] { done = true; });
    EXPECT_TRUE(view->visible());
    step(0.05);
    EXPECT_GT(view->starMeter()->view()->currentFrame(), meterFrame) << "the star meter appears at once";
    EXPECT_FLOAT_EQ(streakClip->alpha(), 0);
    step(0.22);  // 270 ms
    EXPECT_FLOAT_EQ(streakClip->alpha(), 1) << "the streak meter appears at 260 ms";
    EXPECT_FLOAT_EQ(wild->alpha(), 0);
    // Checked while the wild card is still to come, so a callback tied to an earlier step would
    // fail here.
    EXPECT_FALSE(done);
    step(0.13);  // 400 ms
    EXPECT_FLOAT_EQ(wild->alpha(), 1) << "the wild-card button appears at 390 ms";
    // Brings the clock to 500 ms; the callback may come a little after the last step, but not
    // before it.
    step(0.1);
    EXPECT_TRUE(done);
}

// The press lands on the undo button while the wild card holds the spotlight, so a press on
// another button ends it too.
TEST_F(HUDViewTest, APressDuringASpotlightEndsItAndCallsItsCallbackBeforeTheEvent) {
    auto view = make();
    view->show({});
    step(1);
    // Both callbacks write to the one list, which records their order and would also show a second
    // call.
    std::vector<std::string> order;
    view->addEventListener(GameHUDEvent::UNDO_CLICKED, [&](runtime::Event&) { order.push_back("event"); });
    view->showHighlight(StarlingGameHUDView::CHILD_WILD_CARD, [&] { order.push_back("spotlight"); });
    ASSERT_TRUE(view->selection()->shown());
    view->hideHighlight(StarlingGameHUDView::CHILD_UNDO);
    EXPECT_TRUE(view->selection()->shown()) << "a key that is not in the spotlight changes nothing";
    // The button starts hidden and has to be shown before it can take the tap; showing it leaves
    // the spotlight on.
    view->setUndoButtonVisible(true);
    tap(*view->undoButton()->target());
    EXPECT_EQ(order, (std::vector<std::string>{"spotlight", "event"}));
    EXPECT_FALSE(view->selection()->shown());
    // The spotlight moves the button to another parent, so its parent tells whether it was really
    // handed back.
    EXPECT_EQ(view->wildCardButton()->target()->parent(), view->view().get()) << "the button is back in the HUD";
}

// The tag shows exactly when the button does and the price is above zero. The steps build on each
// other: the second one relies on the 50 that was set while the button was hidden.
TEST_F(HUDViewTest, UndoPriceTagShowsOnlyWithTheButtonAndAPriceAboveZero) {
    auto view = make();
    struct Step {
        const char* what;
        std::function<void()> act;
        bool button, tag;
    } steps[] = {
        {"hidden with a price", [&] { view->setUndoButtonVisible(false); view->setUndoPrice(50); }, false, false},
        {"shown with a price", [&] { view->setUndoButtonVisible(true); }, true, true},
        {"price 0", [&] { view->setUndoPrice(0); }, true, false},
        {"shown again at 0", [&] { view->setUndoButtonVisible(true); }, true, false},
        {"price 20", [&] { view->setUndoPrice(20); }, true, true},
        {"hidden", [&] { view->setUndoButtonVisible(false); }, false, false},
    };
    // Button and tag are checked after each step, so a change of one that wrongly moves the other
    // is caught where it happens.
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(view->undoButton()->visible(), s.button) << s.what;
        EXPECT_EQ(view->undoPriceTag()->visible(), s.tag) << s.what;
    }
    EXPECT_FALSE(view->undoButtonLocked());
    view->setUndoButtonLocked(true);
    EXPECT_TRUE(view->undoButtonLocked());
}

// The loop takes the star meter first and then the streak meter through the same round trip: out
// to another container and back.
TEST_F(HUDViewTest, BorrowedMetersComeBackToTheirPlaceOnScreenAboveTheOtherParts) {
    auto view = make();
    view->show({});
    step(1);
    auto container = std::make_shared<display::Sprite>();
    // The offset and scale differ from the HUD's, so keeping the place on screen needs a real
    // conversion: a global x of 203 becomes (203 - 33) / 1.7 = 100 in here.
    container->setX(33);
    container->setScale(1.7f);
    stage->addChild(container);
    for (int meter = 0; meter < 2; ++meter) {
        const std::shared_ptr<anim::MovieClip>& clip = meter == 0 ? view->starMeter()->view() : view->streakMeter()->target();
        const display::Point before = clip->localToGlobal({0, 0});
        if (meter == 0) view->moveStarMeterTo(*container);
        else view->moveStreakMeterTo(*container);
        EXPECT_EQ(clip->parent(), container.get());
        EXPECT_NEAR(clip->localToGlobal({0, 0}).x, before.x, 1e-3);
        if (meter == 0) view->moveStarMeterBack();
        else view->moveStreakMeterBack();
        EXPECT_EQ(clip->parent(), view->view().get());
        // The last index is the top of the drawing order: a returned meter is put above its
        // siblings, not back at its former depth.
        EXPECT_EQ(view->view()->getChildIndex(clip.get()), view->view()->numChildren() - 1);
        const display::Point after = clip->localToGlobal({0, 0});
        EXPECT_NEAR(after.x, before.x, 1e-3);
        EXPECT_NEAR(after.y, before.y, 1e-3);
    }
}

TEST_F(HUDViewTest, HelpButtonPlaysItsAppearOnlyTheFirstTimeItShows) {
    auto view = make();
    auto content = std::dynamic_pointer_cast<anim::MovieClip>(view->helpButton()->target()->getChildByName("content"));
    ASSERT_TRUE(content);
    EXPECT_FALSE(view->helpButton()->visible());
    view->setHelpButtonVisible(true);
    step(1);
    // After a second the appear animation has reached its end, which shows that the first show
    // played it.
    EXPECT_EQ(content->currentFrame(), content->totalFrames());
    view->setHelpButtonVisible(false);
    // Rewinds the clip by hand; a replay would move it on from frame 1, while a plain show leaves
    // it there.
    content->gotoAndStop(1);
    view->setHelpButtonVisible(true);
    step(1);
    EXPECT_EQ(content->currentFrame(), 1) << "a later show only shows it";
    EXPECT_TRUE(view->helpButton()->appearAnimationPlayed());
}

TEST_F(HUDViewTest, StarMeterFillsAStarAtItsPointAndEmptiesItOnAnUndoBelow) {
    auto view = make();
    StarMeterView& meter = *view->starMeter();
    meter.setScore(1234567);
    // Longer than the 0.2 s count, so the number has reached its end value.
    step(0.3);
    auto text = [&] {
        return static_cast<anim::ClipTextField*>(meter.view()->partByPath("score.value.tf_value"))->text();
    };
    EXPECT_EQ(text(), "1 234 567");
    EXPECT_TRUE(meter.stars().empty()) << "before init only the number changes";
    // Sets the number without a tween, so no count is still running when the stars are set up.
    meter.setScoreNow(0);
    view->initStarMeter({100, 500, 1000});
    ASSERT_EQ(meter.stars().size(), 3u);
    EXPECT_DOUBLE_EQ(meter.barOffset(), 0);
    meter.setScore(100);
    step(0.1);
    // Below 1000 the text has no group spaces, so stoi reads the whole number; for "1 234 567" it
    // would stop at 1.
    EXPECT_GT(std::stoi(text()), 0);
    EXPECT_LT(std::stoi(text()), 100) << "the number counts through the 0.2 s tween";
    step(0.2);
    // The point itself counts: a score of exactly 100 fills the star, and 99 below empties it
    // again.
    EXPECT_TRUE(meter.stars()[0]->isFilled());
    EXPECT_FALSE(meter.stars()[1]->isFilled());
    meter.setScore(99);
    step(0.3);
    EXPECT_FALSE(meter.stars()[0]->isFilled()) << "an undo below the point empties the star";
    // Twice the last point, to show that the bar stops at the window's width instead of running
    // past it.
    meter.setScore(2000);
    step(0.3);
    for (const auto& star : meter.stars()) EXPECT_TRUE(star->isFilled());
    const auto* mask = meter.view()->partByPath("progress.musShow_trackMask");
    EXPECT_NEAR(meter.barOffset(), mask->width(), 1e-3) << "at the last point the bar fills the window";
    // The index starts at 0, so this is the second star. The blink is a passing state that returns
    // to none by itself.
    meter.starBlink(1);
    EXPECT_EQ(meter.stars()[1]->state(), StarMeterStarView::STATE_ACTIVATE);
    step(1);
    EXPECT_EQ(meter.stars()[1]->state(), StarMeterStarView::STATE_NONE);
}

// The meter keeps two things apart: the latest snapshot, stored at once, and the shown value,
// which grows as flights arrive. Here the test makes the flights arrive by calling the stored
// callbacks.
TEST_F(HUDViewTest, StreakMeterCatchesUpWithTheLatestSnapshotAndNeverPassesIt) {
    auto view = make();
    view->show({});
    step(1);
    StreakMeterView& meter = *view->streakMeter();
    // Three cards in flight at once; each arrival adds the multiplier.
    view->updateStreakMeter(streak(1, 1), somewhere());
    view->updateStreakMeter(streak(2, 2), somewhere());
    view->updateStreakMeter(streak(3, 3), somewhere());
    ASSERT_EQ(flights.size(), 3u);
    // The latest snapshot already says 3 here, yet the label waits for the cards.
    EXPECT_EQ(meter.labelValue(), 0u) << "nothing changes before a flight arrives";
    for (std::size_t i = 0; i < 3; ++i) {
        // One arrival adds the multiplier of 1, so the shown value goes 1, 2, 3 and never jumps to
        // the snapshot.
        flights[i]();
        EXPECT_EQ(meter.labelValue(), i + 1);
        EXPECT_EQ(meter.barStep(), i + 1);
    }
    step(0.5);
    // The doubling booster: two steps a card, capped by the latest snapshot.
    view->updateStreakMeter(streak(4, 4, false, 2), somewhere());
    // The newest flight carries a multiplier of 2: 3 + 2 would be 5, but the snapshot says 4, so
    // label, bar and arrow stop at 4.
    flights.back()();
    EXPECT_EQ(meter.labelValue(), 4u);
    EXPECT_EQ(meter.barStep(), 4u);
    EXPECT_EQ(meter.arrowStep(), 4u);
    // A full meter: the button asks for the bonus.
    EXPECT_FALSE(meter.buttonEnabled());
    // With no source place there is no flight to wait for, so the button and the shaking body can
    // be checked without a step.
    view->updateStreakMeter(streak(5, 5, true), std::nullopt);
    EXPECT_TRUE(meter.buttonEnabled());
    EXPECT_TRUE(meter.bodyShaking());
    step(1);
    EXPECT_FALSE(meter.barShown()) << "a full bar glows and hides while the bonus waits";
    // The meter itself is the button. The tap sends only a request for the bonus, and the meter
    // changes when the next snapshot comes.
    tap(*meter.target());
    EXPECT_EQ(events.back(), GameHUDEvent::TAKE_STREAK_METER_BONUS);
    // A deck card restarts the run: 0 at once, the body at rest.
    view->showStreakMeterBonus(nullptr, streak(5, 0));
    // The HUD passes the request to show the bonus on as an event, even with no component given as
    // its place.
    EXPECT_EQ(events.back(), GameHUDEvent::SHOW_STREAK_BONUS);
    step(1.5);
    EXPECT_TRUE(meter.barShown()) << "the bar comes back after the cool-down";
    // A snapshot below the shown value takes effect immediately; waiting for flights applies to
    // growth alone.
    view->updateStreakMeter(streak(0, 0), std::nullopt);
    EXPECT_EQ(meter.labelValue(), 0u);
    EXPECT_EQ(meter.barStep(), 0u);
    EXPECT_FALSE(meter.bodyShaking());
    view->hideStreakMeter();
    // The update comes without a flight, so the unchanged 0 is due to the hidden state and not to
    // a callback still waiting.
    view->updateStreakMeter(streak(1, 1), std::nullopt);
    EXPECT_EQ(meter.labelValue(), 0u) << "a hidden meter ignores updates";
    EXPECT_FALSE(meter.target()->visible());
}

// Two plates share the panel. The counter takes over immediately, while the way back to the price
// is delayed so that a flying card can finish before the price shows.
TEST_F(HUDViewTest, WildCardPlatesSwitchAtOnceToTheCountAndBackAfterAFlightsLength) {
    auto view = make();
    GameButtonWildCard& wild = *view->wildCardButton();
    step(2);  // the plates of the construction have settled
    ASSERT_TRUE(wild.priceIsShown());
    EXPECT_FLOAT_EQ(wild.pricePlate()->alpha(), 1);
    EXPECT_FLOAT_EQ(wild.counterPlate()->alpha(), 0);
    wild.setCount(1);
    EXPECT_FALSE(wild.priceIsShown());
    EXPECT_TRUE(wild.counterPlate()->visible());
    // Nine frames of 16 ms are half of the 18-frame fade, so the alpha should be near 0.5; the
    // wide limits allow for easing and rounding.
    step(9 * 0.016);
    EXPECT_GT(wild.counterPlate()->alpha(), 0.2);
    EXPECT_LT(wild.counterPlate()->alpha(), 0.9) << "the counter fades in over 18 frames";
    step(0.3);
    EXPECT_FLOAT_EQ(wild.counterPlate()->alpha(), 1);
    EXPECT_FLOAT_EQ(wild.pricePlate()->alpha(), 0);
    wild.setCount(0);
    EXPECT_EQ(wild.counterText()->text(), "0");
    EXPECT_FALSE(wild.counterPlate()->visible()) << "the counter hides at once";
    // Counted in frames: 68 of 16 ms are about 1.09 s.
    const int wait = WildCardAnimation::totalDurationFrames();
    EXPECT_EQ(wait, 68);
    // Stops at frame 66, two short of the wait, and the next step goes on to frame 70, two past
    // it, so the start of the fade is caught between them.
    step((wait - 2) * 0.016);
    EXPECT_FLOAT_EQ(wild.pricePlate()->alpha(), 0) << "the price waits for a flight's length";
    step(4 * 0.016);
    EXPECT_GT(wild.pricePlate()->alpha(), 0);
    step(0.4);
    EXPECT_FLOAT_EQ(wild.pricePlate()->alpha(), 1);
    EXPECT_FLOAT_EQ(wild.titlePlate()->alpha(), 1);
    // The same count twice changes nothing after the first.
    wild.setCount(0);
    // A repeated count must not start the delayed switch again, which would make a settled plate
    // fade once more.
    EXPECT_FALSE(isTweening(wild.pricePlate()));
    // Coins show as a bare number, another currency adds its name, and no price at all gives an
    // empty label.
    struct PriceCase {
        std::optional<Price> price;
        std::string text;
    } prices[] = {{Price(2000), "2000"}, {std::nullopt, ""}, {Price(3, Currency::LIVES), "3 LIVES"}};
    for (const PriceCase& p : prices) {
        wild.setPrice(p.price);
        EXPECT_EQ(wild.priceLabel()->text(), p.text);
    }
    // An enormous count reads 0 and leaves the price state alone.
    wild.setCount(GameButtonWildCard::NO_COUNT);
    EXPECT_EQ(wild.counterText()->text(), "0");
    EXPECT_TRUE(wild.counterPlate()->visible());
    EXPECT_TRUE(wild.priceIsShown());
}

// The wait is 7500 ms plus the random share of 1000 ms: 0 gives 7500, 0.5 gives 8000, and a share
// just under 1 stays below 8500.
TEST_F(HUDViewTest, WildCardBlinksEveryEightSecondsGiveOrTakeHalfASecond) {
    WildCardBlinkTimer timer(8, 1);
    EXPECT_EQ(timer.waitMs(0), 7500);
    EXPECT_EQ(timer.waitMs(0.5), 8000);
    EXPECT_LT(timer.waitMs(0.999999), 8500);
    int blinks = 0;
    timer.setOnTimerHandler([&] { ++blinks; });
    timer.start();
    // A second start must not set up a second wait, or the first period would count two blinks.
    timer.start();
    // 7.4 s is under the shortest wait and the 8.6 s reached next is over the longest, so the
    // counts hold for whatever random share is drawn.
    step(7.4);
    EXPECT_EQ(blinks, 0);
    step(1.2);
    EXPECT_EQ(blinks, 1);
    // At 17.2 s the second blink is due, since two waits take 17 s at most; a third can't come
    // before 22.5 s.
    step(8.6);
    EXPECT_EQ(blinks, 2) << "the next wait is scheduled at once";
    timer.destroy();
    // Ten seconds are longer than the longest wait, so a timer still alive after destroy() would
    // have blinked.
    step(10);
    EXPECT_EQ(blinks, 2);
}

// Follows a mediator from its start to its end: the bus drives the HUD through it, and the HUD's
// presses come back out on the bus.
TEST_F(HUDViewTest, MediatorNestsUndoLocksConvertsPressesOnceAndHidesButtonsAtTheEnd) {
    mvc::Injector injector;
    auto bus = std::make_shared<runtime::EventDispatcher>();
    injector.mapValue<runtime::EventDispatcher>(bus);
    auto services = std::make_shared<GameModuleServices>();
    services->timers = &timers;
    services->coinsGame = true;
    injector.mapValue<GameModuleServices>(services);
    // The view has to be mapped before the mediator is initialized, as must the bus and the
    // services above, because the mediator works on these mapped objects.
    auto view = make();
    injector.mapValue<StarlingGameHUDView>(view);
    auto mediator = std::make_shared<GameHUDMediator>(injector);
    mediator->initialize();
    EXPECT_FALSE(view->visible()) << "hidden as soon as it is mediated";
    EXPECT_TRUE(injector.hasMapping<IGameHUDView>()) << "the outside world reaches the HUD view";
    int wildPresses = 0;
    // Listens on the bus and not on the view, so the count shows how often the mediator passes a
    // press on.
    bus->addEventListener(GameHUDEvent::WILD_CARD_CLICKED, [&](runtime::Event&) { ++wildPresses; });

    GameModelEvent started(GameModelEvent::GAME_STARTED);
    bus->dispatchEvent(started);
    EXPECT_TRUE(mediator->timerRunning());
    view->setUndoButtonVisible(true);
    // Two locks and one unlock give the button back its state before the first lock.
    for (const auto& type : {GameViewEvent::LOCK_UNDO, GameViewEvent::LOCK_UNDO}) {
        GameViewEvent e(type);
        bus->dispatchEvent(e);
    }
    // The second lock finds the button already locked. It must not store that as the state to
    // return to, or the unlock below would leave the button locked.
    EXPECT_TRUE(view->undoButtonLocked());
    GameViewEvent unlock(GameViewEvent::UNLOCK_UNDO);
    bus->dispatchEvent(unlock);
    EXPECT_FALSE(view->undoButtonLocked());
    EXPECT_FALSE(mediator->undoLocked());

    // The mediator hid the HUD at its start, so it has to be shown and finish appearing before the
    // tap can reach a button.
    view->show({});
    step(1);
    tap(*view->wildCardButton()->target());
    EXPECT_EQ(wildPresses, 1) << "one press runs the wild-card command once";

    GameModelEvent end(GameModelEvent::GAME_END);
    // The end of the round stops the timer and hides both buttons, although the undo button was
    // shown explicitly before.
    bus->dispatchEvent(end);
    EXPECT_FALSE(mediator->timerRunning());
    EXPECT_FALSE(view->undoButton()->visible());
    EXPECT_FALSE(view->wildCardButton()->visible());
    // Only the mediator goes here. The view stays alive until TearDown, which lets the last lock
    // prove that the bus no longer reaches it.
    mediator->destroy();
    EXPECT_FALSE(injector.hasMapping<IGameHUDView>());
    GameViewEvent lock(GameViewEvent::LOCK_UNDO);
    bus->dispatchEvent(lock);
    EXPECT_FALSE(view->undoButtonLocked()) << "a destroyed mediator no longer listens";
}
