#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/utils/ClassName.h"

namespace game {

// The server protocol's vocabulary: the area titles, the events of each area
// and the area proxy class that sends each area's commands. Commands are named
// only through these constants. Event texts are unique within their title
// only ("start" is a game and a totem event).
//
// Routing never reads the lists: a command's path, local handler and batch
// entry come from the message's own title and event.
class BackendProtocol {
public:
    static constexpr const char* AUTH = "auth";
    static constexpr const char* AUTH_LOGIN = "login";
    static constexpr const char* AUTH_VALIDATE_VERSION = "version";
    static constexpr const char* VIRAL = "viral";
    static constexpr const char* VIRAL_CONNECT = "connect";
    static constexpr const char* VIRAL_DISCONNECT = "disconnect";
    static constexpr const char* VIRAL_RECOVER = "recover";
    static constexpr const char* GAME = "game";
    static constexpr const char* GAME_REQUEST_LEVEL = "request_level";
    static constexpr const char* GAME_START_GAME = "start";
    static constexpr const char* GAME_ACTION = "action_performed";
    static constexpr const char* GAME_END_GAME = "end";
    static constexpr const char* GAME_WIN_BONUS_COINS_MULTIPLIER = "win_game_bonus_coins_multiplier";
    static constexpr const char* TOTEM_GAME = "totem";
    static constexpr const char* TOTEM_GAME_START = "start";
    static constexpr const char* TOTEM_GAME_CARD_OPENED = "card_opened";
    static constexpr const char* IN_GAME_PURCHASES = "in_game_purchases";
    static constexpr const char* IN_GAME_PURCHASES_BUY_ITEM = "buy_item";
    static constexpr const char* BONUS_COINS = "bonus_coins";
    static constexpr const char* BONUS_COINS_CLAIM_DAILY_BONUS = "get_daily";
    static constexpr const char* BONUS_COINS_CLAIM_GAME_BONUS = "get_game_bonus";
    static constexpr const char* BONUS_COINS_FETCH_GAME_BONUS_AMOUNT = "get_game_bonus_amount";
    static constexpr const char* FREE_PACK = "free_pack";
    static constexpr const char* FREE_PACK_TAKE = "take";
    static constexpr const char* FRIENDS = "friends";
    static constexpr const char* FRIENDS_LEVEL_TOP = "level_max_scores";
    static constexpr const char* FRIENDS_INVITE = "invite";
    static constexpr const char* FRIENDS_LIST_UPDATE = "list_update";
    static constexpr const char* PROFILE = "profile";
    static constexpr const char* PROFILE_FETCH = "fetch";
    static constexpr const char* PROFILE_CLAIM_FREE_LIVE = "claim_free_live";
    static constexpr const char* MARKET = "market";
    static constexpr const char* MARKET_COIN_PRODUCTS = "coin_products";
    static constexpr const char* MARKET_PACK_PRODUCTS = "pack_products";
    static constexpr const char* MARKET_WILD_CARD = "wild_card";
    static constexpr const char* MARKET_CHECK = "check";
    static constexpr const char* MARKET_ACTIVATE_SALE = "activate_sale";
    static constexpr const char* MARKET_PRODUCT_BY_CODE = "product_by_code";
    static constexpr const char* MARKET_GET_PRODUCTS = "get_products";
    static constexpr const char* MAIL = "mail";
    static constexpr const char* MAIL_SEND_COINS = "send_coins";
    static constexpr const char* MAIL_SEND_LIFE = "send_life";
    static constexpr const char* MAIL_ASK_COINS = "ask_coins";
    static constexpr const char* MAIL_ASK_LIFE = "ask_life";
    static constexpr const char* MAIL_CONFIRM_COINS = "confirm_coins";
    static constexpr const char* MAIL_CONFIRM_LIFE = "confirm_life";
    static constexpr const char* MAIL_TAKE_REWARD = "take_reward";
    static constexpr const char* MAIL_CONFIRM_ALL_REQUESTS = "confirm_all_requests";
    static constexpr const char* MAIL_TAKE_ALL_REWARDS = "take_all_rewards";
    static constexpr const char* MAIL_GET_INBOX = "get_inbox";
    static constexpr const char* EXPERT_LEVELS = "expert_levels";
    static constexpr const char* EXPERT_LEVELS_MAP_AND_PROGRESS = "map_and_progress";
    static constexpr const char* LOG = "log";
    static constexpr const char* LOG_LEARNING = "learning";
    static constexpr const char* LOG_HISTORY = "history";
    static constexpr const char* LOG_PAYMENT = "payment";
    static constexpr const char* LOG_IN_GAME_PURCHASE_DATA = "in_game_purchase_data";
    static constexpr const char* LOG_PAYMENT_DATA = "payment_data";
    static constexpr const char* LOG_SESSION = "session";
    static constexpr const char* LOG_ADS = "ads";
    static constexpr const char* CHEAT = "mobile_cheat";
    static constexpr const char* CHEAT_COINS = "coins";
    static constexpr const char* CHEAT_ADD_PROGRESS = "add_progress";
    static constexpr const char* CHEAT_CLEAR_PROGRESS = "clear_progress";
    static constexpr const char* MOBILE = "mobile";
    static constexpr const char* MOBILE_SYNC = "sync";
    static constexpr const char* CLIENT_VALUES = "client_values";
    static constexpr const char* CLIENT_VALUES_UPDATE = "update";

    // The titles in declaration order.
    static const std::vector<std::string>& titlesList();
    // Each title's events in declaration order.
    static const std::map<std::string, std::vector<std::string>>& events();
    // Title to the class name of its area proxy; every title but "mobile".
    static const std::map<std::string, std::string>& proxiesMap();

    // The title whose proxy class has this (unqualified) name, or none.
    static std::optional<std::string> getEventTitleForProxyClass(std::string_view className);
    // The title of the proxy's class, or none when its class is not mapped.
    template <typename Proxy>
    static std::optional<std::string> getEventTitleForProxy(const Proxy& proxy) {
        return getEventTitleForProxyClass(getShortClassName(proxy));
    }
};

}  // namespace game
