#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "anim/MovieClip.h"
#include "core/destroyer/Destroyer.h"
#include "game_management/module/totem/TotemGameData.h"
#include "game_view/totem/FortuneWheel.h"
#include "screen/stage3d/DestroyableSprite.h"

namespace game::totem {

// The totem beside the cards: it grows at the start, crumbles at the end, and
// turns the prize wheel in its body when a Totem card is opened. The wheel is
// a strip of three reward slots over a strip of three textures; it stops with
// the opened totem card's reward in the middle and highlights it.
class TotemGameFieldTotemView : public DestroyableSprite {
public:
    void prepare(std::shared_ptr<TotemGameData> data);
    void showStartAnimation(std::function<void()> callback = {});
    void showLooseAnimation(std::function<void()> callback = {});
    void showWheelOfFortuneAnimation(const RewardData& totemReward, std::function<void()> callback = {});
    void destroy() override;

    const std::shared_ptr<anim::MovieClip>& totem() const { return totem_; }
    // The wheel's list as it was built for the turn, and its slots (for tests).
    const std::vector<RewardData>& wheelList() const { return list_; }
    const std::vector<std::shared_ptr<anim::MovieClip>>& rewardSlots() const { return slots_; }
    const FortuneItemsStrip* strip() const { return strip_.get(); }
    bool wheelFinished() const { return wheelFinished_; }
    // The text each slot shows.
    std::string slotText(std::size_t slot) const;

private:
    std::shared_ptr<anim::MovieClip> makeItem(std::size_t icon);
    void setIcon(anim::MovieClip& item, std::size_t icon);
    void place(double X);
    void finishWheel();

    Destroyer destroyer_;
    std::shared_ptr<anim::MovieClip> totem_;
    std::shared_ptr<TotemGameData> data_;
    std::vector<RewardData> list_;
    std::vector<FortuneIconSpec> icons_;
    std::unique_ptr<FortuneItemsStrip> strip_;
    std::vector<std::shared_ptr<anim::MovieClip>> slots_;
    std::vector<std::shared_ptr<anim::MovieClip>> textures_;
    std::shared_ptr<display::Sprite> rewardContainer_;
    std::shared_ptr<display::Sprite> textureContainer_;
    RewardData totemReward_;
    double scroll_ = 0;
    std::function<void()> wheelCallback_;
    bool wheelFinished_ = false;
    int loopChannel_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game::totem
