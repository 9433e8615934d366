/*
 * Holds the protocol's lists of titles, events and proxy class names, and looks up a title by its
 * proxy class. The first call to any accessor builds all three lists together, and later calls
 * read the same constant object. The accessors return references into it, so callers share the
 * lists and need not copy them.
 */
#include "backend/message/BackendProtocol.h"

namespace game {

namespace {
// The vector keeps the order of the addTitle calls, while both maps iterate in the byte order of
// the title text. Code that needs the declared order has to walk titles and look the rest up by
// key.
struct Tables {
    std::vector<std::string> titles;
    std::map<std::string, std::vector<std::string>> events;
    std::map<std::string, std::string> proxies;

    // Indexing the map creates an empty event list, so a title has an entry even before its first
    // event. Adding a title twice would list it twice in titles but leave its events as they were.
    const char* addTitle(const char* title) {
        titles.emplace_back(title);
        events[title];
        return title;
    }
    // Does not need addTitle to have run: an unknown title gets a list here, but would then be
    // missing from titles. Repeated events are kept.
    void addEvent(const char* title, const char* event) { events[title].emplace_back(event); }
    // A second mapping for the same title replaces the first.
    void mapProxy(const char* title, const char* proxyClass) { proxies[title] = proxyClass; }
};

// A function-local static is initialised once even when several threads arrive together, and it is
// const afterwards, so reading it needs no lock.
const Tables& tables() {
    static const Tables built = [] {
        using P = BackendProtocol;
        Tables t;
        // The order of these calls is the order callers see: events["auth"] ends as login,
        // version. A new constant in the header appears in the lists only once it is added here
        // too.
        t.addTitle(P::AUTH);
        t.addEvent(P::AUTH, P::AUTH_LOGIN);
        t.addEvent(P::AUTH, P::AUTH_VALIDATE_VERSION);
        t.mapProxy(P::AUTH, "BackendAuthProxy");
        t.addTitle(P::VIRAL);
        t.addEvent(P::VIRAL, P::VIRAL_CONNECT);
        t.addEvent(P::VIRAL, P::VIRAL_DISCONNECT);
        t.addEvent(P::VIRAL, P::VIRAL_RECOVER);
        t.mapProxy(P::VIRAL, "BackendViralProxy");
        t.addTitle(P::GAME);
        t.addEvent(P::GAME, P::GAME_REQUEST_LEVEL);
        t.addEvent(P::GAME, P::GAME_START_GAME);
        t.addEvent(P::GAME, P::GAME_ACTION);
        t.addEvent(P::GAME, P::GAME_END_GAME);
        t.addEvent(P::GAME, P::GAME_WIN_BONUS_COINS_MULTIPLIER);
        t.mapProxy(P::GAME, "BackendGameProxy");
        t.addTitle(P::TOTEM_GAME);
        // Has the same text as GAME_START_GAME. The two stay apart because each title has its own
        // list: "start" is at index 1 under "game" and index 0 under "totem".
        t.addEvent(P::TOTEM_GAME, P::TOTEM_GAME_START);
        t.addEvent(P::TOTEM_GAME, P::TOTEM_GAME_CARD_OPENED);
        t.mapProxy(P::TOTEM_GAME, "BackendTotemGameProxy");
        t.addTitle(P::IN_GAME_PURCHASES);
        t.addEvent(P::IN_GAME_PURCHASES, P::IN_GAME_PURCHASES_BUY_ITEM);
        t.mapProxy(P::IN_GAME_PURCHASES, "BackendInGamePurchaseProxy");
        t.addTitle(P::BONUS_COINS);
        t.addEvent(P::BONUS_COINS, P::BONUS_COINS_CLAIM_DAILY_BONUS);
        t.addEvent(P::BONUS_COINS, P::BONUS_COINS_CLAIM_GAME_BONUS);
        t.addEvent(P::BONUS_COINS, P::BONUS_COINS_FETCH_GAME_BONUS_AMOUNT);
        t.mapProxy(P::BONUS_COINS, "BackendBonusCoinsProxy");
        t.addTitle(P::FREE_PACK);
        t.addEvent(P::FREE_PACK, P::FREE_PACK_TAKE);
        t.mapProxy(P::FREE_PACK, "BackendFreePackProxy");
        t.addTitle(P::FRIENDS);
        t.addEvent(P::FRIENDS, P::FRIENDS_LEVEL_TOP);
        t.addEvent(P::FRIENDS, P::FRIENDS_INVITE);
        t.addEvent(P::FRIENDS, P::FRIENDS_LIST_UPDATE);
        t.mapProxy(P::FRIENDS, "BackendFriendsProxy");
        t.addTitle(P::PROFILE);
        t.addEvent(P::PROFILE, P::PROFILE_FETCH);
        t.addEvent(P::PROFILE, P::PROFILE_CLAIM_FREE_LIVE);
        t.mapProxy(P::PROFILE, "BackendProfileProxy");
        t.addTitle(P::MARKET);
        t.addEvent(P::MARKET, P::MARKET_COIN_PRODUCTS);
        t.addEvent(P::MARKET, P::MARKET_PACK_PRODUCTS);
        t.addEvent(P::MARKET, P::MARKET_WILD_CARD);
        t.addEvent(P::MARKET, P::MARKET_CHECK);
        t.addEvent(P::MARKET, P::MARKET_ACTIVATE_SALE);
        t.addEvent(P::MARKET, P::MARKET_PRODUCT_BY_CODE);
        t.addEvent(P::MARKET, P::MARKET_GET_PRODUCTS);
        t.mapProxy(P::MARKET, "BackendMarketProxy");
        t.addTitle(P::MAIL);
        t.addEvent(P::MAIL, P::MAIL_SEND_COINS);
        t.addEvent(P::MAIL, P::MAIL_SEND_LIFE);
        t.addEvent(P::MAIL, P::MAIL_ASK_COINS);
        t.addEvent(P::MAIL, P::MAIL_ASK_LIFE);
        t.addEvent(P::MAIL, P::MAIL_CONFIRM_COINS);
        t.addEvent(P::MAIL, P::MAIL_CONFIRM_LIFE);
        t.addEvent(P::MAIL, P::MAIL_TAKE_REWARD);
        t.addEvent(P::MAIL, P::MAIL_CONFIRM_ALL_REQUESTS);
        t.addEvent(P::MAIL, P::MAIL_TAKE_ALL_REWARDS);
        t.addEvent(P::MAIL, P::MAIL_GET_INBOX);
        t.mapProxy(P::MAIL, "BackendMailProxy");
        t.addTitle(P::EXPERT_LEVELS);
        t.addEvent(P::EXPERT_LEVELS, P::EXPERT_LEVELS_MAP_AND_PROGRESS);
        t.mapProxy(P::EXPERT_LEVELS, "BackendExpertLevelsProxy");
        t.addTitle(P::LOG);
        t.addEvent(P::LOG, P::LOG_LEARNING);
        t.addEvent(P::LOG, P::LOG_HISTORY);
        t.addEvent(P::LOG, P::LOG_PAYMENT);
        t.addEvent(P::LOG, P::LOG_IN_GAME_PURCHASE_DATA);
        t.addEvent(P::LOG, P::LOG_PAYMENT_DATA);
        t.addEvent(P::LOG, P::LOG_SESSION);
        t.addEvent(P::LOG, P::LOG_ADS);
        t.mapProxy(P::LOG, "BackendLogProxy");
        // The key in the maps is the constant's text, "mobile_cheat", not its name.
        t.addTitle(P::CHEAT);
        t.addEvent(P::CHEAT, P::CHEAT_COINS);
        t.addEvent(P::CHEAT, P::CHEAT_ADD_PROGRESS);
        t.addEvent(P::CHEAT, P::CHEAT_CLEAR_PROGRESS);
        t.mapProxy(P::CHEAT, "BackendCheatProxy");
        // No proxy is mapped for this title, so proxies has no "mobile" key: find returns end, at
        // would throw, and the lookup by class name never yields this title.
        t.addTitle(P::MOBILE);
        t.addEvent(P::MOBILE, P::MOBILE_SYNC);
        t.addTitle(P::CLIENT_VALUES);
        t.addEvent(P::CLIENT_VALUES, P::CLIENT_VALUES_UPDATE);
        t.mapProxy(P::CLIENT_VALUES, "BackendClientValuesProxy");
        return t;
    }();
    return built;
}
}  // namespace

const std::vector<std::string>& BackendProtocol::titlesList() { return tables().titles; }
const std::map<std::string, std::vector<std::string>>& BackendProtocol::events() { return tables().events; }
const std::map<std::string, std::string>& BackendProtocol::proxiesMap() { return tables().proxies; }

// Scans the values, since the map is keyed by title. The match is exact: "BackendMailProxy" gives
// "mail", while "game::BackendMailProxy" gives none. Were two titles to share a class, the one
// that sorts first would be returned.
std::optional<std::string> BackendProtocol::getEventTitleForProxyClass(std::string_view className) {
    for (const auto& [title, proxyClass] : tables().proxies)
        if (proxyClass == className) return title;
    return std::nullopt;
}

}  // namespace game
