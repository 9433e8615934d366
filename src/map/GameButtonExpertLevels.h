#pragma once

#include <memory>
#include <string>

#include "screen/stage3d/GameButton.h"

namespace game {

// The chest button of the expert levels: a game button whose content is the
// clip's "state" part, holding the chest (a loop labelled "idle" and the
// unlock labelled "start") and the progress text `progress`.`value`.
class GameButtonExpertLevels : public GameButton {
public:
    static constexpr const char* CONTENT = "state";

    explicit GameButtonExpertLevels(std::shared_ptr<anim::MovieClip> target);

    void showProgress(const std::string& progress);
    void showStartAnimation();
    anim::MovieClip* chest() const;
};

}  // namespace game
