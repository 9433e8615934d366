/*
 * Drives one background loader from three saved flags, the network state and the player's
 * requests. Requests and network changes end in startIfAllowed or stopLoading, which command the
 * loader; the loader's events come back through the listeners set in the constructor and become
 * the controller's own progress and status events. The status is derived again from the file cache
 * and the flags before each attempt to start. init adds the network listener, and destroy undoes
 * both sets of listeners.
 */
#include "screen/resources/BGLoadingController.h"

#include "core/logger/Log.h"

namespace game {

BGLoadingController::BGLoadingController(INetworkManager* networkManager, std::shared_ptr<ISaveManager> save,
                                         std::shared_ptr<IBackgroundLoader> loader)
    : network_(networkManager), save_(std::move(save)), loader_(std::move(loader)) {
    if (loader_) {
        loaderListeners_.push_back(loader_->addEventListener(IBackgroundLoader::PROGRESS, [this](runtime::Event&) {
            progress_ = loader_->progress();
            dispatchEventWith(PROGRESS);
        }));
        loaderListeners_.push_back(loader_->addEventListener(IBackgroundLoader::ERROR, [this](runtime::Event& e) {
            // The pointer form of any_cast gives null for another data type instead of throwing,
            // so the general error text takes over.
            const LoadingError* error = std::any_cast<LoadingError>(&e.data());
            setStatus(BGLoadingStatus::PAUSED, error ? *error : LoadingError{"Background download failed", 0});
        }));
        loaderListeners_.push_back(loader_->addEventListener(IBackgroundLoader::COMPLETE, [this](runtime::Event&) {
            progress_ = 1;
            setStatus(BGLoadingStatus::COMPLETE);
            setFlag(COMPLETE_FLAG, true);
        }));
    }
    // The first status is set without an event, and progress is read only after the loader has
    // counted its cached files.
    checkLoadingState();
    if (loader_) progress_ = loader_->progress();
}

BGLoadingController::~BGLoadingController() { destroy(); }

// A missing value, or one that is not a boolean, counts as false.
bool BGLoadingController::flag(const char* key) const {
    if (!save_) return false;
    std::optional<runtime::Json> value = save_->read(key);
    return value && value->is_boolean() && value->get<bool>();
}

void BGLoadingController::setFlag(const char* key, bool value) {
    if (!save_) return;
    try {
        save_->write(key, value);
    } catch (const std::exception& e) {
        // The flag is lost for the next run only; the download goes on.
        Log::e("BGLoadingController", std::string("Can't save ") + key + ": " + e.what());
    }
}

void BGLoadingController::setStatus(const std::string& status, std::optional<LoadingError> error, bool announce) {
    // A repeated status is dropped unless it brings an error: PAUSED with an error is announced
    // even when already PAUSED. A plain PAUSED after it returns here and leaves that error
    // readable.
    if (status == status_ && !error) return;
    status_ = status;
    error_ = std::move(error);
    if (announce) dispatchEventWith(STATUS, false, status_);
}

void BGLoadingController::checkLoadingState() {
    if (!loader_) return;
    loader_->updateLoadingState();
    // True when an earlier run finished the download but the loader now finds a file of its list
    // missing from the cache.
    needToUpdateAlreadyLoaded_ = flag(COMPLETE_FLAG) && !loader_->complete();
    if (loader_->complete()) {
        setStatus(BGLoadingStatus::COMPLETE, std::nullopt, false);
        setFlag(COMPLETE_FLAG, true);
    } else if (flag(ALLOWED)) {
        if (status_ != BGLoadingStatus::PAUSED) setStatus(BGLoadingStatus::PAUSED, std::nullopt, false);
    }
}

void BGLoadingController::init() {
    if (inited_) return;
    inited_ = true;
    if (network_)
        networkListener_ =
            network_->addEventListener(NetworkStatusEvent::CHANGE, [this](runtime::Event&) { networkChanged(); });
    startIfAllowed(false);
}

void BGLoadingController::startIfAllowed(bool reportMissingNetwork) {
    checkLoadingState();
    if (status_ == BGLoadingStatus::LOADING || !loader_ || loader_->complete()) return;
    if (flag(ALLOWED) && !flag(WAS_PAUSED) && networkAvailable()) {
        loader_->start();
        setStatus(BGLoadingStatus::LOADING);
    } else if (reportMissingNetwork && !networkAvailable()) {
        // Only an explicit request reports the missing network; init and network changes stay
        // silent.
        setStatus(BGLoadingStatus::PAUSED, LoadingError{"No network connection", 0});
    }
}

void BGLoadingController::startLoading(bool byUser) {
    if (status_ == BGLoadingStatus::LOADING || status_ == BGLoadingStatus::COMPLETE) return;
    if (!flag(ALLOWED)) setFlag(ALLOWED, true);
    // Only the player's own start lifts the player's pause. With the flag still set,
    // startIfAllowed does not start the loader.
    if (byUser && flag(WAS_PAUSED)) setFlag(WAS_PAUSED, false);
    startIfAllowed(true);
}

void BGLoadingController::stopLoading(bool byUser) {
    if (status_ == BGLoadingStatus::NOT_ALLOWED || status_ == BGLoadingStatus::COMPLETE) return;
    if (loader_) loader_->stop();
    setStatus(BGLoadingStatus::PAUSED);
    // A stop caused by the network leaves this flag alone, which is what lets networkChanged
    // resume later.
    if (byUser) setFlag(WAS_PAUSED, true);
}

void BGLoadingController::networkChanged() {
    if (!networkAvailable())
        stopLoading(false);
    else
        startIfAllowed(false);
}

std::vector<std::string> BGLoadingController::getResourcesToLoad() {
    return loader_ ? loader_->getResourcesToLoad() : std::vector<std::string>();
}

void BGLoadingController::destroy() {
    if (network_ && networkListener_) network_->removeEventListener(networkListener_);
    networkListener_ = 0;
    network_ = nullptr;
    if (loader_) {
        // The loader is stopped while still held, and the reset pointer makes the second call from
        // the destructor do nothing.
        loader_->stop();
        for (runtime::ListenerId id : loaderListeners_) loader_->removeEventListener(id);
        loaderListeners_.clear();
        loader_->destroy();
        loader_.reset();
    }
}

}  // namespace game
