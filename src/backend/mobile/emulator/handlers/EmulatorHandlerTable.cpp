#include "backend/mobile/emulator/handlers/EmulatorHandlerTable.h"

#include "backend/mobile/emulator/handlers/bonus/BonusCoinsEmulatorHandlers.h"
#include "backend/mobile/emulator/handlers/cheat/CheatEmulatorHandlers.h"
#include "backend/mobile/emulator/handlers/expert/ExpertLevelsEmulatorHandlers.h"
#include "backend/mobile/emulator/handlers/game/GameEmulatorHandlers.h"
#include "backend/mobile/emulator/handlers/mail/MailEmulatorHandlers.h"
#include "backend/mobile/emulator/handlers/market/MarketEmulatorHandlers.h"
#include "backend/mobile/emulator/handlers/viral/ViralEmulatorHandlers.h"

namespace game {

EmulatorHandlerTable makeEmulatorHandlerTable(ServerEmulatorData& data,
                                              AuthLoginEmulatorHandler::LoaderFactory loaderFactory) {
    EmulatorHandlerTable t;
    auto add = [&](const char* command, std::unique_ptr<AbstractEmulatorHandler> handler) {
        t.emplace(command, std::move(handler));
    };
    add("auth/version", std::make_unique<AuthValidateVersionEmulatorHandler>(data));
    add("auth/login", std::make_unique<AuthLoginEmulatorHandler>(data, std::move(loaderFactory)));
    add("viral/connect", std::make_unique<ViralConnectEmulatorHandler>(data));
    add("viral/disconnect", std::make_unique<ViralDisconnectEmulatorHandler>(data));
    add("viral/recover", std::make_unique<ViralRecoverEmulatorHandler>(data));
    add("game/request_level", std::make_unique<GameRequestLevelEmulatorHandler>(data));
    add("game/start", std::make_unique<GameStartGameEmulatorHandler>(data));
    add("game/action_performed", std::make_unique<GameActionsEmulatorHandler>(data));
    add("game/end", std::make_unique<GameEndGameEmulatorHandler>(data));
    add("game/win_game_bonus_coins_multiplier", std::make_unique<GameAdsBonusEmulatorHandler>(data));
    add("totem/start", std::make_unique<TotemGameStartEmulatorHandler>(data));
    add("totem/card_opened", std::make_unique<TotemGameOpenCardEmulatorHandler>(data));
    add("mail/get_inbox", std::make_unique<MailGetInboxEmulatorHandler>(data));
    add("mail/take_all_rewards", std::make_unique<MailTakeAllRewardsEmulatorHandler>(data));
    add("mail/take_reward", std::make_unique<MailTakeRewardEmulatorHandler>(data));
    add("mail/ask_life", std::make_unique<MailAskLifeEmulatorHandler>(data));
    add("mail/send_life", std::make_unique<MailSendLifeEmulatorHandler>(data));
    add("friends/list_update", std::make_unique<FriendsProgressEmulatorHandler>(data));
    add("friends/level_max_scores", std::make_unique<FriendsLevelTopEmulatorHandler>(data));
    add("friends/invite", std::make_unique<FriendsInviteEmulatorHandler>(data));
    add("market/check", std::make_unique<MarketCheckEmulatorHandler>(data));
    add("market/product_by_code", std::make_unique<MarketProductByCodeEmulatorHandler>(data));
    add("market/get_products", std::make_unique<MarketGetProductsEmulatorHandler>(data));
    add("in_game_purchases/buy_item", std::make_unique<InGamePurchasesBuyItemEmulatorHandler>(data));
    add("profile/claim_free_live", std::make_unique<ProfileClaimFreeLiveEmulatorHandler>(data));
    add("client_values/update", std::make_unique<ClientValuesUpdateEmulatorHandler>(data));
    add("bonus_coins/get_daily", std::make_unique<BonusCoinsDailyEmulatorHandler>(data));
    add("bonus_coins/get_game_bonus_amount", std::make_unique<BonusCoinsGameBonusAmountEmulatorHandler>(data));
    add("bonus_coins/get_game_bonus", std::make_unique<BonusCoinsGameBonusEmulatorHandler>(data));
    add("log/ads", std::make_unique<LogAdsEmulatorHandler>(data));
    add("free_pack/take", std::make_unique<AdBonusConfirmEmulatorHandler>(data));
    add("expert_levels/map_and_progress", std::make_unique<ExpertLevelsMapAndProgressEmulatorHandler>(data));
    add("mobile_cheat/coins", std::make_unique<CheatCoinsEmulatorHandler>(data));
    add("mobile_cheat/add_progress", std::make_unique<CheatAddProgressEmulatorHandler>(data));
    add("mobile_cheat/clear_progress", std::make_unique<CheatClearProgressEmulatorHandler>(data));
    return t;
}

}  // namespace game
