#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/network/IConnectionAbortedDialogHost.h"

namespace game {

class ConnectionAbortedDialog;
class INetworkManager;
class IDialog;

// Holds the actions that wait for the network behind one connection-lost
// dialog. The first request opens the dialog at once above any open dialog;
// later ones only join the wait. Confirming runs every waiting action, oldest
// first (each tries again and may open a new dialog); closing unconfirmed
// drops them.
class ConnectionAbortedDialogController : public IConnectionAbortedDialogHost {
public:
    // Puts a dialog on screen over the others; false when it was refused.
    using ShowDialog = std::function<bool(const std::shared_ptr<IDialog>&)>;

    // `show` defaults to the layer manager's. A refused dialog (the game was
    // stopped by a terminal error) is forgotten with its waiting actions, so a
    // later request opens a dialog again.
    explicit ConnectionAbortedDialogController(ShowDialog show = {});
    ~ConnectionAbortedDialogController() override;

    void setNetworkManager(INetworkManager* network) { network_ = network; }
    // Before the network manager goes: the dialog held stops listening to it
    // (it may outlive the manager), and later dialogs get none.
    void detachNetwork();
    void showDialog(std::function<void()> confirmCallback, bool force);
    void showConnectionAbortedDialog(std::function<void()> confirmCallback, bool force) override {
        showDialog(std::move(confirmCallback), force);
    }

    const std::shared_ptr<ConnectionAbortedDialog>& dialog() const { return dialog_; }
    std::size_t waiting() const { return callbacks_.size(); }

private:
    void onClose(ConnectionAbortedDialog* dialog);
    void onConfirm();

    ShowDialog show_;
    INetworkManager* network_ = nullptr;
    std::shared_ptr<ConnectionAbortedDialog> dialog_;
    std::vector<std::function<void()>> callbacks_;  // newest first
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
