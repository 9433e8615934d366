#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "anim/MovieClip.h"
#include "core/destroyer/Destroyer.h"
#include "game_management/module/totem/TotemGameData.h"
#include "game_view/totem/FortuneItemsManager.h"
#include "game_view/totem/FortuneTextureManager.h"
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
    // The wheel's list as it was built for the turn, and its two strips (for tests).
    const std::vector<RewardData>& wheelList() const { return list_; }
    const FortuneItemsManager* rewardStrip() const { return rewards_.get(); }
    const FortuneTextureManager* textureStrip() const { return textures_.get(); }
    bool wheelFinished() const { return wheelFinished_; }

private:
    void finishWheel();
    void destroyStrips();

    Destroyer destroyer_;
    std::shared_ptr<anim::MovieClip> totem_;
    std::shared_ptr<TotemGameData> data_;
    std::vector<RewardData> list_;
    std::unique_ptr<FortuneTextureManager> textures_;
    std::unique_ptr<FortuneItemsManager> rewards_;
    std::function<void()> wheelCallback_;
    bool wheelFinished_ = false;
    int loopChannel_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game::totem
