#pragma once

#include <functional>
#include <memory>

namespace game {

class IBoosterLearning;
class LayerManager;
class LearningController;
class Player;
struct StartLevelData;

// The hub's part for the tutorial: the bookkeeping it makes, the packed
// tutorial levels it reads for the tutorial's rounds, the start-level
// dialog's booster lesson, and the first session's start on level 1-1.
class AppLearning {
public:
    struct Env {
        // A run launched with the tutorial off has no bookkeeping.
        bool tutorialOff = false;
        Player* player = nullptr;
        LayerManager* layers = nullptr;
        std::function<void()> hideCommonHUD;
        // Starts a level on the level road.
        std::function<void(const StartLevelData& level)> startLevel;
    };
    explicit AppLearning(Env env);
    ~AppLearning();

    // None when the tutorial is off: every level and lesson then counts as passed.
    LearningController* controller() const { return controller_.get(); }
    IBoosterLearning* boosterLessons() const { return boosterLessons_.get(); }
    bool isTutorialPassed() const;
    bool isFirstLevelPassed() const;
    // Level 1-1 of a first session.
    void startFirstTutorialLevel();

private:
    Env env_;
    std::unique_ptr<LearningController> controller_;
    std::unique_ptr<IBoosterLearning> boosterLessons_;
};

}  // namespace game
