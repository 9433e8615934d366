/*
 * Computes the prize wheel without any display: slot places, the icon each slot holds, the reward
 * list, icon descriptions and the deal's timing. createRewardList puts the totem reward at index
 * 0, and the strip's scroll length is chosen so that the slot holding icon 0 ends in the middle.
 * FortuneItemsStrip carries the state between scroll steps, so its update must see the positions
 * in rising order and in steps shorter than one period.
 */
#include "game_view/totem/FortuneWheel.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game::totem {

namespace {
constexpr double PI = 3.14159265358979323846;
double rad(double degrees) { return degrees * PI / 180.0; }
}  // namespace

double truncatedMod(double a, double m) { return std::fmod(a, m); }

RewardStrip::Place RewardStrip::place(double X, double offset) {
    Place p{};
    // Slots travel leftwards as X grows. With 4 rewards the scroll stops at 1400, and offset 80
    // gives 240 − (1320 mod 240) = 120, the middle. While X is below the offset the remainder is
    // negative, so the slot waits right of the window: X 0 and offset 80 give 320.
    p.x = LIMIT_MAX - truncatedMod(X - offset, LIMIT_MAX);
    p.y = 16 * std::sin(rad(p.x * 180.0 / LIMIT_MAX));
    // Peaks at 0.8 for x = 120, is 0 at x = 60 and 180, and is negative nearer the ends, down to
    // −0.8, so whoever uses it as an alpha has to clamp it.
    p.glow = 0.8 * std::sin(rad(p.x * 360.0 / LIMIT_MAX - 90));
    p.skewB = std::tan(rad(-25 * (p.x - 120) / LIMIT_MAX));
    return p;
}

bool RewardStrip::wrapped(double lastX, double X, double offset) {
    // The remainder rises with X and drops only when a period is complete: for offset 80, going
    // from 319 to 320 compares 239 with 0. A single step of 240 or more can hide a turn.
    return truncatedMod(lastX - offset, LIMIT_MAX) > truncatedMod(X - offset, LIMIT_MAX);
}

std::size_t FortuneItemsStrip::addSlot(std::size_t index, double offset) {
    slots_.push_back({double(RewardStrip::STEP + RewardStrip::ITEM_MAX_WIDTH) * double(index) + offset});
    return giveIcon(slots_.size() - 1);
}

std::size_t FortuneItemsStrip::giveIcon(std::size_t slot) {
    // The constructor makes rewards_ at least 1, so this never divides by zero.
    const std::size_t icon = handedOut_ % rewards_;
    slots_[slot].icon = icon;
    // With 4 rewards and 3 slots, the 17th icon handed out is number 0 again. It goes to slot 1 at
    // X = 1280, and that slot stands in the middle at 1400.
    if (icon == 0) current_ = slot;
    ++handedOut_;
    return slot;
}

void FortuneItemsStrip::update(double X, const std::function<void(std::size_t, std::size_t)>& onIcon) {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (RewardStrip::wrapped(lastX_, X, slots_[i].offset)) {
            giveIcon(i);
            if (onIcon) onIcon(i, slots_[i].icon);
        }
    }
    // Updated only after the loop, since each slot must be compared with the same previous
    // position.
    lastX_ = X;
}

std::size_t FortuneItemsStrip::middleSlot(double X) const {
    std::size_t best = 0;
    double distance = std::numeric_limits<double>::max();
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        const double d = std::abs(RewardStrip::place(X, slots_[i].offset).x - 120);
        // The strict comparison keeps the lower slot on a tie; with no slots the answer is 0.
        if (d < distance) {
            distance = d;
            best = i;
        }
    }
    return best;
}

bool matchesTotemReward(const RewardData& entry, const RewardData& totemReward) {
    if (totemReward.type == TotemRewardType::BOOSTER) return entry.type == TotemRewardType::BOOSTER && entry.name == totemReward.name;
    if (totemReward.type == TotemRewardType::COINS) {
        // The type is compared too: a wild-cards entry of a large count is no coins entry.
        if (entry.type != TotemRewardType::COINS) return false;
        // A maximum above 0 marks a ranged entry, with both bounds included: 10 to 50 matches a
        // totem count of 25. Without a range, an entry of 100 matches 25 but one of 20 does not.
        if (entry.randomCountMax > 0)
            return totemReward.count >= entry.randomCountMin && totemReward.count <= entry.randomCountMax;
        return entry.count >= totemReward.count;
    }
    return entry.type == totemReward.type;
}

std::vector<RewardData>& createRewardList(TotemGameData& data, const std::optional<RewardData>& openedTotemReward,
                                          const std::function<void(std::vector<RewardData>&)>& shuffle) {
    std::vector<RewardData>& list = data.totemRewards();
    // A copy, so the edits to the list below cannot change it.
    const std::optional<RewardData> totem = openedTotemReward ? openedTotemReward : data.getRewardTotemCard();
    auto booster = std::find_if(list.begin(), list.end(), [](const RewardData& r) { return r.type == TotemRewardType::BOOSTER; });
    if (booster != list.end()) {
        // Only the first booster entry is replaced. Erasing comes before the additions because
        // push_back may invalidate the iterator; if the level has no boosters, the entry just
        // disappears.
        list.erase(booster);
        for (const std::string& name : data.availableBoosters) {
            RewardData entry;
            entry.type = TotemRewardType::BOOSTER;
            entry.name = name;
            entry.count = 1;
            list.push_back(entry);
        }
    }
    if (totem) {
        // Runs after the boosters are expanded, so that a booster can be matched by its name. At
        // most one entry is removed, even if several match.
        auto same = std::find_if(list.begin(), list.end(), [&](const RewardData& r) { return matchesTotemReward(r, *totem); });
        if (same != list.end()) list.erase(same);
    }
    if (shuffle) shuffle(list);
    // Inserted after the shuffle, so the totem reward keeps index 0, the icon the wheel stops on.
    if (totem) list.insert(list.begin(), *totem);
    return list;
}

FortuneIconSpec fortuneIconSpec(const RewardData& reward, const std::function<double()>& fraction,
                                const std::function<std::string(int64_t)>& dayTimeText) {
    FortuneIconSpec spec;
    if (reward.type == TotemRewardType::COINS) {
        int64_t amount = reward.count;
        if (reward.randomCountMax > 0) {
            const double f = fraction ? fraction() : 0;
            // The conversion drops the fraction: 10 to 20 with 0.55 gives 15. Without a fraction
            // source the amount is the minimum.
            amount = int64_t(reward.randomCountMin + f * double(reward.randomCountMax - reward.randomCountMin));
        }
        spec.clip = amount >= 1000 ? "TotemBigCoins" : "TotemCoins";
        spec.text = std::to_string(amount);
    } else if (reward.type == TotemRewardType::LIVES) {
        spec.clip = "TotemLives";
        spec.text = std::to_string(reward.count);
    } else if (reward.type == TotemRewardType::INFINITE_LIVES) {
        spec.clip = "TotemLives";
        // The count is in hours and the text function takes minutes, so 2 becomes 120.
        spec.text = dayTimeText ? dayTimeText(int64_t(reward.count) * 60) : std::string();
    } else if (reward.type == TotemRewardType::WILD) {
        spec.clip = "TotemWild";
    } else if (reward.type == TotemRewardType::BOOSTER) {
        spec.clip = reward.name + "BoosterIcon";
        spec.booster = true;
        if (reward.count > 1) spec.text = std::to_string(reward.count);
    }
    return spec;
}

// The cap takes effect from 11 cards: 0.75 + 1.1 would be 1.85, so the deal takes 1.8.
double TotemDealTiming::duration(std::size_t cards) { return std::min(1.8, CARD_TIME + 0.1 * double(cards)); }

double TotemDealTiming::delay(std::size_t index, std::size_t cards) {
    if (cards == 0) return 0;
    // The last card starts at duration − 0.75 and so lands exactly at the deal's end: for 11
    // cards, at 1.05 and 1.8 seconds.
    return double(index + 1) * (duration(cards) - CARD_TIME) / double(cards);
}

double TotemDealTiming::fallDuration(std::size_t cards) {
    // Also keeps the unsigned cards − 1 below from wrapping round. For 11 cards the result is 0.5
    // + 0.85 + 0.05 = 1.4 seconds.
    if (cards == 0) return 0;
    return FALL_GAP * double(cards - 1) + FALL_TIME + FALL_GAP;
}

}  // namespace game::totem
