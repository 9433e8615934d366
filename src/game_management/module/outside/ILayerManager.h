#pragma once

#include "core/notifications/AppNotifications.h"
#include <any>
#include <memory>
#include <string>

#include "core/notifications/AppNotifications.h"
#include "game_management/module/outside/GameDialog.h"

namespace game {

class LoadingOverlayController;
class IGameLayer;

// The screen's layer and dialogs as a round uses them. Showing and hiding a
// dialog posts "LayerManagerNotifications_dialogShown", then
// "LayerManagerNotifications_dialogsHiding" (while the dialog being hidden is
// still the current one) and "LayerManagerNotifications_dialogsHidden";
// `dialogOf` tells which of the round's dialogs a shown notification names.
class ILayerManager {
public:

    virtual ~ILayerManager() = default;
    virtual LoadingOverlayController& loadingOverlay() = 0;
    virtual void showLayer(const std::shared_ptr<IGameLayer>& layer) = 0;
    // Shows the dialog, or queues it while another is shown (unless it is a
    // priority dialog or goes over the others).
    virtual void showDialog(const GameDialogPtr& dialog, bool isPriority = false, bool overOther = false) = 0;
    // Hides the current (top) dialog.
    virtual void hideDialog(bool withAnimation = true) = 0;
    // Hides that very dialog wherever it stands (shown or waiting); unknown: nothing.
    virtual void hideDialog(const GameDialogPtr& dialog, bool withAnimation = true) = 0;
    virtual GameDialogPtr currentDialog() const = 0;
    // The shown or waiting dialog of that kind, or none.
    virtual GameDialogPtr dialogInQueueByKind(const std::string& kind) const = 0;
    // Drops every dialog and shows this one alone (the reload dialog).
    virtual void stopAllAndShowDialog(const GameDialogPtr& dialog) = 0;
    // The round's dialog that a "LayerManagerNotifications_dialogShown" names,
    // or none when the shown dialog is not one the round opened.
    virtual GameDialogPtr dialogOf(const DialogShownData& shown) const = 0;
    // The dialog's content has changed while it is shown or waiting.
    virtual void contentChanged(const GameDialogPtr& dialog) = 0;
};

}  // namespace game
