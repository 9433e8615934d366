/*
 * Hands one action per row to a fresh GameBackendService and checks what reaches the scripted
 * connection. Every row runs twice, as a coins game and as a lives game, and the two differ only
 * for the opened wild card, which is sent at once in a lives game alone.
 */
#include <gtest/gtest.h>

#include "backend/BackendGameProxy.h"
#include "backend/ScriptedBackendConnection.h"
#include "game_management/game/model/actions/GameActions.h"
#include "game_management/module/GameBackendService.h"

using namespace game;

TEST(GameBackendService, OnlyChosenRecordsGoToTheServerAtOnce) {
    struct Row {
        const char* name;
        ActionPtr action;
        const char* coinsGameEvent;  // what the coins game sends, or nothing
        const char* livesGameEvent;
    };
    // The same action class can fall on either side: AddCardsAction with a price is sent, while
    // the one without a price is not.
    const std::vector<Row> rows = {
        {"start", std::make_shared<GameStartAction>(40, std::vector<CardPtr>{}, nullptr), "start", "start"},
        {"booster", std::make_shared<UseBoosterAction>(1, "MagicEye", 0, 2), "action_performed", "action_performed"},
        {"undo of a play", std::make_shared<UndoUseCardAction>(1, nullptr, std::vector<uint32_t>{}, nullptr, 5),
         "action_performed", "action_performed"},
        {"undo of a draw", std::make_shared<UndoOpenNextDeckCardAction>(1, nullptr, 5), "action_performed", "action_performed"},
        {"play on a wild card", std::make_shared<UseWildCardAction>(1), "action_performed", "action_performed"},
        {"game bonus", std::make_shared<ApplyGameBonusAction>(1, nullptr, 0, std::nullopt, false), "action_performed",
         "action_performed"},
        {"wild card opened", std::make_shared<OpenWildCardAction>(1, 30), nullptr, "action_performed"},
        {"bought cards", std::make_shared<AddCardsAction>(1, 5, Price(20)), "action_performed", "action_performed"},
        {"flower cards", std::make_shared<AddCardsAction>(1, 3), nullptr, nullptr},
        {"plain play", std::make_shared<UseCardAction>(1), nullptr, nullptr},
        {"lucky play", std::make_shared<UseLuckyCardAction>(1), nullptr, nullptr},
        {"draw", std::make_shared<OpenNextDeckCardAction>(1, nullptr, std::vector<CardPtr>{}), nullptr, nullptr},
        {"play-on", std::make_shared<PlayOnAction>(1, std::vector<GameBonusPtr>{}, std::nullopt), nullptr, nullptr},
        {"pause", std::make_shared<GamePauseAction>(1, 1000), nullptr, nullptr},
        {"unpause", std::make_shared<GameUnPauseAction>(1, 1000), nullptr, nullptr},
    };
    for (bool coinsGame : {true, false}) {
        for (const Row& row : rows) {
            // A new connection for each row means sent() holds nothing but this action's message.
            // The proxy and service refer back to it, so it is declared first and destroyed last.
            ScriptedBackendConnection connection;
            BackendGameProxy proxy(connection);
            GameBackendService service(proxy, nullptr, coinsGame);
            service.onAction(row.action);
            const char* expected = coinsGame ? row.coinsGameEvent : row.livesGameEvent;
            // Null means nothing may be sent. The check must come before the std::string built
            // from expected below, which may not be given a null pointer.
            if (!expected) {
                EXPECT_TRUE(connection.sent().empty()) << row.name << (coinsGame ? " (coins)" : " (lives)");
                continue;
            }
            // Exactly one message is required, which also makes the index 0 below valid.
            ASSERT_EQ(connection.sent().size(), 1u) << row.name;
            EXPECT_EQ(connection.sent()[0].event(), expected) << row.name;
            // The start message carries just the number 40 given to GameStartAction, while the
            // others carry the action's full toObject() record. Wrapping in std::string compares
            // the text and not the pointers.
            if (std::string(expected) == "start")
                EXPECT_EQ(connection.sent()[0].data(), 40);
            else
                EXPECT_EQ(connection.sent()[0].data(), row.action->toObject()) << row.name;
        }
    }
}
