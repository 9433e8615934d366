#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/destroyer/Destroyer.h"
#include "core/loading/LoadingError.h"
#include "dialogs/info/BaseInfoDialog.h"

namespace game {

// One state's view of the background-download dialog.
class IBGLoadingDialogView : public IDestroyable {
public:
    virtual void activate() = 0;
    virtual void deactivate() = 0;
};

// The bar of the download: its width and its whole percentage ("99%" at 0.999).
class BGLoadingProgressBar : public IDestroyable {
public:
    explicit BGLoadingProgressBar(anim::MovieClip* clip);
    void setProgress(double value);
    // The percentage shown for a progress (the fraction cut off).
    static std::string percentText(double value);
    // The bar's full width, taken from the first bar built and kept for the run.
    static double fullWidth();
    void destroy() override {}

private:
    anim::MovieClip* clip_;
};

// The offer: Start allows the download, Cancel closes the dialog.
class BGLoadingDialogStartView : public IBGLoadingDialogView {
public:
    BGLoadingDialogStartView(anim::MovieClip* content, std::function<void()> onStart, std::function<void()> onCancel);
    void activate() override;
    void deactivate() override;
    void destroy() override { destroyer_.destroy(); }
    GameButton* startButton() const { return start_.get(); }
    GameButton* cancelButton() const { return cancel_.get(); }

private:
    anim::MovieClip* content_;
    std::shared_ptr<GameButton> start_, cancel_;
    Destroyer destroyer_;
};

// The download under way: the state text, the bar, and Pause, Continue or Done.
class BGLoadingDialogProgressView : public IBGLoadingDialogView {
public:
    BGLoadingDialogProgressView(anim::MovieClip* content, std::function<void()> onResume, std::function<void()> onStop,
                                std::function<void()> onClose);
    void activate() override;
    void deactivate() override;
    void setProgress(double value);
    void setLoading(bool loading);
    void setError(std::optional<LoadingError> error) { error_ = std::move(error); }
    void setComplete();
    void destroy() override { destroyer_.destroy(); }
    GameButton* button(const std::string& name) const;

private:
    anim::MovieClip* content_;
    std::shared_ptr<BGLoadingProgressBar> bar_;
    std::shared_ptr<GameButton> pause_, resume_, done_;
    std::optional<LoadingError> error_;
    Destroyer destroyer_;
};

// The dialog through which the player allows, pauses, resumes and watches the
// background download of the islands' art, on the kit's "question" (the
// offer) and "download" (the progress) frames.
class BGLoadingDialog : public BaseInfoDialog {
public:
    BGLoadingDialog(std::function<void()> onStart, std::function<void()> onStop);

    void showStartView();
    void showProgressView();
    void showCompleteView();
    void setProgress(double value);
    void setLoading(bool loading);
    void setError(std::optional<LoadingError> error);

    bool startViewShown() const { return current_ == start_.get(); }
    BGLoadingDialogStartView& startView() const { return *start_; }
    BGLoadingDialogProgressView& progressView() const { return *progress_; }

private:
    void showState(IBGLoadingDialogView* view);
    std::shared_ptr<BGLoadingDialogStartView> start_;
    std::shared_ptr<BGLoadingDialogProgressView> progress_;
    IBGLoadingDialogView* current_ = nullptr;
    std::map<IBGLoadingDialogView*, std::string> frames_;
};

}  // namespace game
