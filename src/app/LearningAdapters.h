#pragma once

#include <memory>

#include "configuration/IslandsStorage.h"
#include "game_view/field/GameFieldMediator.h"
#include "game_view/hud/GameHUDMediator.h"
#include "learning/LearningController.h"

namespace game {

// The round's field and HUD ask their one-time lessons of the tutorial's
// bookkeeping, whose flags are client values, so a lesson seen once stays seen.
class FieldLearningOfController : public IFieldLearning {
public:
    explicit FieldLearningOfController(LearningController& learning) : learning_(learning) {}
    bool isBonusCardLearningPassed(const std::string& type) const override { return learning_.isBonusCardLearningPassed(type); }
    void bonusCardLearningShown(const std::string& type) override { learning_.bonusCardLearningShown(type); }
    int bonusCardSelectionShownCount(const std::string& type) const override {
        return learning_.bonusCardSelectionShownCount(type);
    }
    void bonusCardSelectionShown(const std::string& type) override { learning_.bonusCardSelectionShown(type); }
    void undoLearningShown() override { learning_.undoLearningShown(); }

private:
    LearningController& learning_;
};

class HudLessonsOfController : public IHudLessons {
public:
    explicit HudLessonsOfController(LearningController& learning) : learning_(learning) {}
    // The round's own count of wild cards stands for the player's.
    bool needWildCardLearning(const LevelId& levelId, int32_t ownedWildCards) const override {
        return ownedWildCards > 0 && IslandsStorage::getLevelOrdinalLevelId(levelId) >= 3 &&
               !learning_.isWildCardLearningPassed();
    }
    void wildCardLearningShown() override { learning_.wildCardLearningShown(); }
    bool needUndoLearning(const LevelId& levelId) const override { return learning_.needUndoLearning(levelId); }

private:
    LearningController& learning_;
};

}  // namespace game
