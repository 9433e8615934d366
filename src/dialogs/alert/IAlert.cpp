#include "dialogs/alert/IAlert.h"

#include "dialogs/check_connection/ConnectionAbortedDialog.h"

namespace game {

std::shared_ptr<IDialog> AlertUpdateAvailable::getDialog() { return std::make_shared<UpdateAvailableDialog>(false); }

}  // namespace game
