#pragma once

#include <memory>

namespace game {

class IDialog;
class ILayer;

// The names the layer manager posts and observes through the notification centre.
struct LayerManagerNotifications {
    static constexpr const char* PREFIX = "LayerManagerNotifications_";
    // No data: the manager closes the top dialog with animation.
    static constexpr const char* CLOSE_DIALOG_CLICKED = "LayerManagerNotifications_closeDialogClicked";
    static constexpr const char* FULLSCREEN_CLICKED = "LayerManagerNotifications_fullScreenButtonClicked";
    // Data: an optional `std::function<bool(bool fullScreen)>`, called once the window may open.
    static constexpr const char* ON_WINDOW_OPENED = "LayerManagerNotifications_OnWindowOpened";
    // Data: the new current layer (`std::shared_ptr<ILayer>`).
    static constexpr const char* LAYER_SHOWN = "LayerManagerNotifications_layerShown";
    // Data: a `DialogShownData`. Also the type of the plain event a dialog
    // dispatches on itself when its show animation has ended.
    static constexpr const char* DIALOG_SHOWN = "LayerManagerNotifications_dialogShown";
    // No data; the closing dialog is still the current one while observers run.
    static constexpr const char* DIALOGS_HIDING = "LayerManagerNotifications_dialogsHiding";
    // Data: the current layer (`std::shared_ptr<ILayer>`).
    static constexpr const char* DIALOGS_HIDDEN = "LayerManagerNotifications_dialogsHidden";
    // Data: the new fullscreen state (bool).
    static constexpr const char* FULLSCREEN_STATE_UPDATED = "LayerManagerNotifications_fullscreenStateUpdated";
    // Data: a `std::function<void()>` to run once every dialog has closed.
    static constexpr const char* AFTER_DIALOGS_ACTION = "LayerManagerNotifications_afterDialogsAction";
    static constexpr const char* START_PURCHASE = "LayerManagerNotifications_startPurchase";
    static constexpr const char* PURCHASE_SUCCESS = "LayerManagerNotifications_purchaseSuccess";
    static constexpr const char* PURCHASE_FAILED = "LayerManagerNotifications_purchaseFailed";
    static constexpr const char* SHOW_PAYMENT = "LayerManagerNotifications_showPayment";
    static constexpr const char* NOT_FIT_INTO_THE_SCREEN = "LayerManagerNotifications_notFitIntoTheScreen";
    static constexpr const char* FIT_INTO_THE_SCREEN = "LayerManagerNotifications_fitIntoTheScreen";
    static constexpr const char* ROOT_CREATED = "LayerManagerNotifications_rootCreated";
};

// The data of "LayerManagerNotifications_dialogShown".
struct DialogShownData {
    std::shared_ptr<IDialog> dialog;
    std::shared_ptr<ILayer> layer;
};

}  // namespace game
