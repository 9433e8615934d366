/*
 * Builds the map from command path to handler that decides which code answers a command. Each
 * handler gets the same emulator state by reference, so that state must outlive the table, and
 * handlers affect one another only through it as far as this wiring goes. The login handler alone
 * takes a second argument, the factory for its level loader.
 */
#include "backend/mobile/emulator/handlers/EmulatorHandlerTable.h"

#include "backend/message/BackendProtocol.h"
#include "backend/mobile/emulator/handlers/bonus/BonusCoinsEmulatorHandlers.h"
#include "backend/mobile/emulator/handlers/cheat/CheatEmulatorHandlers.h"
#include "backend/mobile/emulator/handlers/client_values/ClientValuesEmulatorHandlers.h"
#include "backend/mobile/emulator/handlers/expert/ExpertLevelsEmulatorHandlers.h"
#include "backend/mobile/emulator/handlers/free_pack/FreePackEmulatorHandlers.h"
#include "backend/mobile/emulator/handlers/friends/FriendsEmulatorHandlers.h"
#include "backend/mobile/emulator/handlers/game/GameEmulatorHandlers.h"
#include "backend/mobile/emulator/handlers/mail/MailEmulatorHandlers.h"
#include "backend/mobile/emulator/handlers/market/MarketEmulatorHandlers.h"
#include "backend/mobile/emulator/handlers/profile/ProfileEmulatorHandlers.h"
#include "backend/mobile/emulator/handlers/viral/ViralEmulatorHandlers.h"

namespace game {

using P = BackendProtocol;

// Joins the two parts with a slash, so "auth" and "login" give "auth/login". The parts are not
// checked: "a" with "b/c" makes the same key as "a/b" with "c". Lookups must build their key in
// the same form, or they miss the entry.
std::string emulatorCommand(std::string_view title, std::string_view event) {
    return std::string(title) + "/" + std::string(event);
}

// The table owns its handlers through unique_ptr, so it can be moved but not copied.
EmulatorHandlerTable makeEmulatorHandlerTable(ServerEmulatorData& data,
                                              AuthLoginEmulatorHandler::LoaderFactory loaderFactory) {
    EmulatorHandlerTable t;
    // Keys come from the protocol's constants, so a misspelt command fails to compile.
    auto add = [&](const char* title, const char* event, std::unique_ptr<AbstractEmulatorHandler> handler) {
        // emplace does not replace an existing entry: if a key is added twice, the first handler
        // stays and the second is destroyed without notice. To change the handler of a command,
        // edit its line instead of adding another below.
        t.emplace(emulatorCommand(title, event), std::move(handler));
    };
    add(P::AUTH, P::AUTH_VALIDATE_VERSION, std::make_unique<AuthValidateVersionEmulatorHandler>(data));
    // The factory is moved away here, so it is empty for anything added later in this function. An
    // empty one is a valid argument, as the handler's constructor then supplies its own.
    add(P::AUTH, P::AUTH_LOGIN, std::make_unique<AuthLoginEmulatorHandler>(data, std::move(loaderFactory)));
    add(P::VIRAL, P::VIRAL_CONNECT, std::make_unique<ViralConnectEmulatorHandler>(data));
    add(P::VIRAL, P::VIRAL_DISCONNECT, std::make_unique<ViralDisconnectEmulatorHandler>(data));
    add(P::VIRAL, P::VIRAL_RECOVER, std::make_unique<ViralRecoverEmulatorHandler>(data));
    add(P::GAME, P::GAME_REQUEST_LEVEL, std::make_unique<GameRequestLevelEmulatorHandler>(data));
    add(P::GAME, P::GAME_START_GAME, std::make_unique<GameStartGameEmulatorHandler>(data));
    add(P::GAME, P::GAME_ACTION, std::make_unique<GameActionsEmulatorHandler>(data));
    add(P::GAME, P::GAME_END_GAME, std::make_unique<GameEndGameEmulatorHandler>(data));
    // The key, not the class name, ties a command to its handler. The two names differ here, as
    // they do for the friends list update and the free pack below, so search by the protocol
    // constant.
    add(P::GAME, P::GAME_WIN_BONUS_COINS_MULTIPLIER, std::make_unique<GameAdsBonusEmulatorHandler>(data));
    // The two totem commands have separate handler objects that are not given each other; a round
    // that spans both has to live in the shared emulator state.
    add(P::TOTEM_GAME, P::TOTEM_GAME_START, std::make_unique<TotemGameStartEmulatorHandler>(data));
    add(P::TOTEM_GAME, P::TOTEM_GAME_CARD_OPENED, std::make_unique<TotemGameOpenCardEmulatorHandler>(data));
    add(P::MAIL, P::MAIL_GET_INBOX, std::make_unique<MailGetInboxEmulatorHandler>(data));
    add(P::MAIL, P::MAIL_TAKE_ALL_REWARDS, std::make_unique<MailTakeAllRewardsEmulatorHandler>(data));
    add(P::MAIL, P::MAIL_TAKE_REWARD, std::make_unique<MailTakeRewardEmulatorHandler>(data));
    add(P::MAIL, P::MAIL_ASK_LIFE, std::make_unique<MailAskLifeEmulatorHandler>(data));
    add(P::MAIL, P::MAIL_SEND_LIFE, std::make_unique<MailSendLifeEmulatorHandler>(data));
    add(P::FRIENDS, P::FRIENDS_LIST_UPDATE, std::make_unique<FriendsProgressEmulatorHandler>(data));
    add(P::FRIENDS, P::FRIENDS_LEVEL_TOP, std::make_unique<FriendsLevelTopEmulatorHandler>(data));
    add(P::FRIENDS, P::FRIENDS_INVITE, std::make_unique<FriendsInviteEmulatorHandler>(data));
    add(P::MARKET, P::MARKET_CHECK, std::make_unique<MarketCheckEmulatorHandler>(data));
    add(P::MARKET, P::MARKET_PRODUCT_BY_CODE, std::make_unique<MarketProductByCodeEmulatorHandler>(data));
    add(P::MARKET, P::MARKET_GET_PRODUCTS, std::make_unique<MarketGetProductsEmulatorHandler>(data));
    add(P::IN_GAME_PURCHASES, P::IN_GAME_PURCHASES_BUY_ITEM,
        std::make_unique<InGamePurchasesBuyItemEmulatorHandler>(data));
    // Titles group commands only by name: each event needs its own line, and there is no fallback
    // entry for a whole title.
    add(P::PROFILE, P::PROFILE_CLAIM_FREE_LIVE, std::make_unique<ProfileClaimFreeLiveEmulatorHandler>(data));
    add(P::CLIENT_VALUES, P::CLIENT_VALUES_UPDATE, std::make_unique<ClientValuesUpdateEmulatorHandler>(data));
    add(P::BONUS_COINS, P::BONUS_COINS_CLAIM_DAILY_BONUS,
        std::make_unique<BonusCoinsDailyEmulatorHandler>(data));
    add(P::BONUS_COINS, P::BONUS_COINS_FETCH_GAME_BONUS_AMOUNT,
        std::make_unique<BonusCoinsGameBonusAmountEmulatorHandler>(data));
    add(P::BONUS_COINS, P::BONUS_COINS_CLAIM_GAME_BONUS,
        std::make_unique<BonusCoinsGameBonusEmulatorHandler>(data));
    add(P::LOG, P::LOG_ADS, std::make_unique<LogAdsEmulatorHandler>(data));
    add(P::FREE_PACK, P::FREE_PACK_TAKE, std::make_unique<AdBonusConfirmEmulatorHandler>(data));
    add(P::EXPERT_LEVELS, P::EXPERT_LEVELS_MAP_AND_PROGRESS,
        std::make_unique<ExpertLevelsMapAndProgressEmulatorHandler>(data));
    // The cheat commands are entered like the others, with no condition at this point.
    add(P::CHEAT, P::CHEAT_COINS, std::make_unique<CheatCoinsEmulatorHandler>(data));
    add(P::CHEAT, P::CHEAT_ADD_PROGRESS, std::make_unique<CheatAddProgressEmulatorHandler>(data));
    add(P::CHEAT, P::CHEAT_CLEAR_PROGRESS, std::make_unique<CheatClearProgressEmulatorHandler>(data));
    // Entries come out sorted by key, not in the order added, because the table is a std::map;
    // nothing may rely on the sequence above.
    return t;
}

}  // namespace game
