/*
 * Walks an expansion file through delivery and mounting to its final path. startLoading() goes
 * straight to onDelivered() when the file is already there, else through
 * checkNetworkAndDownload(), and onMounted() ends the walk. The download and mount stages register
 * their listeners before asking the service to act, so an event raised inside the request is heard
 * too, and drop them on success or failure.
 */
#include "app/ExpansionFilesLoader.h"

#include <any>

#include "core/logger/Log.h"

namespace game {

namespace {
constexpr const char* LOG_TITLE = "ExpansionFilesLoader";
}

ExpansionFilesLoader::ExpansionFilesLoader(native::ExpansionFileService& service, native::ExpansionFile file,
                                           Hooks hooks)
    : service_(service), file_(std::move(file)), hooks_(std::move(hooks)) {}

// The listeners capture this while the service is only referenced, so they must not outlive the
// loader.
ExpansionFilesLoader::~ExpansionFilesLoader() {
    removeDownloadListeners();
    removeStateListener();
}

void ExpansionFilesLoader::startLoading(LoadingProgressCallback progressCallback, LoadingErrorCallback errorCallback) {
    BaseLoadingComponent::startLoading(std::move(progressCallback), std::move(errorCallback));
    setLoadingProgress(0);
    if (service_.expansionFilesDelivered(file_)) {
        Log::app(LOG_TITLE, "Expansion file already delivered");
        onDelivered();
    } else {
        checkNetworkAndDownload();
    }
}

void ExpansionFilesLoader::checkNetworkAndDownload() {
    // Without the hook the network counts as up. The alert's confirmation repeats the whole check,
    // so a player still offline gets the alert again.
    if (hooks_.networkAvailable && !hooks_.networkAvailable()) {
        Log::app(LOG_TITLE, "No network: waiting for the player to retry");
        if (hooks_.showConnectionAlert) hooks_.showConnectionAlert([this] { checkNetworkAndDownload(); });
        return;
    }
    // A repeated attempt would otherwise leave two COMPLETE listeners and run onDelivered() twice.
    removeDownloadListeners();
    downloadListeners_.push_back(service_.addEventListener(native::ExpansionFileService::CONNECTED, [](runtime::Event&) {
        Log::app(LOG_TITLE, "Connected successfully");
    }));
    // Only logged: the loading progress stays 0 until delivery. Data that holds no double is
    // logged as 0.
    downloadListeners_.push_back(
        service_.addEventListener(native::ExpansionFileService::PROGRESS, [](runtime::Event& e) {
            const double* value = std::any_cast<double>(&e.data());
            Log::app(LOG_TITLE, "downloading... " + std::to_string(value ? *value : 0.0));
        }));
    downloadListeners_.push_back(service_.addEventListener(native::ExpansionFileService::COMPLETE,
                                                           [this](runtime::Event&) { onDelivered(); }));
    Log::app(LOG_TITLE, "Starting the download");
    if (!service_.startDownload(file_)) {
        removeDownloadListeners();
        Log::app(LOG_TITLE, LOADING_ERROR);
        errorOccurred(LoadingError{LOADING_ERROR});
    }
}

void ExpansionFilesLoader::onDelivered() {
    removeDownloadListeners();
    setLoadingProgress(0.5);
    const std::string name = service_.fileName(file_);
    // A file mounted earlier needs no state event.
    if (service_.isMounted(name)) {
        onMounted(name);
        return;
    }
    removeStateListener();
    // The name is captured by value, since the event may come after this function returns.
    stateListener_ =
        service_.addEventListener(native::ExpansionFileService::OBB_STATE_CHANGED, [this, name](runtime::Event& e) {
            const auto* change = std::any_cast<native::ExpansionFileService::ObbStateChange>(&e.data());
            if (change && change->state == native::ExpansionFileService::STATE_MOUNTED) onMounted(name);
        });
    Log::app(LOG_TITLE, "Mounting " + name);
    if (!service_.mount(name)) {
        removeStateListener();
        Log::app(LOG_TITLE, MOUNTING_ERROR);
        errorOccurred(LoadingError{MOUNTING_ERROR});
    }
}

void ExpansionFilesLoader::onMounted(const std::string& fileName) {
    removeStateListener();
    // Stored before progress 1 is set, because the controller reads directory() on that report.
    directory_ = service_.mountedPath(fileName);
    Log::app(LOG_TITLE, "Mounted at " + *directory_);
    setLoadingProgress(1);
}

void ExpansionFilesLoader::removeDownloadListeners() {
    for (auto id : downloadListeners_) service_.removeEventListener(id);
    downloadListeners_.clear();
}

void ExpansionFilesLoader::removeStateListener() {
    if (stateListener_) service_.removeEventListener(stateListener_);
    stateListener_ = 0;
}

void ExpansionFilesLoader::destroy() {
    removeDownloadListeners();
    removeStateListener();
    BaseLoadingComponent::destroy();
}

}  // namespace game
