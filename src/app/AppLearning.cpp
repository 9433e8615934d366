// The hub's side of the tutorial: the bookkeeping it makes, the packed
// tutorial levels it reads for the tutorial's rounds, and the first session's
// start on level 1-1.
#include "app/AppLearning.h"

#include <filesystem>

#include "app/BoosterLessons.h"
#include "app/Config.h"
#include "core/logger/Log.h"
#include "dialogs/utils/DialogServices.h"
#include "learning/LearningController.h"
#include "model/StartLevelData.h"
#include "runtime/Files.h"

namespace game {

// A run launched with the tutorial off has no bookkeeping: every level and
// lesson then counts as passed, as for a player long past them.
AppLearning::AppLearning(Env env) : env_(std::move(env)) {
    if (env_.tutorialOff) return;
    LearningController::Env learning;
    learning.player = env_.player;
    // The tutorial levels are packed with the game under levels/learning/.
    learning.levelDocuments = [](const std::string& name) -> std::optional<std::string> {
        const std::filesystem::path file = runtime::Files::installFolder() / Config::getEmbeddedDirectory() / "levels" /
                                           "learning" / (name + ".json");
        auto bytes = runtime::Files::readFile(file);
        if (!bytes) return std::nullopt;
        return std::string(bytes->begin(), bytes->end());
    };
    learning.hideCommonHUD = [this] {
        if (env_.hideCommonHUD) env_.hideCommonHUD();
    };
    controller_ = std::make_unique<LearningController>(std::move(learning));
    if (!env_.layers) return;
    boosterLessons_ = std::make_unique<BoosterLessons>(*controller_, *env_.layers);
    DialogServices::boosterLearning() = boosterLessons_.get();
}

AppLearning::~AppLearning() = default;

bool AppLearning::isTutorialPassed() const { return !controller_ || controller_->isLearningPassed(); }

bool AppLearning::isFirstLevelPassed() const { return !controller_ || controller_->isFirstLevelPassed(); }

void AppLearning::startFirstTutorialLevel() {
    StartLevelData first;
    first.levelId = LevelId(1, 1);
    first.price = Price(0, Config::isCoinsGame() ? Currency::COINS : Currency::LIVES);
    if (env_.startLevel) env_.startLevel(first);
}

}  // namespace game
