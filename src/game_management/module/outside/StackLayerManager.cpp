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
    NotificationCenter::postNotification(DIALOG_SHOWN, dialog);
}

void StackLayerManager::hideDialog(bool) {
    if (shown_.empty()) return;
    GameDialogPtr dialog = shown_.back();
    NotificationCenter::postNotification(DIALOGS_HIDING, dialog);
    // A handler of the notification may have hidden it already.
    if (shown_.empty() || shown_.back() != dialog) return;
    shown_.pop_back();
    dialog->onHidden();
    NotificationCenter::postNotification(DIALOGS_HIDDEN);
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

GameDialogPtr StackLayerManager::dialogOf(const std::any& shownData) const {
    const auto* dialog = std::any_cast<GameDialogPtr>(&shownData);
    return dialog ? *dialog : nullptr;
}

void StackLayerManager::stopAllAndShowDialog(const GameDialogPtr& dialog) {
    waiting_.clear();
    shown_.clear();
    present(dialog);
}

}  // namespace game
