/*
 * Keeps a stack of shown dialogs and a first-in, first-out line of waiting ones. Showing goes
 * through `present`, which announces the dialog; hiding the top one posts the hiding notification,
 * pops the dialog, runs its hidden handlers and then lets in the next waiting dialog. Handlers run
 * in the middle of these calls and may call back into the manager, so the order of the steps
 * matters.
 */
#include "game_management/module/outside/StackLayerManager.h"

#include <algorithm>

#include "core/notifications/NotificationCenter.h"

namespace game {

void StackLayerManager::showDialog(const GameDialogPtr& dialog, bool isPriority, bool overOther) {
    if (!dialog) return;
    if (shown_.empty() || isPriority || overOther)
        present(dialog);
    else
        waiting_.push_back(dialog);
}

void StackLayerManager::present(const GameDialogPtr& dialog) {
    shown_.push_back(dialog);
    history_.push_back(dialog);
    // Its dialogs are no screen dialogs: the notification names none, and
    // `dialogOf` answers the one being announced.
    announced_ = dialog;
    NotificationCenter::post(LayerManagerNotifications::DIALOG_SHOWN, DialogShownData{});
    announced_ = nullptr;
}

void StackLayerManager::hideDialog(bool) {
    if (shown_.empty()) return;
    GameDialogPtr dialog = shown_.back();
    NotificationCenter::post(LayerManagerNotifications::DIALOGS_HIDING);
    // A handler of the notification may have hidden it already.
    if (shown_.empty() || shown_.back() != dialog) return;
    // Popped before its handlers run, so they already see the dialog gone. If a handler shows a
    // new dialog over an emptied stack, that one goes up at once and the waiting ones stay queued.
    shown_.pop_back();
    dialog->onHidden();
    NotificationCenter::post(LayerManagerNotifications::DIALOGS_HIDDEN, std::shared_ptr<ILayer>());
    if (shown_.empty() && !waiting_.empty()) {
        GameDialogPtr next = waiting_.front();
        waiting_.pop_front();
        present(next);
    }
}

void StackLayerManager::hideDialog(const GameDialogPtr& dialog, bool withAnimation) {
    if (!dialog) return;
    if (!shown_.empty() && shown_.back() == dialog) {
        hideDialog(withAnimation);
        return;
    }
    // A dialog below the top or still waiting leaves with its hidden handlers run but without
    // notifications, since the current dialog does not change.
    auto shown = std::find(shown_.begin(), shown_.end(), dialog);
    if (shown != shown_.end()) {
        shown_.erase(shown);
        dialog->onHidden();
        return;
    }
    auto waiting = std::find(waiting_.begin(), waiting_.end(), dialog);
    if (waiting != waiting_.end()) {
        waiting_.erase(waiting);
        dialog->onHidden();
    }
}

GameDialogPtr StackLayerManager::dialogInQueueByKind(const std::string& kind) const {
    for (const auto& d : shown_)
        if (d->isKind(kind)) return d;
    for (const auto& d : waiting_)
        if (d->isKind(kind)) return d;
    return nullptr;
}

GameDialogPtr StackLayerManager::dialogOf(const DialogShownData& shown) const {
    return shown.dialog ? nullptr : announced_;
}

void StackLayerManager::stopAllAndShowDialog(const GameDialogPtr& dialog) {
    // Dropped dialogs do not get `onHidden`; the history still holds those that were shown.
    waiting_.clear();
    shown_.clear();
    present(dialog);
}

}  // namespace game
