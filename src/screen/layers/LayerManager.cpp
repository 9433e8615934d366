/*
 * Keeps one current layer, a stack of open dialogs over it and a queue of dialogs that wait.
 * Dialogs enter the stack through presentDialog and leave it through removeDialog, which then
 * hands input to the dialog beneath, presents the next queued one or gives the layer back its
 * input. An animated close reaches removeDialog through the shared hidden handler, an immediate
 * one calls it directly. While the queue has no value the manager is stopped and showDialog drops
 * its requests. Dialogs, layers and observers can call back in at many points, so the code holds
 * its own shared pointers and loops over copies.
 */
#include "screen/layers/LayerManager.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "screen/layers/AbstractScreenBackgrounds.h"
#include "core/logger/Log.h"
#include "core/notifications/NotificationCenter.h"
#include "runtime/HostingPage.h"

namespace game {

namespace {
LayerManager* g_instance = nullptr;
}  // namespace

LayerManager::LayerManager(std::shared_ptr<IDisplayManager> displayManager, std::shared_ptr<ILayerManagerConfig> config)
    : config_(std::move(config)),
      displayManager_(std::move(displayManager)),
      size_(*displayManager_, config_->GAME_WIDTH(), config_->GAME_HEIGHT(), false),
      gameRect_(0, 0, static_cast<float>(config_->GAME_WIDTH()), static_cast<float>(config_->GAME_HEIGHT())) {
    // Thrown before the pointer is written, and no destructor runs for a constructor that throws,
    // so the existing manager stays registered.
    if (g_instance) throw std::logic_error("LayerManager is already inited... use getter instance");
    g_instance = this;
    // One handler serves all dialogs. Handlers are compared by pointer, so adding it again to a
    // dialog that is already closing has no effect, and removeDialog can take it off.
    removalHandler_ = makeHiddenHandler([this](IDialog& dialog) { removeDialog(&dialog); });
    displayManager_->setStageSize(config_->GAME_WIDTH(), config_->GAME_HEIGHT());
    // A resized window: every queued and open dialog is laid out again over the new area.
    size_.onUpdated = [this] {
        const display::Rectangle dialogArea = getAllAreaForGame();
        if (dialogsQueue_) {
            // A copy, since onResize may open or close dialogs and so change the queue.
            const auto queued = *dialogsQueue_;
            for (const auto& d : queued) d->onResize(dialogArea);
        }
        const auto open = currentDialogs_;
        for (const auto& d : open) d->onResize(dialogArea);
    };
    // The method names given here must match the keys in notificationHandler, which turns them
    // into callables.
    NotificationCenter::addObserver(LayerManagerNotifications::CLOSE_DIALOG_CLICKED, *this, "closeDialogButtonHandler");
    NotificationCenter::addObserver(LayerManagerNotifications::FULLSCREEN_CLICKED, *this, "switchFullScreenMode");
    NotificationCenter::addObserver(LayerManagerNotifications::ON_WINDOW_OPENED, *this, "onSocialWindowOpened");
    NotificationCenter::addObserver(LayerManagerNotifications::AFTER_DIALOGS_ACTION, *this, "addAfterDialogsAction");
    registerPageCallbacks();
}

void LayerManager::registerPageCallbacks() {
    runtime::HostingPage& page = runtime::HostingPage::instance();
    if (!page.available()) return;
    // The page keeps these callbacks, so the ones that use the manager check this weak pointer
    // first and answer an empty Json once it has expired.
    std::weak_ptr<bool> alive = alive_;
    page.addCallback("windowResized", [this, alive](const runtime::Json& args) {
        if (alive.expired() || isFullScreenMode_) return runtime::Json();
        if (args.is_array() && args.size() >= 2 && args[0].is_number() && args[1].is_number())
            alignToWindow(args[0].get<double>(), args[1].get<double>());
        return runtime::Json();
    });
    page.addCallback("getMinWidth", [this, alive](const runtime::Json&) {
        return alive.expired() ? runtime::Json() : runtime::Json(gameRect_.width);
    });
    page.addCallback("getMinHeight", [this, alive](const runtime::Json&) {
        return alive.expired() ? runtime::Json() : runtime::Json(gameRect_.height);
    });
    // These three hold the config rather than the manager, so they need no such check.
    auto config = config_;
    page.addCallback("getIsWidescreenGame", [config](const runtime::Json&) { return runtime::Json(config->isWidescreenGame()); });
    page.addCallback("getIsWidescreenIframe", [config](const runtime::Json&) { return runtime::Json(config->isWidescreenIframe()); });
    page.addCallback("getResizeOffsetX", [config](const runtime::Json&) { return runtime::Json(config->resizeOffsetX()); });
    if (config_->isWidescreenGame()) page.call("initFooter");
}

LayerManager::~LayerManager() {
    *alive_ = false;
    NotificationCenter::removeObserverForAllNotifications(this);
    size_.destroy();
    if (g_instance == this) g_instance = nullptr;
}

LayerManager* LayerManager::instance() { return g_instance; }

NotificationHandler LayerManager::notificationHandler(std::string_view method) {
    // The two entries that also name a notification are those whose methods take an argument.
    static const NotificationHandlers<LayerManager> handlers{
        {"closeDialogButtonHandler", &LayerManager::closeDialogButtonHandler},
        {"switchFullScreenMode", &LayerManager::switchFullScreenMode},
        {"onSocialWindowOpened", LayerManagerNotifications::ON_WINDOW_OPENED, &LayerManager::onWindowOpenedNotification},
        {"addAfterDialogsAction", LayerManagerNotifications::AFTER_DIALOGS_ACTION, &LayerManager::addAfterDialogsAction},
    };
    return handlers.bind(*this, method);
}

// Layers -------------------------------------------------------------------------

void LayerManager::closeAllDialogs() {
    // Each removal opens the next queued dialog when no other is open, so this
    // also shows and at once closes every queued dialog in queue order.
    while (!currentDialogs_.empty()) {
        // Open plus queued dialogs measure progress: with 1 open and 2 queued, a close presents
        // the next one and leaves 1 and 1, so 3 falls to 2.
        const std::size_t before = currentDialogs_.size() + queuedDialogCount();
        std::shared_ptr<IDialog> top = currentDialogs_.back();
        // Without animation the removal happens inside this call, which is what lets the loop see
        // a shorter stack.
        hideDialog(false);
        // A dialog that refuses to leave must not hang the manager.
        if (!currentDialogs_.empty() && currentDialogs_.back() == top &&
            currentDialogs_.size() + queuedDialogCount() >= before) {
            Log::w(this, "dialog did not close: " + getQualifiedClassName(*top));
            removeDialog(top.get());
            break;
        }
    }
}

void LayerManager::showLayer(const std::shared_ptr<ILayer>& layer) {
    if (!layer) return;
    // The parameter is only a reference; this copy keeps the layer alive if a callback resets the
    // caller's pointer.
    std::shared_ptr<ILayer> keep = layer;
    // Done while the old layer is still current, so that its onDialogHided and the after-dialogs
    // actions run before it is replaced.
    closeAllDialogs();
    if (std::shared_ptr<ILayer> old = currentLayer_) {
        displayManager_->layers().remove(*old);
        if (old->storeToStack()) {
            layersStack_.push_back(old);
            old->onMovedToStack();
        } else {
            old->destroy();
        }
    }
    displayManager_->layers().add(*keep);
    currentLayer_ = keep;
    Log::layerManager("Layer Shown", *keep);
    NotificationCenter::post(LayerManagerNotifications::LAYER_SHOWN, keep);
}

void LayerManager::showPreviousLayer() {
    closeAllDialogs();
    // With nothing stored, the dialogs are closed but the current layer stays.
    if (layersStack_.empty()) return;
    std::shared_ptr<ILayer> previous = layersStack_.back();
    layersStack_.pop_back();
    previous->onRestoredFromStack();
    displayManager_->layers().add(*previous);
    if (std::shared_ptr<ILayer> old = currentLayer_) {
        displayManager_->layers().remove(*old);
        // storeToStack is not asked on the way back: the layer being left is destroyed either way.
        old->destroy();
    }
    currentLayer_ = previous;
    // Input is turned on whatever state the layer was stored in.
    previous->setInteractionEnabled(true);
    Log::layerManager("Layer Shown", *previous);
    NotificationCenter::post(LayerManagerNotifications::LAYER_SHOWN, previous);
}

// Dialogs ------------------------------------------------------------------------

bool LayerManager::isDialogOpenOrQueued(const IDialog* dialog) const {
    // A dialog shown by showDialogAboveAnotherDialog is in neither list and is not found here.
    for (const auto& d : currentDialogs_)
        if (d.get() == dialog) return true;
    if (dialogsQueue_)
        for (const auto& d : *dialogsQueue_)
            if (d.get() == dialog) return true;
    return false;
}

void LayerManager::showDialog(const std::shared_ptr<IDialog>& dialog, bool isPriority, bool overOther) {
    // Stopped by stopAllAndShowDialog: the request is dropped, not kept for later.
    if (!dialogsQueue_) return;
    if (!dialog) {
        Log::w(this, "trying to show null dialog");
        return;
    }
    if (isDialogOpenOrQueued(dialog.get())) {
        Log::w(this, "dialog requested twice: " + getQualifiedClassName(*dialog));
        return;
    }
    // With A open, requests for B, C and then a priority D leave the queue as D, B, C. `overOther`
    // skips the queue and stacks the dialog on A at once.
    if (currentDialogs_.empty() || overOther) {
        presentDialog(dialog);
    } else if (isPriority) {
        dialogsQueue_->push_front(dialog);
    } else {
        dialogsQueue_->push_back(dialog);
    }
}

void LayerManager::presentDialog(const std::shared_ptr<IDialog>& dialog) {
    std::shared_ptr<IDialog> keep = dialog;
    std::shared_ptr<ILayer> layer = currentLayer_;
    // Only the dialog directly beneath needs locking, as those lower down lost input earlier. The
    // layer's input is decided by the first dialog alone.
    if (!currentDialogs_.empty())
        currentDialogs_.back()->setInteractionEnabled(false);
    else if (layer)
        layer->setInteractionEnabled(!keep->lockCurrentLayer());
    // Pushed before the callbacks below, so that a dialog requested from one of them is queued
    // instead of presented, unless it asks for `overOther`.
    currentDialogs_.push_back(keep);
    displayManager_->dialogs().add(*keep);
    if (layer) layer->onDialogShown();
    const auto components = components_;
    for (const auto& c : components) c->onDialogShown();
    keep->show(getAllAreaForGame(), GAME_WIDTH(), GAME_HEIGHT());
    Log::layerManager("Dialog Shown", *keep);
    NotificationCenter::post(LayerManagerNotifications::DIALOG_SHOWN, DialogShownData{keep, layer});
}

void LayerManager::hideDialog(bool withAnimation) {
    if (currentDialogs_.empty()) return;
    std::shared_ptr<IDialog> dialog = currentDialogs_.back();
    dialog->actionOnClose();
    if (withAnimation) {
        // The dialog stays in the stack until its hiding ends and this handler calls removeDialog.
        // Priority puts it ahead of the handlers registered so far, which then find the stack
        // already updated.
        dialog->addHiddenHandler(removalHandler_, true);
        NotificationCenter::post(LayerManagerNotifications::DIALOGS_HIDING);
        dialog->hide(true);
    } else {
        dialog->hide(false);
        displayManager_->dialogs().remove(*dialog);
        // That same dialog, not whichever is on top now: a removal registered by an
        // animated close may already have run inside hide(false).
        removeDialog(dialog.get());
    }
}

void LayerManager::hideDialog(IDialog& target, bool withAnimation) {
    for (const auto& open : currentDialogs_) {
        if (open.get() != &target) continue;
        // `open` refers into currentDialogs_, which the calls below may change; hence the copy,
        // and the return that ends the loop after them.
        std::shared_ptr<IDialog> dialog = open;
        const bool top = currentDialogs_.back() == dialog;
        dialog->actionOnClose();
        if (withAnimation) {
            dialog->addHiddenHandler(removalHandler_, true);
            // Closing a dialog that lies under another one is not announced.
            if (top) NotificationCenter::post(LayerManagerNotifications::DIALOGS_HIDING);
            dialog->hide(true);
        } else {
            dialog->hide(false);
            removeDialog(dialog.get());
        }
        return;
    }
    if (!dialogsQueue_) return;
    for (auto it = dialogsQueue_->begin(); it != dialogsQueue_->end(); ++it) {
        if (it->get() != &target) continue;
        // Held before the erase, which invalidates `it` and may drop the last other reference.
        std::shared_ptr<IDialog> dialog = *it;
        dialogsQueue_->erase(it);
        // A queued dialog is not on display or in the stack, so removeDialog is not needed. hide
        // still lets its hidden handlers run.
        dialog->hide(false);
        if (dialog->destroyOnClose()) dialog->destroy();
        return;
    }
}

void LayerManager::closeDialogButtonHandler() {
    if (!currentDialogs_.empty()) hideDialog(true);
}

// Takes `target`, or the topmost open dialog when it is null, off display and out of the stack,
// then decides who gets input next.
void LayerManager::removeDialog(IDialog* target) {
    std::shared_ptr<IDialog> dialog;
    if (target) {
        displayManager_->dialogs().remove(*target);
        for (auto r = currentDialogs_.rbegin(); r != currentDialogs_.rend(); ++r)
            if (r->get() == target) {
                dialog = *r;
                break;
            }
        // A second removal of the same dialog ends here. This happens when hide(false) has already
        // run the handler left by an animated close.
        if (!dialog) return;
    } else {
        if (currentDialogs_.empty()) return;
        dialog = currentDialogs_.back();
        displayManager_->dialogs().remove(*dialog);
    }
    // An immediate close can overtake an animated one, so the handler may still be registered.
    dialog->removeHiddenHandler(removalHandler_);
    // The dialog is still in the stack at this point, so one requested from destroy() is normally
    // queued and can be the next presented below.
    if (dialog->destroyOnClose()) dialog->destroy();
    Log::layerManager("Dialog hided", *dialog);
    // The handlers above may have changed the stack; find the dialog again.
    auto it = std::find(currentDialogs_.begin(), currentDialogs_.end(), dialog);
    if (it != currentDialogs_.end()) currentDialogs_.erase(it);

    // With A and B open and C queued, closing B gives input back to A, closing A presents C, and
    // closing C returns to the layer.
    if (!currentDialogs_.empty()) {
        currentDialogs_.back()->setInteractionEnabled(true);
    } else if (dialogsQueue_ && !dialogsQueue_->empty()) {
        std::shared_ptr<IDialog> next = dialogsQueue_->front();
        // Leaves the queue before it is presented, so that it is not in both lists while callbacks
        // run.
        dialogsQueue_->pop_front();
        presentDialog(next);
    } else {
        std::shared_ptr<ILayer> layer = currentLayer_;
        if (layer) {
            layer->setInteractionEnabled(true);
            layer->onDialogHided();
        }
        const auto components = components_;
        for (const auto& c : components) c->onDialogHiden();
        NotificationCenter::post(LayerManagerNotifications::DIALOGS_HIDDEN, layer);
        // Last, so that an action that opens a dialog does so after the layer, the components and
        // the observers have heard that the dialogs are closed.
        runAfterDialogsActions();
    }
}

// The dialog does not join currentDialogs_, so hideDialog and closeAllDialogs pass it by and a
// resize does not lay it out again. It closes through its own hide.
void LayerManager::showDialogAboveAnotherDialog(const std::shared_ptr<IDialog>& dialog) {
    if (!dialog || currentDialogs_.empty()) return;
    std::shared_ptr<IDialog> keep = dialog;
    currentDialogs_.back()->setInteractionEnabled(false);
    displayManager_->dialogs().add(*keep);
    keep->show(getAllAreaForGame(), GAME_WIDTH(), GAME_HEIGHT());
    Log::layerManager("Dialog shown above other", *keep);
    // The handler removes itself by its own identity (a non-owning alias of it).
    auto self = std::make_shared<const std::function<void(IDialog&)>*>(nullptr);
    // The handler's address is known only after the lambda is made, so it is filled in afterwards
    // through `self`. Capturing the owning pointer instead would make the handler keep itself
    // alive.
    HiddenHandler handler = makeHiddenHandler([this, self](IDialog& hidden) {
        hidden.removeHiddenHandler(HiddenHandler(HiddenHandler(), *self));
        // Input goes to whichever dialog is on top by then, not necessarily the one locked above.
        if (!currentDialogs_.empty()) currentDialogs_.back()->setInteractionEnabled(true);
        Log::layerManager("Dialog above other hided", hidden);
    });
    *self = handler.get();
    keep->addHiddenHandler(handler);
}

void LayerManager::stopAllAndShowDialog(const std::shared_ptr<IDialog>& dialog) {
    if (!dialogsQueue_) {
        // Already stopped: the newer dialog takes the place of whatever is left.
        if (!dialog || isDialogOpenOrQueued(dialog.get())) return;
        Log::layerManager("Stop All again");
        closeAllDialogs();
        presentDialog(dialog);
        return;
    }
    Log::layerManager("Stop All");
    // Emptied first, or closeAllDialogs would present and close each queued dialog in turn.
    dialogsQueue_->clear();
    closeAllDialogs();
    if (dialog) presentDialog(dialog);
    // Reset last: until here showDialog still accepts requests, and those queued while the dialog
    // was being presented are discarded with the queue.
    dialogsQueue_.reset();
}

void LayerManager::resumeAfterStop() {
    if (dialogsQueue_) return;
    Log::layerManager("Resume after stop");
    // Closed while there is still no queue, so a dialog requested by a callback during the closing
    // is dropped.
    closeAllDialogs();
    dialogsQueue_.emplace();
}

void LayerManager::addAfterDialogsAction(const std::function<void()>& action) {
    // Only stored: when no dialog is open, the action waits until a later one has closed.
    if (action) afterDialogsActions_.push_back(action);
}

void LayerManager::runAfterDialogsActions() {
    std::vector<std::function<void()>> actions;
    // Swapped out first, so an action that registers another does not change the list being run;
    // the new one waits for the next time.
    actions.swap(afterDialogsActions_);
    for (auto& action : actions) action();
}

// Components, overlay and sizes -------------------------------------------------

void LayerManager::addGameComponent(const std::shared_ptr<LayerManagerComponent>& component) {
    if (!component) return;
    components_.push_back(component);
    displayManager_->components().add(*component, component->isBottom());
    // The component's rectangle may widen the game area, so the area is worked out again, as it is
    // after a removal.
    recalcSize();
}

void LayerManager::removeGameComponent(const std::shared_ptr<LayerManagerComponent>& component) {
    auto it = std::find(components_.begin(), components_.end(), component);
    if (it == components_.end()) return;
    components_.erase(it);
    displayManager_->components().remove(*component);
    recalcSize();
}

void LayerManager::recalcSize() {
    // Starts again from the design size, so a removed component no longer counts. With 870 x 670
    // and a component 100 wide at x = -100, the union is x = -100, width 970.
    gameRect_ = display::Rectangle(0, 0, static_cast<float>(GAME_WIDTH()), static_cast<float>(GAME_HEIGHT()));
    for (const auto& c : components_) gameRect_ = gameRect_.unionWith(c->rect());
    updateSize();
    const auto dialogs = currentDialogs_;
    for (const auto& d : dialogs) d->onResize(getAllAreaForGame());
    if (!currentDialogs_.empty()) displayManager_->dialogs().moveToTop(*currentDialogs_.back());
}

void LayerManager::addChildToOverlay(IDisplayContent& content, bool toBottom) {
    displayManager_->overlay().add(content, toBottom);
}

void LayerManager::removeChildFromOverlay(IDisplayContent& content) { displayManager_->overlay().remove(content); }

display::Rectangle LayerManager::getAllAreaForGame() const {
    if (windowWidth_ > 0 && windowHeight_ > 0) {
        const display::Point p = displayManager_->getGamePosition();
        // The window in game coordinates: a 1200 x 800 window with the game at (165, 65) starts at
        // (-165, -65).
        return display::Rectangle(-p.x, -p.y, static_cast<float>(windowWidth_), static_cast<float>(windowHeight_));
    }
    // No window size has been reported through alignToWindow.
    return display::Rectangle(0, 0, static_cast<float>(size_.currentWidth()), static_cast<float>(size_.currentHeight()));
}

void LayerManager::updateSize() {
    runtime::HostingPage& page = runtime::HostingPage::instance();
    if (page.available() && !isFullScreenMode_) page.call("updateSize");
}

void LayerManager::alignToWindow(double w, double h) {
    // Stored first, because getAllAreaForGame below reads both.
    windowWidth_ = w;
    windowHeight_ = h;
    const double gameWidth = GAME_WIDTH();
    const display::Rectangle& area = gameRect_;
    double x, y;
    bool fitsAcross = true, fitsDown = true;
    // The room components take up to the left of the game; `right` below is the same on the other
    // side.
    const double left = -area.x;
    if (w > area.width) {
        // The game itself is centred unless that would cut off a side component. With a width of
        // 870, 100 taken on the right and a window of 1000, centring gives 65, less than 100, so x
        // = 1000 - 100 - 870 = 30 and the component ends at the window's edge.
        const double centred = (w - gameWidth) / 2;
        const double right = area.width - gameWidth - left;
        if (centred < left)
            x = left;
        else if (centred < right)
            x = w - right - gameWidth;
        else
            x = centred;
    } else {
        fitsAcross = false;
        // Too narrow: the area's left edge is kept in view and the overflow falls on the right.
        x = left;
    }
    if (h > area.height) {
        // Vertically the whole area is centred, components included: with area.y = -50, height 720
        // and a window of 800, y = 40 + 50 = 90.
        y = (h - area.height) / 2 - area.y;
    } else {
        fitsDown = false;
        y = -area.y;
    }
    x = std::trunc(x);
    y = std::trunc(y);
    displayManager_->setGamePosition(x, y);
    // A missing background, or one of another type, makes the cast null and is skipped.
    if (auto bg = std::dynamic_pointer_cast<AbstractWidescreenBg>(config_->widescreenBg())) {
        displayManager_->background().add(*bg, true);
        bg->update(w, h, x, y);
    }
    // Read after setGamePosition, since the area's origin comes from the game position.
    const display::Rectangle dialogArea = getAllAreaForGame();
    if (dialogsQueue_) {
        const auto queued = *dialogsQueue_;
        for (const auto& d : queued) d->onResize(dialogArea);
    }
    const auto open = currentDialogs_;
    for (const auto& d : open) d->onResize(dialogArea);
    // Overflow is reported in fullscreen only; in the payload, true marks the axis that does not
    // fit.
    if (isFullScreenMode_ && (!fitsAcross || !fitsDown))
        NotificationCenter::post(LayerManagerNotifications::NOT_FIT_INTO_THE_SCREEN,
                                             runtime::Json{{"x", !fitsAcross}, {"y", !fitsDown}});
    else
        NotificationCenter::post(LayerManagerNotifications::FIT_INTO_THE_SCREEN);
}

void LayerManager::switchFullScreenMode() {
    isFullScreenMode_ = !isFullScreenMode_;
    Log::layerManager("Full screen switched", isFullScreenMode_ ? "on" : "off");
    if (!isFullScreenMode_) {
        // The flag is already off here, which updateSize requires before it calls the page.
        updateSize();
        displayManager_->clearGameMask();
    } else if (config_->isFullscreenMaskRect()) {
        displayManager_->setGameMask(gameRect_);
    }
    // Posted once the mask is settled, so observers see the finished state.
    NotificationCenter::post(LayerManagerNotifications::FULLSCREEN_STATE_UPDATED, isFullScreenMode_);
}

void LayerManager::onSocialWindowOpened(const std::function<bool(bool)>& callback) {
    if (!runtime::HostingPage::instance().available()) return;
    // The callback receives the fullscreen state, and its result is not used.
    if (callback) callback(isFullScreenMode_);
}

// An empty callback: a window was opened without asking.
void LayerManager::onWindowOpenedNotification(const OpenWindowFn& open) {
    if (open)
        onSocialWindowOpened(open);
    else
        onSocialWindowOpened();
}

}  // namespace game
