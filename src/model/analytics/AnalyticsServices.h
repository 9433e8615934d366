#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "model/analytics/IAnalyticsServices.h"

namespace game {

// The install-attribution service's side of the platform, as the game uses it.
class IAttributionTracker {
public:
    virtual ~IAttributionTracker() = default;
    virtual void setDebug(bool debug) = 0;
    virtual void startTracking(const std::string& devKey, const std::string& appId) = 0;
    virtual void setCustomerUserId(const std::string& userId) = 0;
    virtual void trackAppLaunch() = 0;
    // The parameters as JSON text ("{}" when there are none).
    virtual void trackEvent(const std::string& name, const std::string& parameters) = 0;
    virtual std::string deviceId() const = 0;
};

// The social network's app events, as the mobile social manager sends them.
class IAppEvents {
public:
    virtual ~IAppEvents() = default;
    virtual void logLearningFinished() = 0;
    virtual void logPurchaseInit(double price, const std::string& contentType, const std::string& contentId,
                                 uint32_t count, const std::string& currency, const std::string& title,
                                 const std::string& description) = 0;
    virtual void logPurchase(double price, const std::string& contentType, const std::string& contentId,
                             uint32_t count, const std::string& currency, const std::string& title,
                             const std::string& description) = 0;
    // Numbers go out rounded to whole numbers.
    virtual void logCustomEvent(const std::string& name, const runtime::Json& record) = 0;
};

// What both services read of the game: the installation time (epoch ms), the
// clock, and the last level of an ordinary island.
struct AnalyticsGameFacts {
    std::function<double()> installationTimeMs;
    std::function<double()> nowMs;
    std::function<uint32_t(uint32_t island)> islandLastLevel;
    // The ordinal of a level: (island - 1) * 18 + level.
    static uint32_t ordinal(const LevelId& level) { return (level.island() - 1) * 18 + level.level(); }
    bool withinDays(double days) const;
};

// Shared do-nothing operations of the two services.
class MilestoneAnalyticsBase : public IAnalyticsService,
                               public ICommonAnalytics,
                               public IProgressAnalytics,
                               public ITransactionsAnalytics {
public:
    void onAppInitialized() override {}
    void onConnectedToBackend(const std::string&) override {}
    void onSessionEnded(const runtime::Json&) override {}
    void onLearningAction(uint32_t, const std::string&, uint32_t, uint32_t) override {}
    void onLevelPassed(const LevelId&, int32_t) override {}
    void logInGamePurchaseData(const runtime::Json&) override {}
    void logTransactionFullData(const runtime::Json&) override {}
    void onPaymentInitialized(const runtime::Json&) override {}
    void onPaymentDismissed(const runtime::Json&) override {}
    void onPaymentSuccess(const runtime::Json&) override {}
    void onPaymentFail(const runtime::Json&) override {}
    void onFirstPurchase(const runtime::Json&) override {}
};

// Launch, purchases, tutorial and level milestones to the install-attribution
// service. Started only with a developer key and outside debug builds; not
// started, it sends nothing and its device id is empty.
class AppsFlyerAnalytics final : public MilestoneAnalyticsBase {
public:
    AppsFlyerAnalytics(std::unique_ptr<IAttributionTracker> tracker, const std::string& devKey,
                       const std::string& storeAppId, bool debugBuild, AnalyticsGameFacts facts);

    std::string UID() const { return tracker_ ? tracker_->deviceId() : std::string(); }
    bool started() const { return tracker_ != nullptr; }

    void onConnectedToBackend(const std::string& userId) override;
    void onLearningAction(uint32_t, const std::string& action, uint32_t, uint32_t) override;
    void onLevelPassed(const LevelId& level, int32_t score) override;
    void onPaymentInitialized(const runtime::Json& data) override;
    void onPaymentSuccess(const runtime::Json& data) override;
    void onFirstPurchase(const runtime::Json& data) override;

private:
    // Each key takes the prefix "af_".
    void track(const std::string& name, const runtime::Json& parameters = runtime::Json::object());
    static runtime::Json purchase(const runtime::Json& data);

    std::unique_ptr<IAttributionTracker> tracker_;
    AnalyticsGameFacts facts_;
};

// Level milestones, purchases and the tutorial as the social network's app events.
class FacebookAnalytics final : public MilestoneAnalyticsBase {
public:
    FacebookAnalytics(IAppEvents& events, AnalyticsGameFacts facts) : events_(events), facts_(std::move(facts)) {}

    void onLearningAction(uint32_t, const std::string& action, uint32_t, uint32_t) override;
    void onLevelPassed(const LevelId& level, int32_t score) override;
    void onPaymentInitialized(const runtime::Json& data) override;
    void onPaymentSuccess(const runtime::Json& data) override;
    void onFirstPurchase(const runtime::Json& data) override;

private:
    IAppEvents& events_;
    AnalyticsGameFacts facts_;
};

}  // namespace game
