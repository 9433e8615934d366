/*
 * Answers backend commands from a player profile and level documents held in memory. Handlers
 * branch on the message's event, read its data through tolerant helpers, change the profile first
 * and then build the reply from it, so the numbers sent back are the new ones. Authorisation is
 * the one command that may wait, since its reply carries the island list that the level storage is
 * still loading. A granted level request also replaces the validator, and the end of a round
 * settles coins and lives.
 */
#include "backend/fake/ServerEmulator.h"

namespace game {

namespace {
// Gives a shared null for a non-object or a missing key, so lookups can be chained without checks,
// as in result then balance. The null is static because a reference to it is returned; a found
// member is a reference into data and lives as long as data does.
const runtime::Json& member(const runtime::Json& data, const char* key) {
    static const runtime::Json none;
    if (!data.is_object()) return none;
    auto it = data.find(key);
    return it == data.end() ? none : *it;
}

// Non-numbers, null included, read as 0, so a missing field and a zero look the same to callers.
// Fractions are cut towards zero: 3.9 gives 3.
int64_t numberOf(const runtime::Json& v) {
    if (v.is_number_integer()) return v.get<int64_t>();
    if (v.is_number_unsigned()) return int64_t(std::min<uint64_t>(v.get<uint64_t>(), uint64_t(INT64_MAX)));
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // NaN and values beyond the 64-bit range are dealt with before the cast, because
        // converting them to int64_t is undefined behaviour.
        return d != d ? 0 : d > 9e18 ? INT64_MAX : d < -9e18 ? INT64_MIN : int64_t(d);
    }
    return 0;
}

// Unsigned amounts of bare-number data; anything else is 0.
int64_t amountOf(const runtime::Json& v) {
    const int64_t n = numberOf(v);
    return n < 0 ? 0 : n;
}

// Levels 1 to 4 have a fixed list, ordered from the highest score down; any other level gives an
// empty array rather than null.
runtime::Json friendsTop(int64_t level) {
    using Entries = std::vector<std::pair<int, int>>;
    Entries entries;
    switch (level) {
        case 1: entries = {{1, 10000}, {5, 1005}, {6, 1004}, {7, 1003}, {8, 1002}, {9, 1001}, {10, 1000}, {11, 999}, {12, 999}}; break;
        case 2: entries = {{8, 10000}, {5, 1005}, {6, 1004}, {7, 1003}, {1, 1002}, {9, 1001}, {10, 1000}, {11, 999}, {12, 999}}; break;
        case 3: entries = {{12, 10000}, {5, 1005}, {6, 1004}, {7, 1003}, {8, 1002}, {9, 1001}, {10, 1000}, {11, 999}, {1, 999}}; break;
        case 4: entries = {{6, 10000}, {5, 1005}, {1, 1004}, {7, 1003}}; break;
        default: break;
    }
    runtime::Json list = runtime::Json::array();
    for (const auto& [id, score] : entries) list.push_back({{"socialId", id}, {"score", score}});
    return list;
}

runtime::Json coinProducts() {
    struct P {
        const char* code;
        int count, price, hours;
    };
    const P products[] = {{"1", 100, 10, 0},        {"2", 100, 900, 0},      {"3", 5000, 480, 0},
                          {"4", 10000, 900, 4},     {"5", 100000, 9000, 8},  {"6", 500000, 45000, 16},
                          {"7", 1000000, 900000, 24}};
    runtime::Json list = runtime::Json::array();
    for (const auto& p : products) {
        runtime::Json product{{"code", p.code}, {"count", p.count}, {"price", p.price}, {"currency", "RUB"}};
        // Zero hours means no such bonus, and the key is then left out: product 3 has none,
        // product 4 carries 4.
        if (p.hours) product["infiniteLivesHours"] = p.hours;
        list.push_back(std::move(product));
    }
    return list;
}
}  // namespace

// Building the storage already sends the catalogue request, so it may be settled before the first
// command arrives; onAuth copes with both cases.
ServerEmulator::ServerEmulator(std::shared_ptr<IFakeLevelSource> source, bool coinsGame)
    : coinsGame_(coinsGame),
      levelStorage_(std::make_unique<ServerEmulatorLevelStorage>(std::move(source), ISLANDS_COUNT)),
      profile_(coinsGame) {}

ServerEmulator::Answer ServerEmulator::unknown(const BackendMessage& message) {
    return refused("the fake server does not serve " + message.path());
}

// The two game types get differently shaped tables: the coins game has just the booster price,
// while the lives game adds lists for more cards, undo and refills.
runtime::Json ServerEmulator::prices() const {
    if (coinsGame_) return {{"boosters", {{"price", 6000}}}};
    return {{"boosters", {{"price", 9}}},
            {"more_cards", {900, 1200, 2300, 2500}},
            {"undo", {0, 300, 600, 900, 1200, 1500}},
            {"refill_lives", {100, 300, 500, 700, 900}}};
}

// The reply is parked in the storage's ready callback, which runs at once if the storage is
// already settled. Events other than "login" get the same data with success false.
void ServerEmulator::onAuth(const BackendMessage& message, Reply reply) {
    std::weak_ptr<bool> alive = alive_;
    const bool login = message.event() == "login";
    levelStorage_->setOnReady([this, alive, login, reply = std::move(reply)] {
        // The callback holds a bare this, so the flag owned by the emulator is tested before any
        // member is touched.
        if (!alive.lock()) return;
        if (const auto& failure = levelStorage_->failure()) {
            reply(refused("the level storage is not available: " + *failure));
            return;
        }
        runtime::Json data{{"success", login},
                           {"constants", {{"islands_count", ISLANDS_COUNT}, {"max_lives_count", 5}}},
                           {"prices", prices()},
                           {"islands", levelStorage_->islands()},
                           {"progress", profile_.progress()},
                           {"friends", runtime::Json::array()},
                           {"bonusCoins", {{"daily", {{"amount", 3000}, {"available", true}}}, {"game", 6000}}},
                           {"invites", runtime::Json::array()},
                           {"requestsToUser", runtime::Json::array()},
                           {"requestsFromUser", runtime::Json::array()},
                           {"rewards", runtime::Json::array()}};
        reply({std::move(data), profile_.toObject(), nullptr});
    });
}

// Grants a level or refuses it with a reason. Refusals return before coins or the validator
// change, so a failed request leaves the previous round's validator in place.
ServerEmulator::Answer ServerEmulator::requestLevel(const runtime::Json& data) {
    const int64_t island = numberOf(member(data, "island")), level = numberOf(member(data, "level"));
    // The range is checked before narrowing to 32 bits; otherwise 4294967297 would wrap round to
    // level 1.
    if (island < 0 || level < 0 || island > UINT32_MAX || level > UINT32_MAX) return refused("No such level");
    const auto document = levelStorage_->getLevel(uint32_t(island), uint32_t(level));
    if (!document) return refused("No such level");
    const std::string url = levelStorage_->getLevelUrl(uint32_t(island), uint32_t(level));
    const int64_t price = numberOf(member(*document, "price"));
    Answer answer;
    if (coinsGame_) {
        // The client's price must equal the one in the level document, which is the amount
        // charged. Level 1-1 is exempt from the comparison but still costs its document price.
        if (!(island == 1 && level == 1) && price != numberOf(member(data, "price"))) return refused("Price mismatch");
        if (profile_.coins() < price) return refused("Not enough money");
        profile_.spendCoins(price);
        answer = {{{"url", url}}, {{"coins", profile_.coins()}}, nullptr};
    } else {
        // A request needs one life but does not take it; the life goes in onGame when the round
        // ends without a win.
        if (profile_.livesCount() < 1) return refused("Not enough lives");
        answer = {{{"url", url}}, nullptr, nullptr};
    }
    gameValidator_ = std::make_unique<GameValidator>(*document);
    return answer;
}

// Events not handled here get an empty answer, not an error, unlike in the handlers that end with
// unknown.
void ServerEmulator::onGame(const BackendMessage& message, Reply reply) {
    const std::string& event = message.event();
    const runtime::Json& data = message.data();
    if (event == "request_level") return reply(requestLevel(data));
    if (event == "action_performed") {
        // Using a booster takes it out of the profile when it is reported; other actions are
        // acknowledged without effect.
        if (member(data, "action_name") == "UseBoosterAction" && member(data, "booster").is_string())
            profile_.removeBooster(member(data, "booster").get<std::string>());
        return reply({});
    }
    if (event == "end") {
        // In the coins game the client's final balance replaces the stored coins; it is not added
        // to them.
        if (coinsGame_) profile_.applyGameBalance(numberOf(member(member(data, "result"), "balance")));
        const auto& actions = member(data, "actions");
        // The round counts as won when the last logged action has win set to true. A missing or
        // empty action list is a loss and costs a life; the emptiness test also protects the call
        // to back().
        const bool won = actions.is_array() && !actions.empty() && member(actions.back(), "win") == true;
        if (!won) profile_.spendLife();
        runtime::Json profile{{"coins", profile_.coins()}};
        if (!coinsGame_) profile["lives"] = profile_.lives();
        return reply({{{"valid", true}}, std::move(profile), nullptr});
    }
    reply({});
}

// Coins are checked, then taken, then the goods are given, so a refusal leaves the profile
// untouched. With the lives game's starting 50 coins, a price of 900 is refused and a price of 9
// leaves 41.
void ServerEmulator::onInGamePurchase(const BackendMessage& message, Reply reply) {
    const runtime::Json& data = message.data();
    const int64_t price = amountOf(member(data, "price"));
    if (profile_.coins() < price) return reply({{{"confirmed", false}}, nullptr, {{"message", "Not enough money"}}});
    profile_.spendCoins(price);
    const auto& type = member(data, "type");
    if (type == "Booster" && member(data, "id").is_string()) profile_.addBooster(member(data, "id").get<std::string>());
    if (type == "RefillLives") profile_.refillLives();
    reply({{{"confirmed", true}}, profile_.toObject(), nullptr});
}

void ServerEmulator::onBonusCoins(const BackendMessage& message, Reply reply) {
    const std::string& event = message.event();
    if (event == "get_daily" || event == "get_game_bonus") {
        // The message's data is itself the number here, not an object with an amount field.
        profile_.addCoins(amountOf(message.data()));
        runtime::Json data = event == "get_daily" ? runtime::Json::object() : runtime::Json{{"next", 60000}, {"amount", 1000}};
        return reply({std::move(data), {{"coins", profile_.coins()}}, nullptr});
    }
    if (event == "get_game_bonus_amount") return reply({1000, nullptr, nullptr});
    reply(unknown(message));
}

void ServerEmulator::onFriends(const BackendMessage& message, Reply reply) {
    // A missing level reads as 0, which has no list, so the answer is an empty array.
    if (message.event() == "level_max_scores") return reply({friendsTop(numberOf(member(message.data(), "level"))), nullptr, nullptr});
    if (message.event() == "list_update") return reply({{{"friendsProgress", runtime::Json::array()}}, nullptr, nullptr});
    reply(unknown(message));
}

void ServerEmulator::onMarket(const BackendMessage& message, Reply reply) {
    if (message.event() == "wild_card")
        return reply({runtime::Json::array({{{"code", "wild"}, {"count", 1}, {"price", 8}, {"currency", "RUB"}}}),
                      nullptr, nullptr});
    if (message.event() == "coin_products") return reply({coinProducts(), nullptr, nullptr});
    reply(unknown(message));
}

void ServerEmulator::onProfile(const BackendMessage& message, Reply reply) {
    // The claim is applied before lives() is read, so the reply shows the new count; at five lives
    // it changes nothing and is still answered.
    if (message.event() == "claim_free_live") {
        profile_.claimFreeLive();
        return reply({runtime::Json::object(), {{"lives", profile_.lives()}}, nullptr});
    }
    reply(unknown(message));
}

}  // namespace game
