#include "app/AppExpertLevels.h"

#include "app/App.h"
#include "core/notifications/NotificationCenter.h"
#include "configuration/IslandsStorage.h"

namespace game {

AppExpertLevels::AppExpertLevels(ExpertLevelsController::Env env) : controller_(std::move(env)) {
    NotificationCenter::addObserver(MainLayerNotifications::EXPERT_LEVELS_CLICKED, *this, "showExpertLevelsDialog");
}

AppExpertLevels::~AppExpertLevels() { NotificationCenter::removeObserverForAllNotifications(this); }

NotificationHandler AppExpertLevels::notificationHandler(std::string_view method) {
    static const NotificationHandlers<AppExpertLevels> handlers{
        {"showExpertLevelsDialog", &AppExpertLevels::showExpertLevelsDialog}};
    return handlers.bind(*this, method);
}

// The level road's expert steps -------------------------------------------------------

void App::LevelRoadWorld::showExpertLevelsDialog(bool openPacks, Done callback) {
    if (!app_.expertLevels_) {
        if (callback) callback();
        return;
    }
    app_.expertLevels_->controller().showDialog(openPacks, std::move(callback));
}

void App::LevelRoadWorld::showExpertProgressText() {
    // The map has no expert-levels button to carry the progress: nothing shows it.
}

bool App::LevelRoadWorld::isExpertLevelNewlyUnlocked(const LevelId& levelId) const {
    return app_.expertLevels_ && app_.expertLevels_->controller().checkUnlocked(levelId);
}

void App::LevelRoadWorld::showExpertLevelsUnlockedDialog() {
    if (app_.expertLevels_) app_.expertLevels_->controller().showUnlockedDialog();
}

void App::LevelRoadWorld::showExpertLevelsOffer(const LevelId& levelId) {
    if (app_.expertLevels_) app_.expertLevels_->controller().showOffer(levelId);
}

}  // namespace game
