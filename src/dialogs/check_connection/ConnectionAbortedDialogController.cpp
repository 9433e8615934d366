#include "dialogs/check_connection/ConnectionAbortedDialogController.h"

#include "screen/layers/LayerManager.h"
#include "dialogs/check_connection/ConnectionAbortedDialog.h"

namespace game {

ConnectionAbortedDialogController::ConnectionAbortedDialogController(ShowDialog show) : show_(std::move(show)) {
    if (!show_)
        show_ = [](const std::shared_ptr<IDialog>& dialog) {
            LayerManager* lm = LayerManager::instance();
            if (!lm) return false;
            lm->showDialog(dialog, false, true);
            return lm->isDialogOpenOrQueued(dialog.get());
        };
}

ConnectionAbortedDialogController::~ConnectionAbortedDialogController() { *alive_ = false; }

void ConnectionAbortedDialogController::detachNetwork() {
    if (dialog_) dialog_->stopListening();
    network_ = nullptr;
}

void ConnectionAbortedDialogController::showDialog(std::function<void()> confirmCallback, bool force) {
    callbacks_.insert(callbacks_.begin(), std::move(confirmCallback));
    if (dialog_) return;
    std::weak_ptr<bool> alive = alive_;
    auto holder = std::make_shared<ConnectionAbortedDialog*>(nullptr);
    dialog_ = std::make_shared<ConnectionAbortedDialog>(
        force,
        [this, alive] {
            if (!alive.expired()) onConfirm();
        },
        [this, alive, holder] {
            if (!alive.expired()) onClose(*holder);
        },
        network_);
    *holder = dialog_.get();
    std::shared_ptr<IDialog> shown = dialog_;
    if (show_(shown)) return;
    dialog_.reset();
    callbacks_.clear();
    shown->destroy();
}

void ConnectionAbortedDialogController::onClose(ConnectionAbortedDialog* dialog) {
    if (!dialog || dialog_.get() != dialog) return;
    if (!dialog->confirmed()) callbacks_.clear();
    dialog_.reset();
}

void ConnectionAbortedDialogController::onConfirm() {
    std::vector<std::function<void()>> callbacks;
    callbacks.swap(callbacks_);
    for (auto it = callbacks.rbegin(); it != callbacks.rend(); ++it)
        if (*it) (*it)();
}

}  // namespace game
