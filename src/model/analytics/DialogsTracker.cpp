/*
 * Passes each dialog name unchanged to the hub, which hands it on to its children.
 */
#include "model/analytics/DialogsTracker.h"

#include "model/analytics/IAnalyticsServices.h"

namespace game {

void DialogsTracker::onDialogOpened(const std::string& dialogName) { hub_.onDialogOpened(dialogName); }

void DialogsTracker::onDialogClosed(const std::string& dialogName) { hub_.onDialogClosed(dialogName); }

}  // namespace game
