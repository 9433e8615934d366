#include "dialogs/alert/IAlert.h"

#include "dialogs/check_connection/ConnectionAbortedDialog.h"

namespace game {

std::shared_ptr<IDialog> AlertUpdateAvailable::getDialog() { return std::make_shared<UpdateAvailableDialog>(false); }

}  // namespace game

namespace game {

void AlertController::onLogin(const runtime::Json& loginData) {
    if (!loginData.is_object()) return;
    auto it = loginData.find("isUpdateAvailable");
    if (it == loginData.end() || *it != true) return;
    for (const auto& alert : alerts_)
        if (dynamic_cast<const AlertUpdateAvailable*>(alert.get())) return;
    addAlert(std::make_shared<AlertUpdateAvailable>());
}

}  // namespace game
