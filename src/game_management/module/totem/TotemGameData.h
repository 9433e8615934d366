#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/destroyer/IDestroyable.h"
#include "model/LevelId.h"
#include "runtime/Json.h"

// The totem mini-game: a round of face-down cards dealt by the server, opened
// in the server's order whatever slot the player touches.
namespace game::totem {

// The kinds of totem card.
struct TotemCardTypes {
    static constexpr const char* CARD_COINS = "Coins";
    static constexpr const char* CARD_BIG_COINS = "BigCoins";
    static constexpr const char* CARD_LIFE = "Life";
    static constexpr const char* CARD_TOTEM = "Totem";
    static constexpr const char* CARD_DEATH = "Death";
};

// The kinds of reward a card or the prize wheel gives.
struct TotemRewardType {
    static constexpr const char* COINS = "coins";
    static constexpr const char* WILD = "wild_cards";
    static constexpr const char* LIVES = "lives";
    static constexpr const char* INFINITE_LIVES = "infinite_lives";
    static constexpr const char* BOOSTER = "booster";
};

// A reward of a card or of a wheel entry. A wheel entry may give a range of
// coins ("random_count" {min, max}) instead of a count; the range is shown on
// the wheel only and never sent back.
struct RewardData {
    std::string type;
    int32_t count = 0;
    int32_t randomCountMin = 0;
    int32_t randomCountMax = 0;
    std::string name;

    RewardData() = default;
    // A missing or non-object value leaves every default.
    explicit RewardData(const runtime::Json& object);
    bool isRanged() const { return randomCountMax > 0; }
    // The wire form {"type", "count", "name"}.
    runtime::Json toObject() const;
};

// One card of the deal. Death cards come without a reward.
struct CardData {
    std::string type;
    std::optional<RewardData> reward;
    // Kept as the server sent it; the round ends on the type "Death" alone.
    bool endsGame = false;

    CardData() = default;
    explicit CardData(const runtime::Json& object);
    CardData(std::string type, std::optional<RewardData> reward) : type(std::move(type)), reward(std::move(reward)) {}
    // The wire form {"type", "reward"}: the reward's wire form or null.
    runtime::Json toObject() const;
};

// The whole deal of one round, from the start answer: the cards in turn-over
// order and the rewards the prize wheel may show. The facade adds the totem
// level and its boosters.
class TotemGameData : public IDestroyable {
public:
    // Bounds of what a start answer may bring; the rest is dropped with a warning.
    static constexpr std::size_t MAX_CARDS = 64;
    static constexpr std::size_t MAX_REWARDS = 64;

    TotemGameData() = default;
    explicit TotemGameData(const runtime::Json& data);

    // The card at `id`, none (with a warning) at or past the end.
    const CardData* getCard(std::size_t id) const;
    // The reward of the first Totem card of the deal, none without one.
    std::optional<RewardData> getRewardTotemCard() const;

    std::vector<CardData>& cards() { return cards_; }
    const std::vector<CardData>& cards() const { return cards_; }
    // The wheel's list is built by reordering this list in place, once a round.
    std::vector<RewardData>& totemRewards() { return rewards_; }
    const std::vector<RewardData>& totemRewards() const { return rewards_; }
    std::vector<std::string> availableBoosters;
    LevelId levelId;

    std::size_t length() const { return cards_.size(); }
    bool isEmpty() const { return cards_.empty(); }
    void destroy() override;

private:
    std::vector<CardData> cards_;
    std::vector<RewardData> rewards_;
};

}  // namespace game::totem
