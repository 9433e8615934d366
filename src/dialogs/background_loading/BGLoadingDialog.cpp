#include "dialogs/background_loading/BGLoadingDialog.h"

#include <cmath>

#include "core/localization/Localization.h"
#include "dialogs/utils/ClipButtons.h"
#include "dialogs/utils/ClipHelpers.h"

namespace game {

namespace {

double& barFullWidth() {
    static double width = -1;
    return width;
}

}  // namespace

// --- the bar --------------------------------------------------------------------

BGLoadingProgressBar::BGLoadingProgressBar(anim::MovieClip* clip) : clip_(clip) {
    if (barFullWidth() < 0 && clip_)
        if (auto* bar = ArtContract::part(clip_, "bar")) barFullWidth() = bar->width();
}

double BGLoadingProgressBar::fullWidth() { return std::max(0.0, barFullWidth()); }

std::string BGLoadingProgressBar::percentText(double value) {
    const double clamped = std::clamp(value, 0.0, 1.0);
    // 0.999 is not done: the whole part only.
    return std::to_string(static_cast<int>(std::floor(clamped * 100 + 1e-9))) + "%";
}

void BGLoadingProgressBar::setProgress(double value) {
    if (!clip_) return;
    setNeededText(clip_, "label", percentText(value));
    if (auto* bar = ArtContract::part(clip_, "bar"))
        bar->setWidth(static_cast<float>(std::clamp(value, 0.0, 1.0) * fullWidth()));
}

// --- the offer ------------------------------------------------------------------

BGLoadingDialogStartView::BGLoadingDialogStartView(anim::MovieClip* content, std::function<void()> onStart,
                                                   std::function<void()> onCancel)
    : content_(content) {
    start_ = makeClipButton(content_, "btn_yes", std::move(onStart), destroyer_, true);
    cancel_ = makeClipButton(content_, "btn_no", std::move(onCancel), destroyer_, true);
    if (start_) {
        start_->setLabel("label", loc("download_dialog_btn_start"));
        BaseInfoDialog::setButtonColor(*start_, BaseInfoDialog::BTN_GREEN);
    }
    if (cancel_) {
        cancel_->setLabel("label", loc("download_dialog_btn_cancel"));
        BaseInfoDialog::setButtonColor(*cancel_, BaseInfoDialog::BTN_BLUE);
    }
    if (anim::ClipTextField* desc = neededText(content_, "desc")) {
        desc->setText(loc("download_dialog_desc"));
        desc->setVerticalAlign("middle");
    }
}

void BGLoadingDialogStartView::activate() {
    if (content_) content_->setTouchable(true);
}
void BGLoadingDialogStartView::deactivate() {
    if (content_) content_->setTouchable(false);
}

// --- the progress ---------------------------------------------------------------

BGLoadingDialogProgressView::BGLoadingDialogProgressView(anim::MovieClip* content, std::function<void()> onResume,
                                                         std::function<void()> onStop, std::function<void()> onClose)
    : content_(content) {
    anim::MovieClip* btns = content_ ? ArtContract::clip(content_, "btns") : nullptr;
    // Each button stands on its own frame of `btns`: visit them so all three exist.
    if (btns)
        for (const char* frame : {"pause", "resume", "confirm"}) {
            btns->gotoAndStop(frame);
            if (std::string(frame) == "pause")
                pause_ = makeClipButton(btns, "btn_pause", onStop, destroyer_, true);
            if (std::string(frame) == "resume")
                resume_ = makeClipButton(btns, "btn_resume", onResume, destroyer_, true);
            if (std::string(frame) == "confirm")
                done_ = makeClipButton(btns, "btn_yes", onClose, destroyer_, true);
        }
    if (pause_) setNeededText(pause_->target().get(), "label", loc("download_dialog_btn_pause"));
    if (resume_) setNeededText(resume_->target().get(), "label", loc("download_dialog_btn_continue"));
    if (done_) done_->setLabel("label", loc("download_dialog_btn_done"));
    bar_ = std::make_shared<BGLoadingProgressBar>(content_ ? ArtContract::clip(content_, "progressbar")
                                                           : nullptr);
    destroyer_.addChild(bar_);
    bar_->setProgress(0);
}

GameButton* BGLoadingDialogProgressView::button(const std::string& name) const {
    if (name == "btn_pause") return pause_.get();
    if (name == "btn_resume") return resume_.get();
    if (name == "btn_yes") return done_.get();
    return nullptr;
}

void BGLoadingDialogProgressView::activate() {
    if (content_) content_->setTouchable(true);
}
void BGLoadingDialogProgressView::deactivate() {
    if (content_) content_->setTouchable(false);
}

void BGLoadingDialogProgressView::setProgress(double value) { bar_->setProgress(value); }

void BGLoadingDialogProgressView::setLoading(bool loading) {
    anim::MovieClip* btns = content_ ? content_->clip("btns") : nullptr;
    if (btns) btns->gotoAndStop(loading ? "pause" : "resume");
    const char* key = loading ? "download_dialog_progress_desc"
                      : error_ ? "download_dialog_error_desc"
                               : "download_dialog_pause_desc";
    setNeededText(content_, "description", loc(key));
}

void BGLoadingDialogProgressView::setComplete() {
    bar_->setProgress(1);
    if (anim::MovieClip* btns = content_ ? content_->clip("btns") : nullptr) btns->gotoAndStop("confirm");
    setNeededText(content_, "description", loc("download_dialog_complete_desc"));
}

// --- the dialog -------------------------------------------------------------------

BGLoadingDialog::BGLoadingDialog(std::function<void()> onStart, std::function<void()> onStop)
    : BaseInfoDialog(QUESTION, loc("download_dialog_title"), true) {
    anim::MovieClip* v = view();
    anim::MovieClip* question = v ? ArtContract::clip(v, "question_content") : nullptr;
    if (v) v->gotoAndStop(LOADING);
    anim::MovieClip* download = v ? ArtContract::clip(v, "download_content") : nullptr;
    start_ = std::make_shared<BGLoadingDialogStartView>(question, onStart, [this] { closeAction(); });
    progress_ = std::make_shared<BGLoadingDialogProgressView>(download, onStart, std::move(onStop),
                                                              [this] { closeAction(); });
    if (v) v->gotoAndStop(QUESTION);
    destroyer().addChild(start_);
    destroyer().addChild(progress_);
    frames_[start_.get()] = QUESTION;
    frames_[progress_.get()] = LOADING;
}

void BGLoadingDialog::showState(IBGLoadingDialogView* view) {
    if (current_) current_->deactivate();
    current_ = view;
    if (anim::MovieClip* v = this->view()) v->gotoAndStop(frames_[view]);
    view->activate();
}

void BGLoadingDialog::showStartView() { showState(start_.get()); }
void BGLoadingDialog::showProgressView() { showState(progress_.get()); }
void BGLoadingDialog::showCompleteView() {
    showState(progress_.get());
    progress_->setComplete();
}

void BGLoadingDialog::setProgress(double value) {
    if (current_ == progress_.get()) progress_->setProgress(value);
}
void BGLoadingDialog::setLoading(bool loading) {
    if (current_ == progress_.get()) progress_->setLoading(loading);
}
void BGLoadingDialog::setError(std::optional<LoadingError> error) {
    if (current_ == progress_.get()) progress_->setError(std::move(error));
}

}  // namespace game
