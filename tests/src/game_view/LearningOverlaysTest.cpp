// The tutorial's overlays on their own: the message card (the confirm button
// unseen until the card has come in, each button answering its first tap
// only, the skip plate of each language, the card's place on wide screens),
// the flying lesson's single callback after the flight home, and the text
// banner (a hide with nothing shown, a replaced text, a banner without a tap
// callback, its place below the level HUD's meters at every window shape).
#include <cmath>

#include "support/ArtParts.h"
#include "OverlayFixture.h"
#include "anim/ClipParts.h"
#include "core/localization/BaseLocProvider.h"
#include "core/localization/Localization.h"
#include "display/Mesh.h"
#include "game_view/hud/StarlingGameHUDView.h"
#include "game_view/hud/StarMeterView.h"
#include "game_view/hud/StreakMeterView.h"
#include "game_view/overlay/learning/LearningHeaderOverlay.h"
#include "game_view/overlay/learning/LearningMessageOverlay.h"
#include "game_view/overlay/learning/TargetLearningOverlay.h"
#include "screen/layers/ResizeComponent.h"
#include "screen/stage3d/GameButton.h"
#include "runtime/Files.h"

using namespace game;
using namespace overlaytest;
namespace fs = std::filesystem;

namespace {

// Tests here change two pieces of shared state, the installed localization and the game size, so
// TearDown puts both back whichever test ran. The events list is new for each test, because the
// fixture object is.
class LearningOverlaysTest : public OverlayTest {
protected:
    // The check comes first because most tests never install a locale. The base fixture is torn
    // down last.
    void TearDown() override {
        if (Localization::isInitialized()) Localization::reset();
        ViewEnv::setGameSize(870, 670);
        OverlayTest::TearDown();
    }
    // Installs one language from the game's own string table and drops the one before, so a loop
    // may call it row after row. A failed read ends this helper only, and the locale is then not
    // initialized.
    void useLocale(const VLocale& locale) {
        if (Localization::isInitialized()) Localization::reset();
        auto table = runtime::Files::readFile(fs::path(VELKARO_SOURCE_DIR) / "content/strings/strings.json");
        ASSERT_TRUE(table);
        Localization::init(std::make_shared<LocProvider>(std::string(table->begin(), table->end()), "strings.json"), locale);
    }
    // Aims at the middle of the button's bounds instead of calling the button, so whatever guards
    // the button against taps is part of the test. Bounds at x 400 and 100 wide give a tap at x
    // 450.
    void press(GameButton* button) {
        ASSERT_TRUE(button);
        const display::Rectangle b = button->target()->getBounds(nullptr);
        tap(b.x + b.width / 2, b.y + b.height / 2);
    }
    // Puts the card's origin in the middle of the current game area, at (435, 335) for 870 x 670.
    // The game size therefore has to be set before this call.
    std::shared_ptr<LearningMessageOverlay> card(bool skippable) {
        auto c = std::make_shared<LearningMessageOverlay>(skippable, services->loc);
        c->setX(float(ViewEnv::gameWidth() / 2));
        c->setY(float(ViewEnv::gameHeight() / 2));
        stage->addChild(c);
        // Each listener copies the event pointer, since the loop variable is gone when the event
        // arrives. The tests count by the literal names "shown", "confirm", "skip" and "hidden",
        // so the constants must keep those values.
        for (const char* event : {LearningMessageOverlay::EVENT_SHOWN, LearningMessageOverlay::EVENT_CONFIRM,
                                  LearningMessageOverlay::EVENT_SKIP, LearningMessageOverlay::EVENT_HIDDEN})
            c->addEventListener(event, [this, event](runtime::Event&) { events.push_back(event); });
        return c;
    }
    int count(const std::string& event) const { return int(std::count(events.begin(), events.end(), event)); }

    // Event names in order of arrival. Nothing clears the list within a test, so the counts add up
    // over every card that test builds.
    std::vector<std::string> events;
};

// A flying lesson with a plain quad that starts at a given place.
class QuadLesson : public TargetLearningOverlay {
public:
    explicit QuadLesson(display::Point from) : from_(from) {}

protected:
    // Carries a fraction in the test below, which tells the rounded departure from the exact
    // return.
    display::Point startPos() override { return from_; }
    // Differs from the scale at rest, so that the scale check after the flight proves something.
    double startScale() const override { return 0.5; }
    std::string title() const override { return "A title"; }
    std::string text() const override { return "A message"; }

private:
    display::Point from_;
};

}  // namespace

TEST_F(LearningOverlaysTest, TheCardsConfirmShowsOnlyOnceTheCardHasComeInAndEachButtonAnswersOnce) {
    auto c = card(true);
    c->setContent("Cards", "Tap a card one higher or lower than the open one.");
    EXPECT_EQ(c->title(), "Cards");
    EXPECT_EQ(c->description(), "Tap a card one higher or lower than the open one.");
    // Both buttons exist before show(), so content and labels can be checked on a card that is not
    // yet moving.
    ASSERT_TRUE(c->confirmButton() && c->skipButton());
    EXPECT_TRUE(c->skipButton()->visible());
    EXPECT_EQ(c->confirmButton()->contentProperties()["label"]["text"], services->loc("dialog_btn_continue"));
    c->show();
    // The two runs bracket the entrance: at 0.1 s the card is still coming in, at 0.6 s it has
    // reported itself shown and the confirm button is opaque.
    run(0.1);
    EXPECT_FLOAT_EQ(c->confirmButton()->target()->alpha(), 0) << "unseen while the card comes in";
    EXPECT_EQ(count("shown"), 0);
    run(0.5);
    EXPECT_EQ(count("shown"), 1);
    EXPECT_FLOAT_EQ(c->confirmButton()->target()->alpha(), 1);
    ASSERT_TRUE(c->character());
    // A frame below the "loop" label would mean the mascot is still playing its entrance.
    EXPECT_GE(c->character()->currentFrame(), c->character()->getFrameByLabel("loop")) << "the mascot idles beside the card";

    // The buttons are guarded separately. The skip tap does not silence confirm, so the card
    // reports both, and an owner that wants a single answer has to fold the two itself.
    press(c->skipButton());
    press(c->skipButton());
    press(c->confirmButton());
    press(c->confirmButton());
    EXPECT_EQ(count("skip"), 1);
    EXPECT_EQ(count("confirm"), 1);
    EXPECT_FALSE(c->skipButton()->enabled());
    EXPECT_FALSE(c->confirmButton()->enabled());

    // The second call comes while the first is still playing out and must not add another
    // "hidden".
    c->hide();
    c->hide();
    run(1);
    EXPECT_EQ(count("hidden"), 1) << "hidden once the mascot has left";
    // Frames count from one, so the last frame equals totalFrames().
    EXPECT_EQ(c->character()->currentFrame(), c->character()->totalFrames());
    // The shade covers the game area and 10 px more on every side of the card's origin.
    const display::Rectangle shade = c->shadow()->getBounds(stage.get());
    // With the origin in the middle of an 870 wide area the shade runs from -10 to 880, which is
    // 890 wide.
    EXPECT_NEAR(shade.x, -10, 0.5);
    EXPECT_NEAR(shade.y, -10, 0.5);
    EXPECT_NEAR(shade.width, ViewEnv::gameWidth() + 20, 0.5);
    EXPECT_EQ(c->getChildIndex(c->shadow().get()), 0) << "below everything of the card";
    c->destroy();
}

TEST_F(LearningOverlaysTest, TheSkipPlateAndTheCardsPlaceFollowTheLanguageAndTheScreen) {
    // The wide rows scale a window to a height of 670: 1280 x 720 and 1920 x 1080 both give about
    // 1191, and 2340 x 1080 gives about 1452. Of these widths only the last moves the card, by 200
    // to the left.
    struct Row {
        const VLocale* locale;
        double gameWidth;
        int skipFrame;
        float cardX;
    } rows[] = {{&VLocale::EN, 870, 1, 0}, {&VLocale::RU, 870, 2, 0}, {&VLocale::EN, 1280 * 670 / 720.0, 1, 0},
                {&VLocale::EN, 2340 * 670 / 1080.0, 1, -200}, {&VLocale::RU, 1920 * 670 / 1080.0, 2, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.locale->code() + " at " + std::to_string(row.gameWidth));
        // Language and size come before the card is built, because its plate and place are read
        // straight after construction, with no show() or run() between.
        useLocale(*row.locale);
        ViewEnv::setGameSize(row.gameWidth, 670);
        auto c = card(false);
        // The label sits one clip inside btn_skip. If the outer clip is missing the pointer stays
        // null and the assertion reports it with the row's trace.
        auto* skipLabel = c->card()->clip("btn_skip") ? art::clip(c->card(), "btn_skip").clip("mc__btn_skip") : nullptr;
        ASSERT_TRUE(skipLabel);
        EXPECT_EQ(skipLabel->currentFrame(), row.skipFrame);
        EXPECT_FALSE(c->skipButton()->visible()) << "no skip button on a card that cannot be skipped";
        EXPECT_FLOAT_EQ(c->card()->x(), row.cardX);
        c->destroy();
        // Taken off the stage so that the next row starts without this card.
        c->removeFromParent(true);
    }
}

TEST_F(LearningOverlaysTest, AConfirmedFlyingLessonCallsBackOnceAfterTheFlightHome) {
    auto lesson = std::make_shared<QuadLesson>(display::Point(-300.6f, 200));
    stage->addChild(lesson);
    int calls = 0;
    lesson->show([&] { ++calls; });
    // -300.6 becomes -300, so the fraction is cut off towards zero; rounding to the nearest pixel
    // would give -301.
    EXPECT_FLOAT_EQ(lesson->item()->x(), -300) << "it leaves from whole pixels";
    run(1.3);
    EXPECT_NEAR(lesson->item()->y(), TargetLearningOverlay::ITEM_SHOWN_Y, 0.5);
    EXPECT_NEAR(lesson->item()->scaleX(), TargetLearningOverlay::ITEM_SHOWN_SCALE, 1e-3);
    EXPECT_EQ(lesson->messageCard()->title(), "A title");
    // The item is at rest by now, and the extra half second lets the message card finish coming in
    // so that its buttons can take a tap.
    run(0.5);
    press(lesson->messageCard()->confirmButton());
    // The card lets both buttons answer, so the lesson itself has to turn the two taps into one
    // callback.
    press(lesson->messageCard()->skipButton());
    // The flight home ends between 1.2 s and 1.4 s after the tap, and the callback waits for it.
    run(1.2);
    EXPECT_EQ(calls, 0) << "still on its way home";
    run(0.2);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(lesson->item()->x(), -300.6, 1e-3) << "home to the exact point";
    // Two idle seconds would bring out a late second callback from the skip tap.
    run(2);
    EXPECT_EQ(calls, 1);
    lesson->destroy();
}

TEST_F(LearningOverlaysTest, TheBannerAnswersEveryHideAndTakesTouchesOnlyWithATapCallback) {
    auto header = std::make_shared<LearningHeaderOverlay>();
    stage->addChild(header);
    int hidden = 0;
    // No time runs before the check, so the callback has to come from inside hide() itself.
    header->hide([&] { ++hidden; });
    EXPECT_EQ(hidden, 1) << "nothing shown: at once";

    int taps = 0, oldHidden = 0;
    // Without a tap callback the overlay stays untouchable, and touches can go on to what lies
    // below the banner.
    header->show("First words", nullptr);
    EXPECT_EQ(header->text(), "First words");
    EXPECT_FALSE(header->touchable());
    run(0.3);
    tap(float(ViewEnv::gameWidth() / 2), 400);
    EXPECT_FALSE(header->takesTaps());

    // A hide under way is answered when its banner is gone, even after a new text came.
    header->hide([&] { ++oldHidden; });
    // Shown while the first banner is still leaving. The pending hide callback belongs to that old
    // banner and must survive the change of text.
    header->show("Second words", [&] { ++taps; });
    EXPECT_EQ(header->text(), "Second words");
    EXPECT_TRUE(header->takesTaps());
    EXPECT_TRUE(header->touchable());
    run(0.5);
    EXPECT_EQ(oldHidden, 1);
    // A replaced banner leaves without an answer.
    header->show("Third words", [&] { ++taps; });
    // The second and third banners add to the same counter, so a total of 1 also proves that the
    // replaced one no longer answers.
    tap(20, 600);
    EXPECT_EQ(taps, 1) << "a tap anywhere on the game area reaches the banner";
    run(0.5);
    EXPECT_EQ(header->numChildren(), 1) << "the replaced banner is gone";
    header->hide([&] { ++hidden; });
    // Touches are given up as soon as the hide begins, not when the banner has gone.
    EXPECT_FALSE(header->touchable());
    run(0.5);
    // One from the hide with nothing shown, one from this hide.
    EXPECT_EQ(hidden, 2);
    EXPECT_EQ(header->numChildren(), 0);
    header->destroy();
}

// The banner at rest, with the mascot beside it, lies clear of the level HUD's
// star meter and streak meter in every window shape the HUD is laid out for.
TEST_F(LearningOverlaysTest, TheBannerLiesClearOfTheLevelHUDAtEveryWindowShape) {
    // An empty string stands for success here; a failure shows its text in the message.
    ASSERT_EQ(viewtest::loadArchive("game_HUD_"), "");
    for (auto [w, h] : {std::pair{1152.0, 720.0}, {1280.0, 720.0}, {1024.0, 768.0}, {960.0, 640.0}, {1920.0, 1080.0},
                        {2340.0, 1080.0}, {1152.0, 500.0}}) {
        SCOPED_TRACE(std::to_string(int(w)) + "x" + std::to_string(int(h)));
        // The game area is always 670 high and its width follows the window's shape: 1024 x 768
        // gives about 893, 1152 x 500 about 1544. The screen size stays in window pixels, while
        // the current size uses these game units.
        ViewEnv::setGameSize(w * 670 / h, 670);
        ResizeComponent::setDefaultSize(ResizeComponent::WEB.width(), ResizeComponent::WEB.height());
        ResizeComponent::setScreenSize(w, h);
        ResizeComponent::setCurrentSize(w * 670 / h, 670);
        // Built after all the sizes are set, so that it is laid out for this row's shape.
        auto hud = std::make_shared<StarlingGameHUDView>();
        stage->addChild(hud);
        hud->show({});
        // The banner is tried at its default height and 65 lower, and both places have to clear
        // the meters.
        for (bool movedDown : {false, true}) {
            auto header = std::make_shared<LearningHeaderOverlay>();
            if (movedDown) header->setY(65);
            stage->addChild(header);
            // A long text gives a nearly full-width plate, the hardest case for staying clear of
            // meters at the sides.
            header->show("A text that takes the banner's whole width, or nearly all of it", nullptr);
            // Long enough for the banner to come to rest; bounds taken earlier would belong to a
            // moving plate.
            run(1);
            ASSERT_TRUE(header->banner());
            ASSERT_TRUE(header->banner()->part("plate"));
            const display::Rectangle banner = art::part(header->banner(), "plate").getBounds(stage.get());
            EXPECT_GE(banner.x, 0);
            EXPECT_LE(banner.x + banner.width, ViewEnv::gameWidth());
            const display::Rectangle star = art::part(hud->starMeter()->view(), "panel").getBounds(stage.get());
            const display::Rectangle streak = hud->streakMeter()->target()->getBounds(stage.get());
            // Both rectangles are in stage coordinates, so they can be compared although they come
            // from different parents.
            EXPECT_TRUE(banner.intersection(star).isEmpty()) << "the star meter " << star.y + star.height << ", the banner " << banner.y;
            EXPECT_TRUE(banner.intersection(streak).isEmpty()) << "the streak meter x " << streak.x << ", the banner's right "
                                                    << banner.x + banner.width;
            header->destroy();
            header->removeFromParent(true);
        }
        hud->destroy();
        hud->removeFromParent(true);
    }
    // These sizes are static and would outlive the test; TearDown puts back only the ViewEnv size.
    ResizeComponent::setDefaultSize(870, 670);
    ResizeComponent::setScreenSize(870, 670);
}
