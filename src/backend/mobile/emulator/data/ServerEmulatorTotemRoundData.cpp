/*
 * Keeps one totem round as a single saved JSON record and pays its cards out one at a time. deal
 * opens the record, takeNextCard moves an index through the stored cards until the Death card or
 * the end of the list marks the round over, and isNextDue then reports that another deal is
 * wanted. dealNext builds that deal and empties the stored cards; the record opens again only when
 * deal is given a new deal, which also raises the round count that seeds the one after.
 */
#include "backend/mobile/emulator/data/ServerEmulatorTotemRoundData.h"

#include <algorithm>
#include <random>
#include <vector>

#include "backend/mobile/emulator/data/JsonFields.h"

namespace game {

namespace {

// A value that is not an array gives an empty one, and entries past max are dropped: a deal of 70
// cards keeps its first 64.
runtime::Json boundedArray(const runtime::Json& value, std::size_t max) {
    runtime::Json out = runtime::Json::array();
    if (!value.is_array()) return out;
    for (std::size_t i = 0; i < value.size() && i < max; ++i) out.push_back(value[i]);
    return out;
}

// The wire form of a dealt card: its type and its reward {type, count, name}, or null.
runtime::Json wireCard(const runtime::Json& card) {
    // Only the fields named here go out, so the ends_game mark of a Death card stays behind.
    const runtime::Json reward = json::member(card, "reward");
    runtime::Json out{{"type", json::textOr(json::member(card, "type"))}, {"reward", nullptr}};
    if (reward.is_object())
        out["reward"] = {{"type", json::textOr(json::member(reward, "type"))},
                         {"count", json::signedOr(json::member(reward, "count"), 0)},
                         {"name", json::textOr(json::member(reward, "name"))}};
    return out;
}

// Relies on unsigned wrap-around. std::hash would not do, as its result may differ between
// standard libraries and the deal would differ with it.
uint32_t fnv1a(const std::string& text) {
    uint32_t h = 2166136261u;
    for (unsigned char c : text) h = (h ^ c) * 16777619u;
    return h;
}

}  // namespace

void ServerEmulatorTotemRoundData::deal(const runtime::Json& deal) {
    // The old record is read for its round count, which must survive the overwrite below: 3
    // becomes 4, and a first deal gets 1.
    const runtime::Json before = property_.getValue();
    const uint32_t rounds = json::unsignedOr(json::member(before, "rounds"), 0) + 1;
    property_.setValue({{"cards", boundedArray(json::member(deal, "cards"), MAX_CARDS)},
                        {"next", 0},
                        {"over", false},
                        {"rounds", rounds},
                        {"island", json::unsignedOr(json::member(deal, "island"), 0)},
                        {"level", json::unsignedOr(json::member(deal, "level"), 0)},
                        {"rewards", boundedArray(json::member(deal, "totem_random_reward_types"), MAX_CARDS)}});
}

// The emptied card list that dealNext leaves also counts as running here; takeNextCard then finds
// no card at its index and pays nothing.
bool ServerEmulatorTotemRoundData::isRunning() const {
    const runtime::Json& round = property_.getValue();
    return round.is_object() && !json::isTrue(json::member(round, "over")) && json::member(round, "cards").is_array();
}

bool ServerEmulatorTotemRoundData::isNextDue() const {
    const runtime::Json& round = property_.getValue();
    return round.is_object() && json::isTrue(json::member(round, "over"));
}

std::optional<runtime::Json> ServerEmulatorTotemRoundData::takeNextCard() {
    if (!isRunning()) return std::nullopt;
    runtime::Json round = property_.getValue();
    const runtime::Json& cards = round["cards"];
    const uint32_t next = json::unsignedOr(json::member(round, "next"), 0);
    if (next >= cards.size()) return std::nullopt;
    runtime::Json card = wireCard(cards[next]);
    round["next"] = next + 1;
    // With eleven cards, taking index 10 stores next as 11 and ends the round; a Death card at
    // index 4 ends it with six cards unopened.
    if (card["type"] == "Death" || next + 1 >= cards.size()) round["over"] = true;
    property_.setValue(std::move(round));
    return card;
}

runtime::Json ServerEmulatorTotemRoundData::dealNext(const std::string& userId, uint32_t islandsCount) {
    runtime::Json round = property_.getValue();
    if (!round.is_object()) round = runtime::Json::object();
    const uint32_t rounds = json::unsignedOr(json::member(round, "rounds"), 0);
    // The draws below come in a fixed order, so adding, removing or moving one changes what is
    // drawn after it. The helper takes a plain remainder because the standard does not fix the
    // results of std::uniform_int_distribution.
    std::mt19937 random(uint32_t(rounds) * 2654435761u ^ fnv1a(userId));
    auto below = [&random](uint32_t n) { return n == 0 ? 0u : uint32_t(random() % n); };

    // Where the next totem stands.
    const uint32_t island = std::max(1u, json::unsignedOr(json::member(round, "island"), 1));
    const uint32_t level = std::max(1u, json::unsignedOr(json::member(round, "level"), 1));
    const uint32_t lastOrdinal = std::max(1u, islandsCount) * LEVELS_PER_ISLAND;
    // Levels are counted from 1 across all islands: island 2, level 12 is 30, and 9 more is 39,
    // which the return turns into island 3, level 3. Capping the island at 1000 keeps the product
    // from overflowing.
    const uint32_t ordinal =
        std::min(lastOrdinal, (std::min(island, 1000u) - 1) * LEVELS_PER_ISLAND + std::min(level, LEVELS_PER_ISLAND) +
                                  LEVELS_BETWEEN_TOTEMS);

    // The wheel's table, and the Totem card's reward from it.
    runtime::Json rewards = json::member(round, "rewards");
    if (!rewards.is_array() || rewards.empty())
        rewards = runtime::Json::array({{{"type", "coins"}, {"count", 300}},
                                        {{"type", "coins"}, {"count", 1000}},
                                        {{"type", "wild_cards"}, {"count", 1}},
                                        {{"type", "lives"}, {"count", 1}},
                                        {{"type", "infinite_lives"}, {"count", 2}}});
    std::vector<runtime::Json> choices;
    for (const auto& entry : rewards) {
        const std::string type = json::textOr(json::member(entry, "type"));
        if (type.empty() || type == "booster") continue;
        int32_t count = json::signedOr(json::member(entry, "count"), 0);
        const runtime::Json range = json::member(entry, "random_count");
        // A range with a positive max replaces the plain count by its min, and the next line lifts
        // anything below 1: a min of 0 pays 1.
        if (json::signedOr(json::member(range, "max"), 0) > 0) count = json::signedOr(json::member(range, "min"), 0);
        choices.push_back({{"type", type}, {"count", std::max(1, count)}});
    }
    // A table of nothing but boosters leaves no choice, and the pick below needs at least one
    // entry to index.
    if (choices.empty()) choices.push_back({{"type", "coins"}, {"count", 300}});
    const runtime::Json totemReward = choices[below(uint32_t(choices.size()))];

    runtime::Json cards = runtime::Json::array();
    // The two coin kinds take a second draw for the amount: a 6 followed by a 3 gives BigCoins of
    // 100 * (2 + 3) = 500.
    for (int i = 0; i < 9; ++i) {
        const uint32_t pick = below(9);
        if (pick < 5)
            cards.push_back({{"type", "Coins"}, {"reward", {{"type", "coins"}, {"count", 25 * int32_t(1 + below(4))}}}});
        else if (pick < 7)
            cards.push_back({{"type", "BigCoins"}, {"reward", {{"type", "coins"}, {"count", 100 * int32_t(2 + below(4))}}}});
        else
            cards.push_back({{"type", "Life"}, {"reward", {{"type", "lives"}, {"count", 1}}}});
    }
    cards.push_back({{"type", "Totem"}, {"reward", totemReward}});
    cards.push_back({{"type", "Death"}, {"ends_game", true}});
    // A Fisher-Yates shuffle written out, since std::shuffle may order the cards differently in
    // another library.
    for (std::size_t i = cards.size() - 1; i > 0; --i) std::swap(cards[i], cards[below(uint32_t(i + 1))]);
    // Death in slot 0 trades with slot 10, in slot 1 with slot 9. There is only one such card, so
    // the card coming forward is never another Death.
    for (std::size_t i = 0; i < 2; ++i)
        if (cards[i]["type"] == "Death") std::swap(cards[i], cards[cards.size() - 1 - i]);

    // Clearing the flag stops isNextDue from asking for a second deal; the round count and the
    // reward table stay in the record.
    round["over"] = false;
    round["cards"] = runtime::Json::array();
    property_.setValue(round);
    return {{"island", (ordinal - 1) / LEVELS_PER_ISLAND + 1},
            {"level", (ordinal - 1) % LEVELS_PER_ISLAND + 1},
            {"cards", std::move(cards)},
            {"totem_random_reward_types", rewards}};
}

}  // namespace game
