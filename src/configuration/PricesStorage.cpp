/*
 * Reads the payload's prices and rewards into one shared set of values and works out what each
 * purchase costs from them. Price lists are optional: with a list, the cost is the entry for the
 * tier or use count, and without one a built-in rule applies. Undo is the exception, as the coins
 * game derives its price from the level price and never looks at the list.
 */
#include "configuration/PricesStorage.h"

#include <algorithm>
#include <cmath>

#include "core/utils/ServerNumbers.h"
#include "configuration/GameType.h"

namespace game {

namespace {

// An empty optional means that the payload gave no price or list, which is different from a price
// of 0 or an empty list.
struct Values {
    Price booster{2147483647};
    std::optional<Price> wildCard;
    std::optional<std::vector<int64_t>> moreCards, undo, refillLives;
    uint32_t small = 500, big = 3000, invite = 5000;
};

Values& values() {
    static Values v;
    return v;
}

// A price: a whole number of coins, at most 9e15 (exact in a double); a
// negative one is free.
int64_t amountOf(const runtime::Json& v) {
    if (!v.is_number()) return 0;
    return int64_t(serverCount(v, 9000000000000000u, "prices").value_or(0));
}

// The caller has to pass an object. Entries that are not numbers become 0 and keep their place, so
// later entries still match their tier.
std::optional<std::vector<int64_t>> readList(const runtime::Json& prices, const char* key) {
    auto it = prices.find(key);
    if (it == prices.end() || !it->is_array()) return std::nullopt;
    std::vector<int64_t> list;
    for (const auto& entry : *it) list.push_back(amountOf(entry));
    return list;
}

// The entry at min(index, length - 1); an empty list has no entry, which costs 0.
int64_t entryAt(const std::vector<int64_t>& list, int64_t index) {
    if (list.empty()) return 0;
    // For the list 10, 20, 30, index 7 gives 30 and index -1 gives 10.
    index = std::clamp<int64_t>(index, 0, int64_t(list.size()) - 1);
    return list[size_t(index)];
}

uint32_t readReward(const runtime::Json& rewards, const char* key, uint32_t def) {
    if (!rewards.is_object()) return def;
    auto it = rewards.find(key);
    // A reward of 0 counts as not given and takes the default.
    if (it == rewards.end() || !it->is_number() || it->get<double>() == 0) return def;
    return uint32_t(serverCount(*it, 4294967295u, std::string("rewards.") + key).value_or(def));
}

}  // namespace

void PricesStorage::init(const runtime::Json& prices) {
    // Filled from the defaults and assigned whole at the end, so no price from an earlier payload
    // remains.
    Values v;
    if (prices.is_object()) {
        if (auto it = prices.find("booster"); it != prices.end() && it->is_number()) v.booster = Price(amountOf(*it));
        // Read after "booster", so this key wins when both give a price. It may be a plain number
        // or an object with a "price".
        if (auto it = prices.find("boosters"); it != prices.end()) {
            if (it->is_number()) v.booster = Price(amountOf(*it));
            else if (it->is_object() && it->contains("price")) v.booster = Price(amountOf((*it)["price"]));
        }
        // Only a positive price is kept; 0 or less leaves the wild card without a price.
        if (auto it = prices.find("wild_card"); it != prices.end() && it->is_number() && amountOf(*it) > 0)
            v.wildCard = Price(amountOf(*it));
        v.moreCards = readList(prices, "more_cards");
        v.undo = readList(prices, "undo");
        v.refillLives = readList(prices, "refill_lives");
        const runtime::Json rewards = prices.value("rewards", runtime::Json());
        v.small = readReward(rewards, "small_request", 500);
        v.big = readReward(rewards, "big_request", 3000);
        v.invite = readReward(rewards, "for_invite", 5000);
    }
    values() = v;
}

void PricesStorage::reset() { values() = Values{}; }

// One price holds for all boosters, so the id plays no part.
Price PricesStorage::getBoosterPrice(const std::string&) { return values().booster; }
std::optional<Price> PricesStorage::getWildCardPrice() { return values().wildCard; }

Price PricesStorage::calculateUndoPrice(uint32_t levelPrice, uint32_t usedCount) {
    if (GameType::isCoinsGame()) {
        // Half the level price per undo, cut to its two leading digits.
        int64_t rough = static_cast<int64_t>(std::floor(0.5 * double(levelPrice) * (double(usedCount) + 1)));
        int64_t scale = 1;
        while (rough / scale >= 100) scale *= 10;
        // For a level price of 1250 and two undos used, 0.5 * 1250 * 3 = 1875; scale stops at 100,
        // and 18 * 100 gives 1800. Amounts below 100 stay as they are.
        return Price(rough / scale * scale);
    }
    // The use count is the index itself, so the first undo takes the first entry. Without a list
    // the prices run 0, 3, 6.
    if (values().undo) return Price(entryAt(*values().undo, usedCount));
    return Price(3 * int64_t(usedCount));
}

Price PricesStorage::calculatePlayOnPrice(uint32_t tier) {
    if (tier == 0) return Price(0);
    // Tiers count from 1: tier 2 takes the second entry, or 1800 without a list.
    if (values().moreCards) return Price(entryAt(*values().moreCards, int64_t(tier) - 1));
    return Price(900 * int64_t(tier));
}

Price PricesStorage::refillLivesPrice(uint32_t neededCount) {
    if (!values().refillLives) return Price(0);
    // The cast comes before the subtraction, so a count of 0 gives -1 and takes the first entry.
    // In unsigned arithmetic it would wrap around and take the last one.
    return Price(entryAt(*values().refillLives, int64_t(neededCount) - 1));
}

uint32_t PricesStorage::REWARD_SMALL_AMOUNT() { return values().small; }
uint32_t PricesStorage::REWARD_BIG_AMOUNT() { return values().big; }
uint32_t PricesStorage::REWARD_FOR_INVITE_AMOUNT() { return values().invite; }

}  // namespace game
