/*
 * Builds field views from small card models, drives them with explicit time steps and checks
 * layering, dealing, removal, undo, the loss fall and the flip of covered cards. The helpers make
 * a card model and place a prepared view on the fixture's stage. Animations advance only through
 * step(), so each test brackets a callback by stopping shortly before and shortly after its
 * computed time.
 */
#include <cmath>

#include "ViewFixture.h"
#include "game_management/game/core/cards/UsualCards.h"
#include "game_management/game/events/RoundEvents.h"
#include "game_view/field/GameFieldCardsView.h"

using namespace game;

namespace {

// Suit and value follow from the id: id 14 gives suit 14 % 4 = 2 and value 1 + 14 % 13 = 2. The
// value therefore stays within 1 to 13 for any id.
CardPtr card(uint32_t id, int32_t x, int32_t y = 0, int32_t rotate = 0, std::vector<uint32_t> lockedBy = {}) {
    const Card base(id, x, y, rotate, std::move(lockedBy));
    return std::make_shared<UsualCard>(&base, id % 4, 1 + id % 13);
}

class FieldCardsTest : public viewtest::ViewTest {
protected:
    // The view stands at (435, 305), so a card at local x 100 has global x 535, the number the
    // position checks below use.
    std::shared_ptr<GameFieldCardsView> makeView(const CardList& cards, const Layers& layers) {
        auto view = std::make_shared<GameFieldCardsView>();
        view->setX(435);
        view->setY(305);
        stage->addChild(view);
        view->prepare(cards, layers);
        return view;
    }
};

}  // namespace

TEST_F(FieldCardsTest, LayersStackDownwardsAndTheDealGoesFromTheLowestLayerInAlternateDirections) {
    // Layer 1 holds cards 1 and 2 and is drawn below layer 0. The deal runs through it from right
    // to left (2, 1), then through layer 0 from left to right (3, 4).
    auto view = makeView({card(1, -50), card(2, 50), card(3, -50, 20), card(4, 50, 20)}, {{3, 4}, {1, 2}});
    ASSERT_EQ(view->layers().size(), 2u);
    EXPECT_LT(view->getChildIndex(view->layers()[1].get()), view->getChildIndex(view->layers()[0].get()));
    EXPECT_EQ(view->getCardById(1)->parent(), view->layers()[1].get());
    EXPECT_EQ(view->getCardById(4)->parent(), view->layers()[0].get());
    for (const auto& sprite : view->cards()) EXPECT_FALSE(sprite->visible());

    bool dealt = false;
    view->showStartAnimation([&] { dealt = true; });
    // The start places are read after the animation call, which may already have moved the
    // sprites; a later difference in x then means that the card has left its start.
    std::map<uint32_t, float> startX;
    for (const auto& sprite : view->cards()) startX[sprite->id()] = sprite->x();
    // Four cards: 0.165 s apart; each step in between sets one more card moving.
    std::vector<uint32_t> order;
    for (int k = 0; k < 4; ++k) {
        // The samples fall at 0.245, 0.41, 0.575 and 0.74 s. The extra 0.08 s keeps them about
        // half an interval away from the starts, so rounding cannot put two cards in one sample.
        step(k == 0 ? 0.165 + 0.08 : 0.165);
        for (const auto& sprite : view->cards())
            if (sprite->x() != startX[sprite->id()] && std::find(order.begin(), order.end(), sprite->id()) == order.end())
                order.push_back(sprite->id());
        EXPECT_EQ(order.size(), std::size_t(k + 1));
    }
    EXPECT_EQ(order, (std::vector<uint32_t>{2, 1, 3, 4}));
    EXPECT_FALSE(dealt);
}

TEST_F(FieldCardsTest, DealTakesItsTimeAndLeavesEveryCardOnItsModelPlace) {
    struct Case {
        int cards;
        double callbackAt;
    } cases[] = {{0, 1.2375}, {10, 2.8875}, {30, 2.97}};
    // An empty field calls back after 1.2375 s. Ten cards add 1.65 s, or 0.165 s per card; thirty
    // add 1.7325 s, only 0.05775 s per card, so a large field is dealt at a quicker pace.
    for (const Case& c : cases) {
        CardList cards;
        std::vector<uint32_t> layer;
        for (int i = 1; i <= c.cards; ++i) {
            // The products scatter the cards over x -200 to 199 and y -100 to 99, with rotations
            // from -14 to 14 degrees. Card 1 lands at (-163, -47), turned by -7.
            cards.push_back(card(uint32_t(i), (i * 37) % 400 - 200, (i * 53) % 200 - 100, (i % 5) * 7 - 14));
            layer.push_back(uint32_t(i));
        }
        auto view = makeView(cards, {layer});
        bool dealt = false;
        view->showStartAnimation([&] { dealt = true; });
        step(c.callbackAt - 0.03);
        EXPECT_FALSE(dealt) << c.cards;
        if (c.cards > 0) {
            // The shake is refused while a card is still in its deal.
            auto first = view->cards().front();
            const float r = first->rotation();
            first->shake();
            step(0.01);
            EXPECT_NE(first->rotation(), r + float(12 * kDegToRad));
        }
        step(0.05);
        EXPECT_TRUE(dealt) << c.cards;
        step(0.8);  // the elastic settle
        for (std::size_t i = 0; i < cards.size(); ++i) {
            auto sprite = view->getCardById(cards[i]->id());
            EXPECT_NEAR(sprite->x(), cards[i]->x(), 0.01);
            EXPECT_NEAR(sprite->y(), cards[i]->y(), 0.01);
            EXPECT_NEAR(sprite->rotation(), cards[i]->rotate() * kDegToRad, 1e-3);
            EXPECT_FLOAT_EQ(sprite->scaleX(), 1);
            EXPECT_TRUE(sprite->visible());
        }
        view->destroy();
    }
}

TEST_F(FieldCardsTest, RemoveRestoreLookupAndSnapshots) {
    // Card 9 is in the card list but in no layer list.
    auto view = makeView({card(1, -100), card(2, 0, 0, 0, {1}), card(5, 100, 0, 0, {1}), card(9, 0, -200)}, {{1, 2, 5}});
    EXPECT_FALSE(view->getCardById(9)->parent() == view->layers()[0].get());
    std::vector<int32_t> opened;
    view->addEventListener(CardsViewEvent::CARD_OPENED, [&](runtime::Event& e) { opened.push_back(static_cast<CardsViewEvent&>(e).cardId); });

    // Snapshots follow the card list's order; a card in no layer reads layer 0.
    const auto positions = view->cardsPositions({card(5, 100), card(2, 0), card(9, 0), card(5, 100)});
    ASSERT_EQ(positions.size(), 4u);
    EXPECT_NEAR(positions[0].pivot().x, 435, 0.01);
    EXPECT_NEAR(positions[1].pivot().x, 535, 0.01);
    EXPECT_NEAR(positions[2].pivot().x, 535, 0.01);
    EXPECT_EQ(positions[3].parallaxLayer(), 0);
    EXPECT_TRUE(positions[3].useParallax());

    // Id 77 has no sprite and is passed over without an event. The removed sprite is returned
    // detached, and a second removal of the same id returns null.
    auto removed = view->removeCard(1, {2, 5, 77});
    ASSERT_TRUE(removed);
    EXPECT_FALSE(removed->parent());
    EXPECT_FALSE(view->getCardById(1));
    EXPECT_EQ(opened, (std::vector<int32_t>{2, 5}));
    EXPECT_TRUE(view->getCardById(2)->isUpTurned());
    EXPECT_FALSE(view->removeCard(1, {}));

    // The undo flies it back: on top of its layer, and the cards it covers close again.
    removed->setX(300);
    removed->setTouchable(false);
    view->restoreCard(card(1, -100), removed, {2, 5});
    EXPECT_EQ(view->getCardById(1), removed);
    EXPECT_EQ(removed->parent(), view->layers()[0].get());
    EXPECT_EQ(view->layers()[0]->getChildIndex(removed.get()), view->layers()[0]->numChildren() - 1);
    EXPECT_FLOAT_EQ(removed->x(), -100);
    EXPECT_TRUE(removed->touchable());
    EXPECT_FALSE(view->getCardById(2)->isUpTurned());
    EXPECT_FALSE(view->getCardById(5)->isUpTurned());

    EXPECT_FLOAT_EQ(view->getCardGlobalPosition(*card(5, 100)).x, 535);
    auto empty = std::make_shared<GameFieldCardsView>();
    EXPECT_FALSE(empty->getCardById(0));
    EXPECT_FALSE(view->getCardById(0));
}

TEST_F(FieldCardsTest, LossFallSkipsCarriedCardsAndCallsBackAfterTheLastStart) {
    auto view = makeView({card(1, -100), card(2, 0), card(3, 100)}, {{1, 2, 3}});
    view->showStartAnimation({});
    step(4);
    auto carried = view->getCardById(2);
    stage->addChild(carried);  // into the motion view, say
    // A value of -1 means that the callback has not come. The limit of 3 s ends the loop with a
    // failed check instead of a hang if it never does.
    double at = -1, t = 0;
    view->showLooseAnimation([&] { at = t; });
    while (at < 0 && t < 3) {
        step(0.01);
        t += 0.01;
    }
    // Two cards are left in the view, so the time is 0.95 s. Counting the carried card too would
    // give 1.0 s, outside the tolerance.
    EXPECT_NEAR(at, 0.05 * 2 + 0.85, 0.02);
    EXPECT_GT(view->getCardById(1)->y(), 300);
    EXPECT_FLOAT_EQ(carried->y(), 0);

    auto bare = makeView({}, {});
    at = -1;
    t = 0;
    bare->showLooseAnimation([&] { at = t; });
    while (at < 0 && t < 3) {
        step(0.01);
        t += 0.01;
    }
    EXPECT_NEAR(at, 0.85, 0.02);
}

TEST_F(FieldCardsTest, FlipAllDarkensTheCoveredCardsOneAfterAnother) {
    // Card 2 lies left of card 1, so going by id and going from left to right give different
    // orders, and the check at 0.2 s can tell them apart.
    auto view = makeView({card(1, 100, 0, 0, {3}), card(2, -100, 0, 0, {3}), card(3, 0, 50)}, {{1, 2, 3}});
    view->flipOverAllCards();
    step(0.2);
    EXPECT_FALSE(view->getCardById(2)->back()->visible()) << "the leftmost flips first";
    EXPECT_TRUE(view->getCardById(1)->back()->visible());
    step(1.5);
    for (uint32_t id : {1u, 2u}) {
        EXPECT_FALSE(view->getCardById(id)->isUpTurned());
        EXPECT_TRUE(view->getCardById(id)->front()->filter());
    }
    EXPECT_FALSE(view->getCardById(3)->front()->filter());
}
