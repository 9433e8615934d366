/*
 * Turns the server's statistics into bounded, typed numbers and builds from them the tree of
 * parameters that fills a payment record. PaymentLogStats::read mends or drops bad input and
 * reports it as warnings; makePaymentLogTree then copies the result into the leaves as starting
 * values. From there the leaves change by events: buys, payments, level starts and ends, new round
 * models. A record is filled by calling addValue down the tree, and for several leaves that call
 * also moves their state on, so it has to run once per record.
 */
#include "payment_log/PaymentLogTree.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>

#include "configuration/IslandsStorage.h"
#include "game_management/game/model/GameModel.h"
#include "player/Player.h"

namespace game {

// ---------------------------------------------------------------------------
// Reading the statistics
// ---------------------------------------------------------------------------

namespace {

// Where a value stands in the answer, for a warning: a fixed text, or a function
// that puts it together, called only when there is something to warn of.
std::string place(const char* where) { return where; }
// For a string literal both overloads fit equally well and the plain function wins, so this
// template is left with the callables.
template <class Where>
std::string place(const Where& where) {
    return where();
}

// An unsigned count from the server, mended into [0, MAX_COUNT].
template <class Where>
std::optional<uint64_t> countOf(const runtime::Json& v, const Where& where, std::vector<std::string>& warnings) {
    // Something that is no number gives no value, so the caller keeps its default; a number out of
    // range still gives one, moved to the nearest bound.
    if (!v.is_number()) {
        warnings.push_back(place(where) + ": not a number, ignored");
        return std::nullopt;
    }
    // The range is checked on the double before any cast, because casting a negative or too large
    // double to uint64_t has no defined result.
    const double d = v.get<double>();
    if (d < 0) {
        warnings.push_back(place(where) + ": negative (" + v.dump() + "), taken as 0");
        return 0;
    }
    if (d > double(PaymentLogStats::MAX_COUNT)) {
        warnings.push_back(place(where) + ": out of range (" + v.dump() + "), taken as " +
                           std::to_string(PaymentLogStats::MAX_COUNT));
        return PaymentLogStats::MAX_COUNT;
    }
    // Integers are read again as integers, since a double holds whole numbers exactly only up to
    // 2^53. Fractions are cut down: 3.7 counts as 3.
    if (v.is_number_unsigned()) return v.get<uint64_t>();
    if (v.is_number_integer()) return uint64_t(v.get<int64_t>());
    return uint64_t(std::floor(d));
}

// A level or island number given as a text key ("12"), in [1, MAX_LEVEL_NUMBER].
std::optional<uint32_t> levelNumberOf(const std::string& key) {
    // Six digits at most keep n at or below 999999, so the sum below cannot overflow. Leading
    // zeros pass: "007" gives 7, the same number as "7".
    if (key.empty() || key.size() > 6) return std::nullopt;
    uint32_t n = 0;
    for (char c : key) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + uint32_t(c - '0');
    }
    if (n == 0 || n > PaymentLogStats::MAX_LEVEL_NUMBER) return std::nullopt;
    return n;
}

// The same range for a number given as a JSON number. A text such as "12" is refused here, and so
// is null, which is what a missing member arrives as.
std::optional<uint32_t> levelNumberOf(const runtime::Json& v) {
    if (!v.is_number()) return std::nullopt;
    const double d = v.get<double>();
    // The range test is negated so that NaN, for which every comparison is false, is refused too.
    // 12.0 passes as 12, while 12.5 fails the floor test.
    if (!(d >= 1 && d <= PaymentLogStats::MAX_LEVEL_NUMBER) || d != std::floor(d)) return std::nullopt;
    return uint32_t(d);
}

// Adds the counts of one object to the table, taking the entries of a nested "boosters" object as
// if they stood beside the others. Null means the member is absent and brings no warning.
void readCounts(const runtime::Json& object, const std::string& where, PaymentLogCounts& into,
                std::vector<std::string>& warnings) {
    if (object.is_null()) return;
    if (!object.is_object()) {
        warnings.push_back(where + ": not an object, ignored");
        return;
    }
    // The name is checked before the value, and a refused entry leaves no trace in the table. The
    // place comes in as a callable, so its text is only built when a warning needs it.
    auto add = [&](const std::string& name, const runtime::Json& value, const auto& at) {
        if (name.empty() || name.size() > PaymentLogStats::MAX_NAME_LENGTH) {
            warnings.push_back(at() + ": name empty or longer than " + std::to_string(PaymentLogStats::MAX_NAME_LENGTH) +
                               " characters, ignored");
            return;
        }
        // Once the table is full only new names are turned away; a name already in it can still
        // grow.
        if (into.size() >= PaymentLogStats::MAX_NAMES && !into.count(name)) {
            warnings.push_back(at() + ": more than " + std::to_string(PaymentLogStats::MAX_NAMES) + " names, ignored");
            return;
        }
        // Adds instead of assigning, because a name can stand both at the top and under
        // "boosters": {"a": 2, "boosters": {"a": 3}} gives a = 5. The sum is cut at MAX_COUNT
        // again, as two valid counts can pass it together.
        if (auto n = countOf(value, at, warnings)) into[name] = std::min(PaymentLogStats::MAX_COUNT, into[name] + *n);
    };
    for (const auto& item : object.items()) {
        const std::string& name = item.key();
        const runtime::Json& value = item.value();
        // Only an object is opened up; a "boosters" that holds a plain number is counted as an
        // ordinary name.
        if (name == "boosters" && value.is_object()) {
            for (const auto& entry : value.items()) {
                const std::string& booster = entry.key();
                add(booster, entry.value(), [&] { return where + ".boosters." + booster; });
            }
            continue;
        }
        add(name, value, [&] { return where + "." + name; });
    }
}

// Walks island, then level, and fills one table entry per level. A bad island or level is skipped
// with a warning and the walk goes on, so one broken key does not cost the rest.
void readLevels(const runtime::Json& object, const std::string& where, PaymentLogStats::LevelTable& into,
                std::vector<std::string>& warnings) {
    if (object.is_null()) return;
    if (!object.is_object()) {
        warnings.push_back(where + ": not an object, ignored");
        return;
    }
    for (const auto& islandItem : object.items()) {
        const std::string& islandKey = islandItem.key();
        const runtime::Json& levels = islandItem.value();
        const auto island = levelNumberOf(islandKey);
        if (!island || !levels.is_object()) {
            warnings.push_back(where + "." + islandKey + ": not an island of levels, ignored");
            continue;
        }
        for (const auto& levelItem : levels.items()) {
            const std::string& levelKey = levelItem.key();
            const runtime::Json& data = levelItem.value();
            // The level's place is put into words only for a warning.
            const auto at = [&] { return where + "." + islandKey + "." + levelKey; };
            const auto level = levelNumberOf(levelKey);
            if (!level || !data.is_object()) {
                warnings.push_back(at() + ": not a level, ignored");
                continue;
            }
            // A full table ends the whole walk, not just this island, so this warning comes once
            // and not for each level left over.
            if (into.size() >= PaymentLogStats::MAX_LEVELS) {
                warnings.push_back(where + ": more than " + std::to_string(PaymentLogStats::MAX_LEVELS) +
                                   " levels, the rest ignored");
                return;
            }
            // Starts from the defaults, so a level with no readable member still gets an entry.
            PaymentLogStats::LevelData entry;
            if (data.contains("tries"))
                if (auto n = countOf(data["tries"], [&] { return at() + ".tries"; }, warnings)) entry.tries = *n;
            if (data.contains("cards_left_chains")) {
                const auto& chains = data["cards_left_chains"];
                if (!chains.is_array()) {
                    warnings.push_back(at() + ".cards_left_chains: not a list, ignored");
                } else {
                    // The newest values are the ones that count; a longer list keeps its tail.
                    std::size_t first = 0;
                    if (chains.size() > PaymentLogStats::MAX_CHAIN_VALUES) {
                        // Two values too many make first 2, and the walk starts at the third
                        // value.
                        first = chains.size() - PaymentLogStats::MAX_CHAIN_VALUES;
                        warnings.push_back(at() + ".cards_left_chains: more than " +
                                           std::to_string(PaymentLogStats::MAX_CHAIN_VALUES) +
                                           " values, the oldest ignored");
                    }
                    // A value that is no number is left out and the others close up, so the stored
                    // list can be shorter than the one sent. Values are cut to the 32-bit maximum
                    // before they are narrowed, which would otherwise wrap them.
                    for (std::size_t i = first; i < chains.size(); ++i)
                        if (auto n = countOf(chains[i], [&] { return at() + ".cards_left_chains"; }, warnings))
                            entry.chains.push_back(uint32_t(std::min<uint64_t>(*n, 4294967295u)));
                }
            }
            // Replaces any earlier entry: "7" and "07" name the same level, and the one read later
            // stands.
            into[{*island, *level}] = std::move(entry);
        }
    }
}

}  // namespace

// Never gives up on bad input: what cannot be used adds a warning and leaves its default, and the
// remaining members are still read. The money and the timestamp are separate arguments and are
// read even when the statistics are no object.
PaymentLogStats PaymentLogStats::read(const runtime::Json& stats, const runtime::Json& paidMoney,
                                      const runtime::Json& timestamp, std::vector<std::string>& warnings) {
    PaymentLogStats s;
    if (!stats.is_object()) {
        warnings.push_back("stats: not an object, read as empty");
    } else {
        // A missing member is answered with a shared null, so the code below treats "absent" and
        // "null" alike. It is static because a reference to it is returned.
        auto member = [&](const char* key) -> const runtime::Json& {
            static const runtime::Json none;
            auto it = stats.find(key);
            return it == stats.end() ? none : *it;
        };
        const auto& last = member("last_played_level");
        if (last.is_object()) {
            const auto island = levelNumberOf(last.value("island", runtime::Json()));
            const auto level = levelNumberOf(last.value("level", runtime::Json()));
            // Both numbers are needed, otherwise the whole last played level is dropped and
            // lastPlayed stays empty, which makes firstCurrentLevel ask the player.
            if (island && level) {
                const auto& expert = last.value("expert", runtime::Json(false));
                // Only a real boolean true marks an expert level; 1 or "true" count as ordinary.
                // The time starts at 0, which PaymentLogLastPassedAgo takes as unknown.
                LastPlayed played{LevelId(*island, *level, expert.is_boolean() && expert.get<bool>()), 0};
                if (last.contains("time")) {
                    if (auto t = countOf(last["time"], "stats.last_played_level.time", warnings))
                        played.time = int64_t(std::min<uint64_t>(*t, uint64_t(MAX_TIME)));
                }
                s.lastPlayed = played;
            } else {
                warnings.push_back("stats.last_played_level: no island and level in range, ignored");
            }
        } else if (!last.is_null()) {
            warnings.push_back("stats.last_played_level: not an object, ignored");
        }
        readLevels(member("levels_data"), "stats.levels_data", s.levels, warnings);
        readLevels(member("expert_levels_data"), "stats.expert_levels_data", s.expertLevels, warnings);
        // Null is tested first because countOf would warn of it as "not a number", and a missing
        // sum is no error.
        if (!member("spent_coins").is_null())
            if (auto n = countOf(member("spent_coins"), "stats.spent_coins", warnings)) s.spentCoins = *n;
        readCounts(member("spent_for_purchases"), "stats.spent_for_purchases", s.spentForPurchases, warnings);
        readCounts(member("purchases"), "stats.purchases", s.purchases, warnings);
    }
    if (!paidMoney.is_null()) {
        if (!paidMoney.is_number()) {
            warnings.push_back("paidMoney: not a number, taken as 0");
        } else {
            const double d = paidMoney.get<double>();
            // Money out of range falls back to 0 and is not cut to the bound as counts are, so a
            // senseless sum is not reported as a huge payment.
            if (d < 0 || d > MAX_MONEY) {
                warnings.push_back("paidMoney: out of range (" + paidMoney.dump() + "), taken as 0");
            } else {
                s.paidMoney = d;
            }
        }
    }
    // An absent timestamp stays silent and leaves serverTime at its default. The value is held to
    // MAX_TIME while still unsigned, before the cast to a signed type.
    if (!timestamp.is_null())
        if (auto t = countOf(timestamp, "timestamp", warnings)) s.serverTime = int64_t(std::min<uint64_t>(*t, uint64_t(MAX_TIME)));
    return s;
}

// ---------------------------------------------------------------------------
// The leaves
// ---------------------------------------------------------------------------

namespace {

// Compares before adding, as the sum itself would wrap: UINT64_MAX - 1 plus 5 stops at UINT64_MAX
// instead of becoming 3.
uint64_t saturatingAdd(uint64_t a, uint64_t b) { return a > UINT64_MAX - b ? UINT64_MAX : a + b; }

// Coins or counts from a price: whole units, never below 0.
uint64_t wholeAmount(int64_t amount) { return amount < 0 ? 0 : uint64_t(amount); }

// Starts from an object, so that no counts are written as {} and not as null.
runtime::Json countsObject(const PaymentLogCounts& counts) {
    runtime::Json o = runtime::Json::object();
    for (const auto& [name, n] : counts) o[name] = n;
    return o;
}

// A name new to the target starts at 0 through operator[]. No bound on names is checked here;
// callers keep it when they fill the tables.
void addCounts(PaymentLogCounts& into, const PaymentLogCounts& from) {
    for (const auto& [name, n] : from) into[name] = saturatingAdd(into[name], n);
}

// Without a player the first level of the first island stands in, so the level-keyed leaves have a
// valid key from the start.
LevelId playersCurrentLevel(const PaymentLogContext& context) {
    if (context.player) return const_cast<Player*>(context.player)->progress().currentLevel();
    return LevelId(1, 1);
}

// The level the tries and chains are counted for until a level starts.
LevelId firstCurrentLevel(const PaymentLogStats& stats, const PaymentLogContext& context) {
    return stats.lastPlayed ? stats.lastPlayed->level : playersCurrentLevel(context);
}

// The name of the last purchase: a store product's code, or a buy's log name
// ("Booster" appended for boosters).
class PaymentLogPurchaseName : public PaymentLogPaymentParam {
public:
    using PaymentLogPaymentParam::PaymentLogPaymentParam;
    void buyItem(const PaymentLogItem& item) override { name_ = getItemName(item) + (item.isBooster() ? "Booster" : ""); }
    void startPayment(const StorePurchase& description) override { name_ = description.code; }
    void addValue(runtime::Json& target) override {
        if (name_) saveValue(target, *name_);
    }

private:
    // Empty until the first buy or payment start, and nothing is written until then. It is not
    // cleared by addValue, so later records repeat the last name until another purchase replaces
    // it.
    std::optional<std::string> name_;
};

// The price that goes with the name above, set by the same two events so that both describe the
// same purchase. Only the amount is kept, without its currency.
class PaymentLogPurchasePrice : public PaymentLogPaymentParam {
public:
    using PaymentLogPaymentParam::PaymentLogPaymentParam;
    void buyItem(const PaymentLogItem& item) override { price_ = double(item.price.amount); }
    void startPayment(const StorePurchase& description) override { price_ = description.amount; }
    void addValue(runtime::Json& target) override {
        if (price_) saveValue(target, *price_);
    }

private:
    std::optional<double> price_;
};

// The player's coins or lives, noted at each buy and payment start.
class PaymentLogPlayerCount : public PaymentLogPaymentParam {
public:
    PaymentLogPlayerCount(std::string field, const PaymentLogContext& context, bool lives)
        : PaymentLogPaymentParam(std::move(field)), context_(context), lives_(lives) {}
    void buyItem(const PaymentLogItem&) override { note(); }
    void startPayment(const StorePurchase&) override { note(); }
    void addValue(runtime::Json& target) override { saveValue(target, value_); }

private:
    // Takes the value at the moment of the event, so a record written later still shows what the
    // player had then. Before the first event, or without a player, it is 0. Negative lives are
    // written as 0, since the cast would turn -1 into 4294967295.
    void note() {
        if (!context_.player) return;
        if (lives_) {
            const int32_t n = context_.player->lives().count();
            value_ = n < 0 ? 0 : uint32_t(n);
        } else {
            value_ = context_.player->coinsCount();
        }
    }
    PaymentLogContext context_;
    bool lives_;
    uint32_t value_ = 0;
};

// A tally that keeps the event that triggers a record out of that record: it
// is counted from the next record on.
template <typename Value>
struct DelayedTally {
    // Events add to pending and a record shows committed, then merges the two. With 10 committed,
    // a purchase of 5 leaves the next record at 10 and the one after it at 15.
    Value committed{}, pending{};
};

class PaymentLogPaidMoney : public PaymentLogPaymentParam {
public:
    PaymentLogPaidMoney(std::string field, double paidMoney) : PaymentLogPaymentParam(std::move(field)) {
        tally_.committed = paidMoney;
    }
    void handlePurchaseSuccess(const StorePurchase& product) override {
        // One NaN or infinite amount would spoil the running sum for good, so only positive finite
        // amounts are added.
        if (product.amount > 0 && std::isfinite(product.amount)) tally_.pending += product.amount;
    }
    void addValue(runtime::Json& target) override {
        // Written before the merge; the other way round, the payment behind this record would
        // already be in it.
        saveValue(target, tally_.committed);
        tally_.committed += tally_.pending;
        tally_.pending = 0;
    }

private:
    DelayedTally<double> tally_;
};

// Purchases per name: a buy under its log name, a confirmed payment under its store code.
class PaymentLogPurchases : public PaymentLogPaymentParam {
public:
    // The seed goes straight to committed, so counts from the statistics show in the first record.
    PaymentLogPurchases(std::string field, PaymentLogCounts seed = {}) : PaymentLogPaymentParam(std::move(field)) {
        tally_.committed = std::move(seed);
    }
    void buyItem(const PaymentLogItem& item) override {
        if (listening_) count(getItemName(item));
    }
    void handlePurchaseSuccess(const StorePurchase& product) override {
        if (listening_) count(product.code);
    }
    void addValue(runtime::Json& target) override {
        saveValue(target, countsObject(tally_.committed));
        // Pending must be cleared after the merge, or the same purchases would be added again at
        // the next record.
        addCounts(tally_.committed, tally_.pending);
        tally_.pending.clear();
    }

protected:
    // The two table sizes are added up, so a name in both counts twice. That can only make the
    // bound bite sooner, and the merged table never grows past it through new names.
    void count(const std::string& name) {
        // New names past the bound are not tracked; the tally stays bounded for any run.
        if (!tally_.committed.count(name) && !tally_.pending.count(name) &&
            tally_.committed.size() + tally_.pending.size() >= PaymentLogStats::MAX_NAMES)
            return;
        tally_.pending[name] = saturatingAdd(tally_.pending[name], 1);
    }
    // Clears pending as well, so a purchase not yet shown cannot turn up in the tally of a later
    // round.
    void empty() {
        tally_.committed.clear();
        tally_.pending.clear();
    }
    DelayedTally<PaymentLogCounts> tally_;
    // Subclasses switch this at level starts and ends; while it is off, purchases are dropped, not
    // kept for later.
    bool listening_ = true;
};

// Purchases between rounds: listens from the end of a round to the next level start.
class PaymentLogBeforeGamePurchases : public PaymentLogPurchases, public IGameLevelListener {
public:
    using PaymentLogPurchases::PaymentLogPurchases;
    void startLevel(const LevelId&) override { listening_ = false; }
    // A new pause begins here, so the last one's tally goes. Clearing it at the end and not at the
    // start of a round keeps it readable during the round. Listening is on from construction,
    // which covers purchases before the first level.
    void endLevel(bool) override {
        empty();
        listening_ = true;
    }
};

// Purchases in this round: listens from a level start to the round's end.
class PaymentLogInGamePurchases : public PaymentLogPurchases, public IGameLevelListener {
public:
    // Off until a level starts, unlike the base class, so purchases before the first round are not
    // taken for part of one.
    explicit PaymentLogInGamePurchases(std::string field) : PaymentLogPurchases(std::move(field)) { listening_ = false; }
    void startLevel(const LevelId&) override {
        empty();
        listening_ = true;
    }
    void endLevel(bool) override { listening_ = false; }
};

// Coins per item log name (the price cut to whole units, whatever its currency).
class PaymentLogSpentCoinsForPurchases : public PaymentLogPurchases {
public:
    using PaymentLogPurchases::PaymentLogPurchases;
    void buyItem(const PaymentLogItem& item) override {
        if (listening_) spend(getItemName(item), wholeAmount(item.price.amount));
    }
    // Does nothing on purpose: the base class would count the confirmed payment under its store
    // code, as a 1 among sums of coins.
    void handlePurchaseSuccess(const StorePurchase&) override {}

protected:
    // Virtual so that a subclass can choose where the amount goes. Here it waits in pending and
    // joins the sum after the next record, under the same bound on names as count().
    virtual void spend(const std::string& name, uint64_t amount) {
        if (!tally_.committed.count(name) && !tally_.pending.count(name) &&
            tally_.committed.size() + tally_.pending.size() >= PaymentLogStats::MAX_NAMES)
            return;
        tally_.pending[name] = saturatingAdd(tally_.pending[name], amount);
    }
};

// Coins spent between rounds; counted at once, so the next round's first record shows them.
class PaymentLogSpentCoinsForPurchasesBeforeGame : public PaymentLogSpentCoinsForPurchases, public IGameLevelListener {
public:
    using PaymentLogSpentCoinsForPurchases::PaymentLogSpentCoinsForPurchases;
    void startLevel(const LevelId&) override { listening_ = false; }
    void endLevel(bool) override {
        empty();
        listening_ = true;
    }

protected:
    // Goes around pending, which therefore stays empty, and the merge in addValue has nothing to
    // add. For the same reason the bound looks at committed alone.
    void spend(const std::string& name, uint64_t amount) override {
        if (!tally_.committed.count(name) && tally_.committed.size() >= PaymentLogStats::MAX_NAMES) return;
        tally_.committed[name] = saturatingAdd(tally_.committed[name], amount);
    }
};

// Coins spent in the current round. It keeps the delayed tally of its base, so a buy in the round
// shows from the record after the next merge.
class PaymentLogSpentCoinsForPurchasesInGame : public PaymentLogSpentCoinsForPurchases, public IGameLevelListener {
public:
    explicit PaymentLogSpentCoinsForPurchasesInGame(std::string field) : PaymentLogSpentCoinsForPurchases(std::move(field)) {
        listening_ = false;
    }
    void startLevel(const LevelId&) override {
        empty();
        listening_ = true;
    }
    void endLevel(bool) override { listening_ = false; }
};

// Coins of coin-priced buys; the in-game one starts again at every round end.
class PaymentLogSpentCoinsAmount : public PaymentLogParam, public IInGameBuyer, public IGameLevelListener {
public:
    PaymentLogSpentCoinsAmount(std::string field, bool inGame, uint64_t seed = 0)
        : PaymentLogParam(std::move(field)), inGame_(inGame) {
        tally_.committed = seed;
    }
    void buyItem(const PaymentLogItem& item) override {
        // Buys in another currency are left out here, whereas the per-name sums above take any
        // price.
        if (item.price.currency == Currency::COINS) tally_.pending = saturatingAdd(tally_.pending, wholeAmount(item.price.amount));
    }
    void startLevel(const LevelId&) override {}
    void endLevel(bool) override {
        // Drops pending too. Since nothing is reset at a level start, coins spent between two
        // rounds stay in the sum of the round that follows.
        if (inGame_) tally_ = {};
    }
    void addValue(runtime::Json& target) override {
        saveValue(target, tally_.committed);
        tally_.committed = saturatingAdd(tally_.committed, tally_.pending);
        tally_.pending = 0;
    }

private:
    bool inGame_;
    DelayedTally<uint64_t> tally_;
};

// A value per level (ordinary and expert tables); the level last started is current.
class PaymentLogLevelKeyed : public PaymentLogParam, public IGameLevelListener {
public:
    PaymentLogLevelKeyed(std::string field, LevelId current, PaymentLogStats::LevelTable levels,
                         PaymentLogStats::LevelTable expertLevels)
        : PaymentLogParam(std::move(field)), current_(current), levels_(std::move(levels)), expertLevels_(std::move(expertLevels)) {}
    void startLevel(const LevelId& levelId) override { current_ = levelId; }

protected:
    // Finds the current level's entry in the table its expert flag selects. Reading passes false,
    // so that writing a record adds no entries. The pointer leads into the table, so changes
    // through it are kept; null means no entry, or no room for a new one.
    PaymentLogStats::LevelData* currentEntry(bool create) {
        auto& table = current_.expert() ? expertLevels_ : levels_;
        const auto key = std::make_pair(current_.island(), current_.level());
        auto it = table.find(key);
        if (it != table.end()) return &it->second;
        if (!create || table.size() >= PaymentLogStats::MAX_LEVELS) return nullptr;
        return &table[key];
    }
    LevelId current_;

private:
    PaymentLogStats::LevelTable levels_, expertLevels_;
};

// Counts every finished round of the current level, won or lost. The level must have been
// announced by startLevel first, or the try goes to the level given at construction.
class PaymentLogLevelTries : public PaymentLogLevelKeyed {
public:
    using PaymentLogLevelKeyed::PaymentLogLevelKeyed;
    void endLevel(bool) override {
        if (auto* entry = currentEntry(true)) entry->tries = saturatingAdd(entry->tries, 1);
    }
    void addValue(runtime::Json& target) override {
        // A level without an entry has not been tried and is written as 0.
        const auto* entry = currentEntry(false);
        saveValue(target, entry ? entry->tries : 0);
    }
};

// The cards left at the end of the current level's last rounds, as a list or as their mean.
class PaymentLogCardsLeftChain : public PaymentLogLevelKeyed, public IGameModelListener {
public:
    PaymentLogCardsLeftChain(std::string field, bool average, LevelId current, PaymentLogStats::LevelTable levels,
                             PaymentLogStats::LevelTable expertLevels)
        : PaymentLogLevelKeyed(std::move(field), current, std::move(levels), std::move(expertLevels)), average_(average) {}
    // The model is not owned: it is read at the round's end, so it has to live until then or be
    // replaced here before it goes.
    void setGameModel(GameModel* model) override { model_ = model; }
    void endLevel(bool) override {
        if (!model_) return;
        // With the table full and this level not in it there is no entry, and the round's result
        // is dropped.
        auto* entry = currentEntry(true);
        if (!entry) return;
        entry->chains.push_back(model_->cardsLeft());
        // Erases from the front, so the newest values stay. A list from the statistics can be
        // longer than CHAIN_LENGTH, in which case several values go at once.
        if (entry->chains.size() > PaymentLogStats::CHAIN_LENGTH)
            entry->chains.erase(entry->chains.begin(), entry->chains.end() - PaymentLogStats::CHAIN_LENGTH);
    }
    void addValue(runtime::Json& target) override {
        const auto* entry = currentEntry(false);
        // With no rounds known the field is left out; this also keeps the mean below from dividing
        // by 0.
        if (!entry || entry->chains.empty()) return;
        if (!average_) {
            saveValue(target, entry->chains);
            return;
        }
        // The 0.0 makes the sum a double; an integer start value would add in whole numbers. Cards
        // left of 4, 7 and 1 give 12 / 3 = 4.
        const double sum = std::accumulate(entry->chains.begin(), entry->chains.end(), 0.0);
        saveValue(target, sum / double(entry->chains.size()));
    }

private:
    bool average_;
    GameModel* model_ = nullptr;
};

// Seconds since the last played level's time for the first record, then since the record before.
class PaymentLogLastPassedAgo : public PaymentLogParam {
public:
    PaymentLogLastPassedAgo(std::string field, const PaymentLogStats& stats, const runtime::Clock& clock)
        : PaymentLogParam(std::move(field)), clock_(clock) {
        // Both times come from the server and 0 means unknown, so without either there is no base
        // and the first record has no value. The gap between them is fixed here, and time from now
        // on is measured with the monotonic clock, which changes to the device's time do not move.
        if (stats.lastPlayed && stats.lastPlayed->time != 0 && stats.serverTime != 0) {
            hasBase_ = true;
            baseOffset_ = double(stats.serverTime - stats.lastPlayed->time);
            baseMoment_ = clock_.monotonicMs();
        }
    }
    void addValue(runtime::Json& target) override {
        const int64_t now = clock_.monotonicMs();
        // With server time 1000 and last play at 400 the offset is 600; a first record 2500 ms
        // later gives 602.5, written as 602.
        if (hasBase_) saveValue(target, int64_t(std::floor(double(now - baseMoment_) / 1000.0 + baseOffset_)));
        hasBase_ = true;
        // The offset belongs to the first record only. Each call makes its own moment the new
        // base, even when nothing was written: a record 1500 ms later gives 1.
        baseOffset_ = 0;
        baseMoment_ = now;
    }

private:
    // Held by reference, so the clock has to outlive the leaf.
    const runtime::Clock& clock_;
    bool hasBase_ = false;
    double baseOffset_ = 0;
    int64_t baseMoment_ = 0;
};

// Changes at a level's start, not its end, so during a round it already names the level being
// played.
class PaymentLogLastPlayedLevel : public PaymentLogParam, public IGameLevelListener {
public:
    PaymentLogLastPlayedLevel(std::string field, LevelId level) : PaymentLogParam(std::move(field)), level_(level) {}
    void startLevel(const LevelId& levelId) override { level_ = levelId; }
    void endLevel(bool) override {}
    void addValue(runtime::Json& target) override {
        saveValue(target, runtime::Json{{"island", level_.island()}, {"level", level_.level()}, {"expert", level_.expert()}});
    }

private:
    LevelId level_;
};

// Expert levels are set apart by 1000: ordinal 37 gives 37 for the ordinary level and 1037 for the
// expert one.
uint32_t levelNumber(const LevelId& levelId) {
    return IslandsStorage::getLevelOrdinalLevelId(levelId) + (levelId.expert() ? 1000 : 0);
}

// Holds 0 outside a round, so a value other than 0 means a level has started and not yet ended.
class PaymentLogGameLevelNum : public PaymentLogParam, public IGameLevelListener {
public:
    using PaymentLogParam::PaymentLogParam;
    void startLevel(const LevelId& levelId) override { value_ = levelNumber(levelId); }
    void endLevel(bool) override { value_ = 0; }
    void addValue(runtime::Json& target) override { saveValue(target, value_); }

private:
    uint32_t value_ = 0;
};

// A value read from the last round model given; nothing without one.
class PaymentLogModelValue : public PaymentLogParam, public IGameModelListener {
public:
    using Read = std::function<runtime::Json(GameModel&)>;
    // The function is kept and run at each record, so the value is the model's state at that
    // moment and not at the time the model was given.
    PaymentLogModelValue(std::string field, Read read) : PaymentLogParam(std::move(field)), read_(std::move(read)) {}
    void setGameModel(GameModel* model) override { model_ = model; }
    void addValue(runtime::Json& target) override {
        if (model_) saveValue(target, read_(*model_));
    }

private:
    Read read_;
    GameModel* model_ = nullptr;
};

// Counts the bonus cards opened from the deck by type name. The tally is emptied at the round's
// end, so each round starts from nothing.
class PaymentLogBonusCards : public PaymentLogParam,
                             public IGameModelListener,
                             public INextDeckCardListener,
                             public IGameLevelListener {
public:
    using PaymentLogParam::PaymentLogParam;
    void setGameModel(GameModel* model) override { model_ = model; }
    void openNextDeckCard() override {
        if (!model_) return;
        // The card is read from the model when the event comes, so the event has to follow the
        // opening of the card. There may be no open card, hence the test before the call on it.
        const auto& card = model_->openedDeckCard();
        if (card && card->isBonus()) counts_[card->typeName()] += 1;
    }
    void startLevel(const LevelId&) override {}
    void endLevel(bool) override { counts_.clear(); }
    void addValue(runtime::Json& target) override { saveValue(target, countsObject(counts_)); }

private:
    GameModel* model_ = nullptr;
    PaymentLogCounts counts_;
};

// Follows boosters through one round: those held at the last reset, bought before the round,
// bought in it and used in it. A reset comes at construction and at every round end, so the pause
// before a level belongs to the coming round.
class PaymentLogBoosters : public PaymentLogParam, public IGameLevelListener, public IInGameBuyer, public IUseBoosterListener {
public:
    PaymentLogBoosters(std::string field, const PaymentLogContext& context)
        : PaymentLogParam(std::move(field)), context_(context) {
        reset();
    }
    void startLevel(const LevelId&) override { inRound_ = true; }
    void endLevel(bool) override { reset(); }
    void buyItem(const PaymentLogItem& item) override {
        if (!item.isBooster()) return;
        // Buys in a round wait in pending_, so the record such a buy brings does not show it yet.
        // Buys between rounds are counted at once.
        add(inRound_ ? pending_ : boughtBefore_, item.id);
    }
    void useBooster(const PaymentLogItem& booster) override { add(usedIn_, booster.id); }
    void addValue(runtime::Json& target) override {
        saveValue(target, runtime::Json{{"before", countsObject(before_)},
                                        {"bought_before", countsObject(boughtBefore_)},
                                        {"bought_in", countsObject(boughtIn_)},
                                        {"used_in", countsObject(usedIn_)}});
        addCounts(boughtIn_, pending_);
        pending_.clear();
    }

private:
    // Ids beyond MAX_NAMES are ignored while known ones go on counting, which bounds each table by
    // itself.
    static void add(PaymentLogCounts& into, const std::string& id) {
        if (!into.count(id) && into.size() >= PaymentLogStats::MAX_NAMES) return;
        into[id] = saturatingAdd(into[id], 1);
    }
    void reset() {
        inRound_ = false;
        before_.clear();
        boughtBefore_.clear();
        boughtIn_.clear();
        pending_.clear();
        usedIn_.clear();
        // Notes the boosters held at this moment; an id listed twice counts 2. The ended round's
        // effect on the player's boosters has to be in place before endLevel for this to be right.
        if (context_.player)
            for (const auto& id : context_.player->boosters()) add(before_, id);
    }
    PaymentLogContext context_;
    bool inRound_ = false;
    PaymentLogCounts before_, boughtBefore_, boughtIn_, pending_, usedIn_;
};

// The player's place on the map: levels before the current one (plus 1000 for
// the expert levels).
class PaymentLogProgress : public PaymentLogParam {
public:
    PaymentLogProgress(std::string field, bool expert, const PaymentLogContext& context)
        : PaymentLogParam(std::move(field)), expert_(expert), context_(context) {}
    void addValue(runtime::Json& target) override {
        uint32_t value = expert_ ? 1000 : 0;
        if (context_.player) {
            auto& progress = const_cast<Player*>(context_.player)->getPlayerProgress(expert_);
            // Expert progress that is not set up has no current level to ask for, so the value
            // stays at the bare 1000.
            if (!expert_ || progress.isInited()) {
                const uint32_t ordinal = IslandsStorage::getLevelOrdinalLevelId(progress.currentLevel());
                // Ordinal 37 means 36 levels lie before it, or 1036 for expert. Ordinal 0 is kept
                // apart because subtracting 1 from an unsigned 0 would wrap to a huge number.
                value += ordinal == 0 ? 0 : ordinal - 1;
            }
        }
        saveValue(target, value);
    }

private:
    bool expert_;
    PaymentLogContext context_;
};

// Watches the last sale started without keeping it alive. Once the sale is gone or no longer
// active the field is left out, and no end event is needed for that.
class PaymentLogSale : public PaymentLogParam, public ISaleListener {
public:
    using PaymentLogParam::PaymentLogParam;
    void startSale(const std::weak_ptr<IPaymentLogSale>& sale) override { sale_ = sale; }
    void addValue(runtime::Json& target) override {
        auto sale = sale_.lock();
        if (!sale || !sale->isActive()) return;
        saveValue(target, runtime::Json{{"type", sale->type()}, {"time_left", sale->secondsLeft()}});
    }

private:
    std::weak_ptr<IPaymentLogSale> sale_;
};

// The round in progress: written only between a level start and its end.
class PaymentLogGame : public PaymentLogNode {
public:
    using PaymentLogNode::PaymentLogNode;
    // The base call hands the event on to the children; without it the leaves under this node
    // would not learn that a level began.
    void startLevel(const LevelId& levelId) override {
        PaymentLogNode::startLevel(levelId);
        inProgress_ = true;
    }
    void endLevel(bool won) override {
        PaymentLogNode::endLevel(won);
        inProgress_ = false;
    }
    // Outside a round the children are not called at all, so their pending amounts are not merged
    // either and wait for a record written in a round.
    void addValue(runtime::Json& target) override {
        if (inProgress_) PaymentLogNode::addValue(target);
    }

private:
    bool inProgress_ = false;
};

// Builds a leaf and returns it under the base pointer type, so leaves of different classes fit the
// same lists.
template <typename T, typename... Args>
PaymentLogParamPtr make(Args&&... args) {
    return std::make_shared<T>(std::forward<Args>(args)...);
}

PaymentLogParamPtr modelValue(const char* field, PaymentLogModelValue::Read read) {
    return std::make_shared<PaymentLogModelValue>(field, std::move(read));
}

}  // namespace

// Depth-first search for the longest row of open cards in which each card can interact with the
// next and none is used twice. The number of orders grows explosively with the cards, so budget
// limits the steps. When it runs out the result is the longest row found so far, which may be
// below the true maximum. No open cards give 0, otherwise it is at least 1.
uint32_t longestOpenCardsChain(const GameModel& model, uint32_t budget) {
    const std::vector<CardPtr> open = model.field().findOpenedCardsWithRule([](const Card&) { return true; }, 0);
    if (open.empty()) return 0;
    std::vector<bool> used(open.size(), false);
    uint32_t best = 1;
    uint32_t steps = 0;
    std::function<void(std::size_t, uint32_t)> walk = [&](std::size_t last, uint32_t length) {
        best = std::max(best, length);
        // A row of all open cards cannot be beaten. Every later call returns here as well, so the
        // search unwinds quickly: for A-B-C, started at A, it stops at 3.
        if (best == open.size()) return;
        for (std::size_t next = 0; next < open.size(); ++next) {
            // Cards already in the row cost nothing, while any other candidate costs a step even
            // if it turns out not to interact. Past the budget no new card is tried and the open
            // calls run out.
            if (used[next] || ++steps > budget) continue;
            if (!open[last]->couldInteractWithCard(*open[next])) continue;
            used[next] = true;
            walk(next, length + 1);
            // Frees the card again, so that other rows can use it in another place.
            used[next] = false;
        }
    };
    // Every card is tried as the start, since a row found from one card may miss a longer one that
    // begins elsewhere.
    for (std::size_t start = 0; start < open.size() && steps <= budget; ++start) {
        used[start] = true;
        walk(start, 1);
        used[start] = false;
    }
    return best;
}

// Leaves are built with their own copies of the statistics, so stats is not needed afterwards. The
// player and the clock are held by pointer or reference and have to outlive the tree.
std::vector<PaymentLogParamPtr> makePaymentLogTree(const PaymentLogStats& stats, const PaymentLogContext& context) {
    const runtime::Clock& clock = context.clock ? *context.clock : runtime::Clock::instance();
    // One starting level for all level-keyed leaves, so that tries, chains and the last played
    // level agree before any level starts.
    const LevelId current = firstCurrentLevel(stats, context);

    auto state = std::make_shared<PaymentLogNode>("state");
    state->addParam(make<PaymentLogPlayerCount>("coins", context, false));
    state->addParam(make<PaymentLogPlayerCount>("lives", context, true));
    state->addParam(make<PaymentLogProgress>("progress", false, context));
    state->addParam(make<PaymentLogProgress>("expert_progress", true, context));
    state->addParam(make<PaymentLogLastPlayedLevel>("last_played_level", current));

    auto game = std::make_shared<PaymentLogGame>("game");
    game->addParam(make<PaymentLogGameLevelNum>("level_num"));
    game->addParam(modelValue("cards_left", [](GameModel& m) { return runtime::Json(m.cardsLeft()); }));
    game->addParam(modelValue("chain_length", [](GameModel& m) { return runtime::Json(longestOpenCardsChain(m)); }));
    game->addParam(modelValue("deck_cards", [](GameModel& m) { return runtime::Json(m.cardsInDeck()); }));
    // The before and in pairs get the same events and divide them by their listening state, so a
    // purchase lands in one of the two and not in both.
    game->addParam(make<PaymentLogBeforeGamePurchases>("purchases_before_game"));
    game->addParam(make<PaymentLogInGamePurchases>("purchases_in_game"));
    game->addParam(make<PaymentLogSpentCoinsForPurchasesBeforeGame>("spent_before_game"));
    game->addParam(make<PaymentLogSpentCoinsForPurchasesInGame>("spent_in_game"));
    game->addParam(make<PaymentLogSpentCoinsAmount>("total_spent_in_game", true));
    game->addParam(modelValue("current_streak", [](GameModel& m) { return runtime::Json(m.currentStreak()); }));
    game->addParam(modelValue("max_streak", [](GameModel& m) { return runtime::Json(m.maxStreak()); }));
    game->addParam(make<PaymentLogBonusCards>("bonus_cards"));
    game->addParam(make<PaymentLogBoosters>("boosters", context));
    game->addParam(modelValue("time_left", [](GameModel& m) { return runtime::Json(m.timeLeft()); }));

    // This run's tries count from 0, for the level the statistics name as last played.
    PaymentLogStats::LevelTable sessionLevels;
    // Same leaf classes as under "total" but without seeds, so the two differ by exactly what the
    // statistics brought in.
    auto session = std::make_shared<PaymentLogNode>("session");
    session->addParam(make<PaymentLogLevelTries>("tries", current, sessionLevels, sessionLevels));
    session->addParam(make<PaymentLogSpentCoinsAmount>("spent_coins", false, 0));
    session->addParam(make<PaymentLogPurchases>("purchases"));
    session->addParam(make<PaymentLogSpentCoinsForPurchases>("spent_for_purchases"));

    auto total = std::make_shared<PaymentLogNode>("total");
    // Seeded with the level tables: a level with 4 tries in the statistics shows 5 after one more
    // round, while the session shows 1.
    total->addParam(make<PaymentLogLevelTries>("tries", current, stats.levels, stats.expertLevels));
    total->addParam(make<PaymentLogLastPassedAgo>("last_level_passed_ago", stats, clock));
    total->addParam(make<PaymentLogSpentCoinsAmount>("spent_coins", false, stats.spentCoins));
    total->addParam(make<PaymentLogSpentCoinsForPurchases>("spent_for_purchases", stats.spentForPurchases));
    total->addParam(make<PaymentLogPurchases>("purchases", stats.purchases));
    // The list and its mean are two leaves with separate copies of the tables. They stay in step
    // because both get the same seeds and the same events.
    total->addParam(make<PaymentLogCardsLeftChain>("cards_left_chains", false, current, stats.levels, stats.expertLevels));
    total->addParam(make<PaymentLogCardsLeftChain>("avg_cards_left_chains", true, current, stats.levels, stats.expertLevels));
    total->addParam(make<PaymentLogPaidMoney>("paid_money", stats.paidMoney));

    // The top level of the record: single leaves beside the four nodes. Events have to be passed
    // to each of them, since a node only reaches its own children.
    return {make<PaymentLogPurchaseName>("purchase"),
            make<PaymentLogPurchasePrice>("price"),
            state,
            game,
            session,
            total,
            make<PaymentLogSale>("sale")};
}

}  // namespace game
