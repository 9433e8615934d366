#include "dialogs/utils/DialogClosing.h"

#include "screen/layers/LayerManager.h"
#include "core/notifications/AppNotifications.h"
#include "core/notifications/NotificationCenter.h"

namespace game {

void closeDialog(IDialog& dialog, bool withAnimation) {
    if (LayerManager* lm = LayerManager::instance()) {
        if (lm->isDialogOpenOrQueued(&dialog)) lm->hideDialog(dialog, withAnimation);
        return;
    }
    NotificationCenter::post(LayerManagerNotifications::CLOSE_DIALOG_CLICKED);
}

}  // namespace game
