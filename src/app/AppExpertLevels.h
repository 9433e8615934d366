#pragma once

#include <memory>
#include <string_view>

#include "core/notifications/NotificationObserver.h"
#include "dialogs/expert_levels/ExpertLevelsController.h"

namespace game {

// The hub's part for the expert levels: the one `ExpertLevelsController` of
// the run, and "MainLayerNotifications_EXPERT_LEVELS_CLICKED" (the unlocked and
// offer dialogs' continue) opening its dialog.
class AppExpertLevels : public NotificationObserver {
public:
    explicit AppExpertLevels(ExpertLevelsController::Env env);
    ~AppExpertLevels() override;

    ExpertLevelsController& controller() { return controller_; }
    NotificationHandler notificationHandler(std::string_view method) override;

private:
    void showExpertLevelsDialog() { controller_.showDialog(); }

    ExpertLevelsController controller_;
};

}  // namespace game
