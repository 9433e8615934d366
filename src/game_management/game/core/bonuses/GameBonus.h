#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game_management/game/core/cards/Card.h"
#include "runtime/Json.h"
#include "runtime/Random.h"

namespace game {

// One bonus of a round: extra deck cards, a wild card, or a bonus card for the deck.
class GameBonus {
public:
    static constexpr const char* ADD_CARDS = "add_cards";
    static constexpr const char* WILD_CARD = "wild_card";
    static constexpr const char* RANDOM_CARD = "random_card";
    static constexpr const char* HURRICANE_CARD = "hurricane_card";
    static constexpr const char* BLACK_HURRICANE_CARD = "black_hurricane_card";
    static constexpr const char* RED_HURRICANE_CARD = "red_hurricane_card";
    static constexpr const char* GOLDEN_CARD = "golden_card";
    static constexpr const char* FLOWER_CARD = "flower_card";

    // `data` of a random card holds weights by card code (all five at 1 when none).
    GameBonus(std::string type, uint32_t count, const runtime::Json& data, runtime::IRandomSource& random);

    // True for a known code; an unknown one throws unless told not to.
    static bool checkType(const std::string& code, bool throwError = true);
    // A new deck card of the kind a code names; none for the other codes.
    static CardPtr cardForCode(const std::string& code);

    const std::string& type() const { return type_; }
    uint32_t count() const { return count_; }
    const CardPtr& card() const { return card_; }
    runtime::Json toObject() const;

private:
    std::string type_;
    uint32_t count_;
    CardPtr card_;
};
using GameBonusPtr = std::shared_ptr<GameBonus>;

// The streak and play-on bonus tables from the login payload.
class GameBonusStorage {
public:
    static void init(const runtime::Json& bonuses);
    static void reset();
    // One bonus for a streak check point (counted from 1); none when the table
    // has nothing for it after the field filter.
    static GameBonusPtr calculateStreakBonus(uint32_t checkPointIndex, const std::vector<CardPtr>& fieldCards,
                                             runtime::IRandomSource& random, bool secondLevelPassed = true);
    static std::vector<GameBonusPtr> calculatePlayOnBonuses(uint32_t attempt, bool onlyWC, bool simple,
                                                            runtime::IRandomSource& random);
};

}  // namespace game
