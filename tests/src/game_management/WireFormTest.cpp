/*
 * Pins the JSON that round actions write to the game log, and which actions clear the undo stack.
 * The first test builds one or more records of each kind, compares the whole object and checks
 * that the records between them cover the RoundRecord variant. The others vary one card play at a
 * time to see when undo survives, and check that the handlers of OpenWildCardAction run once. The
 * expected JSON is written out by hand, so a renamed, added or dropped field fails here.
 */
#include <gtest/gtest.h>

#include <set>
#include <typeindex>

#include "game_management/game/core/cards/DeckBonusCards.h"
#include "game_management/game/core/cards/TimerCards.h"
#include "game_management/game/model/actions/GameActions.h"

using namespace game;
using runtime::Json;

namespace {

// The position and rotation 1, 2, 3 are repeated in full, the expected JSON of the same card; the
// two have to change together.
CardPtr usual(uint32_t id, uint32_t suit, uint32_t value) {
    Card base(id, 1, 2, 3, {});
    return std::make_shared<UsualCard>(&base, suit, value);
}

Json full(uint32_t id, uint32_t suit, uint32_t value) {
    return {{"id", id}, {"x", 1}, {"y", 2}, {"rotate", 3}, {"locked_by", Json::array()}, {"type", "UsualCard"}, {"suit", suit}, {"value", value}};
}

}  // namespace

TEST(GameLogWireForm, EveryRecordKind) {
    // The counter is shared by the process, so it is reset to make the uid below 0 whatever ran
    // earlier.
    GameCardAction::resetUidCounter();
    // The six has id 0 because it plays the deck card, while the five has a field id.
    const CardPtr five = usual(4, 1, 5), six = usual(0, 2, 6);
    runtime::SeededRandom random(1);

    auto cardAction = std::make_shared<GameCardAction>();
    cardAction->init(five, 31, StreakMeterData{1, 1, 0, 0, 1}, 0);
    // Says that removing the card freed cards 7 and 8 and that a special card was among those
    // uncovered. The flag is not written to the JSON, but it makes the play clear the undo stack.
    cardAction->cardRemoved({7, 8}, true);
    EXPECT_EQ(cardAction->uid(), 0u);
    // The uid is left out of the written form, so a reader of the log cannot rely on it.
    const Json sub{{"card", full(4, 1, 5)}, {"doesCardRemoved", true}, {"unlockedCards", {7, 8}}, {"score", 31},
                   {"streak", 1}, {"passedStreakCPCount", 0}, {"scoreForStreakCP", 0}};
    EXPECT_EQ(cardAction->toObject(), sub);

    auto use = std::make_shared<UseCardAction>(100);
    use->onCardAction(cardAction);
    // Sets deck_update_type to 1. A listing sets 2 and adds the opened card, and a play with
    // neither call keeps 0.
    use->card1MovedToDeck();
    auto listed = std::make_shared<UseCardAction>(101);
    listed->deckListed(six);

    // The hurricane holds other records and writes them in the order added, each in its own full
    // form. The use action is complete by now, so the same expected JSON serves it alone and
    // nested.
    auto hurricane = std::make_shared<UseHurricaneCardAction>(108, std::make_shared<BonusBlackHurricaneCard>());
    hurricane->addSubAction(use);
    hurricane->addSubAction(std::make_shared<RemoveDeckCardAction>(107));

    auto bonus = std::make_shared<GameBonus>(GameBonus::GOLDEN_CARD, 1, Json(), random);
    auto addCards = std::make_shared<GameBonus>(GameBonus::ADD_CARDS, 5, Json(), random);
    // In order: win, time left, completion score, streak score, wild cards, bonus coins and good
    // game bonus; the rows below show where each lands in the JSON.
    GameEndValues end{true, 12000, 350, 900, 2, 45, 300, {}};

    // A card with no class of its own writes no type field. The golden card bonus carries such a
    // card, while the bonus that adds cards carries none and writes null.
    const Json emptyCard = {{"id", 0}, {"x", 0}, {"y", 0}, {"rotate", 0}, {"locked_by", Json::array()}};
    const Json useJson{{"time", 100}, {"action_name", "UseCardAction"}, {"deck_update_type", 1}, {"card_actions", {sub}},
                       {"interact_with_booster", false}};
    struct Row { ActionPtr record; Json expected; bool resetsUndo; };
    // Rows that share a class show what its fields depend on. Turning a deck card writes
    // turns_missed when the list of cards passed is not empty, and clears undo for a bonus card
    // but not for a usual one. A missing price is written as 0. A lost round writes a good game
    // bonus of 0 although its values hold 300, and loose_on_bomb is true when a card is handed in
    // as the third argument.
    const std::vector<Row> table{
        {std::make_shared<GameStartAction>(99, std::vector<CardPtr>{five}, six),
         {{"time", 99}, {"action_name", "GameStartAction"}, {"cards", {full(4, 1, 5)}}, {"openedDeckCard", full(0, 2, 6)}}, false},
        {use, useJson, true},  // uncovered a special card
        {listed, {{"time", 101}, {"action_name", "UseCardAction"}, {"deck_update_type", 2}, {"card_actions", Json::array()},
                  {"interact_with_booster", false}, {"opened_card", full(0, 2, 6)}}, true},
        {std::make_shared<UseWildCardAction>(102), {{"time", 102}, {"action_name", "UseWildCardAction"}, {"deck_update_type", 0},
                                                    {"card_actions", Json::array()}, {"interact_with_booster", false}}, true},
        {std::make_shared<UseLuckyCardAction>(103), {{"time", 103}, {"action_name", "UseLuckyCardAction"}, {"deck_update_type", 0},
                                                     {"card_actions", Json::array()}, {"interact_with_booster", false}}, true},
        {std::make_shared<WrongCardAction>(104, five), {{"time", 104}, {"action_name", "WrongCardAction"}}, false},
        {std::make_shared<OpenNextDeckCardAction>(105, six, std::vector<CardPtr>{five}),
         {{"time", 105}, {"action_name", "OpenNextDeckCardAction"}, {"card", full(0, 2, 6)}, {"turns_missed", true}}, false},
        {std::make_shared<OpenNextDeckCardAction>(105, std::make_shared<BonusFlowerCard>(), std::vector<CardPtr>{}),
         {{"time", 105}, {"action_name", "OpenNextDeckCardAction"}, {"card", {{"id", 0}, {"x", 0}, {"y", 0}, {"rotate", 0},
          {"locked_by", Json::array()}, {"type", "BonusFlowerCard"}}}, {"turns_missed", false}}, true},
        {std::make_shared<UndoOpenNextDeckCardAction>(106, six, 50),
         {{"time", 106}, {"action_name", "UndoOpenNextDeckCardAction"}, {"card", full(0, 2, 6)}, {"price", 50}}, false},
        {std::make_shared<UndoUseCardAction>(106, five, std::vector<uint32_t>{7}, six, 100),
         {{"time", 106}, {"action_name", "UndoUseCardAction"}, {"card", full(4, 1, 5)}, {"locked_cards", {7}},
          {"opened_deck_card", full(0, 2, 6)}, {"price", 100}}, false},
        {std::make_shared<RemoveDeckCardAction>(107), {{"time", 107}, {"action_name", "RemoveDeckCardAction"}}, true},
        {std::make_shared<AddCardsAction>(107, 3), {{"time", 107}, {"action_name", "AddCardsAction"}, {"count", 3}, {"price", 0}}, true},
        {std::make_shared<AddCardsAction>(107, 5, Price(900)), {{"time", 107}, {"action_name", "AddCardsAction"}, {"count", 5}, {"price", 900}}, true},
        {hurricane, {{"time", 108}, {"action_name", "UseHurricaneCardAction"},
                     {"card", {{"id", 0}, {"x", 0}, {"y", 0}, {"rotate", 0}, {"locked_by", Json::array()}, {"type", "BonusBlackHurricaneCard"}}},
                     {"use_card_actions", {useJson, {{"time", 107}, {"action_name", "RemoveDeckCardAction"}}}}}, true},
        {std::make_shared<OpenWildCardAction>(109, 0), {{"time", 109}, {"action_name", "OpenWildCardAction"}, {"price", 0}}, true},
        {std::make_shared<UseBoosterAction>(110, "MagicEye", 0, 2),
         {{"time", 110}, {"action_name", "UseBoosterAction"}, {"booster", "MagicEye"}, {"price", 0}}, true},
        {std::make_shared<ApplyGameBonusAction>(111, bonus, ApplyGameBonusAction::FROM_STREAK_METER, std::nullopt, false),
         {{"time", 111}, {"action_name", "ApplyGameBonusAction"}, {"card", emptyCard}, {"randomized", false}, {"wildCard", false},
          {"addCards", false}, {"count", 1}, {"price", 0}, {"bonus", {{"type", "golden_card"}, {"count", 1}, {"card", emptyCard}}}}, true},
        {std::make_shared<ApplyGameBonusAction>(111, addCards, ApplyGameBonusAction::FROM_PLAY_ON, Price(900), false),
         {{"time", 111}, {"action_name", "ApplyGameBonusAction"}, {"card", nullptr}, {"randomized", false}, {"wildCard", false},
          {"addCards", true}, {"count", 5}, {"price", 900}, {"bonus", {{"type", "add_cards"}, {"count", 5}, {"card", nullptr}}}}, true},
        {std::make_shared<PlayOnAction>(112, std::vector<GameBonusPtr>{addCards, bonus}, std::nullopt),
         {{"time", 112}, {"action_name", "PlayOnAction"}, {"price", 0},
          {"bonus", {{"addCards", true}, {"wildCard", false}, {"randomCard", false}, {"hurricaneCard", false}}}}, false},
        {std::make_shared<GamePauseAction>(113, 5000), {{"time", 113}, {"action_name", "GamePauseAction"}, {"timeLeft", 5000}}, false},
        {std::make_shared<GameUnPauseAction>(114, 5000), {{"time", 114}, {"action_name", "GameUnPauseAction"}, {"timeLeft", 5000}}, false},
        {std::make_shared<GameEndAction>(115, end, nullptr),
         {{"time", 115}, {"action_name", "GameEndAction"}, {"win", true}, {"time_left", 12000}, {"completion_score", 350},
          {"streak_score", 900}, {"loose_on_bomb", false}, {"wildCards", 2}, {"bonus_coins", 45}, {"good_game_bonus", 300}}, false},
        {std::make_shared<GameEndAction>(116, GameEndValues{false, 0, 0, 10, 0, 0, 300, {}}, five),
         {{"time", 116}, {"action_name", "GameEndAction"}, {"win", false}, {"time_left", 0}, {"completion_score", 0},
          {"streak_score", 10}, {"loose_on_bomb", true}, {"wildCards", 0}, {"bonus_coins", 0}, {"good_game_bonus", 0}}, false},
    };
    std::set<std::size_t> kindsSeen;
    for (const auto& row : table) {
        // Names the failing row by its action, since the checks are shared by the whole table.
        SCOPED_TRACE(row.expected["action_name"].dump());
        EXPECT_EQ(row.record->toObject(), row.expected);
        EXPECT_EQ(row.record->resetsUndo(), row.resetsUndo);
        // The record seen as its kind of the closed set is the record itself, as its own class.
        const RoundRecord kind = row.record->record();
        const BaseGameAction& record = *row.record;
        // The lambda is compiled for each alternative of the variant, so a new one must point to a
        // class derived from BaseGameAction or this does not build. The cast brings both pointers
        // to the same base before they are compared.
        std::visit([&](const auto* seen) {
            EXPECT_EQ(static_cast<const BaseGameAction*>(seen), row.record.get());
            EXPECT_EQ(std::type_index(typeid(*seen)), std::type_index(typeid(record)));
        }, kind);
        // Several rows may be of one kind, so the set gathers distinct variant indexes instead of
        // counting rows.
        kindsSeen.insert(kind.index());
    }
    // Adding an alternative to RoundRecord fails here until the table has a row for it.
    EXPECT_EQ(kindsSeen.size(), std::variant_size_v<RoundRecord>) << "a kind of round record has no row here";
}

TEST(GameLogWireForm, WhichCardPlaysKeepTheUndoStack) {
    // Builds a play with subs card actions, all on the same card, and reports whether it clears
    // the undo stack. special goes to each card action, booster to the play itself.
    auto playOf = [](CardPtr card, bool special, bool booster, uint32_t deckType, int subs) {
        auto use = std::make_shared<UseCardAction>(0);
        for (int i = 0; i < subs; ++i) {
            auto sub = std::make_shared<GameCardAction>();
            sub->init(card, 1, {}, 0);
            sub->cardRemoved({}, special);
            use->onCardAction(sub, booster);
        }
        // Only 1 is acted on; another value, such as the 3 below, leaves the play without a card
        // moved to the deck.
        if (deckType == 1) use->card1MovedToDeck();
        return use->resetsUndo();
    };
    Card base(1, 0, 0, 0, {});
    auto plain = std::make_shared<UsualCard>(&base, 0, 5);
    auto remover = std::make_shared<RemoverCard>(&base, 0, 5);
    // The one play that keeps undo: a single usual card, nothing special uncovered, no booster,
    // and the card moved to the deck. Each case after it changes one of these, so each condition
    // is shown to be enough alone.
    EXPECT_FALSE(playOf(plain, false, false, 1, 1));
    EXPECT_TRUE(playOf(plain, true, false, 1, 1));    // uncovered a special card
    EXPECT_TRUE(playOf(plain, false, true, 1, 1));    // a booster's play
    EXPECT_TRUE(playOf(plain, false, false, 1, 2));   // a paired play
    EXPECT_TRUE(playOf(plain, false, false, 3, 1));   // the deck card was used up
    // Same play as the first case except for the class of the card, so here the remover itself
    // clears the stack.
    EXPECT_TRUE(playOf(remover, false, false, 1, 1));
}

TEST(GameLogWireForm, OpenWildCardReadyHandlerFiresOnce) {
    OpenWildCardAction action(0, 0);
    int ready = 0, done = 0;
    // The handler waits for both ends, source and target, in whatever type the caller uses, since
    // they travel as std::any.
    action.setReadyHandler([&](const std::any&, const std::any&) { ++ready; });
    action.setSource(1);
    EXPECT_EQ(ready, 0);
    action.setTarget(2);
    EXPECT_EQ(ready, 1);
    // Setting both ends again must not call the handler a second time, or the opening would run
    // twice.
    action.setSource(3);
    action.setTarget(4);
    EXPECT_EQ(ready, 1);
    action.addCompleteHandler([&] { ++done; });
    action.onComplete();
    // A repeated completion finds the handler already used up, so done stays at 1.
    action.onComplete();
    EXPECT_EQ(done, 1);
}
