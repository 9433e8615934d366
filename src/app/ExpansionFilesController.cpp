/*
 * Runs one ExpansionFilesLoader and turns its reports into dialogs and a completion call. init()
 * arms a delay timer and starts the loader, whose reports arrive in onProgress() and onError();
 * both stop the timer and hide the dialog when loading ends. dialogShown_ tells whether there is a
 * progress dialog to update and hide.
 */
#include "app/ExpansionFilesController.h"

#include "core/logger/Log.h"

namespace game {

ExpansionFilesController::ExpansionFilesController(runtime::Timers& timers, native::ExpansionFileService& service,
                                                   Settings settings, ExpansionFilesLoader::Hooks loaderHooks,
                                                   Dialogs dialogs)
    : timers_(timers),
      service_(service),
      settings_(std::move(settings)),
      loaderHooks_(std::move(loaderHooks)),
      dialogs_(std::move(dialogs)) {}

ExpansionFilesController::~ExpansionFilesController() { clearTimer(); }

void ExpansionFilesController::init(std::function<void()> onComplete) {
    // A disabled step completes inside this call, and path() stays empty.
    if (!settings_.enabled) {
        if (onComplete) onComplete();
        return;
    }
    onComplete_ = std::move(onComplete);
    loader_ = std::make_unique<ExpansionFilesLoader>(service_, settings_.file, loaderHooks_);
    // Armed before startLoading(), which may finish at once: clearTimer() must then find the
    // timer.
    timer_ = timers_.setTimeout(
        [this] {
            // Already fired, so clearTimer() has nothing left to cancel.
            timer_ = 0;
            // With another dialog up the progress dialog is skipped for good, since the timeout
            // fires once.
            const bool busy = dialogs_.isDialogShown && dialogs_.isDialogShown();
            if (!busy && loader_ && !loader_->fullyLoaded() && dialogs_.showProgress) {
                dialogs_.showProgress(DIALOG_TITLE, DIALOG_TEXT);
                dialogShown_ = true;
                if (dialogs_.setProgress) dialogs_.setProgress(loader_->loadingProgress());
            }
        },
        DIALOG_DELAY_MS);
    loader_->startLoading([this](ILoadableComponent*, double progress) { onProgress(progress); },
                          [this](const OptionalLoadingError& error) { onError(error); });
}

void ExpansionFilesController::onProgress(double progress) {
    if (dialogShown_ && dialogs_.setProgress) dialogs_.setProgress(progress);
    if (progress < 1) return;
    if (dialogShown_ && dialogs_.hideProgress) dialogs_.hideProgress();
    dialogShown_ = false;
    clearTimer();
    path_ = loader_->directory();
    // Moved out first, so a repeated report of 1 finds no callback to run twice.
    auto done = std::move(onComplete_);
    onComplete_ = nullptr;
    if (done) done();
}

void ExpansionFilesController::onError(const OptionalLoadingError& error) {
    clearTimer();
    if (dialogShown_ && dialogs_.hideProgress) dialogs_.hideProgress();
    dialogShown_ = false;
    const std::string text = error ? error->message : std::string(ExpansionFilesLoader::LOADING_ERROR);
    Log::app("ExpansionFilesController", text);
    if (dialogs_.showErrorAlert) dialogs_.showErrorAlert("error_title", text, dialogs_.exitApplication);
}

void ExpansionFilesController::clearTimer() {
    if (timer_) timers_.clear(timer_);
    timer_ = 0;
}

}  // namespace game
