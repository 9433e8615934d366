#include "dialogs/background_loading/BGLoadingDialogController.h"

#include "core/logger/Log.h"
#include "core/save/ClientValuesStorage.h"
#include "screen/layers/LayerManager.h"
#include "screen/resources/BGLoadingController.h"
#include "screen/resources/BackgroundLoader.h"

namespace game {

BGLoadingDialogController::BGLoadingDialogController(IBGLoadingController& loading, LayerManager* layers)
    : loading_(loading), layers_(layers) {
    statusListener_ = loading_.addEventListener(IBGLoadingController::STATUS, [this](runtime::Event&) {
        if (dialog_) update();
    });
    progressListener_ = loading_.addEventListener(IBGLoadingController::PROGRESS, [this](runtime::Event&) {
        if (dialog_) dialog_->setProgress(loading_.progress());
    });
}

BGLoadingDialogController::~BGLoadingDialogController() {
    *alive_ = false;
    loading_.removeEventListener(statusListener_);
    loading_.removeEventListener(progressListener_);
}

bool BGLoadingDialogController::flag(const char* key) {
    const auto value = ClientValuesStorage::getValue(key);
    return value && value->is_boolean() && value->get<bool>();
}

void BGLoadingDialogController::setFlag(const char* key) { ClientValuesStorage::setValue(key, true); }

std::shared_ptr<BGLoadingDialog> BGLoadingDialogController::dialog() {
    if (!dialog_) {
        dialog_ = std::make_shared<BGLoadingDialog>([this] { loading_.startLoading(true); },
                                                    [this] { loading_.stopLoading(true); });
        std::weak_ptr<bool> alive = alive_;
        dialog_->addHiddenHandler(std::make_shared<const std::function<void(IDialog&)>>([this, alive](IDialog&) {
            if (alive.lock()) onHidden();
        }));
    }
    update();
    return dialog_;
}

void BGLoadingDialogController::update() {
    if (!dialog_) return;
    const std::string& status = loading_.status();
    if (status == BGLoadingStatus::COMPLETE) {
        dialog_->showCompleteView();
    } else if (status == BGLoadingStatus::LOADING) {
        dialog_->showProgressView();
        dialog_->setProgress(loading_.progress());
        dialog_->setLoading(true);
    } else if (status == BGLoadingStatus::PAUSED) {
        dialog_->showProgressView();
        dialog_->setProgress(loading_.progress());
        dialog_->setError(loading_.error());
        dialog_->setLoading(false);
    } else {
        dialog_->showStartView();
    }
}

void BGLoadingDialogController::showDialog() {
    setFlag(WAS_SHOWN_AT_LEAST_ONCE);
    if (!layers_) return;
    // Open or waiting already: the same dialog, not a second showing.
    if (dialog_ && layers_->isDialogOpenOrQueued(dialog_.get())) {
        update();
        return;
    }
    layers_->showDialog(dialog());
}

void BGLoadingDialogController::showDialogFirstTime(std::function<void()> done) {
    if (loading_.status() == BGLoadingStatus::COMPLETE || flag(WAS_SHOWN)) {
        if (done) done();
        return;
    }
    done_ = std::move(done);
    setFlag(WAS_SHOWN);
    showDialog();
}

bool BGLoadingDialogController::needToShowDownloadButton() const {
    return loading_.status() != BGLoadingStatus::COMPLETE && flag(WAS_SHOWN_AT_LEAST_ONCE);
}

bool BGLoadingDialogController::isNeedToShowStartupDialog() {
    const std::string& status = loading_.status();
    // Not while the dialog is open or waiting: it is never shown twice.
    if (dialog_ && layers_ && layers_->isDialogOpenOrQueued(dialog_.get())) return false;
    return flag(WAS_SHOWN) && (status == BGLoadingStatus::PAUSED || status == BGLoadingStatus::NOT_ALLOWED);
}

void BGLoadingDialogController::onHidden() {
    std::function<void()> done = std::move(done_);
    done_ = nullptr;
    dialog_.reset();
    if (done) done();
}

}  // namespace game
