/*
 * Checks how cards fly over the field: how long a flight lasts, which way the card turns, where it
 * ends and when its callback runs. Each test starts a motion on a fresh animations view that hangs
 * on the fixture's stage, then moves time on by hand with step. Durations are checked through the
 * returned or stored value, through the time measured until a callback sets a flag, or both.
 * Several tests also check that a card leaves the display list once its motion is over.
 */
#include <cmath>

#include "ViewFixture.h"
#include "game_management/game/core/cards/UsualCards.h"
#include "game_management/game/events/RoundEvents.h"
#include "game_view/field/GameFieldAnimationsView.h"
#include "game_view/field/cards/CardSpriteFactory.h"

using namespace game;

namespace {

CardSpritePtr sprite(uint32_t id) {
    const Card base(id, 0, 0, 0, {});
    return CardSpriteFactory::createCardSprite(std::make_shared<UsualCard>(&base, 0, 5));
}

class CardMotionTest : public viewtest::ViewTest {
protected:
    void SetUp() override {
        // The base part must run first, because the stage used below comes from it.
        viewtest::ViewTest::SetUp();
        view = std::make_shared<GameFieldAnimationsView>();
        stage->addChild(view);
    }
    // Steps until `done` or the limit; answers the time taken.
    double until(const bool& done, double limit = 5) {
        double t = 0;
        // The flag is taken by reference, so a callback that runs inside step ends the loop. If it
        // never comes, the limit ends the wait and the caller's time check fails instead of
        // hanging.
        while (!done && t < limit) {
            step(0.005);
            t += 0.005;
        }
        return t;
    }
    std::shared_ptr<GameFieldAnimationsView> view;
};

}  // namespace

TEST_F(CardMotionTest, DropAndUndoDropLastByTheirDistance) {
    struct Case {
        float dx, dy;
        double drop, undo;
    } cases[] = {{300, 0, 0.675, 0.425}, {0, 1000, 1.35, 1.1475}, {-600, 800, 1.35, 1.1475}};
    // The offset (-600, 800) is 1000 long, so it must last exactly as long as the straight drop of
    // 1000. The returned time is compared exactly, the measured one within four steps of 0.005 s.
    for (const Case& c : cases) {
        auto card = sprite(1);
        bool landed = false;
        EXPECT_NEAR(view->dropCard(card, {100, 100}, {100 + c.dx, 100 + c.dy}, [&] { landed = true; }), c.drop, 1e-9);
        EXPECT_NEAR(until(landed), c.drop, 0.02);
        EXPECT_FLOAT_EQ(card->x(), 100 + c.dx);
        EXPECT_FLOAT_EQ(card->y(), 100 + c.dy);
        EXPECT_NEAR(card->rotation(), 0, 1e-3) << "a full turn ends upright";
        landed = false;
        view->reverseDropCard(card, {100 + c.dx, 100 + c.dy}, {100, 100}, 10, [&] { landed = true; });
        EXPECT_NEAR(until(landed), c.undo, 0.02);
        // The undo ends at the angle passed in, given in degrees while the sprite's rotation is in
        // radians.
        EXPECT_NEAR(card->rotation(), 10 * kDegToRad, 1e-3);
    }
}

TEST_F(CardMotionTest, DropTurnsInItsDirectionOfTravel) {
    auto left = sprite(1), right = sprite(2);
    view->dropCard(left, {400, 100}, {100, 100});
    view->dropCard(right, {100, 100}, {100, 400});
    // A flight of 300 lasts 0.675 s, so both cards are still turning here. The second one travels
    // straight down, which must count as a positive turn.
    step(0.2);
    EXPECT_LT(left->rotation(), 0);
    EXPECT_GT(right->rotation(), 0);
}

TEST_F(CardMotionTest, FlyThroughReachesItsTargetAtTheRightMomentAndLeavesTheScreen) {
    const double diagonal = std::hypot(870.0, 670.0);
    auto fly = sprite(1);
    auto sealed = sprite(2);
    stage->addChild(sealed);
    const display::Point start(0, 0), target(435, 335);  // half the diagonal
    auto container = view->unlockSealedCard(fly, sealed, start, target);
    // This is the time to the target, not that of the whole flight. Half the diagonal takes 0.4725
    // s, so the full one takes 0.945 s and the step of 0.95 s ends just past it.
    EXPECT_NEAR(view->lastFlyDuration, 0.4725, 1e-6);
    step(0.95);
    const double travelled = std::hypot(container->x(), container->y());
    EXPECT_NEAR(travelled, diagonal, 0.5);
    EXPECT_NEAR(container->scaleY(), 0.1, 1e-3);

    // Start and target in one place: no motion, the target is reached at once.
    bool reached = false;
    auto bomb = sprite(3);
    auto still = view->unlockTimerCard(sprite(4), bomb, {50, 50}, {50, 50}, [&] { reached = true; });
    // No step lies between the call and this check, so the callback must have run inside the call.
    EXPECT_TRUE(reached);
    EXPECT_DOUBLE_EQ(view->lastFlyDuration, 0);
    step(0.5);
    EXPECT_FLOAT_EQ(still->x(), 50);
}

TEST_F(CardMotionTest, BombHitDropsTheBombAwayAndFallOffGoesToItsSide) {
    auto bomb = sprite(3);
    bool reached = false;
    view->unlockTimerCard(sprite(4), bomb, {100, 600}, {600, 200}, [&] { reached = true; });
    // The value belongs to the flight started last, so it must be read before another one replaces
    // it.
    step(view->lastFlyDuration + 0.02);
    EXPECT_TRUE(reached);
    step(2);
    EXPECT_FALSE(bomb->parent()) << "the bomb dropped away and was removed";

    auto middle = sprite(5);
    // 435 is half of the stage's width of 870, the boundary between the two sides.
    view->removeCardFromField(middle, {435, 300});
    step(0.3);
    EXPECT_LT(middle->x(), 435) << "exactly on the middle falls to the left";
}

TEST_F(CardMotionTest, HunterFliesOntoItsVictimAndBothLeave) {
    auto hunter = sprite(1), victim = sprite(2);
    view->setVictim(victim, {600, 300});
    // One half of the pair is not enough, and the two may be set in either order as far as this
    // check goes: here the victim comes first.
    EXPECT_FALSE(view->checkHunterVictimAnimation());
    view->setHunter(hunter, {50, 300});
    ASSERT_TRUE(view->checkHunterVictimAnimation());
    bool arrived = false;
    view->playHunterVictimAnimation([&] { arrived = true; });
    EXPECT_FALSE(view->checkHunterVictimAnimation()) << "a new pair can be collected during the flight";
    // Half of the 1.35 s flight: both ends lie at y 300 and the curve rises 150 above them.
    step(0.675);
    EXPECT_NEAR(hunter->y(), 300 - 150, 2) << "the curve's highest point, midway";
    EXPECT_NEAR(until(arrived), 1.35 - 0.675, 0.02);
    EXPECT_NEAR(hunter->x(), 600, 0.5);
    EXPECT_TRUE(hunter->parent() && victim->parent());
    // Reaching the victim does not remove the cards yet. They have left only after a further 1.3
    // s.
    step(0.25 + 1.05);
    EXPECT_FALSE(hunter->parent());
    EXPECT_FALSE(victim->parent());
}

TEST_F(CardMotionTest, LuckyCardAnnouncesItselfBeforeItIsGone) {
    auto lucky = sprite(9);
    double eventAt = -1, doneAt = -1, t = 0;
    stage->addEventListener(GameViewEvent::LUCKY_CARD_GAINED, [&](runtime::Event&) { eventAt = t; });
    view->showLuckyCard(lucky, {435, 335 - 300}, [&] { doneAt = t; });
    EXPECT_EQ(view->getCardById(9), lucky);
    // The callbacks run inside step, before t is raised, so a recorded time can be one step early.
    // The starting value of -1 marks what has not happened yet.
    while (doneAt < 0 && t < 3) {
        step(0.005);
        t += 0.005;
    }
    // The event comes at 65 percent of the motion, about 0.439 s, while the card can still be
    // found by its id.
    EXPECT_NEAR(eventAt, 0.65 * 0.675, 0.02);
    EXPECT_NEAR(doneAt, 0.675, 0.02);
    EXPECT_FALSE(view->getCardById(9));
}

TEST_F(CardMotionTest, DestroyStopsEveryMotion) {
    auto card = sprite(1);
    bool landed = false;
    view->dropCard(card, {0, 0}, {500, 500}, [&] { landed = true; });
    step(0.1);
    view->destroy();
    // The path is about 707 long and even one of 1000 takes 1.35 s, so the callback would have run
    // by now.
    step(2);
    EXPECT_FALSE(landed);
}
