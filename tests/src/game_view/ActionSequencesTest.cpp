/*
 * Checks the queue that plays function sequences one after another and the manager that raises
 * card hints after idle time. All time comes from a hand-driven clock, so a delay of ten seconds
 * passes at once and the results are repeatable. For the hints, a fake field and a fake model feed
 * the manager, and the events it sends back are sorted into shown hints and a count of the rest.
 * Tests change the model or the manager's switches, move the clock and then look at that record.
 */
#include <gtest/gtest.h>

#include "game_management/game/core/cards/UsualCards.h"
#include "game_management/game/events/RoundEvents.h"
#include "game_view/field/FunctionsSequenceManager.h"
#include "game_view/field/GameHintsManager.h"
#include "display/Stage.h"
#include "runtime/Clock.h"
#include "runtime/Timers.h"

using namespace game;

namespace {

struct Bench {
    runtime::ManualClock clock{0};
    runtime::Timers timers{clock};
    // Time moves in steps of 10 ms with an update after each, so a timer started by a callback can
    // still fire within the same call. A length that is no multiple of 10 is rounded up: 495 moves
    // the clock by 500.
    void advance(int64_t ms) {
        for (int64_t t = 0; t < ms; t += 10) {
            clock.advance(10);
            timers.update();
        }
    }
};

// Each place is a bare point whose x is the card's id (the pile at 1000, the last back at 2000).
class FakeField : public IHintsField {
public:
    FakeField() : stage(870, 670) {}
    std::vector<ViewComponentData> cardsPositions(const CardList& cards) const override {
        std::vector<ViewComponentData> out;
        for (const auto& c : cards) out.push_back(ViewComponentData::createFromPoint({float(c->id()), 0}, stage));
        return out;
    }
    ViewComponentData deckOpenedCardPosition() const override { return ViewComponentData::createFromPoint({1000, 0}, stage); }
    ViewComponentData deckLastCardPosition() const override { return ViewComponentData::createFromPoint({2000, 0}, stage); }
    display::Stage stage;
};

// The lists and counts are public so that a test can change them midway. The hints are built anew
// from the current lists on each request.
class FakeModel : public IHintsModel {
public:
    HintsData getHints() const override { return HintsData(primary, secondary); }
    uint32_t cardsInDeck() const override { return deck; }
    uint32_t cardsLeft() const override { return left; }
    CardList primary, secondary;
    uint32_t deck = 10, left = 5;
};

// The base lives only until the return, so this relies on the constructor reading the id and
// keeping no pointer to it.
CardPtr card(uint32_t id) {
    const Card base(id, 0, 0, 0, {});
    return std::make_shared<UsualCard>(&base, 0, 5);
}

class HintsTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so bench, field and model must stay declared above
    // hints, which receives them here. The lists that record fills come after it and do not exist
    // yet while the manager's constructor runs.
    HintsTest() : hints(&field, &model, [this](runtime::Event& e) { record(e); }, bench.timers) {
        model.primary = {card(7)};
        model.secondary = {card(9)};
    }
    // The payload is copied into the list, so it can be checked after the event is gone. Every
    // type other than SHOW_HINTS counts as hidden.
    void record(runtime::Event& e) {
        if (e.type() == GameOverlayEvent::SHOW_HINTS) {
            const auto& data = std::any_cast<const ShowHintsData&>(e.data());
            shown.push_back(data);
        } else {
            ++hidden;
        }
    }
    Bench bench;
    FakeField field;
    FakeModel model;
    GameHintsManager hints;
    std::vector<ShowHintsData> shown;
    int hidden = 0;
};

}  // namespace

TEST(FunctionsSequenceManager, ListsPlayOneAfterAnotherAndNothingRunsAfterDestroy) {
    Bench bench;
    std::vector<std::string> ran;
    auto list = [&](const std::string& name) {
        auto sequence = FunctionsSequence::create(bench.timers, 500);
        // The name is captured by value because the sequence runs after this lambda's argument has
        // gone.
        sequence->addFunction([&ran, name] { ran.push_back(name + "1"); });
        sequence->addFunction([&ran, name] { ran.push_back(name + "2"); });
        return sequence;
    };
    FunctionsSequenceManager manager;
    manager.add(list("a"));
    manager.start();
    EXPECT_EQ(ran, (std::vector<std::string>{"a1"})) << "a list reported while idle starts at once";
    manager.add(list("b"));
    manager.start();  // queued behind the running one
    // The interval is 500 ms: at 490 only a1 has run, at 510 both a2 and b1 have.
    bench.advance(490);
    EXPECT_EQ(ran.size(), 1u);
    bench.advance(20);
    EXPECT_EQ(ran, (std::vector<std::string>{"a1", "a2", "b1"})) << "the next starts in the moment the first completes";
    manager.add(list("c"));
    // At this moment b2 is still due and c waits in the queue. Neither may run in the next two
    // seconds, nor may d, which is added after the end.
    manager.destroy();
    bench.advance(2000);
    EXPECT_EQ(ran, (std::vector<std::string>{"a1", "a2", "b1"}));
    manager.add(list("d"));
    manager.start();
    EXPECT_EQ(ran.size(), 3u);
}

TEST_F(HintsTest, IdleTimeFollowsTheDeckAndTheTutorial) {
    struct Case {
        uint32_t deck;
        bool learning;
        int64_t delay;
    } cases[] = {{10, false, 10000}, {10, true, 5000}, {0, false, 2000}, {0, true, 2000}};
    // An empty deck gives 2 s whether or not the tutorial is on; otherwise the tutorial halves 10
    // s to 5 s.
    for (const Case& c : cases) {
        model.deck = c.deck;
        hints.setLearning(c.learning);
        shown.clear();
        hints.onTrigger();
        // With a delay of 10000, the second trigger comes at 9900 and the check at 19850, long
        // after the first wait would have ended. The hint is due at 19900 and is seen at 19950.
        bench.advance(c.delay - 100);
        hints.onTrigger();  // another step restarts the wait
        bench.advance(c.delay - 50);
        EXPECT_TRUE(shown.empty()) << c.delay;
        bench.advance(100);
        ASSERT_EQ(shown.size(), 1u) << c.delay;
        EXPECT_FLOAT_EQ(shown[0].targetCards.at(0).pivot().x, 7);
        EXPECT_FLOAT_EQ(shown[0].baseCards.at(0).pivot().x, 9);
    }
}

TEST_F(HintsTest, RestrictionsHoldTheHintsBackUntilTheLastAllow) {
    hints.onTrigger();
    hints.restrict();
    hints.restrict();
    // The 10 s wait ends while two restrictions are in force. The hints become active but stay
    // unseen, and the allow that brings the count to 0 shows them.
    bench.advance(10100);
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(hints.hintsActive());
    hints.allow();
    EXPECT_TRUE(shown.empty());
    hints.allow();
    EXPECT_EQ(shown.size(), 1u);
    hints.allow();  // none in force: stays at 0 and shows again
    EXPECT_EQ(hints.restrictions(), 0);
    EXPECT_EQ(shown.size(), 2u);
    hints.hide();
    hints.allow();
    EXPECT_EQ(shown.size(), 2u) << "hidden hints stay hidden";
}

TEST_F(HintsTest, WithNothingToPlayTheHintPointsAtTheDeckOrNowhere) {
    model.primary.clear();
    model.secondary.clear();
    hints.show();
    ASSERT_EQ(shown.size(), 1u);
    // With no playable card the target is the last back and the base is the open pile. Once the
    // deck is empty as well, show raises no event.
    EXPECT_FLOAT_EQ(shown[0].targetCards.at(0).pivot().x, 2000);
    EXPECT_FLOAT_EQ(shown[0].baseCards.at(0).pivot().x, 1000);
    model.deck = 0;
    hints.show();
    EXPECT_EQ(shown.size(), 1u);
}

TEST_F(HintsTest, MagicEyeShowsAtOnceAndDestroyStopsThePendingTimer) {
    hints.setMagicEye(true);
    EXPECT_EQ(shown.size(), 1u);
    hints.onTrigger();
    EXPECT_EQ(shown.size(), 2u);
    hints.setMagicEye(false);
    hints.destroy();
    // Eleven seconds exceed the longest wait of 10 s, so a surviving timer would add a third hint.
    bench.advance(11000);
    EXPECT_EQ(shown.size(), 2u);
}
