#pragma once

#include <cstdint>
#include <optional>

#include "model/LevelId.h"

namespace game {

// Takes in the player's standing for posts about friends ahead: the current
// level at each login and the player's own score in the last friends' top. It
// shows nothing and sends nothing.
class ViralDialogController {
public:
    void update(const std::optional<LevelId>& currentLevel) { currentLevel_ = currentLevel; }
    void saveLastUserScore(uint32_t score) { lastUserScore_ = score; }

    const std::optional<LevelId>& currentLevel() const { return currentLevel_; }
    uint32_t lastUserScore() const { return lastUserScore_; }

private:
    std::optional<LevelId> currentLevel_;
    uint32_t lastUserScore_ = 0;
};

}  // namespace game
