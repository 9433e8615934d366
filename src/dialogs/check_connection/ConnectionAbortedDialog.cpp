#include "dialogs/check_connection/ConnectionAbortedDialog.h"

#include "core/localization/Localization.h"
#include "core/logger/Log.h"
#include "core/network/INetworkManager.h"
#include "core/network/NetworkStatusEvent.h"

namespace game {

namespace {
bool wideButtonFor(const std::string& locale, std::initializer_list<const char*> narrow) {
    for (const char* code : narrow)
        if (locale == code) return false;
    return true;
}
}  // namespace

ConnectionAbortedDialog::ConnectionAbortedDialog(bool force, Callback callbackConfirm, Callback callbackClose,
                                                 INetworkManager* network)
    : ImageInfoDialog(loc("connection_aborted_title"), !force),
      confirm_(std::move(callbackConfirm)),
      close_(std::move(callbackClose)),
      network_(network) {
    setImage(IMAGE_WIFI);
    setText(loc("connection_aborted_desc"));
    setBtnLabel(loc("connection_aborted_btn_label"));
    const std::string locale = Localization::isInitialized() ? Localization::locale().code() : "en";
    if (confirmButton() && wideButtonFor(locale, {"en", "it"})) setButtonColor(*confirmButton(), BTN_GREEN_WIDE);
    if (network_)
        listener_ = network_->addEventListener(NetworkStatusEvent::CHANGE, [this](runtime::Event&) { onConfirm(); });
}

ConnectionAbortedDialog::~ConnectionAbortedDialog() { stopListening(); }

void ConnectionAbortedDialog::stopListening() {
    if (network_ && listener_) network_->removeEventListener(listener_);
    listener_ = 0;
}

void ConnectionAbortedDialog::fireClose() {
    Callback close = std::move(close_);
    close_ = nullptr;
    if (close) close();
}

void ConnectionAbortedDialog::onConfirm() {
    if (confirmed_ || isDestroyed()) return;
    // The callbacks may drop the last other reference to this dialog.
    std::shared_ptr<display::DisplayObject> keep = sharedSelf();
    stopListening();
    confirmed_ = true;
    Callback confirm = std::move(confirm_);
    confirm_ = nullptr;
    ImageInfoDialog::closeAction();
    fireClose();
    if (confirm) confirm();
}

void ConnectionAbortedDialog::closeAction() {
    std::shared_ptr<display::DisplayObject> keep = sharedSelf();
    stopListening();
    ImageInfoDialog::closeAction();
    fireClose();
}

void ConnectionAbortedDialog::actionOnClose() {
    stopListening();
    fireClose();
}

void ConnectionAbortedDialog::destroy() {
    stopListening();
    fireClose();
    confirm_ = nullptr;
    ImageInfoDialog::destroy();
}

std::function<void(const std::string&, const std::string&)>& UpdateAvailableDialog::openUrl() {
    static std::function<void(const std::string&, const std::string&)> fn;
    return fn;
}

std::string& UpdateAvailableDialog::applicationStoreUrl() {
    static std::string url;
    return url;
}

UpdateAvailableDialog::UpdateAvailableDialog(bool forcedUpdate)
    : ImageInfoDialog(loc("update_available_title"), !forcedUpdate) {
    setImage(IMAGE_UPDATE);
    std::string text = loc("update_available_desc");
    if (forcedUpdate) {
        text += '\n';
        text += loc("need_to_update_desc");
    }
    setText(text);
    setBtnLabel(loc("update_available_btn_label"));
    const std::string locale = Localization::isInitialized() ? Localization::locale().code() : "en";
    if (confirmButton() && locale == "it") setButtonColor(*confirmButton(), BTN_GREEN_WIDE);
}

void UpdateAvailableDialog::onConfirm() {
    const std::string& url = applicationStoreUrl();
    if (openUrl())
        openUrl()(url, "_blank");
    else
        Log::w("UpdateAvailableDialog", "no browser to open " + url);
}

}  // namespace game
