#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/EventDispatcher.h"
#include "runtime/EventKey.h"
#include "runtime/Json.h"

namespace game {

// What every ad event carries: the type of the provider that sent it, the
// provider's own data (none here), and the number of the request it belongs to
// (0 for an event that no request of the manager started).
struct AdEvent {
    uint32_t adType = 0;
    runtime::Json details;
    uint64_t request = 0;
};

struct AdsEvents {
    static constexpr runtime::EventKey<AdEvent> REQUEST{"request"};
    static constexpr runtime::EventKey<AdEvent> LOADED{"loaded"};
    static constexpr runtime::EventKey<AdEvent> SHOWN{"shown"};
    static constexpr runtime::EventKey<AdEvent> SUCCESS{"success"};
    static constexpr runtime::EventKey<AdEvent> SKIPPED{"skipped"};
    static constexpr runtime::EventKey<AdEvent> HIDDEN{"hidden"};
    static constexpr runtime::EventKey<AdEvent> ERROR{"error"};
    static constexpr runtime::EventKey<AdEvent> UNAVAILABLE{"unavailable"};
    // In the order every controller subscribes to them.
    static const std::vector<runtime::EventKey<AdEvent>>& all();
};

// One kind of ad of one service: fetched with `load`, shown with `show`; it
// dispatches the eight events of `AdsEvents`.
class IAdsProvider : public runtime::EventDispatcher {
public:
    virtual void load() = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual bool isAvailable() const = 0;
    virtual uint32_t adType() const = 0;
};

// One ads service with a provider per ad type; it dispatches every provider's
// events again under the same type.
class IAdsController : public runtime::EventDispatcher {
public:
    virtual void init(const std::string& userId, const std::string& appId) = 0;
    virtual IAdsProvider* getProvider(uint32_t type) const = 0;
    // A diagnostic screen of the service, where there is one.
    virtual void showInfo() = 0;
};

class BaseAdsController : public IAdsController {
public:
    ~BaseAdsController() override;
    IAdsProvider* getProvider(uint32_t type) const override;

protected:
    // Keeps the provider under `type` and passes each of its events on.
    void addProvider(uint32_t type, std::shared_ptr<IAdsProvider> provider);

private:
    std::map<uint32_t, std::shared_ptr<IAdsProvider>> providers_;
    std::vector<std::pair<IAdsProvider*, runtime::ListenerId>> listeners_;
};

// The generic layer over one controller.
class AdsManager {
public:
    static constexpr uint32_t TYPE_INTERSTITIAL = 1;
    static constexpr uint32_t TYPE_REWARDED_VIDEO = 2;
    static constexpr uint32_t TYPE_OFFER = 3;
    static constexpr uint32_t TYPE_BANNER = 4;

    explicit AdsManager(std::shared_ptr<IAdsController> controller);
    virtual ~AdsManager();
    AdsManager(const AdsManager&) = delete;
    AdsManager& operator=(const AdsManager&) = delete;

    // Starts the controller with the store application id, and in debug builds
    // registers the console commands "ad" (ad type) and "adsInfo".
    virtual void init(const std::string& appId);
    // Shows the type's ad when one is loaded, else loads one. Answers the
    // request's number, which its events carry.
    virtual uint64_t show(uint32_t adType, const std::string& meta);
    virtual bool isAvailable(uint32_t adType);
    IAdsController& controller() const { return *controller_; }

protected:
    IAdsProvider* getProvider(uint32_t adType) const { return controller_->getProvider(adType); }

private:
    std::shared_ptr<IAdsController> controller_;
    bool consoleCommands_ = false;
};

}  // namespace game
