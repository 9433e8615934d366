#include "app/AppExpertLevels.h"

#include "core/notifications/AppNotifications.h"
#include "core/notifications/NotificationCenter.h"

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

}  // namespace game
