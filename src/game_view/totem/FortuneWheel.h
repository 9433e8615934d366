#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game_management/module/totem/TotemGameData.h"

// The prize wheel's arithmetic, apart from the display: where the slots of the
// two strips stand for a scroll position, which icon each reward slot holds,
// the wheel's reward list, the icon of a reward, and the deal's timing.
namespace game::totem {

// Remainder of truncated division: the sign of `a` (negative or zero for a < 0).
double truncatedMod(double a, double m);

// The reward strip: a window of 240 units, slots 76 wide 4 apart; its
// container stands at −120 so that the window's middle is x = 120.
struct RewardStrip {
    static constexpr int LIMIT_MAX = 240;
    static constexpr int STEP = 4;
    static constexpr int ITEM_MAX_WIDTH = 76;
    static constexpr double CONTAINER_X = -120;
    static constexpr int TIME = 5;
    // Where the scroll stops for n rewards: four full turns of the list and
    // half a window, so the list's first icon is in the middle.
    static int32_t toPoint(std::size_t rewards) { return (ITEM_MAX_WIDTH + STEP) * int32_t(rewards) * 4 + 120; }
    struct Place {
        double x, y, glow, skewB;
    };
    // A slot with offset `o` at scroll position X.
    static Place place(double X, double offset);
    // Whether the slot went round between the two positions (and takes the next icon).
    static bool wrapped(double lastX, double X, double offset);
};

// The texture strip under it: three textures of 187 units 2 apart in a period of 567.
struct TextureStrip {
    static constexpr int LIMIT_MAX = 567;
    static constexpr int STEP = 2;
    static constexpr int ITEM_MAX_WIDTH = 187;
    static constexpr double CONTAINER_X = -283.5;
    static constexpr double OFFSET = 73;
    static double x(double X, double offset) { return truncatedMod(X + offset, LIMIT_MAX); }
};

// Which icon each reward slot holds as the strip scrolls. Slots are added in
// order (index 0, 1, 2: offsets 0, 80, 160) and take the icons 0, 1, 2; a slot
// that goes round takes the next icon of the list, round and round; the slot
// that last took icon 0 is the current item, where the highlight lands.
class FortuneItemsStrip {
public:
    explicit FortuneItemsStrip(std::size_t rewards) : rewards_(rewards == 0 ? 1 : rewards) {}
    // Adds a slot; answers its number.
    std::size_t addSlot(std::size_t index, double offset = 0);
    // Moves the strip to scroll position X; `onIcon(slot, icon)` for every icon handed out.
    void update(double X, const std::function<void(std::size_t slot, std::size_t icon)>& onIcon = {});
    std::size_t icon(std::size_t slot) const { return slots_.at(slot).icon; }
    double offset(std::size_t slot) const { return slots_.at(slot).offset; }
    std::size_t slotCount() const { return slots_.size(); }
    std::size_t currentItem() const { return current_; }
    double lastX() const { return lastX_; }
    int32_t toPoint() const { return RewardStrip::toPoint(rewards_); }
    // The slot standing in the window's middle (x nearest 120).
    std::size_t middleSlot(double X) const;

private:
    struct Slot {
        double offset;
        std::size_t icon = 0;
    };
    std::size_t giveIcon(std::size_t slot);

    std::size_t rewards_;
    std::vector<Slot> slots_;
    std::size_t handedOut_ = 0;
    std::size_t current_ = 0;
    double lastX_ = 0;
};

// The wheel's list: the totem card's reward first, then the server's random
// rewards (the booster entry replaced by one entry per booster of the level,
// the entry matching the totem reward removed), shuffled. The totem reward is
// that of the Totem card the player opened (none: the deal's first Totem
// card's). Reorders the deal's list in place and answers it.
std::vector<RewardData>& createRewardList(TotemGameData& data, const std::optional<RewardData>& openedTotemReward,
                                          const std::function<void(std::vector<RewardData>&)>& shuffle);
// Whether a wheel entry is the one the totem card gives (booster: by name;
// coins: a coins entry whose range holds the count, or whose count reaches
// it; any other type: by type).
bool matchesTotemReward(const RewardData& entry, const RewardData& totemReward);

// The icon of a reward: the clip to show, its text, and for a booster the
// booster's icon clip (in a sprite, 58 wide).
struct FortuneIconSpec {
    std::string clip;
    std::string text;
    bool booster = false;
};
// `fraction` draws a ranged amount; `dayTime` the text of infinite lives' hours.
FortuneIconSpec fortuneIconSpec(const RewardData& reward, const std::function<double()>& fraction,
                                const std::function<std::string(int64_t minutes)>& dayTimeText);

// When the cards of the deal fly in, and when the round's cards fall.
struct TotemDealTiming {
    static constexpr double CARD_TIME = 0.75;
    // The whole deal: min(1.8, 0.75 + 0.1 n) seconds.
    static double duration(std::size_t cards);
    // Card i (0-based) starts after (i + 1) steps of (duration − 0.75) / n.
    static double delay(std::size_t index, std::size_t cards);
    static constexpr double FALL_TIME = 0.85;
    static constexpr double FALL_GAP = 0.05;
    // The fall's end: 0.05 s between cards, 0.85 s each, 0.05 s after the last.
    static double fallDuration(std::size_t cards);
};

}  // namespace game::totem
