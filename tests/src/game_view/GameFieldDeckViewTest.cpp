/*
 * Exercises the deck view: its row of closed backs, its pile of opened cards and the sprites that
 * fly between them. Time advances through step(), and taps go through a touch processor, so
 * callbacks and events come in a repeatable order. The count passed to openCard chooses the
 * course: an unchanged count shows the card at once, a smaller one flips a card onto the pile, a
 * larger one undoes a flip.
 */
#include <cmath>

#include "ViewFixture.h"
#include "display/Mesh.h"
#include "display/TouchProcessor.h"
#include "game_management/game/core/cards/DeckBonusCards.h"
#include "game_management/game/core/cards/UsualCards.h"
#include "game_management/game/events/RoundEvents.h"
#include "game_view/field/GameFieldDeckView.h"
#include "graphics/starling/ShadowSwapLayerSelection.h"

using namespace game;

namespace {

CardPtr card(uint32_t id, uint32_t suit = 0, uint32_t value = 7) {
    const Card base(id, 0, 0, 0, {});
    return std::make_shared<UsualCard>(&base, suit, value);
}

class DeckViewTest : public viewtest::ViewTest {
protected:
    std::shared_ptr<GameFieldDeckView> makeDeck(uint32_t backs, CardPtr open = card(100)) {
        auto deck = std::make_shared<GameFieldDeckView>();
        deck->setX(567);
        deck->setY(600);
        stage->addChild(deck);
        deck->prepare(backs, open);
        return deck;
    }
    std::vector<std::string> events;
    // The listeners sit on the stage, so an event is recorded only if it travels up from the deck.
    // Calling this after the preparation or the deal leaves their earlier events out of the list.
    void record(GameFieldDeckView& deck) {
        for (const char* type : {GameViewEvent::DECK_CLICKED, GameViewEvent::LOCKED_DECK_CLICKED, GameViewEvent::DECK_OPENED_CARD_CLICKED,
                                 GameViewEvent::DECK_ANIMATION_ADD_CLOSED, GameViewEvent::DECK_ANIMATION_ADD_CLOSED_COMPLETE,
                                 GameViewEvent::DECK_ANIMATION_ADD_OPENED})
            stage->addEventListener(type, [this](runtime::Event& e) { events.push_back(e.type()); });
    }
    // Press and release are handed over in two separate 0.016 s frames, so the processor sees a
    // full touch. It is created on the first tap and kept for later ones.
    void tap(float x, float y) {
        if (!touches) touches = std::make_unique<display::TouchProcessor>(*stage);
        touches->enqueue(0, display::TouchPhase::Began, x, y);
        touches->advanceTime(0.016);
        touches->enqueue(0, display::TouchPhase::Ended, x, y);
        touches->advanceTime(0.016);
    }
    std::unique_ptr<display::TouchProcessor> touches;
};

}  // namespace

// The spacing is 20 up to 21 backs, which span 20 x 20 = 400. Beyond that the gaps shrink to about
// 400 / (n - 1) as whole numbers: 22 backs take 19 and end at -100 - 21 x 19 = -499. For 30 backs
// 400 / 29 = 13.8 becomes 14, so the row ends at -506.
TEST_F(DeckViewTest, BacksSpreadOverTheRowWithoutGrowingPastIt) {
    struct Case {
        uint32_t backs;
        int spacing;
        float leftmost;
    } cases[] = {{1, 20, -100}, {21, 20, -500}, {22, 19, -499}, {30, 14, -506}};
    EXPECT_EQ(GameFieldDeckView::spacing(0), 20);
    for (const Case& c : cases) {
        auto deck = makeDeck(c.backs);
        ASSERT_EQ(deck->deckBacks().size(), c.backs);
        EXPECT_EQ(GameFieldDeckView::spacing(c.backs), c.spacing);
        // Index 0 is the rightmost back, and higher indexes go to the left.
        EXPECT_FLOAT_EQ(deck->deckBacks().front()->x(), -100);
        EXPECT_FLOAT_EQ(deck->deckBacks().back()->x(), c.leftmost);
        // Back 0 is drawn on top of its left neighbour.
        if (c.backs > 1) {
            EXPECT_GT(deck->backsContainer().getChildIndex(deck->deckBacks()[0].get()),
                      deck->backsContainer().getChildIndex(deck->deckBacks()[1].get()));
        }
        deck->destroy();
    }
}

TEST_F(DeckViewTest, StartDealFliesTheBacksThenTheOpenCard) {
    auto deck = makeDeck(4);
    record(*deck);
    bool done = false;
    deck->showStartAnimation([&] { done = true; });
    EXPECT_EQ(events, (std::vector<std::string>{GameViewEvent::DECK_ANIMATION_ADD_CLOSED}));
    // Four backs at 0.065 x 1.65 s give 0.429 s. By then two more events have followed the one
    // sent at the start, and the open card is visible but still on its way for up to 0.495 s.
    step(4 * 0.065 * 1.65 + 0.02);
    EXPECT_EQ(events.size(), 3u);
    EXPECT_TRUE(deck->openedDeckCards().front()->visible());
    EXPECT_FALSE(done);
    step(0.3 * 1.65);
    EXPECT_TRUE(done);
    step(1);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(deck->deckBacks()[i]->x(), -100 - 20.0 * i, 0.01);
        EXPECT_NEAR(deck->deckBacks()[i]->rotation(), 0, 1e-3);
    }
}

TEST_F(DeckViewTest, FlipNarrowsToNothingAtTheMidpointAndLandsOnThePile) {
    auto deck = makeDeck(3);
    bool done = false;
    deck->openCard(3, card(101), [&] { done = true; });
    EXPECT_TRUE(done) << "an unchanged count shows the card at once";
    EXPECT_EQ(deck->openedDeckCards().back()->id(), 101u);

    done = false;
    deck->openCard(2, card(102, 1, 3), [&] { done = true; });
    auto moving = deck->openedDeckCards().back();
    EXPECT_EQ(moving->id(), 101u) << "the flipping card joins the pile at its end";
    // One half of the flip takes 0.208 s, so the whole takes 0.416 s. The steps below stop at
    // 0.188 s, just before the turn, at 0.228 s, just after it, and at 0.436 s, after the landing.
    const double half = 0.16 * 1.3;
    step(half - 0.02);
    CardSpritePtr flipping;
    // While it flips, the card is a direct child of the deck, not of the pile's container, which
    // is how the loop finds it.
    for (const auto& child : deck->children())
        if (auto s = std::dynamic_pointer_cast<CardSprite>(child)) flipping = s;
    ASSERT_TRUE(flipping);
    EXPECT_EQ(flipping->id(), 102u);
    EXPECT_FALSE(flipping->isUpTurned());
    EXPECT_LT(std::fabs(flipping->transformationMatrix().a), 0.2);
    step(0.04);
    EXPECT_TRUE(flipping->isUpTurned()) << "turned at the midpoint";
    EXPECT_FALSE(done);
    step(half);
    EXPECT_TRUE(done);
    EXPECT_EQ(deck->openedDeckCards().back(), flipping);
    EXPECT_EQ(flipping->parent(), &deck->openedContainer());
    EXPECT_FLOAT_EQ(flipping->x(), 0);
    EXPECT_FLOAT_EQ(flipping->transformationMatrix().a, 1);
    EXPECT_TRUE(flipping->isInDeck());
    // Only the top card of the pile counts as in the deck; landing takes that state from the card
    // now beneath.
    EXPECT_FALSE(deck->openedDeckCards()[deck->openedDeckCards().size() - 2]->isInDeck());
}

TEST_F(DeckViewTest, UndoFlipSendsTheFormerTopBackUnderTheHiddenBack) {
    auto deck = makeDeck(2);
    // The count stays at 2, so card 101 goes onto card 100 at once. The later call with 3 and card
    // 100 is the undo.
    deck->openCard(2, card(101));
    auto former = deck->openedDeckCards().back();
    bool done = false;
    deck->openCard(3, card(100), [&] { done = true; });
    EXPECT_EQ(deck->openedDeckCards().back()->id(), 100u) << "the card that came back shows at once";
    EXPECT_TRUE(deck->openedDeckCards().back()->visible());
    // The returned back is already counted in the row but stays hidden until the flying card lands
    // on its place, or the same card would be seen twice.
    EXPECT_FALSE(deck->deckBacks().back()->visible());
    EXPECT_EQ(former->parent(), deck.get());
    step(0.16 * 1.3 + 0.02);
    EXPECT_FALSE(former->isUpTurned());
    // This reaches 0.428 s, just past the full flip of 0.416 s.
    step(0.2);
    EXPECT_TRUE(done);
    EXPECT_FALSE(former->parent());
    EXPECT_TRUE(deck->deckBacks().back()->visible());
}

TEST_F(DeckViewTest, TouchesOnBacksAndPileGiveTheirEvents) {
    auto deck = makeDeck(3);
    record(*deck);
    deck->showStartAnimation({});
    // The deal has to be over and its events dropped, so that the list holds only what the four
    // taps cause.
    step(2);
    events.clear();
    const display::Point back = deck->localToGlobal({-100, 0}), pile = deck->localToGlobal(GameFieldDeckView::OPENED_POS);
    tap(back.x + 30, back.y);
    // The lock changes the event of the backs only; the pile sends the same event whether locked
    // or not.
    deck->lock(true);
    tap(back.x + 30, back.y);
    tap(pile.x, pile.y);
    deck->lock(false);
    tap(pile.x, pile.y);
    EXPECT_EQ(events, (std::vector<std::string>{GameViewEvent::DECK_CLICKED, GameViewEvent::LOCKED_DECK_CLICKED,
                                                GameViewEvent::DECK_OPENED_CARD_CLICKED, GameViewEvent::DECK_OPENED_CARD_CLICKED}));

    // The spotlight: the second request replaces the first; the tap puts the pile back.
    stage->addChild(deck->topCardSelection().view().sharedSelf());  // the screen overlay
    // Separate counters show that the replaced callback is never run, not even when the second one
    // is.
    int first = 0, second = 0;
    deck->showDeckCardSelection([&] { ++first; });
    deck->showDeckCardSelection([&] { ++second; }, 0);
    EXPECT_TRUE(deck->topCardSelection().shown());
    EXPECT_DOUBLE_EQ(deck->topCardSelection().shadowAlpha(), 0);
    tap(pile.x, pile.y);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(deck->openedContainer().parent(), deck.get());
    EXPECT_FALSE(deck->topCardSelection().shown());
}

TEST_F(DeckViewTest, ArrivalFailsWhenTheRemoverTakesItsLastCard) {
    auto deck = makeDeck(2);
    std::vector<std::shared_ptr<display::DisplayObject>> arriving;
    for (int i = 0; i < 2; ++i) {
        auto back = std::make_shared<display::Quad>(20.f, 30.f);
        back->setX(-300);
        back->setY(-200);
        stage->addChild(back);
        arriving.push_back(back);
    }
    int succeeded = 0, failed = 0;
    // The new backs join the row at once in reverse order: arriving[1] gets index 2 and
    // arriving[0] index 3.
    deck->addCardsFromSM(arriving, [&] { ++succeeded; }, [&] { ++failed; });
    EXPECT_TRUE(deck->hasCardsFromSMAnimation());
    EXPECT_EQ(deck->deckBacks().size(), 4u);
    EXPECT_EQ(deck->deckBacks().back(), arriving[0]) << "the last to start carries the success";
    // This takes away the very card that carries the success callback. The failure is not reported
    // here but between 1.3 and 1.5 s later, and it ends the arrival state; the success callback
    // never follows.
    deck->removeDeckCard(3);
    EXPECT_FALSE(arriving[0]->parent());
    step(1.3);
    EXPECT_EQ(failed, 0);
    step(0.2);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(succeeded, 0);
    EXPECT_FALSE(deck->hasCardsFromSMAnimation());
    step(2);
    EXPECT_EQ(succeeded, 0);
    // The other card still completes its flight to index 2, at -100 - 2 x 20 = -140.
    EXPECT_NEAR(arriving[1]->x(), -100 - 2 * 20, 0.01);

    // A whole arrival lands and calls back once.
    deck->addCardsFromSM({std::make_shared<display::Quad>(20.f, 30.f)}, [&] { ++succeeded; }, [&] { ++failed; });
    step(1);
    EXPECT_EQ(succeeded, 1);
    EXPECT_EQ(failed, 1);
}

TEST_F(DeckViewTest, FewerCardsAddedRemoveBacksAtOnceAndStillReport) {
    auto deck = makeDeck(5);
    deck->showStartAnimation({});
    step(3);
    record(*deck);
    bool done = false;
    // The number is the new total, not an increase: from five backs, 2 leaves two. The row shrinks
    // before the call returns, yet the start and complete events and the callback still come.
    deck->addCards(2, [&] { done = true; });
    EXPECT_EQ(deck->deckBacks().size(), 2u);
    step(0.02);
    EXPECT_TRUE(done);
    EXPECT_EQ(events, (std::vector<std::string>{GameViewEvent::DECK_ANIMATION_ADD_CLOSED, GameViewEvent::DECK_ANIMATION_ADD_CLOSED_COMPLETE}));
}

TEST_F(DeckViewTest, SurplusFadesBacksFromTheLeftAndLossFallsEverything) {
    auto deck = makeDeck(23);
    deck->showStartAnimation({});
    step(5);
    // With 23 backs the spacing is 18. Id 0 takes the leftmost back, index 22 at local x -496, and
    // id 1 the next, index 21 at -478. An id past the row, such as 40, ends at index 0.
    for (auto [id, index] : {std::pair{0, 22}, {1, 21}, {40, 0}}) {
        const display::Point at = deck->showSurplus(id);
        const display::Point place = deck->localToGlobal({float(-100 - index * 18), 0});
        EXPECT_FLOAT_EQ(at.x, place.x) << id;
        step(0.7);
        EXPECT_FALSE(deck->deckBacks()[std::size_t(index)]->visible()) << id;
    }

    auto lost = makeDeck(3);
    lost->openCard(3, card(5));  // two pile cards visible
    lost->showStartAnimation({});
    step(3);
    double at = -1, t = 0;
    lost->showLooseAnimation([&] { at = t; });
    while (at < 0 && t < 5) {
        step(0.01);
        t += 0.01;
    }
    // Three backs and two pile cards make five falling pieces: 5 x 0.04125 + 1.4025 = about 1.609
    // s.
    EXPECT_NEAR(at, 5 * 0.025 * 1.65 + 0.85 * 1.65, 0.02);
    EXPECT_GT(lost->deckBacks()[0]->y(), 600);
}
