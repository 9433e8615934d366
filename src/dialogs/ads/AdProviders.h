#pragma once

#include <optional>

#include "core/loading/LoadingOverlayController.h"
#include "dialogs/ads/AdsManager.h"
#include "runtime/Timers.h"

namespace game {

// The base of the providers over an ads-mediation service: `load` reports
// "request" (the subclass then asks the service), the loaded flag, and one
// operation per event for the service's results.
class BaseAdsProvider : public IAdsProvider {
public:
    void load() override { dispatchEventWith(AdsEvents::REQUEST.name()); }
    bool isLoaded() const override { return loaded_; }
    void show() override {}
    void hide() override {}
    bool isAvailable() const override { return true; }
    uint32_t adType() const override { return 0; }

protected:
    void skipped() { dispatchEventWith(AdsEvents::SKIPPED.name()); }
    void hidden() { dispatchEventWith(AdsEvents::HIDDEN.name()); }
    void success() { dispatchEventWith(AdsEvents::SUCCESS.name()); }
    void shown() { dispatchEventWith(AdsEvents::SHOWN.name()); }
    void loaded() { dispatchEventWith(AdsEvents::LOADED.name()); }
    void error() { dispatchEventWith(AdsEvents::ERROR.name()); }
    void unavailable() { dispatchEventWith(AdsEvents::UNAVAILABLE.name()); }
    bool loaded_ = false;
};

// The results a mediation service reports for one ad format.
enum class AdServiceResult { Available, NotAvailable, Error, Started, ClosedAfterClick, ClosedByPlayer, Closed, Finished, Aborted };

// Interstitials: a service without ads reports an error (no lock); a click counts as a success.
class InterstitialAdsProvider final : public BaseAdsProvider {
public:
    uint32_t adType() const override { return AdsManager::TYPE_INTERSTITIAL; }
    void show() override { loaded_ = false; }
    void onResult(AdServiceResult result);
};

// Rewarded videos: a service without ads reports "unavailable"; a video
// watched to the end pays.
class RewardedVideoAdsProvider final : public BaseAdsProvider {
public:
    uint32_t adType() const override { return AdsManager::TYPE_REWARDED_VIDEO; }
    void onResult(AdServiceResult result);
};

// Banners are asked for anew each time they are shown.
class BannerAdsProvider final : public BaseAdsProvider {
public:
    uint32_t adType() const override { return AdsManager::TYPE_BANNER; }
    void onResult(AdServiceResult result);
};

// A controller without a service, for builds that have none (desktop, web):
// its ads are always there and "play" for a second behind the loading
// overlay, then report "shown", "success" and "hidden".
class DummyAdsController final : public BaseAdsController {
public:
    static constexpr int64_t PLAY_MS = 1000;
    DummyAdsController(LoadingOverlayController& overlay, runtime::Timers& timers);
    void init(const std::string&, const std::string&) override {}
    void showInfo() override {}
};

}  // namespace game
