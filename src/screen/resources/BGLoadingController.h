#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/loading/LoadingError.h"
#include "screen/resources/BackgroundLoader.h"
#include "core/network/INetworkManager.h"
#include "core/save/ISaveManager.h"
#include "runtime/EventDispatcher.h"

namespace game {

// The state machine of the background download: whether the player allowed
// it, whether it runs, is paused or is complete. Three flags in the local save
// survive restarts; the download pauses when the network goes away and resumes
// when it returns, unless the player paused it.
// Events: "progress" (read `progress`) and "status" (data: the new status text).
class IBGLoadingController : public runtime::EventDispatcher {
public:
    static constexpr const char* PROGRESS = "progress";
    static constexpr const char* STATUS = "status";

    virtual void init() = 0;
    virtual void startLoading(bool byUser) = 0;
    virtual void stopLoading(bool byUser) = 0;
    virtual double progress() const = 0;
    virtual const std::string& status() const = 0;
    virtual const std::optional<LoadingError>& error() const = 0;
    virtual bool needToUpdateAlreadyLoaded() const = 0;
    virtual std::vector<std::string> getResourcesToLoad() = 0;
    virtual void destroy() = 0;
};

class BGLoadingController : public IBGLoadingController {
public:
    static constexpr const char* ALLOWED = "backgroundLoadingAllowed";
    static constexpr const char* COMPLETE_FLAG = "backgroundLoadingComplete";
    static constexpr const char* WAS_PAUSED = "backgroundLoadingWasPaused";

    // The network manager must outlive the controller (or its `destroy`).
    BGLoadingController(INetworkManager* networkManager, std::shared_ptr<ISaveManager> save,
                        std::shared_ptr<IBackgroundLoader> loader);
    ~BGLoadingController() override;

    void init() override;
    void startLoading(bool byUser) override;
    void stopLoading(bool byUser) override;
    double progress() const override { return progress_; }
    const std::string& status() const override { return status_; }
    const std::optional<LoadingError>& error() const override { return error_; }
    bool needToUpdateAlreadyLoaded() const override { return needToUpdateAlreadyLoaded_; }
    std::vector<std::string> getResourcesToLoad() override;
    void destroy() override;

private:
    bool flag(const char* key) const;
    void setFlag(const char* key, bool value);
    bool networkAvailable() const { return network_ && network_->isAvailable(); }
    void setStatus(const std::string& status, std::optional<LoadingError> error = std::nullopt, bool announce = true);
    void checkLoadingState();
    void startIfAllowed(bool reportMissingNetwork);
    void networkChanged();

    INetworkManager* network_;
    runtime::ListenerId networkListener_ = 0;
    std::shared_ptr<ISaveManager> save_;
    std::shared_ptr<IBackgroundLoader> loader_;
    std::vector<runtime::ListenerId> loaderListeners_;
    std::string status_ = BGLoadingStatus::NOT_ALLOWED;
    double progress_ = 0;
    std::optional<LoadingError> error_;
    bool needToUpdateAlreadyLoaded_ = false;
    bool inited_ = false;
};

// For a build without background download: always complete, does nothing.
class FakeBackgroundLoadingController : public IBGLoadingController {
public:
    void init() override {}
    void startLoading(bool) override {}
    void stopLoading(bool) override {}
    double progress() const override { return 1; }
    const std::string& status() const override { return status_; }
    const std::optional<LoadingError>& error() const override { return error_; }
    bool needToUpdateAlreadyLoaded() const override { return false; }
    std::vector<std::string> getResourcesToLoad() override { return {}; }
    void destroy() override {}

private:
    std::string status_ = BGLoadingStatus::COMPLETE;
    std::optional<LoadingError> error_;
};

}  // namespace game
