#pragma once

#include <memory>
#include <string>

#include "dialogs/utils/DialogServices.h"

namespace game {

class LearningController;
class LayerManager;

// The start-level dialog's booster lesson: the booster's button is lifted
// out of the dialog onto the screen's overlay at the same place, flies to
// the middle above the lesson card (no skip), flies back when the player
// confirms, and the lesson is recorded then. Ending the lesson (a tap on a
// booster, or the dialog going) puts the button back where it was.
class BoosterLessons : public IBoosterLearning {
public:
    BoosterLessons(LearningController& learning, LayerManager& layers) : learning_(learning), layers_(layers) {}
    bool needBoosterLearning(const std::string& boosterId) override;
    void boosterLearningComplete(const std::string& boosterId) override;
    std::shared_ptr<IDestroyable> showLesson(GameButton& button, const std::string& title, const std::string& message,
                                             std::function<void()> done) override;

private:
    LearningController& learning_;
    LayerManager& layers_;
};

}  // namespace game
