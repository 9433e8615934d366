#include "dialogs/utils/DialogClosing.h"

#include "common/layers/LayerManager.h"
#include "common/layers/LayerManagerNotifications.h"
#include "common/notifications/NotificationCenter.h"

namespace game {

void closeDialog(IDialog& dialog, bool withAnimation) {
    if (LayerManager* lm = LayerManager::instance()) {
        if (lm->isDialogOpenOrQueued(&dialog)) lm->hideDialog(dialog, withAnimation);
        return;
    }
    NotificationCenter::postNotification(LayerManagerNotifications::CLOSE_DIALOG_CLICKED);
}

}  // namespace game
