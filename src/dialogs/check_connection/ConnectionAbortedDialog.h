#pragma once

#include <functional>

#include "dialogs/info/ImageInfoDialog.h"
#include "runtime/EventDispatcher.h"

namespace game {

class INetworkManager;

// "No connection": confirming (its button, or any change of the network while
// it is open) closes it and then calls the confirm callback; closing it any
// other way calls only the close callback, which closing always calls, once.
// A forced dialog has no close button and ignores the shadow and the back key.
class ConnectionAbortedDialog : public ImageInfoDialog {
public:
    using Callback = std::function<void()>;

    ConnectionAbortedDialog(bool force, Callback callbackConfirm, Callback callbackClose = {},
                            INetworkManager* network = nullptr);
    ~ConnectionAbortedDialog() override;

    bool confirmed() const { return confirmed_; }
    // Stops following the network's changes (before the network goes).
    void stopListening();
    bool forced() const { return !closable(); }
    void actionOnClose() override;
    void destroy() override;

protected:
    void onConfirm() override;
    void closeAction() override;

private:
    void fireClose();
    Callback confirm_, close_;
    INetworkManager* network_;
    runtime::ListenerId listener_ = 0;
    bool confirmed_ = false;
};

// "Update available": the button opens the store page and leaves the dialog
// open. A forced update cannot be closed at all.
class UpdateAvailableDialog : public ImageInfoDialog {
public:
    explicit UpdateAvailableDialog(bool forcedUpdate);

    // Opens an address in a new browser window; the application sets it (none: only logged).
    static std::function<void(const std::string& url, const std::string& window)>& openUrl();
    // The store page of the application.
    static std::string& applicationStoreUrl();

protected:
    void onConfirm() override;
};

}  // namespace game
