#pragma once

#include <functional>
#include <memory>

#include "dialogs/background_loading/BGLoadingDialog.h"
#include "dialogs/startup/IStartupDialogProvider.h"
#include "runtime/EventDispatcher.h"

namespace game {

class IBGLoadingController;
class LayerManager;

// Owns the background-download dialog and keeps it in step with the
// download's status and progress; remembers that it was shown, and offers it
// to the start-up queue as a forced source. One dialog at a time: a request
// while it is open or waiting changes nothing, so it is never shown twice.
class BGLoadingDialogController : public IStartupDialogProvider {
public:
    static constexpr const char* WAS_SHOWN = "backgroundLoadingDialogWasShown";
    static constexpr const char* WAS_SHOWN_AT_LEAST_ONCE = "backgroundLoadingDialogWasShownAtLeastOnce";

    BGLoadingDialogController(IBGLoadingController& loading, LayerManager* layers);
    ~BGLoadingDialogController() override;
    BGLoadingDialogController(const BGLoadingDialogController&) = delete;
    BGLoadingDialogController& operator=(const BGLoadingDialogController&) = delete;

    // The dialog (built when there is none), in the download's current state.
    std::shared_ptr<BGLoadingDialog> dialog();
    // The dialog as it stands, without building one.
    std::shared_ptr<BGLoadingDialog> currentDialog() const { return dialog_; }
    void showDialog();
    // Once per player: nothing (and `done` at once) when complete or shown before.
    void showDialogFirstTime(std::function<void()> done = {});
    bool needToShowDownloadButton() const;
    IBGLoadingController& loadingController() const { return loading_; }

    bool isNeedToShowStartupDialog() override;
    std::shared_ptr<IDialog> createStartupDialog() override { return dialog(); }
    bool force() const override { return true; }

private:
    void update();
    void onHidden();
    static bool flag(const char* key);
    static void setFlag(const char* key);

    IBGLoadingController& loading_;
    LayerManager* layers_;
    std::shared_ptr<BGLoadingDialog> dialog_;
    std::function<void()> done_;
    runtime::ListenerId statusListener_ = 0, progressListener_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
