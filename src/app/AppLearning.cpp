// The hub's side of the tutorial: the bookkeeping it makes, the packed
// tutorial levels it reads for the tutorial's rounds, and the first session's
// start on level 1-1.
#include <filesystem>

#include "app/App.h"
#include "app/BoosterLessons.h"
#include "app/Config.h"
#include "core/logger/Log.h"
#include "game_management/module/GameFacade.h"
#include "model/StartLevelData.h"
#include "runtime/Files.h"

namespace game {

// A run launched with the tutorial off has no bookkeeping: every level and
// lesson then counts as passed, as for a player long past them.
std::unique_ptr<LearningController> App::makeLearningController() {
    if (auto it = launchParameters_.find("tutorial"); it != launchParameters_.end() && it->second == "off") return nullptr;
    LearningController::Env env;
    env.player = player_.get();
    // The tutorial levels are packed with the game under levels/learning/.
    env.levelDocuments = [](const std::string& name) -> std::optional<std::string> {
        const std::filesystem::path file = runtime::Files::installFolder() / Config::getEmbeddedDirectory() / "levels" /
                                           "learning" / (name + ".json");
        auto bytes = runtime::Files::readFile(file);
        if (!bytes) return std::nullopt;
        return std::string(bytes->begin(), bytes->end());
    };
    env.hideCommonHUD = [this] {
        if (auto* hud = commonHUDController()) hud->setVisible(false);
    };
    return std::make_unique<LearningController>(std::move(env));
}

void App::installBoosterLessons() {
    if (!learningController_ || !layerManager_) return;
    boosterLessons_ = std::make_unique<BoosterLessons>(*learningController_, *layerManager_);
    DialogServices::boosterLearning() = boosterLessons_.get();
}

void App::startFirstTutorialLevel() {
    if (!levelRoad_) return;
    StartLevelData first;
    first.levelId = LevelId(1, 1);
    first.price = Price(0, Config::isCoinsGame() ? Currency::COINS : Currency::LIVES);
    levelRoad_->startLevel(first);
}

bool App::LevelRoadWorld::isTutorialPassed() const {
    return !app_.learningController_ || app_.learningController_->isLearningPassed();
}

bool App::LevelRoadWorld::isFirstLevelPassed() const {
    return !app_.learningController_ || app_.learningController_->isFirstLevelPassed();
}

}  // namespace game
