#include <gtest/gtest.h>

#include "ModuleFixture.h"
#include "configuration/PricesStorage.h"

using namespace round_test;

// A purchase the round's budget refuses asks the shop for coins with its
// context and leaves the round as it was.
TEST(RoundCommands, ARefusedPurchaseAsksForCoinsAndChangesNothing) {
    struct Row {
        const char* name;
        bool coinsGame;
        std::function<void(ModuleRound&)> act;
        const char* context;
    };
    const std::vector<Row> rows = {
        {"undo", true, [](ModuleRound& r) {
             auto hints = r.model()->getHints().primaryIds();
             if (hints.empty()) r.send(GameViewEvent(GameViewEvent::DECK_CLICKED));
             else r.send(CardClickedEvent(CardClickedEvent::CARD_CLICKED, int32_t(hints.front())));
             r.frame();
             ASSERT_TRUE(r.model()->isUndoAvailable());
             r.send(GameHUDEvent(GameHUDEvent::UNDO_CLICKED));
         }, "buy_undo"},
        {"booster", true, [](ModuleRound& r) {
             r.send(GameHUDEvent(GameHUDEvent::BOOSTER_CLICKED, runtime::Json{{"booster", "TimerCardRemover"}}));
             auto dialog = r.layers.currentDialog();
             ASSERT_TRUE(dialog && dialog->isKind(GameDialog::BUY_BOOSTER));
             dialog->press("buy");
         }, "buy_booster"},
        {"play-on", true, [](ModuleRound& r) { r.send(GameHUDEvent(GameHUDEvent::PLAY_ON_CLICKED, PlayOnBonusesPtr())); }, "buy_5_cards"},
        {"wild card in the lives game", false, [](ModuleRound& r) { r.send(GameHUDEvent(GameHUDEvent::WILD_CARD_CLICKED)); },
         "buy_5_cards"},
    };
    PricesStorage::init({{"wild_card", 300}, {"booster", 80}});
    for (const Row& row : rows) {
        ModuleRound round;
        round.player.updateProfile({{"coins", 0}});
        round.services.coinsGame = row.coinsGame;
        NotificationLog shop({"CommonHUDNotifications_BUY_COINS_CLICKED"});
        round.startRound();
        auto model = round.model();
        const size_t before = model->actionsLog().size();
        row.act(round);
        const size_t logged = model->actionsLog().size();
        ASSERT_EQ(shop.posted.size(), 1u) << row.name;
        EXPECT_EQ(std::any_cast<std::string>(shop.posted[0].second), row.context) << row.name;
        // Only the step that set the purchase up was logged.
        EXPECT_LE(logged - before, 1u) << row.name;
        round.frame();
        EXPECT_EQ(model->actionsLog().size(), logged) << row.name;
        EXPECT_FALSE(model->isFinished());
    }
    PricesStorage::reset();
}

// With nothing to undo, the undo button buys nothing: no coins move, no shop opens.
TEST(RoundCommands, UndoWithNothingToUndoBuysNothing) {
    ModuleRound round;
    round.player.updateProfile({{"coins", 0}});
    NotificationLog shop({"CommonHUDNotifications_BUY_COINS_CLICKED"});
    round.startRound();
    auto model = round.model();
    ASSERT_FALSE(model->isUndoAvailable());
    const size_t before = model->actionsLog().size();
    round.send(GameHUDEvent(GameHUDEvent::UNDO_CLICKED));
    round.frame();
    EXPECT_TRUE(shop.posted.empty());
    EXPECT_EQ(model->actionsLog().size(), before);
}
