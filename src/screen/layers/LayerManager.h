#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "screen/layers/IDialog.h"
#include "screen/layers/IDisplayManager.h"
#include "screen/layers/ILayer.h"
#include "screen/layers/ILayerManagerConfig.h"
#include "screen/layers/LayerManagerComponent.h"
#include "core/notifications/AppNotifications.h"
#include "screen/layers/SizeManager.h"
#include "core/loading/LoadingOverlayController.h"
#include "core/notifications/NotificationObserver.h"

namespace game {

// The screen manager: exactly one full-screen layer at a time with a back-stack
// of the layers that asked for it; dialogs over the layer, one on top of another
// when asked, every other request waiting in a queue with a priority lane;
// actions run once all dialogs have closed; the overlay above the dialogs; the
// stage-size manager and the loading overlay controller. Everything is placed
// through the display manager, so one layer or dialog may span both trees.
//
// The manager owns the dialogs it closes (destroyed once hidden unless they
// answer `destroyOnClose` false) and the layers it replaces (destroyed unless
// they are kept on the back-stack). It keeps each dialog and layer alive while
// it works with it, also when a handler it calls drops the last other reference.
//
// There is one instance at a time; `instance()` answers it (null when none).
class LayerManager : public NotificationObserver {
public:
    LayerManager(std::shared_ptr<IDisplayManager> displayManager, std::shared_ptr<ILayerManagerConfig> config);
    ~LayerManager() override;
    LayerManager(const LayerManager&) = delete;
    LayerManager& operator=(const LayerManager&) = delete;

    static LayerManager* instance();

    // Layers ---------------------------------------------------------------------
    // Closes every dialog (queued ones are shown and closed at once), then
    // stacks or destroys the current layer and shows `layer`. Null is ignored.
    void showLayer(const std::shared_ptr<ILayer>& layer);
    // Closes every dialog and goes back to the most recently stacked layer,
    // destroying the current one; with an empty back-stack only the dialogs close.
    void showPreviousLayer();
    // The current layer when it is a T, else the oldest stacked T, else null.
    template <typename T>
    std::shared_ptr<T> getStoredLayerByClass() const {
        if (auto t = std::dynamic_pointer_cast<T>(currentLayer_)) return t;
        for (const auto& layer : layersStack_)
            if (auto t = std::dynamic_pointer_cast<T>(layer)) return t;
        return nullptr;
    }

    // Dialogs --------------------------------------------------------------------
    // Shows the dialog now when none is open (or with `overOther`), else queues
    // it: priority requests go to the front of the queue. Ignored after
    // `stopAllAndShowDialog`; a null dialog or one already open or queued is
    // ignored with a warning.
    void showDialog(const std::shared_ptr<IDialog>& dialog, bool isPriority = false, bool overOther = false);
    // Closes the top dialog, whichever it is.
    void hideDialog(bool withAnimation = true);
    // Closes that dialog wherever it stands: open (top or below) it hides and is
    // removed; queued it leaves the queue, hidden at once. Unknown: nothing.
    void hideDialog(IDialog& dialog, bool withAnimation = true);
    void closeDialogButtonHandler();
    // Shows a dialog above the top one without making it part of the stack.
    void showDialogAboveAnotherDialog(const std::shared_ptr<IDialog>& dialog);
    // Drops the queue, closes everything at once, shows `dialog` and ignores
    // every later dialog request for the rest of the run. A later stop-all
    // still shows its dialog in place of the earlier one, so a second fault
    // never leaves the screen without a way on.
    void stopAllAndShowDialog(const std::shared_ptr<IDialog>& dialog);
    // After a stop-all: closes what is open and takes dialogs again (a game
    // that starts its loading anew in the same process).
    void resumeAfterStop();
    bool isStopped() const { return !dialogsQueue_; }
    // The first open T from the bottom of the stack, else the first queued T.
    template <typename T>
    std::shared_ptr<T> dialogInQueueByClass() const {
        for (const auto& d : currentDialogs_)
            if (auto t = std::dynamic_pointer_cast<T>(d)) return t;
        if (dialogsQueue_)
            for (const auto& d : *dialogsQueue_)
                if (auto t = std::dynamic_pointer_cast<T>(d)) return t;
        return nullptr;
    }
    bool isDialogOpenOrQueued(const IDialog* dialog) const;
    // Runs once, at the next moment the last dialog closes with none waiting.
    void addAfterDialogsAction(const std::function<void()>& action);

    // Components, overlay and sizes ---------------------------------------------
    void addGameComponent(const std::shared_ptr<LayerManagerComponent>& component);
    void removeGameComponent(const std::shared_ptr<LayerManagerComponent>& component);
    void recalcSize();
    void addChildToOverlay(IDisplayContent& content, bool toBottom = false);
    void removeChildFromOverlay(IDisplayContent& content);
    // The area for dialogs: the game area, or the browser window around it once known.
    display::Rectangle getAllAreaForGame() const;
    void updateSize();

    // Web paths: fullscreen, browser windows and text input. Without the hosting
    // page's interface they do nothing beyond what is noted.
    //
    // Places the game inside a browser window of that size (the page's
    // "windowResized"): centred across where the game area allows, centred
    // down, and every dialog told the new area.
    void alignToWindow(double width, double height);
    // Flips the fullscreen state and logs it; the state is announced with
    // "LayerManagerNotifications_fullscreenStateUpdated".
    void switchFullScreenMode();
    // Calls the callback at once (never fullscreen here) when the page interface is available.
    void onSocialWindowOpened(const std::function<bool(bool)>& callback = {});
    void activateTextInput() {}

    // In design units: the size manager's current size.
    double GAME_WIDTH() const { return size_.currentWidth(); }
    double GAME_HEIGHT() const { return size_.currentHeight(); }
    const display::Rectangle& gameRect() const { return gameRect_; }
    const std::shared_ptr<ILayer>& currentLayer() const { return currentLayer_; }
    std::shared_ptr<IDialog> currentDialog() const {
        return currentDialogs_.empty() ? nullptr : currentDialogs_.back();
    }
    const std::vector<std::shared_ptr<IDialog>>& currentDialogs() const { return currentDialogs_; }
    std::size_t queuedDialogCount() const { return dialogsQueue_ ? dialogsQueue_->size() : 0; }
    const std::vector<std::shared_ptr<ILayer>>& layersStack() const { return layersStack_; }
    bool isFullScreenMode() const { return isFullScreenMode_; }
    display::Stage* stage() const { return displayManager_->originStage(); }
    SizeManager& size() { return size_; }
    LoadingOverlayController& loadingOverlay() { return loadingOverlay_; }
    IDisplayManager& displayManager() { return *displayManager_; }

    NotificationHandler notificationHandler(std::string_view method) override;

private:
    void presentDialog(const std::shared_ptr<IDialog>& dialog);
    // The removal step: `dialog` (or the top when null) leaves display and the stack.
    void removeDialog(IDialog* dialog);
    void closeAllDialogs();
    void runAfterDialogsActions();
    void onWindowOpenedNotification(const OpenWindowFn& open);
    void registerPageCallbacks();

    std::shared_ptr<ILayerManagerConfig> config_;
    std::shared_ptr<IDisplayManager> displayManager_;
    std::shared_ptr<ILayer> currentLayer_;
    std::vector<std::shared_ptr<IDialog>> currentDialogs_;
    bool isFullScreenMode_ = false;
    double windowWidth_ = 0, windowHeight_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    SizeManager size_;
    display::Rectangle gameRect_;
    std::vector<std::shared_ptr<ILayer>> layersStack_;
    std::vector<std::shared_ptr<LayerManagerComponent>> components_;
    std::optional<std::deque<std::shared_ptr<IDialog>>> dialogsQueue_{std::in_place};
    std::vector<std::function<void()>> afterDialogsActions_;
    LoadingOverlayController loadingOverlay_;
    HiddenHandler removalHandler_;
};

}  // namespace game
