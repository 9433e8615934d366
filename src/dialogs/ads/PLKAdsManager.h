#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "configuration/AdsConfig.h"
#include "dialogs/ads/AdsManager.h"
#include "runtime/Clock.h"

namespace game {

class AudioEngine;
class INetworkManager;
class LayerManager;

// The local calendar an ads day is reckoned on: the system's time zone, or a
// fixed offset from UTC (tests, and any build that wants one).
struct LocalCalendar {
    struct Date {
        int year = 1970, month = 1, day = 1, hour = 0;
    };
    std::function<Date(int64_t epochMs)> toLocal;
    // A local time to epoch milliseconds; a day past the month's end carries over.
    std::function<int64_t(int year, int month, int day, int hour)> fromLocal;

    static LocalCalendar system();
    static LocalCalendar fixedOffset(int64_t offsetMs);
};

// The game's ads: when a rewarded video may be offered (the server's settings,
// the player's level, the tutorial, a daily limit on an ads day that ends at
// 05:00 local time, a lock after the service has no ads), the loading spinner
// while an ad is fetched or plays, an alert when it fails, the music off while
// it plays, the day's count kept in client values, "change" whenever
// availability may have changed, and an analytics record of each ad event.
//
// Listeners hear every ad event after the manager's own handlers, each
// stamped with the number of the request it belongs to, and "change".
class PLKAdsManager : public AdsManager {
public:
    static constexpr const char* EVENT_STATUS_CHANGE = "change";
    static constexpr const char* ADS_SHOWN_KEY = "ads_manager_ads_shown";
    static constexpr const char* NEXT_DAY_KEY = "ads_manager_next_day";

    struct Env {
        LayerManager* layers = nullptr;
        AudioEngine* audio = nullptr;
        INetworkManager* network = nullptr;
        std::function<AdsConfig()> config;
        // (island − 1) × 18 + level of the player's current level.
        std::function<uint32_t()> currentLevelOrdinal;
        std::function<bool()> learningPassed;
        const runtime::Clock* clock = nullptr;
        LocalCalendar calendar = LocalCalendar::system();
    };

    PLKAdsManager(std::shared_ptr<IAdsController> controller, Env env);
    ~PLKAdsManager() override;

    void init(const std::string& appId) override;
    // Reloads the day's count and boundary from the client values.
    void onBackendLogin();
    bool isAvailable(uint32_t adType) override;
    uint64_t show(uint32_t adType, const std::string& meta) override;

    runtime::ListenerId addEventListener(const std::string& type, runtime::EventDispatcher::Listener listener);
    bool removeEventListener(runtime::ListenerId id);

    // The number the next `show` will answer.
    uint64_t nextRequestNumber() const { return lastRequest_ + 1; }
    int32_t adsShownToday() const { return adsShown_; }
    std::optional<double> nextDayBoundary() const { return nextDay_; }
    bool locked() const { return locked_; }

private:
    struct Profile {
        double id = 0;
        int32_t dailyIndex = -1;
        std::string meta;
    };
    void checkDayBoundary();
    void onControllerEvent(const std::string& type, const AdEvent& event);
    void startRequest(uint64_t request, const std::string& meta);
    void store(const char* key, runtime::Json value);
    void changed();
    int64_t now() const;

    Env env_;
    runtime::EventDispatcher listeners_;
    std::vector<runtime::ListenerId> controllerListeners_;
    int32_t adsShown_ = 0;
    std::optional<double> nextDay_;
    bool locked_ = false;
    std::optional<bool> musicBefore_;
    Profile profile_;
    uint64_t lastRequest_ = 0, currentRequest_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
