#pragma once

#include <string>

namespace game {

// What a round asks of the tutorial. The stand-in below answers as for a player
// who has passed every lesson.
class ILearningController {
public:
    virtual ~ILearningController() = default;
    virtual bool isSecondLevelPassed() const = 0;
    virtual bool isWildCardLearningPassed() const = 0;
};

class PassedLearningController final : public ILearningController {
public:
    bool isSecondLevelPassed() const override { return true; }
    bool isWildCardLearningPassed() const override { return true; }
};

}  // namespace game
