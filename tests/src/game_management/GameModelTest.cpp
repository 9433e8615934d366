#include <gtest/gtest.h>

#include "RoundFixture.h"
#include "configuration/Constants.h"
#include "configuration/PricesStorage.h"
#include "game_management/game/core/cards/DeckBonusCards.h"

using namespace game;
using namespace game::testing;
using runtime::Json;

TEST(RoundPlay, PlainPlayMovesTheCardToTheDeck) {
    Round r({{1, 6, "", {}}, {2, 9, "", {}}}, {5, 7});
    ASSERT_EQ(r.openValue(), 5u);
    EXPECT_TRUE(r.model->useCard(1));
    EXPECT_EQ(r.openValue(), 6u);
    const Json& use = r.last();
    EXPECT_EQ(use["action_name"], "UseCardAction");
    EXPECT_EQ(use["deck_update_type"], 1);
    EXPECT_EQ(use["card_actions"][0]["card"]["id"], 1);
    EXPECT_TRUE(use["card_actions"][0]["doesCardRemoved"].get<bool>());
    EXPECT_TRUE(r.model->isUndoAvailable());
    // No partner: a wrong-card record, nothing else changes.
    EXPECT_TRUE(r.model->useCard(2));
    EXPECT_EQ(r.last()["action_name"], "WrongCardAction");
    EXPECT_EQ(r.model->cardsLeft(), 1u);
}

TEST(RoundPlay, CoveredAndUnknownCardsAreIgnored) {
    Round r({{1, 4, "", {2}}, {2, 9, "", {}, 2}}, {5});
    const size_t logged = r.model->actionsLog().size();
    EXPECT_FALSE(r.model->useCard(1));   // covered by 2
    EXPECT_FALSE(r.model->useCard(77));  // no such card
    EXPECT_EQ(r.model->actionsLog().size(), logged);
}

TEST(RoundPlay, SealedCardSpendsTheDeckCard) {
    // With a shown card: it returns.
    Round shown({{1, 6, "SealedCard", {}}, {2, 9, "", {}}}, {5, 7});
    shown.model->openNextDeckCard();  // the 7; the 5 is shown
    shown.model->useCard(1);
    EXPECT_EQ(shown.openValue(), 5u);
    EXPECT_EQ(shown.last()["deck_update_type"], 3);
    EXPECT_EQ(shown.model->getCard(1)->toFullObject()["hp"], 1);
    // No shown card but closed ones: the next opens as a plain card.
    Round closed({{1, 6, "SealedCard", {}}, {2, 9, "", {}}}, {5, 3});
    closed.model->useCard(1);
    EXPECT_EQ(closed.last()["deck_update_type"], 2);
    EXPECT_EQ(closed.last()["opened_card"]["value"], 3);
    // Neither: no open card, no play, no turns.
    Round none({{1, 6, "SealedCard", {}}, {2, 9, "", {}}}, {5}, R"({"deck_cards_count": 1})");
    none.model->useCard(1);
    EXPECT_EQ(none.model->openedDeckCard(), nullptr);
    EXPECT_EQ(none.count(GameModelEvent::NO_TURNS), 1);
}

TEST(RoundPlay, LuckyHunterVictimAndBomb) {
    // A lucky card: both it and the open deck card are scored; the deck card stays.
    Round lr({{1, 0, "", {}}, {2, 12, "", {}}}, {5});
    auto level = std::make_shared<LevelData>(LevelData::fromText(levelText({{1, 0, "", {}}, {2, 12, "", {}}})));
    level->setDeck({5});
    GameModel model(RoundServices{lr.clock, lr.timers, lr.random}, &lr.bus);
    model.prepareLevel(level, LevelId(1, 1), [](CardList& cards) { cards[0] = std::make_shared<LuckyCard>(cards[0].get()); });
    model.start();
    const CardPtr deckCard = model.openedDeckCard();
    model.useCard(1);
    EXPECT_EQ(model.actionsLog().back()["action_name"], "UseLuckyCardAction");
    EXPECT_EQ(model.actionsLog().back()["card_actions"].size(), 2u);
    EXPECT_EQ(model.openedDeckCard(), deckCard);
    EXPECT_EQ(model.cardsLeft(), 1u);

    Round pair({{1, 0, "HunterCard", {}}, {2, 0, "VictimCard", {}}, {3, 9, "", {}}}, {5});
    pair.model->useCard(2);
    EXPECT_EQ(pair.model->cardsLeft(), 1u);
    EXPECT_EQ(pair.last()["card_actions"].size(), 2u);
    EXPECT_EQ(pair.openValue(), 5u);  // the deck is not touched

    Round bomb({{1, 6, "BombCard", {}}, {2, 9, "", {}}}, {5, 8});
    bomb.model->openNextDeckCard();
    bomb.model->useCard(1);  // 6 and 8 are not neighbours
    EXPECT_EQ(bomb.last()["action_name"], "WrongCardAction");
    bomb.model->onUndo();  // the 5 again, the 8 back on the closed deck
    bomb.model->useCard(1);
    EXPECT_EQ(bomb.model->getCard(1), nullptr);
    EXPECT_EQ(bomb.openValue(), 8u);  // the deck card is used up, nothing shown: the next closed card opens
    EXPECT_EQ(bomb.last()["deck_update_type"], 2);
}

TEST(RoundPlay, FlowerKeepsTheStreakAndAddsThreeCards) {
    Round r({{1, 6, "", {}}, {2, 9, "", {}}}, {5});
    r.model->useCard(1);
    EXPECT_EQ(r.model->currentStreak(), 1u);
    // Put a flower on the deck as a listing would.
    auto bonus = std::make_shared<GameBonus>(GameBonus::FLOWER_CARD, 1, Json(), r.random);
    r.model->applyGameBonus(bonus, 0);
    EXPECT_EQ(r.openKind(), CardKind::BonusFlowerCard);
    const uint32_t closed = r.model->cardsInDeck();
    EXPECT_TRUE(r.model->tryUseOpenedCard());
    EXPECT_EQ(r.model->cardsInDeck(), closed + 3);
    EXPECT_EQ(r.openValue(), 6u);
    EXPECT_EQ(r.last()["action_name"], "AddCardsAction");
    EXPECT_EQ(r.last()["price"], 0);
    EXPECT_EQ(r.model->currentStreak(), 1u);
}

TEST(RoundPlay, HurricanesReachTheirCards) {
    Round black({{1, 5, "", {}}, {2, 7, "", {}}, {3, 3, "", {}}, {4, 10, "", {9}}, {9, 11, "", {}, 2}}, {1});
    // Suits are dealt at random: count what the black hurricane should take.
    std::vector<uint32_t> blackIds;
    for (const auto& card : black.model->getAllOpenedCards())
        if (!CardSuit::isRed(std::static_pointer_cast<UsualCard>(card)->suit())) blackIds.push_back(card->id());
    black.model->applyGameBonus(std::make_shared<GameBonus>(GameBonus::BLACK_HURRICANE_CARD, 1, Json(), black.random), 0);
    black.model->tryUseOpenedCard();
    const Json& record = black.last();
    EXPECT_EQ(record["action_name"], "UseHurricaneCardAction");
    size_t hits = 0;
    for (const auto& sub : record["use_card_actions"]) hits += sub["card_actions"].size();
    EXPECT_EQ(hits, blackIds.size());
    for (uint32_t id : blackIds) EXPECT_EQ(black.model->getCard(id), nullptr);

    Round plain({{1, 5, "SealedCard", {}}, {2, 0, "HunterCard", {1}}, {3, 0, "VictimCard", {2}}}, {1});
    plain.model->applyGameBonus(std::make_shared<GameBonus>(GameBonus::HURRICANE_CARD, 1, Json(), plain.random), 0);
    plain.model->tryUseOpenedCard();
    // Two hits take both seals; the card then lies on the deck. The hunter it uncovers is out of reach.
    EXPECT_EQ(plain.model->getCard(1), nullptr);
    EXPECT_EQ(plain.openValue(), 5u);

    // The key card is the first card generated after the forced first opening. It
    // does its work as soon as it opens, without a tap, and leaves the deck.
    Round key({{1, 5, "LockedCard", {}}, {2, 7, "LockedCard", {}}, {3, 9, "LockedCard", {}}}, {}, R"({"key_card_position": "0"})");
    std::static_pointer_cast<HPCard>(key.model->getCard(3))->setHp(1);
    key.model->openNextDeckCard();
    EXPECT_EQ(key.logNames().back(), "UseHurricaneCardAction");
    EXPECT_EQ(key.last()["card"]["type"], "KeyHurricaneCard");
    EXPECT_EQ(key.model->getCard(1)->toFullObject()["hp"], 1);
    EXPECT_EQ(key.model->getCard(2)->toFullObject()["hp"], 1);
    EXPECT_EQ(key.model->getCard(3)->toFullObject()["hp"], 1);  // had one lock only: untouched
    EXPECT_NE(key.openKind(), CardKind::KeyHurricaneCard);
    EXPECT_FALSE(key.model->tryUseOpenedCard());  // nothing is left to tap
}

// The check for no turns takes a waiting streak bonus first. When the bonus table
// yields nothing, the round still reports that no turns are left, and play-on can
// follow, whether the table is empty, a check point has no options or no option
// carries any weight.
TEST(RoundPlay, NoTurnsIsReportedWhenTheStreakBonusYieldsNothing) {
    struct Case {
        const char* name;
        Json checkPoints;
    };
    const std::vector<Case> cases{
        {"no table", Json()},
        {"empty check point", Json::array({Json::array()})},
        {"no option with weight", Json::array({Json::array({{{"type", "add_cards"}, {"probability", 0}, {"count", 3}}})})},
    };
    for (const auto& c : cases) {
        GameBonusStorage::reset();
        if (!c.checkPoints.is_null()) GameBonusStorage::init({{"streak", {{"check_points", c.checkPoints}}}});
        // A row 2..6 and a 10, one deck card (a 7): playing 6 down to 2 fills a
        // streak check point and leaves the 10 with nothing to play on.
        Round r({{1, 2, "", {}}, {2, 3, "", {}}, {3, 4, "", {}}, {4, 5, "", {}}, {5, 6, "", {}}, {6, 10, "", {}}}, {7},
                R"({"deck_cards_count": 1})", 5);
        for (uint32_t id : {5u, 4u, 3u, 2u, 1u}) r.model->useCard(id);
        EXPECT_EQ(r.model->cardsLeft(), 1u) << c.name;
        EXPECT_EQ(r.count(GameModelEvent::NO_TURNS), 1) << c.name;
        EXPECT_TRUE(r.model->playOn()) << c.name;
    }
    GameBonusStorage::reset();
}

TEST(RoundPlay, RemoverBoostersAndPenalties) {
    // Uncovering a remover costs a closed deck card...
    Round penalty({{1, 6, "", {}}, {2, 9, "RemoverCard", {1}}}, {5});
    const uint32_t closed = penalty.model->cardsInDeck();
    penalty.model->useCard(1);
    EXPECT_EQ(penalty.model->cardsInDeck(), closed - 1);
    EXPECT_EQ(penalty.logNames().back(), "RemoveDeckCardAction");
    EXPECT_EQ(penalty.model->actionsLog().size(), 3u);
    EXPECT_EQ(penalty.performed.back().size(), 2u);  // the play and the penalty
    // ...unless the remover booster is active: it takes the remover in the same step.
    Round boosted({{1, 6, "", {}}, {2, 9, "RemoverCard", {1}}, {3, 12, "", {}}}, {5});
    boosted.model->applyBooster(BoostersFactory::createBooster("RemoverCardRemover"));
    const uint32_t closedBoosted = boosted.model->cardsInDeck();
    boosted.model->useCard(1);
    EXPECT_EQ(boosted.model->cardsInDeck(), closedBoosted);
    EXPECT_EQ(boosted.model->getCard(2), nullptr);
    EXPECT_EQ(boosted.openValue(), 9u);  // the taken remover went to the deck
    // A bomb booster pass that uncovers another bomb takes it too.
    Round bombs({{1, 6, "BombCard", {}}, {2, 9, "BombCard", {1}}, {3, 12, "", {}}}, {5});
    bombs.model->applyBooster(BoostersFactory::createBooster("TimerCardRemover"));
    EXPECT_EQ(bombs.model->cardsLeft(), 1u);
    EXPECT_EQ(bombs.performed.back().size(), 2u);
    EXPECT_TRUE(bombs.performed.back()[0]->toObject()["interact_with_booster"].get<bool>());
}

TEST(RoundPlay, PauseIsNested) {
    Round r({{1, 6, "", {}}}, {5});
    r.model->pause();
    r.model->pause();
    r.model->unpause();
    EXPECT_TRUE(r.model->isPaused());
    r.model->unpause();
    r.model->unpause();  // at 0: nothing
    EXPECT_EQ(r.logNames(), (std::vector<std::string>{"GameStartAction", "GamePauseAction", "GameUnPauseAction"}));
}

TEST(RoundPlay, BoostersAddTimeAndDoubleTheStreak) {
    Round r({{1, 6, "", {}}, {2, 7, "", {}}}, {5}, R"({"time_ss": 10})");
    r.model->applyBooster(BoostersFactory::createBooster("MoreTime"));
    r.model->applyBooster(BoostersFactory::createBooster("MoreTime"));
    EXPECT_EQ(r.model->timeLeft(), 70000u);
    r.model->applyBooster(BoostersFactory::createBooster("StreakDoubler"));
    r.model->useCard(1);
    EXPECT_EQ(r.model->currentStreak(), 2u);
    EXPECT_EQ(r.last()["action_name"], "UseCardAction");
}

TEST(RoundUndo, StackPricesAndResets) {
    Constants::reset();
    PricesStorage::reset();
    Round r({{1, 6, "", {}}, {2, 7, "", {}}, {3, 12, "", {}}}, {5});
    r.model->useCard(1);
    r.model->useCard(2);
    EXPECT_EQ(r.model->undoPrice().amount, 50);
    EXPECT_TRUE(r.model->onUndo());
    EXPECT_EQ(r.last()["action_name"], "UndoUseCardAction");
    EXPECT_EQ(r.last()["price"], 50);
    EXPECT_EQ(r.openValue(), 6u);
    EXPECT_NE(r.model->getCard(2), nullptr);
    EXPECT_TRUE(r.model->isUndoAvailable());
    EXPECT_EQ(r.model->undoPrice().amount, 100);
    // Undoing an opening puts the card back as the next closed card.
    r.model->openNextDeckCard();
    const CardPtr opened = r.model->openedDeckCard();
    r.model->onUndo();
    EXPECT_EQ(r.last()["action_name"], "UndoOpenNextDeckCardAction");
    EXPECT_EQ(r.openValue(), 6u);
    r.model->openNextDeckCard();
    EXPECT_EQ(r.model->openedDeckCard(), opened);
    // A booster use empties the stack; an undo then costs nothing and does nothing.
    r.model->applyBooster(BoostersFactory::createBooster("MagicEye"));
    EXPECT_FALSE(r.model->isUndoAvailable());
    EXPECT_EQ(r.model->undoPrice().amount, 0);
    EXPECT_FALSE(r.model->onUndo());
    r.model->freeUndo();
    EXPECT_EQ(r.model->undoPrice().amount, 0);
}

TEST(RoundUndo, ScoreAndStreakGoBack) {
    Round r({{1, 6, "", {}}, {2, 7, "", {}}, {3, 12, "", {}}}, {5});
    r.model->useCard(1);
    const uint32_t afterFirst = r.model->scoresCounter()->totalScore();
    r.model->useCard(2);
    r.model->onUndo();
    EXPECT_EQ(r.model->scoresCounter()->totalScore(), afterFirst);
    EXPECT_EQ(r.model->currentStreak(), 1u);
    EXPECT_EQ(r.count(GameCoinsUpdateEvent::COINS_REMOVED_BY_UNDO), 1);
}

TEST(RoundWildCard, OpenPlayAndGiveBack) {
    Round r({{1, 3, "", {}}, {2, 9, "", {}}, {3, 12, "", {}}}, {5, 7});
    r.player.updateWildCards(2);
    EXPECT_TRUE(r.model->openWildCard(0));
    EXPECT_FALSE(r.model->openWildCard(0));  // not over a wild card
    EXPECT_EQ(r.model->wildCardsAmount(), 1);
    EXPECT_EQ(r.model->wildCardManager().actualAmount(), 2u);
    r.model->useCard(2);  // a 9 onto the wild card
    EXPECT_EQ(r.last()["action_name"], "UseWildCardAction");
    EXPECT_EQ(r.player.wildCardsCount(), 1u);
    EXPECT_EQ(r.model->wildCardsAmount(), 1);
    EXPECT_FALSE(r.model->isUndoAvailable());
    // Opening one and listing the deck leaves the stock as it was.
    r.model->openWildCard(0);
    r.model->openNextDeckCard();
    EXPECT_EQ(r.player.wildCardsCount(), 1u);
    EXPECT_EQ(r.model->wildCardsAmount(), 1);
}

TEST(RoundEnds, ClearedFieldWins) {
    Round r({{1, 6, "", {}}, {2, 7, "", {}}}, {5}, R"({"good_game_bonus": 300})");
    r.model->useCard(1);
    r.model->useCard(2);
    EXPECT_TRUE(r.model->won());
    EXPECT_EQ(r.last()["action_name"], "GameEndAction");
    EXPECT_TRUE(r.last()["win"].get<bool>());
    EXPECT_EQ(r.last()["good_game_bonus"], 300);
    EXPECT_EQ(r.last()["streak_score"].get<uint32_t>() + r.last()["completion_score"].get<uint32_t>(),
              r.model->scoresCounter()->totalScore());
    EXPECT_EQ(r.count(GameModelEvent::GAME_END), 1);
    // After the end nothing more is logged.
    const size_t logged = r.model->actionsLog().size();
    r.model->openNextDeckCard();
    r.model->endGame();
    EXPECT_EQ(r.model->actionsLog().size(), logged);
    r.model->dispatchGameWinLoose();
    EXPECT_EQ(r.count(GameModelEvent::GAME_WON), 1);
    EXPECT_TRUE(r.model->gameFinishInfo().won);
}

TEST(RoundEnds, NoTurnsAndLeaving) {
    Round r({{1, 9, "", {}}}, {5}, R"({"deck_cards_count": 2})");
    r.model->openNextDeckCard();
    if (r.model->getHints().primary().empty()) {
        EXPECT_EQ(r.count(GameModelEvent::NO_TURNS), 1);
    }
    r.model->endGame();
    EXPECT_EQ(r.last()["action_name"], "GameEndAction");
    EXPECT_FALSE(r.last()["win"].get<bool>());
    EXPECT_FALSE(r.last()["loose_on_bomb"].get<bool>());
    EXPECT_EQ(r.last()["good_game_bonus"], 0);
    r.model->dispatchGameWinLoose();
    EXPECT_EQ(r.count(GameModelEvent::GAME_LOOSE), 1);
}

TEST(RoundEnds, BombExpiryLosesTheRound) {
    Round r({{1, 9, "BombCard", {}}, {2, 12, "", {}}}, {5}, R"({"time_ss": 60})");
    r.run(29500);
    EXPECT_FALSE(r.model->isFinished());
    r.run(500);
    ASSERT_TRUE(r.model->isFinished());
    EXPECT_TRUE(r.last()["loose_on_bomb"].get<bool>());
    EXPECT_EQ(r.last()["time_left"], 60000 - 30000);
}

TEST(RoundEnds, RemoverExpiryTakesClosedCards) {
    Round r({{1, 9, "RemoverCard", {}}, {2, 12, "", {}}}, {5}, R"({"deck_cards_count": 3})");
    EXPECT_EQ(r.model->cardsInDeck(), 2u);
    r.run(15000);
    EXPECT_EQ(r.model->cardsInDeck(), 1u);
    EXPECT_EQ(r.last()["action_name"], "RemoveDeckCardAction");
    r.run(30000);
    EXPECT_EQ(r.model->cardsInDeck(), 0u);
}

TEST(RoundHints, TargetsAndBases) {
    Round r({{1, 6, "", {}}, {2, 4, "", {}}, {3, 9, "", {}}, {4, 0, "HunterCard", {}}, {5, 0, "VictimCard", {}}}, {5});
    const HintsData hints = r.model->getHints();
    auto ids = hints.primaryIds();
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<uint32_t>{1, 2, 4, 5}));
    ASSERT_EQ(hints.secondary().size(), 1u);
    EXPECT_EQ(hints.secondary()[0], r.model->openedDeckCard());
}

TEST(RoundPlayOn, OfferPriceAndBoughtCards) {
    Constants::reset();
    PricesStorage::reset();
    GameBonusStorage::reset();
    GameBonusStorage::init(Json::parse(R"({"more_cards": {"simple": [[{"type": "add_cards", "count": 5}]],
        "only_wc": [[{"type": "wild_card"}]], "advanced": [[[{"type": "add_cards", "count": 5}, {"type": "golden_card"}]]]}})"));
    Round r({{1, 9, "", {}}, {2, 12, "", {}}}, {5}, R"({"deck_cards_count": 1})");
    ASSERT_EQ(r.count(GameModelEvent::NO_TURNS), 0);
    r.model->playOnManager().calculateBonuses();
    auto offer = r.model->playOnManager().getCurrentBonuses();
    ASSERT_TRUE(offer);
    ASSERT_EQ(offer->size(), 2u);  // "advanced" lost one level of nesting
    EXPECT_EQ(r.model->playOnManager().getCurrentPrice().amount, 900);
    r.model->playOn();
    EXPECT_EQ(r.logNames(), (std::vector<std::string>{"GameStartAction", "ApplyGameBonusAction", "ApplyGameBonusAction", "PlayOnAction"}));
    EXPECT_EQ(r.model->actionsLog()[1]["price"], 900);
    EXPECT_EQ(r.model->actionsLog()[2]["price"], 0);
    EXPECT_EQ(r.model->actionsLog()[3]["bonus"], (Json{{"addCards", true}, {"wildCard", false}, {"randomCard", false}, {"hurricaneCard", false}}));
    EXPECT_EQ(r.openKind(), CardKind::BonusGoldenCard);
    EXPECT_EQ(r.model->cardsInDeck(), 5u);
    EXPECT_EQ(r.model->playOnManager().getCurrentPrice().amount, 1800);
    // Bought cards: at least one of them plays onto an uncovered field card.
    bool useful = false;
    for (int i = 0; i < 5; ++i) {
        r.model->openNextDeckCard();
        for (const auto& card : r.model->getAllOpenedCards()) useful |= card->couldInteractWithCard(*r.model->openedDeckCard());
    }
    EXPECT_TRUE(useful);
    r.model->playOnManager().enableFreeAddCards(true);
    EXPECT_EQ(r.model->playOnManager().priceTier(), 0u);
    GameBonusStorage::reset();
}

TEST(RoundStreak, WaitingBonusIsTakenWhenNoTurnsAreLeft) {
    GameBonusStorage::reset();
    GameBonusStorage::init(Json::parse(R"({"streak": {"check_points": [[{"type": "add_cards", "count": 2, "probability": 1}]]}})"));
    // Five plays in a row earn a check point; the deck then runs dry with a card left.
    Round r({{1, 6, "", {}}, {2, 7, "", {}}, {3, 8, "", {}}, {4, 9, "", {}}, {5, 10, "", {}}, {6, 2, "", {}}}, {5},
            R"({"deck_cards_count": 1})");
    for (uint32_t id = 1; id <= 5; ++id) r.model->useCard(id);
    EXPECT_EQ(r.logNames().back(), "ApplyGameBonusAction");
    EXPECT_EQ(r.model->cardsInDeck(), 2u);
    EXPECT_EQ(r.count(GameModelEvent::NO_TURNS), 0);
    EXPECT_FALSE(r.model->streakMeter()->hasBonuses());
    GameBonusStorage::reset();
}
