/*
 * Turns the JSON of a start answer into the deal, giving defaults for missing or mistyped fields
 * instead of throwing. The constructors read through find, integerOf and textOf, which pass a null
 * along, so lookups chain without checks in between. Cards and wheel rewards keep the order of
 * their arrays up to a limit. The toObject methods write fewer fields than the constructors read.
 */
#include "game_management/module/totem/TotemGameData.h"

#include <cmath>

#include "core/logger/Log.h"

namespace game::totem {

namespace {

// The result points into `object` and is valid only as long as that value is. A key holding JSON
// null still gives a non-null pointer.
const runtime::Json* find(const runtime::Json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// A whole number of the signed 32-bit range, a fraction cut off; anything
// else gives 0.
int32_t integerOf(const runtime::Json* value) {
    if (!value || !value->is_number()) return 0;
    const double d = value->get<double>();
    // Tested before the cast, because casting an out-of-range double to int32_t is undefined. So
    // -2.7 gives -2, while 2147483647.5 gives 0.
    if (!std::isfinite(d) || d < -2147483648.0 || d > 2147483647.0) return 0;
    return int32_t(std::trunc(d));
}

std::string textOf(const runtime::Json* value) { return value && value->is_string() ? value->get<std::string>() : std::string(); }

}  // namespace

RewardData::RewardData(const runtime::Json& object) {
    if (!object.is_object()) return;
    type = textOf(find(object, "type"));
    count = integerOf(find(object, "count"));
    name = textOf(find(object, "name"));
    // A "random_count" that is not an object leaves both bounds at 0, and isRanged() then stays
    // false.
    if (const runtime::Json* range = find(object, "random_count")) {
        randomCountMin = integerOf(find(*range, "min"));
        randomCountMax = integerOf(find(*range, "max"));
    }
}

runtime::Json RewardData::toObject() const { return {{"type", type}, {"count", count}, {"name", name}}; }

CardData::CardData(const runtime::Json& object) {
    type = textOf(find(object, "type"));
    // JSON null leaves the reward unset, whereas an empty object gives a reward with default
    // fields.
    if (const runtime::Json* r = find(object, "reward"); r && r->is_object()) reward = RewardData(*r);
    if (const runtime::Json* e = find(object, "ends_game"); e && e->is_boolean()) endsGame = e->get<bool>();
}

runtime::Json CardData::toObject() const {
    return {{"type", type}, {"reward", reward ? reward->toObject() : runtime::Json(nullptr)}};
}

TotemGameData::TotemGameData(const runtime::Json& data) {
    if (const runtime::Json* cards = find(data, "cards"); cards && cards->is_array()) {
        if (cards->size() > MAX_CARDS)
            Log::w("TotemGameData", "a deal of " + std::to_string(cards->size()) + " cards: only the first " +
                                        std::to_string(MAX_CARDS) + " are kept");
        // An entry that is not an object still takes its place as a card with an empty type, so
        // later cards keep their positions. Of 70 entries, 0 to 63 are kept.
        for (std::size_t i = 0; i < cards->size() && i < MAX_CARDS; ++i) cards_.emplace_back((*cards)[i]);
    }
    if (const runtime::Json* rewards = find(data, "totem_random_reward_types"); rewards && rewards->is_array()) {
        if (rewards->size() > MAX_REWARDS)
            Log::w("TotemGameData", "a wheel of " + std::to_string(rewards->size()) + " rewards: only the first " +
                                        std::to_string(MAX_REWARDS) + " are kept");
        for (std::size_t i = 0; i < rewards->size() && i < MAX_REWARDS; ++i) rewards_.emplace_back((*rewards)[i]);
    }
    if (cards_.empty()) Log::w("TotemGameData", "Invalid totem game data: empty cards list");
}

// The pointer goes into the card list and is void once that list changes or destroy() runs.
const CardData* TotemGameData::getCard(std::size_t id) const {
    if (id >= cards_.size()) {
        Log::w("TotemGameData", "Totem game data error: _cards length(" + std::to_string(cards_.size()) +
                                    ") exceeded with id = " + std::to_string(id));
        return nullptr;
    }
    return &cards_[id];
}

// None can also mean that the first Totem card carries no reward; later Totem cards are not tried.
std::optional<RewardData> TotemGameData::getRewardTotemCard() const {
    for (const CardData& card : cards_)
        if (card.type == TotemCardTypes::CARD_TOTEM) return card.reward;
    return std::nullopt;
}

void TotemGameData::destroy() {
    cards_.clear();
    rewards_.clear();
    availableBoosters.clear();
    levelId = LevelId();
}

}  // namespace game::totem
