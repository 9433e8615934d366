#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/ExpansionFilesLoader.h"
#include "runtime/Timers.h"

namespace game {

// The expansion-file step of start-up. When the build uses an expansion file it
// fetches and mounts it, showing a progress dialog if that takes longer than
// half a second; its `path` then roots the file-based resources. A failure ends
// in an alert whose confirmation exits: start-up does not go on without the files.
class ExpansionFilesController {
public:
    static constexpr int64_t DIALOG_DELAY_MS = 500;
    static constexpr const char* DIALOG_TITLE = "Loading";
    static constexpr const char* DIALOG_TEXT = "Fetching an obb expansion file";

    // What the controller shows; `App` wires these to the layer manager's dialogs.
    struct Dialogs {
        std::function<bool()> isDialogShown;
        std::function<void(const std::string& title, const std::string& text)> showProgress;
        std::function<void(double progress)> setProgress;
        std::function<void()> hideProgress;
        // An alert shown ahead of every other dialog, titled with the localised `titleKey`.
        std::function<void(const std::string& titleKey, const std::string& text, std::function<void()> onConfirm)>
            showErrorAlert;
        std::function<void()> exitApplication;
    };

    struct Settings {
        bool enabled = false;
        native::ExpansionFile file;
    };

    ExpansionFilesController(runtime::Timers& timers, native::ExpansionFileService& service, Settings settings,
                             ExpansionFilesLoader::Hooks loaderHooks, Dialogs dialogs);
    ~ExpansionFilesController();

    void init(std::function<void()> onComplete);
    const std::optional<std::string>& path() const { return path_; }
    bool dialogShown() const { return dialogShown_; }

private:
    void onProgress(double progress);
    void onError(const OptionalLoadingError& error);
    void clearTimer();

    runtime::Timers& timers_;
    native::ExpansionFileService& service_;
    Settings settings_;
    ExpansionFilesLoader::Hooks loaderHooks_;
    Dialogs dialogs_;
    std::unique_ptr<ExpansionFilesLoader> loader_;
    runtime::TimerId timer_ = 0;
    bool dialogShown_ = false;
    std::function<void()> onComplete_;
    std::optional<std::string> path_;
};

}  // namespace game
