#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game_management/module/totem/TotemGameData.h"
#include "game_view/totem/FortuneManager.h"

namespace game::totem {

// A reward's picture on the wheel: one display object (none for a reward the
// wheel has no picture of) and its text (empty when it has none).
class FortuneItemIcon : public display::Sprite {
public:
    FortuneItemIcon(std::shared_ptr<display::DisplayObject> picture, std::string text);
    const std::string& text() const { return text_; }
    const std::shared_ptr<display::DisplayObject>& picture() const { return picture_; }

private:
    std::shared_ptr<display::DisplayObject> picture_;
    std::string text_;
};

// A reward slot, on the clip "TotemContainer": the icon in its `box`, the
// icon's text in its `label`, and its `glow`.
class FortuneItem : public FortuneManagerItem {
public:
    static constexpr const char* CLIP = "TotemContainer";
    FortuneItem() : FortuneManagerItem(CLIP) {}
    void setIcon(std::shared_ptr<FortuneItemIcon> icon);
    const std::shared_ptr<FortuneItemIcon>& icon() const { return icon_; }
    // The alpha of the child `glow`, kept within 0 to 1.
    void setGlow(double glow);
    // What the slot's label shows.
    std::string labelText() const;

private:
    std::shared_ptr<FortuneItemIcon> icon_;
};

// The wheel's reward strip: a window of 240 units, slots 76 wide 4 apart, its
// container at −120 so that the window's middle is x = 120. It scrolls from 0
// to 320 × n + 120 for n rewards: four full turns of the list and half a
// window, so the list's first reward stops in the middle. A slot that goes
// round takes the list's next icon; the slot that last took the first one is
// the current item, where the highlight lands.
class FortuneItemsManager : public FortuneManager {
public:
    static constexpr int LIMIT = 240;
    static constexpr int GAP = 4;
    static constexpr int ITEM_WIDTH = 76;
    static constexpr double CONTAINER_X = -120;

    // Draws the icon of every reward, in the list's order.
    FortuneItemsManager(display::DisplayObjectContainer& view, const std::vector<RewardData>& rewards);

    // Not scaled: the slot takes its offset and the next icon, and is placed.
    void addItem(std::shared_ptr<FortuneManagerItem> item, std::size_t index, double offset = 0) override;
    FortuneItem* currentItem() const { return current_; }
    std::size_t rewardCount() const { return rewards_; }
    // A new icon of the list's reward `index` (the highlight shows one of the first).
    std::shared_ptr<FortuneItemIcon> createIcon(std::size_t index) const;

    // Where the scroll stops for n rewards.
    static int32_t toPointFor(std::size_t rewards) { return (ITEM_WIDTH + GAP) * int32_t(rewards) * 4 + 120; }
    struct Place {
        double x, y, glow, skewB;
    };
    // A slot with offset `o` at scroll position X: on a curve 16 lower in the
    // middle, glowing there, tilted ±12.5° at the ends.
    static Place place(double X, double offset);
    // Whether the slot went round between the two positions (and takes the next icon).
    static bool wrapped(double lastX, double X, double offset);

    // The wheel's list: the totem card's reward first, then the server's random
    // rewards (the booster entry replaced by one entry per booster of the level,
    // the entry matching the totem reward removed), shuffled. The totem reward
    // is that of the Totem card the player opened (none: the deal's first Totem
    // card's). Reorders the deal's list in place and answers it.
    static std::vector<RewardData>& createRewardList(TotemGameData& data, const std::optional<RewardData>& openedTotemReward,
                                                     const std::function<void(std::vector<RewardData>&)>& shuffle);
    // Whether a wheel entry is the one the totem card gives (booster: by name;
    // coins: a coins entry whose range holds the count, or whose count reaches
    // it; any other type: by type).
    static bool matchesTotemReward(const RewardData& entry, const RewardData& totemReward);

    // A reward's icon as drawn: the clip to show, its text, and for a booster
    // the booster's icon clip (in a sprite, 58 wide).
    struct IconSpec {
        std::string clip;
        std::string text;
        bool booster = false;
    };
    // `fraction` draws a ranged amount; `dayTime` the text of infinite lives' hours.
    static IconSpec iconSpec(const RewardData& reward, const std::function<double()>& fraction,
                             const std::function<std::string(int64_t minutes)>& dayTimeText);

protected:
    void positionItem(FortuneManagerItem& item) override;

private:
    void giveNextIcon(FortuneItem& item);

    std::vector<IconSpec> icons_;
    std::size_t rewards_;
    std::size_t handedOut_ = 0;
    FortuneItem* current_ = nullptr;
};

}  // namespace game::totem
