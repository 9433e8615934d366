#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/loading/BaseLoadingComponent.h"
#include "native/ExpansionFileService.h"
#include "runtime/EventDispatcher.h"

namespace game {

// Fetches and mounts the store's expansion file: progress 0, then 0.5 once the
// file is delivered, then 1 once it is mounted and `directory()` is known.
class ExpansionFilesLoader : public BaseLoadingComponent {
public:
    static constexpr const char* LOADING_ERROR = "Loading expansion file error";
    static constexpr const char* MOUNTING_ERROR = "Mounting expansion file error";

    struct Hooks {
        // Whether the network is up now.
        std::function<bool()> networkAvailable;
        // Shows the connection alert; its confirmation calls `retry`.
        std::function<void(std::function<void()> retry)> showConnectionAlert;
    };

    ExpansionFilesLoader(native::ExpansionFileService& service, native::ExpansionFile file, Hooks hooks);
    ~ExpansionFilesLoader() override;

    void startLoading(LoadingProgressCallback progressCallback = {},
                      LoadingErrorCallback errorCallback = {}) override;
    const std::optional<std::string>& directory() const { return directory_; }
    void destroy() override;

private:
    void checkNetworkAndDownload();
    void onDelivered();
    void onMounted(const std::string& fileName);
    void removeDownloadListeners();
    void removeStateListener();

    native::ExpansionFileService& service_;
    native::ExpansionFile file_;
    Hooks hooks_;
    std::vector<runtime::ListenerId> downloadListeners_;
    runtime::ListenerId stateListener_ = 0;
    std::optional<std::string> directory_;
};

}  // namespace game
