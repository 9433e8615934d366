/*
 * Turns an ad service's results into the provider events that the controller passes on, and
 * simulates an ad with a timer where there is no service. The interstitial and rewarded providers
 * keep loaded_ up to date, since AdsManager::show reads it to choose between showing and loading.
 * Where an ad both succeeds and closes, success goes out before hidden, because
 * WinGameBonusCoinsController takes a hidden that comes first as unpaid.
 */
#include "dialogs/ads/AdProviders.h"

namespace game {

void InterstitialAdsProvider::onResult(AdServiceResult result) {
    switch (result) {
        case AdServiceResult::Available: loaded_ = true; loaded(); break;
        // Reported as an error rather than unavailable, so PLKAdsManager shows its alert but does
        // not lock ads.
        case AdServiceResult::NotAvailable:
        case AdServiceResult::Error: loaded_ = false; error(); break;
        case AdServiceResult::Started: shown(); break;
        case AdServiceResult::ClosedAfterClick: success(); hidden(); break;
        case AdServiceResult::ClosedByPlayer: skipped(); hidden(); break;
        case AdServiceResult::Closed:
        case AdServiceResult::Finished:
        case AdServiceResult::Aborted: hidden(); break;
    }
}

void RewardedVideoAdsProvider::onResult(AdServiceResult result) {
    switch (result) {
        case AdServiceResult::Available: loaded_ = true; loaded(); break;
        case AdServiceResult::NotAvailable: loaded_ = false; unavailable(); break;
        case AdServiceResult::Error: loaded_ = false; error(); break;
        // Cleared here because this class inherits the empty show(), whereas the interstitial
        // clears the flag in its own show().
        case AdServiceResult::Started: loaded_ = false; shown(); break;
        case AdServiceResult::Finished: success(); hidden(); break;
        case AdServiceResult::Aborted: skipped(); hidden(); break;
        case AdServiceResult::ClosedAfterClick:
        case AdServiceResult::ClosedByPlayer:
        case AdServiceResult::Closed: break;
    }
}

void BannerAdsProvider::onResult(AdServiceResult result) {
    switch (result) {
        case AdServiceResult::Available: loaded(); break;
        case AdServiceResult::NotAvailable:
        case AdServiceResult::Error: error(); break;
        default: break;
    }
}

namespace {
class DummyAdsProvider final : public IAdsProvider {
public:
    DummyAdsProvider(uint32_t type, LoadingOverlayController& overlay, runtime::Timers& timers)
        : type_(type), overlay_(overlay), timers_(timers) {}
    ~DummyAdsProvider() override {
        // The timer callback captures this, so a pending one is cancelled before the provider
        // goes, along with its overlay entry.
        if (playing_) {
            timers_.clear(*playing_);
            overlay_.removeLoadingProcess(key());
        }
    }
    void load() override {}
    bool isLoaded() const override { return true; }
    bool isAvailable() const override { return true; }
    uint32_t adType() const override { return type_; }
    void hide() override {}
    void show() override {
        if (playing_) return;  // one ad at a time
        overlay_.addLoadingProcess(key());
        playing_ = timers_.setTimeout(
            [this] {
                // Reset before the events, so that a listener may call show() again from inside
                // one of them.
                playing_.reset();
                overlay_.removeLoadingProcess(key());
                dispatchEventWith(AdsEvents::SHOWN.name());
                dispatchEventWith(AdsEvents::SUCCESS.name());
                dispatchEventWith(AdsEvents::HIDDEN.name());
            },
            DummyAdsController::PLAY_MS);
    }

private:
    // The overlay's process is the provider as the manager names it.
    const void* key() const { return static_cast<const IAdsProvider*>(this); }
    uint32_t type_;
    LoadingOverlayController& overlay_;
    runtime::Timers& timers_;
    std::optional<runtime::TimerId> playing_;
};
}  // namespace

DummyAdsController::DummyAdsController(LoadingOverlayController& overlay, runtime::Timers& timers) {
    // No provider is added for TYPE_OFFER, so getProvider gives null and show() answers 0 for it.
    for (uint32_t type : {AdsManager::TYPE_INTERSTITIAL, AdsManager::TYPE_REWARDED_VIDEO, AdsManager::TYPE_BANNER})
        addProvider(type, std::make_shared<DummyAdsProvider>(type, overlay, timers));
}

}  // namespace game
