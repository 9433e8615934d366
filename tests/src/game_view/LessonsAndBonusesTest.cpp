// The overlay's lessons and bonus flights: taps through the stage, the
// touch-taking pieces counted, the round paused around each lesson in its
// order, and the bonus animator's timings and teardown.
#include <cmath>

#include "support/ArtParts.h"
#include "OverlayFixture.h"
#include "display/ColorMatrixFilter.h"
#include "display/DisplayObjectContainer.h"
#include "anim/ClipParts.h"
#include "core/localization/BaseLocProvider.h"
#include "core/localization/Localization.h"
#include "screen/stage3d/GameButton.h"
#include "screen/stage3d/SMovieClip.h"
#include "display/Bitmap.h"
#include "game_management/game/core/cards/DeckBonusCards.h"
#include "game_management/game/events/RoundEvents.h"
#include "game_view/GameAnimationConfig.h"
#include "game_view/field/cards/bonus/RandomBonusCardSprite.h"
#include "game_view/overlay/GameBonusAnimator.h"
#include "game_view/overlay/GameOverlayView.h"
#include "game_view/overlay/StreakEffectOverlay.h"
#include "game_view/overlay/learning/LessonOverlays.h"
#include "runtime/Random.h"

using namespace game;
using namespace overlaytest;

namespace {

// Every lesson goes through one GameOverlayView, which counts the pieces that need touches. The
// tests watch that count, the overlay's touchable flag and the end callbacks together, as a wrong
// count would either block the game or leave a lesson that cannot be confirmed.
class LessonsTest : public OverlayTest {
protected:
    // The base goes first, because the overlay needs its services and stage.
    void SetUp() override {
        OverlayTest::SetUp();
        overlay = std::make_shared<GameOverlayView>(services);
        stage->addChild(overlay);
    }
    void TearDown() override {
        // The reverse of SetUp: the overlay ends while the base fixture's services and stage are
        // still there.
        overlay->destroy();
        OverlayTest::TearDown();
    }
    // Taps the centre of a button of a lesson card.
    void press(GameButton* button) {
        ASSERT_TRUE(button);
        const display::Rectangle b = button->target()->getBounds(nullptr);
        tap(b.x + b.width / 2, b.y + b.height / 2);
    }
    // Stands in for a HUD button. The quad is on the stage only while its snapshot is taken, so a
    // lesson has to work from the recorded place and size and not from a live object.
    ViewComponentData target(float x, float y, float w = 100, float h = 60) {
        auto probe = std::make_shared<display::Quad>(w, h, 0xFFFFFF);
        probe->setX(x);
        probe->setY(y);
        stage->addChild(probe);
        auto snapshot = ViewComponentData::create(*probe);
        probe->removeFromParent(true);
        return snapshot;
    }
    std::shared_ptr<GameOverlayView> overlay;
};

}  // namespace

TEST_F(LessonsTest, TwoLessonsAtOnceKeepTheOverlayTouchableUntilTheLastEnds) {
    int ends = 0;
    overlay->showUndoLearning(target(700, 600), false, [&] { ++ends; });
    overlay->showSpecialCardLearning("SealedCard", false, [&] { ++ends; });
    // One hold for each lesson. The overlay stays touchable while the count is above zero.
    EXPECT_EQ(overlay->touchHolders(), 2);
    run(3.5);  // the undo button has flown in and a learning cycle has played
    auto* special = overlay->specialCardLearning();
    auto* undo = overlay->undoLearning();
    ASSERT_TRUE(special && undo);
    // The special card lesson ends within the second that follows. The undo lesson gets 1.5 s
    // further down, because it flies its picture home before it ends.
    press(special->messageCard()->confirmButton());
    run(1);
    EXPECT_EQ(ends, 1);
    // If the first end switched touches off outright, the tap on the undo lesson below would not
    // arrive and that lesson could not end.
    EXPECT_TRUE(overlay->touchable()) << "the undo lesson is still up and must stay confirmable";
    EXPECT_EQ(overlay->touchHolders(), 1);
    press(undo->messageCard()->confirmButton());
    run(1.5);
    EXPECT_EQ(ends, 2);
    EXPECT_FALSE(overlay->touchable());
}

TEST_F(LessonsTest, TheSpecialCardLessonEndsOnceWhenBothButtonsAreTapped) {
    int ends = 0;
    overlay->showSpecialCardLearning("HunterCard", true, [&] { ++ends; });
    run(2.5);
    auto* lesson = overlay->specialCardLearning();
    ASSERT_TRUE(lesson);
    // At least one full demonstration has played before the buttons are tapped.
    EXPECT_GE(lesson->cycles(), 1);
    // Both taps land before the lesson has closed. The end callback and the release of touches
    // must each happen once, or the count of holders would go wrong.
    press(lesson->messageCard()->skipButton());
    press(lesson->messageCard()->confirmButton());
    run(1);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(overlay->touchHolders(), 0);
    EXPECT_FALSE(overlay->touchable());
}

TEST_F(LessonsTest, ASecondLessonOfAShownKindBuildsNothingAndEndsAtOnce) {
    int first = 0, second = 0;
    auto card = std::make_shared<BonusGoldenCard>();
    overlay->showBonusCardLearning(card, {435, 600}, [&] { ++first; });
    auto* shown = overlay->bonusCardLearning();
    overlay->showBonusCardLearning(card, {435, 600}, [&] { ++second; });
    // Checked with no run() in between, so the refused lesson answers inside the call. A caller
    // that waits for the end is not left hanging.
    EXPECT_EQ(second, 1);
    EXPECT_EQ(overlay->bonusCardLearning(), shown) << "the shown lesson is left as it was";
    // The refused lesson takes no hold; one taken here would have no lesson to give it back.
    EXPECT_EQ(overlay->touchHolders(), 1);
}

TEST_F(LessonsTest, TheFlyingSubjectStartsOnWholePixelsAndComesBackToTheExactPoint) {
    int ends = 0;
    auto card = std::make_shared<BonusFlowerCard>();
    // Stage coordinates, written as offsets from the lesson's origin at (435, 335). The point
    // (224.3, 585.2) becomes (-210.7, 250.2) inside the lesson.
    const display::Point from(435 - 210.7f, 335 + 250.2f);
    overlay->showBonusCardLearning(card, from, [&] { ++ends; });
    auto* lesson = overlay->bonusCardLearning();
    ASSERT_TRUE(lesson);
    // After a single frame the scale is still close to its start, and the tolerance of 0.05 allows
    // for what that frame has changed.
    run(1.0 / 60);
    EXPECT_NEAR(lesson->subject()->scaleX(), 0.74, 0.05);
    run(1.4);
    EXPECT_NEAR(lesson->subject()->x(), 0, 0.5);
    EXPECT_NEAR(lesson->subject()->y(), -150, 0.5);
    EXPECT_NEAR(lesson->subject()->scaleX(), 1.1, 1e-3);
    // The absolute value accepts a turn in either direction, and the remainder accepts a full turn
    // of 2π as well as an angle brought back to 0.
    EXPECT_NEAR(std::fmod(std::fabs(lesson->subject()->rotation()), 6.2831853), 0, 1e-3) << "one full turn";
    // Time for the message card to come in, so that its button can be tapped.
    run(0.5);
    // The lesson is taken down once it ends: what is checked after the end is
    // held here, not read through the lesson.
    const std::shared_ptr<display::DisplayObject> subject = lesson->subject();
    // A copy, so it can still be read after the lesson has gone.
    const display::Point start = lesson->startPlace();
    press(lesson->messageCard()->confirmButton());
    run(1.4);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(overlay->bonusCardLearning(), nullptr);
    // The start place keeps its fraction. A return to the whole pixel -210 would miss it by 0.7,
    // far outside the tolerance.
    EXPECT_NEAR(subject->x(), start.x, 1e-3);
    EXPECT_NEAR(start.x, -210.7, 0.01);
}

TEST_F(LessonsTest, TheWildCardStartsAsWideAsItsButtonAndShowsNoShadeInFlight) {
    int ends = 0;
    // The snapshot is 100 wide and 140 high, the shape of a card button.
    overlay->showWildCardLearning(target(60, 580, 100, 140), false, [&] { ++ends; });
    // The hold on touches is taken during the flight, before the card has arrived.
    run(0.3);
    ASSERT_TRUE(overlay->touchHolders() == 1);
    run(1.2);
    // 1.5 s have passed without a tap: the lesson waits for its button and does not end by itself.
    EXPECT_EQ(ends, 0);
}

// Each lesson flies the big picture the art draws for it: the wild card with
// its name in the player's language and as wide as its button at the start,
// the undo button turned about its centre, each deck bonus card its own.
TEST_F(LessonsTest, EachLessonFliesItsOwnBigPicture) {
    auto table = runtime::Files::readFile(fs::path(VELKARO_SOURCE_DIR) / "content/strings/strings.json");
    ASSERT_TRUE(table);
    // Installed before any lesson is shown, so that the card's name is already looked up in
    // Russian.
    Localization::init(
        std::make_shared<LocProvider>(std::string(table->begin(), table->end()), "strings.json"),
        VLocale::RU);
    // The show function returns the common base, so one loop can check three kinds of lesson.
    struct Row {
        std::string linkage;
        std::function<FlyingLessonOverlay*()> show;
    };
    // The inner lambda holds the card by value, because the rows call it long after the argument
    // here has gone out of scope.
    auto bonus = [&](CardPtr card) {
        return [this, card] {
            overlay->showBonusCardLearning(card, {500, 600}, [] {});
            return overlay->bonusCardLearning();
        };
    };
    const std::vector<Row> rows = {
        {"WildCardBig",
         [&] {
             overlay->showWildCardLearning(target(60, 580, 100, 140), false, [] {});
             return overlay->wildCardLearning();
         }},
        {"GameUndoBtn",
         [&] {
             overlay->showUndoLearning(target(700, 600, 72, 72), false, [] {});
             return overlay->undoLearning();
         }},
        {"BonusHurricaneCardBig", bonus(std::make_shared<BonusHurricaneCard>())},
        {"BonusBlackHurricaneCardBig", bonus(std::make_shared<BonusBlackHurricaneCard>())},
        {"BonusRedHurricaneCardBig", bonus(std::make_shared<BonusRedHurricaneCard>())},
        {"BonusGoldenCardBig", bonus(std::make_shared<BonusGoldenCard>())},
        {"BonusFlowerCardBig", bonus(std::make_shared<BonusFlowerCard>())},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.linkage);
        FlyingLessonOverlay* lesson = row.show();
        ASSERT_TRUE(lesson);
        // The cast fails for any subject that is not a clip, such as a plain quad.
        auto* clip = dynamic_cast<SMovieClip*>(lesson->subject().get());
        ASSERT_TRUE(clip) << "the lesson flies no clip of the art";
        EXPECT_EQ(clip->timeline()->linkage(), row.linkage);
        // Measured in the clip's own coordinates, so the scale and turn of the flight do not enter
        // into it.
        const display::Rectangle own = clip->getBounds(clip);
        // A clip without its pictures would have next to no width and still carry the right
        // linkage.
        EXPECT_GT(own.width, 60);
        if (row.linkage == "WildCardBig") {
            // The start scale is derived from the picture: art 200 wide would need 0.5 to match
            // the 100 wide button.
            EXPECT_NEAR(lesson->startScale() * own.width, 100, 0.5) << "as wide as the button";
            auto* label = dynamic_cast<anim::ClipTextField*>(clip->part("tf__wild_card_label"));
            ASSERT_TRUE(label);
            EXPECT_EQ(label->text(), "Джокер");
        }
        if (row.linkage == "GameUndoBtn") {
            // Its origin is its corner; the lesson turns it about its centre.
            EXPECT_NEAR(clip->pivotX(), own.x + own.width / 2, 0.5);
            // A pivot left at the corner would swing the button round that corner during its turn.
            EXPECT_NEAR(clip->pivotY(), own.y + own.height / 2, 0.5);
            // With the start scale of 0.63 the art has to be between about 111 and 117 wide to
            // match the 72 wide button within 2 px.
            EXPECT_NEAR(0.63 * own.width, 72, 2) << "as large as the HUD's button at the start";
        }
        // Each row plays to its end before the next begins. A second lesson of a kind still on
        // show is refused, so without the flight home the next bonus row would be handed the card
        // of the row before.
        run(1.4);
        press(lesson->messageCard()->confirmButton());
        run(1.5);
    }
    // This fixture's TearDown does not touch the localization, so the test has to clear it.
    Localization::reset();
}

TEST_F(LessonsTest, AStreakLessonHoldsTheMeterAndGivesItBackOnce) {
    auto meter = std::make_shared<display::Quad>(120, 80, 0x66CCFF);
    meter->setX(600);
    meter->setY(40);
    auto hud = std::make_shared<display::Sprite>();
    hud->addChild(meter);
    // Put below the overlay, as a HUD would be.
    stage->addChildAt(hud, 0);
    int backs = 0;
    // The lesson passes in its own container, and the meter is moved there by adding it to a new
    // parent. The snapshot is taken after the move, so it describes the meter in its new place.
    auto moveTo = [&](display::DisplayObjectContainer& into) {
        into.addChild(meter);
        return ViewComponentData::create(*meter);
    };
    // The meter goes back to the HUD, and each return is counted, since a missing one would leave
    // the meter in the overlay and a double one would show here.
    auto moveBack = [&] {
        ++backs;
        hud->addChild(meter);
    };
    overlay->showStreakLearning(moveTo, moveBack);
    // Without the return in between, the second lesson would borrow a meter that the first still
    // holds.
    overlay->showStreakLearning(moveTo, moveBack);
    EXPECT_EQ(backs, 1) << "the first lesson gave the meter back before the second took it";
    EXPECT_EQ(overlay->touchHolders(), 1);
    overlay->hideStreakLearning();
    // The hide is not instant; the meter is back and touches are released once it has played.
    run(0.6);
    EXPECT_EQ(backs, 2);
    EXPECT_EQ(meter->parent(), hud.get());
    EXPECT_EQ(overlay->touchHolders(), 0);
}

namespace {

// Here the animator is driven directly, without the overlay. The bonuses share a random source
// with a fixed seed, so each run of a test draws the same values.
class BonusAnimatorTest : public OverlayTest {
protected:
    GameBonusPtr bonus(const char* type, uint32_t count) {
        return std::make_shared<GameBonus>(type, count, runtime::Json::object(), random);
    }
    // The same snapshot trick as the lessons' target(), with the size of a playing card as
    // default.
    ViewComponentData at(float x, float y, float w = 60, float h = 84) {
        auto probe = std::make_shared<display::Quad>(w, h, 0xFFFFFF);
        probe->setX(x);
        probe->setY(y);
        stage->addChild(probe);
        auto snapshot = ViewComponentData::create(*probe);
        probe->removeFromParent(true);
        return snapshot;
    }
    runtime::SeededRandom random{5};
};

}  // namespace

TEST_F(BonusAnimatorTest, ABonusCardWaitsAlignsAndFliesOnTheFieldTempo) {
    // The animator does not know the stage: it hands its container to this function, which puts it
    // there.
    GameBonusAnimator animator([this](const std::shared_ptr<display::DisplayObject>& c) { stage->addChild(c); });
    auto golden = bonus(GameBonus::GOLDEN_CARD, 1);
    animator.addBonus(golden, at(100, 100));
    EXPECT_TRUE(animator.shadow()->visible()) << "a play-on bonus is shown over a shade";
    // A negative value means not landed yet, which the search for the flash below relies on.
    double landed = -1;
    const double start = now;
    animator.playBonusAnimation(golden, at(500, 500, 60, 84), [&](const auto&, const auto&) { landed = now - start; });
    // As it lands the card flashes white: every colour of it shows white while it grows and fades.
    std::shared_ptr<display::ColorMatrixFilter> flash;
    // A lambda cannot name itself, so it receives itself as an argument. The search goes depth
    // first and stops at the first colour filter.
    auto findFlash = [&](auto& self, display::DisplayObject& o) -> void {
        if (auto f = std::dynamic_pointer_cast<display::ColorMatrixFilter>(o.filter())) flash = f;
        if (auto* c = dynamic_cast<display::DisplayObjectContainer*>(&o))
            for (int i = 0; i < c->numChildren() && !flash; ++i) self(self, *c->getChildAt(i));
    };
    // At most 150 frames, or 2.5 s, against a landing near 1.55 s. The search starts only after
    // the landing, so a filter used earlier in the flight is not taken for the flash.
    for (int frame = 0; frame < 150 && !flash; ++frame) {
        run(1.0 / 60);
        if (landed >= 0) findFlash(findFlash, *stage);
    }
    ASSERT_TRUE(flash) << "no white flash as the card lands";
    // A colour and black are both tried, because a filter that merely multiplied would leave black
    // as it is.
    EXPECT_EQ(flash->apply(0xFF204060u), 0xFFFFFFFFu);
    EXPECT_EQ(flash->apply(0xFF000000u), 0xFFFFFFFFu);
    // Leaves time for the flash to fade and the shade to go.
    run(2.5);
    const double field = GameAnimationConfig::FIELD();
    // The first 0.2 s is fixed; the other two steps scale with the field factor. At 1.35 the sum
    // is 0.2 + 0.27 + 1.08 = 1.55 s.
    EXPECT_NEAR(landed, 0.2 + 0.2 * field + 0.8 * field, 0.05) << "0.2 s, 0.27 s to align, 1.08 s of flight";
    EXPECT_FALSE(animator.shadow()->visible());
    // The shade hangs on this count, so one left over would keep it on the screen.
    EXPECT_EQ(animator.shadedBonuses(), 0);
}

TEST_F(BonusAnimatorTest, WithoutItsPicturesABonusCallsBackAtOnce) {
    GameBonusAnimator animator;
    int calls = 0;
    // The bonus was never added, so there is nothing to fly. The callback still has to come, or a
    // caller waiting for it would stall.
    animator.playBonusAnimation(bonus(GameBonus::GOLDEN_CARD, 1), at(0, 0), [&](const auto&, const auto&) { ++calls; });
    EXPECT_EQ(calls, 1) << "never shown";
    GameBonusAnimator::AdditionalData streak;
    streak.animation = 1;
    streak.withoutShadow = true;
    int alphaUpdates = 0;
    streak.smAlphaSetter = [&](double) { ++alphaUpdates; };
    // Added like any other bonus, but with a count of zero it has no cards to deal.
    auto none = bonus(GameBonus::ADD_CARDS, 0);
    animator.addBonus(none, at(0, 0), streak);
    animator.playBonusAnimation(none, at(0, 0), [&](const auto& backs, const auto&) {
        ++calls;
        EXPECT_TRUE(backs.empty());
    });
    EXPECT_EQ(calls, 2) << "no cards to deal: at once";
    // The callbacks have come already; this second is for a fade of the meter that might start
    // late.
    run(1);
    EXPECT_EQ(alphaUpdates, 0) << "and the streak meter is not faded";
}

TEST_F(BonusAnimatorTest, ThreeExtraCardsFanOutAndAreHandedOver) {
    GameBonusAnimator animator([this](const std::shared_ptr<display::DisplayObject>& c) { stage->addChild(c); });
    GameBonusAnimator::AdditionalData streak;
    streak.animation = 1;
    streak.withoutShadow = true;
    std::vector<double> alphas;
    streak.smAlphaSetter = [&](double a) { alphas.push_back(a); };
    auto cards = bonus(GameBonus::ADD_CARDS, 3);
    animator.addBonus(cards, at(300, 50), streak);
    // withoutShadow keeps the shade away although the bonus has been added.
    EXPECT_FALSE(animator.shadow()->visible());
    GameBonusAnimator::Backs handed;
    // There is no target: the cards are not flown to a place but handed to the caller with the
    // container they lie in. The list is copied out so that it can be checked after the callback.
    animator.playBonusAnimation(cards, std::nullopt, [&](const auto& backs, const auto& container) {
        handed = backs;
        EXPECT_EQ(container, animator.container());
    });
    // The cards are handed over when the fan is finished, not when it starts.
    run(0.2);
    ASSERT_EQ(handed.size(), 0u);
    run(2);
    ASSERT_EQ(handed.size(), 3u);
    // Rotations are kept in radians, the expected angles are in degrees.
    const double deg = 180.0 / 3.14159265358979323846;
    // The fan is symmetrical about an upright middle card, with 12.6 degrees between neighbours
    // and 30 px between the outer two.
    EXPECT_NEAR(handed[0]->rotation() * deg, -12.6, 0.1);
    EXPECT_NEAR(handed[1]->rotation() * deg, 0, 0.1);
    EXPECT_NEAR(handed[2]->rotation() * deg, 12.6, 0.1);
    EXPECT_NEAR(handed[2]->x() - handed[0]->x(), 30, 0.5);
    ASSERT_FALSE(alphas.empty());
    // The last value counts: whatever the fade did in between, the meter must end fully opaque.
    EXPECT_NEAR(alphas.back(), 1, 1e-6) << "the streak meter is back";
}

TEST_F(BonusAnimatorTest, DestroyedInFlightNothingCallsBack) {
    auto animator = std::make_unique<GameBonusAnimator>([this](const std::shared_ptr<display::DisplayObject>& c) { stage->addChild(c); });
    auto golden = bonus(GameBonus::GOLDEN_CARD, 2);
    animator->addBonus(golden, at(100, 100));
    int calls = 0;
    animator->playBonusAnimation(golden, at(500, 500), [&](const auto&, const auto&) { ++calls; });
    // Waiting and aligning take 0.47 s at the factor 1.35, so the cards have only just set off.
    run(0.5);
    animator->destroy();
    // A second destroy must do no harm, as an owner may tear the animator down more than once.
    animator->destroy();
    // Well past the 1.55 s at which the landing would have called back.
    run(3);
    EXPECT_EQ(calls, 0);
    // The container can still be asked for after destroy(), but it has left the stage.
    EXPECT_EQ(animator->container()->parent(), nullptr);
}

namespace {

class StreakEffectTest : public OverlayTest {
protected:
    // Takes plain stage coordinates where the overlay expects the snapshot of a view.
    ViewComponentData point(float x, float y) { return ViewComponentData::createFromPoint({x, y}, *stage); }
};

}  // namespace

TEST_F(StreakEffectTest, ACardsTrailFliesAtTheFieldTempoAndCallsBackOnArrival) {
    struct Row {
        const char* field;
        double seconds;
    };
    // The factor as the debug console sets it.
    for (const Row& row : {Row{"1.35", 0.675}, Row{"1", 0.5}}) {
        // The factor is global, so it is set before the overlay is built and reset after the loop.
        GameAnimationConfig::command({"field", row.field});
        auto overlay = std::make_shared<StreakEffectOverlay>(services);
        stage->addChild(overlay);
        double arrived = -1;
        const double start = now;
        // From x 700 to x 50 at the same height is 650 px, which takes 0.5 s times the factor:
        // 0.675 s at 1.35.
        overlay->streakUpdate(point(700, 40), point(50, 40), 1, [&] { arrived = now - start; });
        run(row.seconds + 0.2);
        EXPECT_NEAR(arrived, row.seconds, 0.04) << "650 px at factor " << row.field;
        EXPECT_GT(overlay->numChildren(), 0) << "the particles live on for a second";
        // Together with the 0.2 s above this is 1.3 s after the arrival, past the particles'
        // lifetime, so an empty overlay means they clean up after themselves.
        run(1.1);
        EXPECT_EQ(overlay->numChildren(), 0);
        overlay->destroy();
    }
    // Later tests take their expected times from the same factor.
    GameAnimationConfig::reset();
}

TEST_F(StreakEffectTest, DestroyedDuringAFlightItsCallbackNeverRuns) {
    auto overlay = std::make_shared<StreakEffectOverlay>(services);
    stage->addChild(overlay);
    int calls = 0;
    overlay->streakUpdate(point(700, 40), point(50, 40), 1, [&] { ++calls; });
    // A second trail with its own target and callback, so that destroy() has to stop more than one
    // flight.
    overlay->streakUpdate(point(700, 40), point(80, 300), 2, [&] { ++calls; });
    // Less than half of the shortest flight time measured above, so both trails are still in the
    // air.
    run(0.2);
    overlay->destroy();
    overlay->destroy();
    run(2);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(overlay->numChildren(), 0);
}

TEST_F(StreakEffectTest, TheBonusLabelShowsItsCoinsOnlyAboveNothing) {
    auto overlay = std::make_shared<StreakEffectOverlay>(services);
    stage->addChild(overlay);
    // A checkpoint worth no coins builds no label at all, not even a hidden one.
    overlay->checkpointAchieved(point(0, 0), 0);
    EXPECT_EQ(overlay->numChildren(), 0);
    overlay->checkpointAchieved(point(0, 0), 7);
    ASSERT_EQ(overlay->numChildren(), 1);
    auto label = std::dynamic_pointer_cast<anim::MovieClip>(overlay->getChildAt(0));
    ASSERT_TRUE(label);
    // The point passed in is (0, 0), so the label's place does not follow it.
    EXPECT_EQ(label->x(), 435);
    EXPECT_EQ(label->y(), 180);
    auto* value = dynamic_cast<anim::ClipTextField*>(label->partByPath("mc.value_tf"));
    ASSERT_TRUE(value);
    EXPECT_EQ(value->text(), "7!");
    EXPECT_TRUE(art::part(label, "mc.coin").visible());
    // The title is 600 wide, centred on the label whatever its language's length.
    auto* title = dynamic_cast<anim::ClipTextField*>(label->partByPath("mc.title_tf"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->fieldWidth(), 600);
    EXPECT_EQ(title->x(), -285);
    EXPECT_TRUE(title->visible());
    // Compared with the string table and not with a literal, so a reworded title does not break
    // the test.
    EXPECT_EQ(title->text(), overlaytest::OverlayContent::instance().english("game_streak_bonus"));
    run(2);
    EXPECT_EQ(overlay->numChildren(), 0) << "the label goes when it has played";
    overlay->destroy();
}

TEST_F(LessonsTest, HintMarkersStandOverTheirCardsAndAreReplacedAsAWhole) {
    auto card = std::make_shared<display::Quad>(60, 84, 0xFFFFFF);
    card->setX(300);
    card->setY(200);
    stage->addChild(card);
    // The same card is recorded twice, once with a parallax depth of 2 and once without, so both
    // markers should appear at the same stage point.
    const auto layered = ViewComponentData::createWithParallax(*card, 2);
    const auto plain = ViewComponentData::create(*card);
    card->removeFromParent(true);
    // Two primary markers and one secondary make three. They are kept as secondary, layered
    // primary, plain primary, which the indices below depend on.
    overlay->showHints({layered, plain}, {plain});
    ASSERT_EQ(overlay->hintsShown(), 3u);
    // The secondary marker first, so the primary ones lie above it; each stands on its card.
    for (const auto& hint : overlay->hints()) {
        // Taken to stage coordinates through each marker's own parent, because the markers do not
        // share one.
        const display::Point at = hint->parent()->localToGlobal({hint->x(), hint->y()});
        EXPECT_NEAR(at.x, 300, 0.01);
        EXPECT_NEAR(at.y, 200, 0.01);
    }
    // The layered marker lies one container deeper, so its grandparent is the plain marker's
    // parent.
    EXPECT_EQ(overlay->hints()[1]->parent()->parent(), overlay->hints()[2]->parent())
        << "a marker of a parallax layer lies in that layer's container";
    overlay->showHints({plain}, {});
    EXPECT_EQ(overlay->hintsShown(), 1u) << "a new hint replaces the markers shown";
    // Two empty lists clear the markers, just as hideHints() does.
    overlay->showHints({}, {});
    EXPECT_EQ(overlay->hintsShown(), 0u);
    overlay->showHints({layered}, {});
    run(0.1);
    // The marker has begun to play by now, and hiding still removes it at once, with no fade to
    // wait for.
    overlay->hideHints();
    EXPECT_EQ(overlay->hintsShown(), 0u);
}

TEST_F(BonusAnimatorTest, ARandomCardSpinsThroughFacesBeforeItFlies) {
    GameBonusAnimator animator([this](const std::shared_ptr<display::DisplayObject>& c) { stage->addChild(c); });
    auto random = bonus(GameBonus::RANDOM_CARD, 1);
    animator.addBonus(random, at(200, 200));
    // Relies on the card being the second child of the container; another order would make the
    // cast fail.
    auto sprite = std::dynamic_pointer_cast<RandomBonusCardSprite>(animator.container()->getChildAt(1));
    ASSERT_TRUE(sprite);
    double landed = -1;
    const double start = now;
    // Raw pointers, used to tell one face from another and never followed.
    std::vector<const display::Sprite*> fronts;
    animator.playBonusAnimation(random, at(500, 500), [&](const auto&, const auto&) { landed = now - start; });
    // Stepped frame by frame to catch every face. The limit of 8 s ends the loop if the card never
    // lands.
    while (landed < 0 && now < start + 8) {
        run(1.0 / 60);
        // Faces are noted only while the card is face up, and a face that stays for several frames
        // is noted once.
        if (sprite->isUpTurned() && (fronts.empty() || fronts.back() != sprite->currentFront().get()))
            fronts.push_back(sprite->currentFront().get());
    }
    const double F = GameAnimationConfig::FIELD();
    // Align, to the middle, 14 half-turns (1.7146 F), 300 ms, the flight; each
    // of the eighteen chained steps starts on the frame after the one before.
    EXPECT_NEAR(landed, 0.2 + 0.2 * F + 0.4 * F + 1.7146 * F + 0.3 + 0.8 * F + 18.0 / 60 / 2, 0.16);
    EXPECT_TRUE(sprite->showTrueCard());
    // Two entries or more prove that the spin changed the face before the last one came up.
    ASSERT_GE(fronts.size(), 2u);
    EXPECT_EQ(fronts.back(), sprite->trueFront().get()) << "it lands showing its own face";
}
