/*
 * Checks the rules for what a round gives away, what it charges and which events it sends. The
 * bonus tests install JSON tables and draw from them with a seeded generator, the level 13 test
 * follows an attempt counter into the deck, and the wild card and budget tests start from a Player
 * and trace its stock or coins through purchases. The tables, the prices, the attempt store and
 * the log sink are static and outlive a test, so they have to be reset for the tests that follow.
 * The event tests cover copying, conversion and sending.
 */
#include <gtest/gtest.h>

#include "support/Payments.h"

#include <fstream>

#include "RoundFixture.h"
#include "core/notifications/NotificationCenter.h"
#include "configuration/PricesStorage.h"
#include "model/EngineLog.h"
#include "game_management/game/core/cards/DeckBonusCards.h"
#include "game_management/levels/Level13HardCode.h"

using namespace game;
using namespace game::testing;
using runtime::Json;

namespace {

// Only the suit matters to the tests, since the bonus filter looks at colour; the rank is the same
// for all.
CardPtr uncovered(uint32_t suit) { return std::make_shared<UsualCard>(nullptr, suit, 5); }

struct StorageFixture : ::testing::Test {
    runtime::SeededRandom random{3};
    // The tables are static, so without the reset the next test would draw from this one's. The
    // test for empty tables relies on starting with none.
    void TearDown() override { GameBonusStorage::reset(); }
};

}  // namespace

// Check points count from 1, and a number past the end uses the last entry, so 7 reads the third
// list here.
TEST_F(StorageFixture, StreakCheckPointsAndTheFieldFilter) {
    GameBonusStorage::init(Json::parse(R"({"streak": {"check_points": [
        [{"type": "add_cards", "count": 1, "probability": 1}],
        [{"type": "wild_card", "count": 1, "probability": 1}],
        [{"type": "black_hurricane_card", "probability": 5}, {"type": "red_hurricane_card", "probability": 5}]]}})"));
    const std::vector<CardPtr> redOnly{uncovered(CardSuit::HEARTS), uncovered(CardSuit::DIAMONDS)};
    EXPECT_EQ(GameBonusStorage::calculateStreakBonus(1, redOnly, random)->type(), "add_cards");
    // Black and red have equal weight, so without the colour filter twenty red results in a row
    // would have a chance of about one in a million. One draw alone would prove little.
    for (int i = 0; i < 20; ++i) {
        auto bonus = GameBonusStorage::calculateStreakBonus(7, redOnly, random);  // past the end: the third
        EXPECT_EQ(bonus->type(), "red_hurricane_card");
        EXPECT_EQ(bonus->card()->kind(), CardKind::BonusRedHurricaneCard);
    }
    // Before the second tutorial level the built-in check points stand.
    EXPECT_EQ(GameBonusStorage::calculateStreakBonus(1, redOnly, random, false)->count(), 1u);
    EXPECT_EQ(GameBonusStorage::calculateStreakBonus(2, redOnly, random, false)->count(), 2u);
}

TEST_F(StorageFixture, EmptyTablesGiveNoBonusInsteadOfFailing) {
    // Nothing has been installed yet, so this covers a call made before init: a null bonus here,
    // an empty list below.
    EXPECT_EQ(GameBonusStorage::calculateStreakBonus(1, {}, random), nullptr);
    EXPECT_TRUE(GameBonusStorage::calculatePlayOnBonuses(0, false, false, random).empty());
    // A check point that exists but has no options is a different case from a missing table and
    // must end the same way.
    GameBonusStorage::init(Json::parse(R"({"streak": {"check_points": [[]]}, "more_cards": {"advanced": [[]]}})"));
    EXPECT_EQ(GameBonusStorage::calculateStreakBonus(2, {}, random), nullptr);
    EXPECT_TRUE(GameBonusStorage::calculatePlayOnBonuses(3, false, false, random).empty());
    // Every option filtered away by the field.
    GameBonusStorage::init(Json::parse(R"({"streak": {"check_points": [[{"type": "red_hurricane_card", "probability": 1}]]}})"));
    // A black field removes the red hurricane, the only option, and leaves nothing to draw from.
    // The result is null, so callers have to check it.
    EXPECT_EQ(GameBonusStorage::calculateStreakBonus(1, {uncovered(CardSuit::SPADES)}, random), nullptr);
    // An unknown type from the server is skipped, not thrown.
    GameBonusStorage::init(Json::parse(R"({"more_cards": {"simple": [[{"type": "mystery"}, {"type": "add_cards", "count": 5}]]}})"));
    auto offer = GameBonusStorage::calculatePlayOnBonuses(0, false, true, random);
    ASSERT_EQ(offer.size(), 1u);
    EXPECT_EQ(offer[0]->count(), 5u);
    // The strict check throws, and passing false turns the same failure into a plain false.
    EXPECT_THROW(GameBonus::checkType("mystery"), std::invalid_argument);
    EXPECT_FALSE(GameBonus::checkType("mystery", false));
}

// Play-on attempts count from 0 and stay at the last entry: attempt 9 reads the fourth of the four
// advanced lists. When both flags are set, simple wins over only_wc.
TEST_F(StorageFixture, PlayOnTablesAndRandomCards) {
    GameBonusStorage::init(Json::parse(R"({"more_cards": {"simple": [[{"type": "add_cards", "count": 5}]],
        "only_wc": [[{"type": "wild_card"}]],
        "advanced": [[{"type": "add_cards", "count": 5}], [{"type": "golden_card"}], [{"type": "flower_card"}], [{"type": "hurricane_card"}]]}})"));
    EXPECT_EQ(GameBonusStorage::calculatePlayOnBonuses(9, false, false, random)[0]->type(), "hurricane_card");
    EXPECT_EQ(GameBonusStorage::calculatePlayOnBonuses(0, true, false, random)[0]->type(), "wild_card");
    EXPECT_EQ(GameBonusStorage::calculatePlayOnBonuses(0, true, true, random)[0]->type(), "add_cards");
    for (int i = 0; i < 10; ++i) {
        // A random card is settled when the bonus is built, from a map of card names to weights.
        // With one name in the map the result is certain, and the bonus keeps the type random_card
        // rather than the type of the card drawn.
        GameBonus bonus("random_card", 1, Json{{"flower_card", 1}}, random);
        EXPECT_EQ(bonus.card()->kind(), CardKind::BonusFlowerCard);
        EXPECT_EQ(bonus.type(), "random_card");
    }
    GameBonus none("add_cards", 3, Json(), random);
    // A bonus of extra cards has no card of its own, and the key is written as null instead of
    // being left out.
    EXPECT_EQ(none.toObject(), (Json{{"type", "add_cards"}, {"count", 3}, {"card", nullptr}}));
}

TEST_F(StorageFixture, TheShippedTablesGiveABonusAtEveryCheckPointAndAnOfferForEveryPlayOn) {
    // The login payload of a first start, as the local server answers it.
    std::ifstream in(std::string(VELKARO_SOURCE_DIR) + "/content/server/first_start.json");
    ASSERT_TRUE(in) << "no first-start document";
    // With exceptions turned off, broken text gives a discarded value. That is not an object, so
    // the next check stops the test.
    const Json doc = Json::parse(in, nullptr, false);
    ASSERT_TRUE(doc.is_object());
    GameBonusStorage::init(doc["data"]["bonuses"]);
    std::vector<std::string> warnings;
    // Collects what the engine logs, so that an entry which is skipped with a warning fails the
    // test even though a bonus still came out.
    EngineLog::setSink([&](const std::string& text) { warnings.push_back(text); });
    // Fields whose uncovered cards are of one colour, of both, or none at all:
    // the colour filter must always leave something to give.
    const std::vector<std::vector<CardPtr>> fields = {
        {uncovered(CardSuit::HEARTS)}, {uncovered(CardSuit::CLUBS)},
        {uncovered(CardSuit::DIAMONDS), uncovered(CardSuit::SPADES)}, {}};
    // Runs 8 check points × 4 fields × 10 draws, 320 in all, so options with a small weight get a
    // chance to appear too.
    for (uint32_t checkPoint = 1; checkPoint <= 8; ++checkPoint)
        for (const auto& field : fields)
            for (int draw = 0; draw < 10; ++draw) {
                auto bonus = GameBonusStorage::calculateStreakBonus(checkPoint, field, random);
                ASSERT_TRUE(bonus) << "check point " << checkPoint;
                EXPECT_GE(bonus->count(), 1u);
                // Extra cards go straight to the deck and carry no card; each other type must have
                // one to show.
                if (bonus->type() != "add_cards") {
                    EXPECT_TRUE(bonus->card()) << bonus->type();
                }
            }
    // Five attempts in three modes. The pair with both flags set is left out, as the precedence
    // between them has its own test.
    for (uint32_t attempt = 0; attempt <= 4; ++attempt)
        for (const auto& [onlyWC, simple] : std::vector<std::pair<bool, bool>>{{false, false}, {true, false}, {false, true}}) {
            auto offer = GameBonusStorage::calculatePlayOnBonuses(attempt, onlyWC, simple, random);
            ASSERT_FALSE(offer.empty()) << "attempt " << attempt << " only_wc " << onlyWC << " simple " << simple;
            // One card left and no wild card at hand: the offer is a wild card.
            EXPECT_EQ(offer.front()->type(), onlyWC ? "wild_card" : "add_cards");
        }
    EngineLog::setSink(nullptr);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

TEST(LevelThirteen, DeckAndBonusProbabilityGrowWithAttempts) {
    uint32_t stored = 3;
    // Replaces the stored attempt counter with a local variable, which lets the test set the
    // number of attempts and see each write.
    Level13HardCode::setStore([&] { return stored; }, [&](uint32_t v) { stored = v; });
    // Three attempts give 18 cards and a probability of 0.035; two attempts, further down, give 17
    // cards and 0.025.
    EXPECT_EQ(Level13HardCode::cards(), 18u);
    EXPECT_DOUBLE_EQ(Level13HardCode::bonusCardProbability(), 0.035);
    Level13HardCode::attemptUsed();
    EXPECT_EQ(stored, 4u);
    // The counter stops at 4, so a further attempt leaves the stored value as it is.
    Level13HardCode::attemptUsed();
    EXPECT_EQ(stored, 4u);
    stored = 0;
    // Without an attempt there is no bonus probability at all, rather than a smaller one on the
    // same line.
    EXPECT_DOUBLE_EQ(Level13HardCode::bonusCardProbability(), 0.0);

    // The round replaces the file's deck size for island 1, level 13.
    stored = 2;
    Round r({{1, 6, "", {}}}, {5});
    auto level = std::make_shared<LevelData>(LevelData::fromText(levelText({{1, 6, "", {}}})));
    GameModel model(RoundServices{r.clock, r.timers, r.random}, nullptr);
    model.prepareLevel(level, LevelId(1, 13, true));
    // The deck size comes from the attempts, not from the level text: two attempts give 17, while
    // the parsed level says 10.
    EXPECT_EQ(model.cardsInDeck(), 16u);  // 17 cards, one of them open
    EXPECT_DOUBLE_EQ(model.deck().bonusCardProbability(), 0.025);
    EXPECT_EQ(level->deckCardsCount(), 10u);  // the level itself stays as parsed
    EXPECT_DOUBLE_EQ(level->bonusCardsData()["probability"].get<double>(), 0.0);
    model.endGame();
    // Finishing the round is what counts as an attempt, so the counter goes from 2 to 3 only now
    // and not when the level is prepared.
    model.dispatchGameWinLoose();
    EXPECT_EQ(stored, 3u);
    // The functions refer to the local counter, so they are removed before it goes out of scope.
    Level13HardCode::setStore(nullptr, nullptr);
}

namespace {
// Keeps the callback instead of answering it, so the test can look at the manager both before and
// after the product is known. Payments are recorded, and their outcome is posted by the test
// itself.
struct FakeStore : IWildCardStore {
    void requestWildCardProduct(std::function<void(const WildCardProduct&)> callback) override { answer = std::move(callback); }
    void showPayment(const WildCardProduct& product) override { shown.push_back(product.id); }
    std::function<void(const WildCardProduct&)> answer;
    std::vector<std::string> shown;
};
}  // namespace

TEST(WildCardStock, StorePurchaseAndNotifications) {
    Player player;
    player.updateWildCards(2);
    FakeStore store;
    WildCardManager manager(&player, &store, true);
    std::vector<std::string> events;
    for (const char* type : {WildCardManagerEvent::AMOUNT_UPDATE, WildCardManagerEvent::PRICE_UPDATE, WildCardManagerEvent::START_PURCHASE,
                             WildCardManagerEvent::PURCHASE_SUCCESS, WildCardManagerEvent::PURCHASE_FAILED})
        manager.addEventListener(type, [&](runtime::Event& e) { events.push_back(e.type()); });
    manager.purchaseWildCard();  // no product yet: nothing
    EXPECT_TRUE(store.shown.empty());
    // Until the store answers, the price comes from the price table, 70. Once the product is known
    // its own price, 120, takes over.
    PricesStorage::init(Json{{"wild_card", 70}});
    EXPECT_EQ(manager.wildCardPrice()->amount, 70);
    store.answer(WildCardProduct{"wild_1", Price(120)});
    EXPECT_EQ(manager.wildCardPrice()->amount, 120);
    // Opening a card sets it aside without spending it: one fewer is available, while the player
    // still owns 2. Only useWildCard takes it from the player's stock.
    manager.openWildCard();
    EXPECT_EQ(manager.availableAmount(), 1);
    EXPECT_EQ(manager.actualAmount(), 2u);
    manager.useWildCard();
    EXPECT_EQ(player.wildCardsCount(), 1u);
    manager.purchaseWildCard();
    EXPECT_EQ(store.shown, (std::vector<std::string>{"wild_1"}));
    // A payment for a different product must not be taken for the wild card purchase.
    NotificationCenter::post(LayerManagerNotifications::PURCHASE_SUCCESS, game::testing::paymentOf("coins_500", 1));  // another product
    player.updateWildCards(6);  // the market flow's new stock
    // The manager takes the card used in this round from the new stock: 6 − 1 = 5. Without that
    // step the purchase would hand the used card back.
    NotificationCenter::post(LayerManagerNotifications::PURCHASE_SUCCESS, game::testing::paymentOf("wild_1", 1.2));
    EXPECT_EQ(player.wildCardsCount(), 5u);  // minus the one used in this round
    NotificationCenter::post(LayerManagerNotifications::PURCHASE_FAILED, game::testing::paymentOf("wild_1", 1.2));
    // The success must be reported before the new amount, and the failure last. The payment for
    // the other product must not have left an event between them.
    const std::vector<std::string> tail(events.end() - 3, events.end());
    EXPECT_EQ(tail, (std::vector<std::string>{WildCardManagerEvent::PURCHASE_SUCCESS, WildCardManagerEvent::AMOUNT_UPDATE,
                                              WildCardManagerEvent::PURCHASE_FAILED}));
    EXPECT_NE(std::find(events.begin(), events.end(), WildCardManagerEvent::START_PURCHASE), events.end());
    manager.destroy();
    PricesStorage::reset();
    // Without a player (help pages) the amounts read 0.
    WildCardManager idle;
    EXPECT_EQ(idle.availableAmount(), 0);
    EXPECT_EQ(idle.actualAmount(), 0u);
}

TEST(RoundBudget, FollowsThePlayerAndPaysForPurchases) {
    Player player;
    player.updateProfile(Json{{"coins", 100}});
    GamePlayerBudget budget(true);
    budget.setPlayer(&player);
    bool answer = false;
    // The callback runs during the call, so the answer can be checked on the next line. A price
    // equal to the whole balance is accepted and leaves 0.
    budget.buyItem(UndoPurchase(Price(100)), [&](bool ok) { answer = ok; });
    EXPECT_TRUE(answer);
    EXPECT_EQ(budget.coinsCount(), 0u);
    // The answer still holds true from the first purchase, so reading false proves that the
    // callback also runs on a refusal.
    budget.buyItem(UndoPurchase(Price(1)), [&](bool ok) { answer = ok; });
    EXPECT_FALSE(answer);
    budget.addCoins(40);
    // Coins stop at 0, since 40 − 100 would be negative, but the score keeps the full sum of −60.
    // The purchase of 100 before it does not count in the score.
    budget.removeCoins(100);
    EXPECT_EQ(budget.coinsCount(), 0u);
    EXPECT_EQ(budget.score(), -60);
    player.updateProfile(Json{{"coins", 300}});  // the real coins changed during the round
    EXPECT_EQ(budget.coinsCount(), 300u);
    budget.addCoins(20);
    // The 20 coins earned in the round leave the budget when it ends, and what remains is the
    // player's own 300.
    budget.onGameFinished();
    EXPECT_EQ(budget.coinsCount(), 300u);

    // Built with false, the budget keeps score and coins apart: 500 points are added and the coins
    // stay at 300.
    GamePlayerBudget lives(false);
    lives.setPlayer(&player);
    lives.addCoins(500);
    EXPECT_EQ(lives.coinsCount(), 300u);  // in the lives game score never becomes coins
    EXPECT_EQ(lives.score(), 500);
    EXPECT_EQ(AdditionalCardsPurchase(Price(9)).id(), "inGameAdditionalCards");
    EXPECT_EQ(UndoPurchase(Price(9)).id(), "InGameUndo");
    EXPECT_EQ(WildCardPurchase().logName(), "WildCard");
}

// Events are passed on as copies made through the base class. The casts show that a copy keeps its
// real class; a copy cut down to the base would lose the payload.
TEST(RoundEventsVocabulary, CopiesKeepClassTypeAndPayload) {
    auto end = std::make_shared<GameEndAction>(1, GameEndValues{}, nullptr);
    GameModelEvent model(GameModelEvent::GAME_WON);
    model.setGameEndAction(end);
    auto copy = std::dynamic_pointer_cast<GameModelEvent>(model.clone());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->type(), "GameModelEventGAME_WON");
    // The copy shares the same action object rather than making a second one.
    EXPECT_EQ(copy->gameEndAction, end);
    CardClickedEvent click(CardClickedEvent::CARD_CLICKED, 42);
    auto clickCopy = std::dynamic_pointer_cast<CardClickedEvent>(click.clone());
    ASSERT_TRUE(clickCopy);
    EXPECT_EQ(clickCopy->cardId, 42);
    EXPECT_EQ(GameViewEvent(GameViewEvent::LOCK_UNDO).type(), "lock_undo");
    GameViewEvent view(GameViewEvent::CARD_ACTION_SHOWN, runtime::Json{{"id", 3}});
    auto viewCopy = std::dynamic_pointer_cast<GameViewEvent>(view.clone());
    ASSERT_TRUE(viewCopy);
    EXPECT_EQ(viewCopy->payload(GameViewEvent::CARD_ACTION_SHOWN), (runtime::Json{{"id", 3}}));
    StarlingGameBackgroundViewEvent bg(StarlingGameBackgroundViewEvent::BACKGROUND_INITED);
    EXPECT_EQ(bg.convert().type(), "StarlingGameBackgroundViewEvent_BACKGROUND_INITED");
    // A view's event reaches the bus with its key's payload.
    StarlingGameOverlayEvent overlay(GameOverlayEvent::CHANGE_HINTS_VISIBILITY, true);
    EXPECT_TRUE(overlay.bubbles());
    // A view's event bubbles up through the display tree, while its converted form here does not.
    // The type and payload carry over, the bubbling flag does not.
    GameOverlayEvent overlayOnBus = overlay.convert();
    EXPECT_FALSE(overlayOnBus.bubbles());
    EXPECT_TRUE(overlayOnBus.payload(GameOverlayEvent::CHANGE_HINTS_VISIBILITY));
    StarlingGameHUDEvent hud(GameHUDEvent::BOOSTER_CLICKED, runtime::Json{{"booster", "MagicEye"}});
    EXPECT_EQ(hud.convert().payload(GameHUDEvent::BOOSTER_CLICKED).value("booster", ""), "MagicEye");
    // The exception to the overlay's case: a converted game view event does bubble.
    StarlingGameViewEvent shake(GameViewEvent::SHAKE_BACKGROUND, true);
    EXPECT_TRUE(shake.convert().bubbles());
    EXPECT_EQ(shake.convert().type(), GameViewEvent::SHAKE_BACKGROUND.name());
    StarlingCardsViewEvent opened(CardsViewEvent::CARD_OPENED, 7, true);
    EXPECT_EQ(opened.convert().cardId, 7);
}

TEST(RoundEventsVocabulary, TheModelPostsOnlyToListenedTypes) {
    Round r({{1, 6, "", {}}, {2, 7, "", {}}}, {5});
    // Counts what reaches dispatch and then passes it on, so listeners still work and the count
    // includes events that nobody would hear.
    struct CountingBus : EventDispatcherBus {
        void dispatch(runtime::Event& e) override {
            ++sent;
            EventDispatcherBus::dispatch(e);
        }
        int sent = 0;
    } bus;
    auto level = std::make_shared<LevelData>(LevelData::fromText(levelText({{1, 6, "", {}}})));
    GameModel model(RoundServices{r.clock, r.timers, r.random}, &bus);
    model.prepareLevel(level, LevelId(1, 1));
    model.start();
    // Preparing and starting the round has sent nothing, as there is no listener yet. The model
    // has to ask before it sends, since the bus would count an unheard event as well.
    EXPECT_EQ(bus.sent, 0);
    int performed = 0;
    // From here on exactly one type has a listener. Opening a deck card must then send that type
    // once, and any other event of the same step must stay unsent.
    bus.dispatcher.addEventListener(GameModelActionEvent::ACTIONS_PERFORMED, [&](runtime::Event&) { ++performed; });
    model.openNextDeckCard();
    EXPECT_EQ(performed, 1);
    EXPECT_EQ(bus.sent, 1);
}
