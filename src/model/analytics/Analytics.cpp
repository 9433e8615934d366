/*
 * Spreads analytics events from one shared hub to the services registered as its children. The
 * event methods go through `forward`, which picks by `dynamic_cast` the children that implement
 * the event's interface; `onActionPerformed` is the exception and feeds only the session tracker.
 * That tracker is made at a login, and only if `setSessionServices` has supplied a save manager by
 * then.
 */
#include "model/analytics/Analytics.h"

#include <algorithm>
#include <memory>

namespace game {

namespace {
std::unique_ptr<Analytics>& slot() {
    static std::unique_ptr<Analytics> hub;
    return hub;
}
}  // namespace

Analytics& Analytics::instance() {
    auto& hub = slot();
    if (!hub) hub.reset(new Analytics());
    return *hub;
}

// Destroys the hub with its list of children and its tracker. References got from `instance`
// dangle afterwards, and the next `instance` call makes a fresh hub, so children and session
// services must be set again.
void Analytics::reset() { slot().reset(); }

// Null and a child already listed are ignored, so adding a service twice does not double its
// events. The list holds plain pointers and does not delete them: a child must be removed before
// it is destroyed.
void Analytics::addChild(IAnalyticsService* child) {
    if (child && std::find(children_.begin(), children_.end(), child) == children_.end()) children_.push_back(child);
}

void Analytics::removeChild(IAnalyticsService* child) {
    children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

template <typename Group, typename Call>
void Analytics::forward(Call call) {
    // A copy: a child may add or remove children while it is called.
    const std::vector<IAnalyticsService*> children = children_;
    for (IAnalyticsService* child : children) {
        // Looks in the live list again, because a child removed by an earlier one during this
        // event may already be destroyed. A child added during the event is not in the copy and
        // waits for the next one.
        if (std::find(children_.begin(), children_.end(), child) == children_.end()) continue;
        if (auto* group = dynamic_cast<Group*>(child)) call(*group);
    }
}

void Analytics::onAppInitialized() {
    forward<ICommonAnalytics>([](ICommonAnalytics& c) { c.onAppInitialized(); });
}
// The services are used when the tracker is made; one that already exists is not rebuilt, so later
// values do not replace those it was given.
void Analytics::setSessionServices(ISaveManager* save, const runtime::Clock* clock,
                                   runtime::EventDispatcher* application) {
    sessionSave_ = save;
    sessionClock_ = clock;
    application_ = application;
}

void Analytics::onConnectedToBackend(const std::string& userId) {
    // Each login ends the session before it and opens a new one.
    if (!sessionTracker_ && sessionSave_)
        sessionTracker_ = std::make_unique<SessionTracker>(
            *this, *sessionSave_, sessionClock_ ? *sessionClock_ : runtime::Clock::instance(), application_);
    // The session starts before the services hear of the login. Without a save manager there is no
    // tracker, and the login is only forwarded.
    if (sessionTracker_) sessionTracker_->startNewSession();
    forward<ICommonAnalytics>([&](ICommonAnalytics& c) { c.onConnectedToBackend(userId); });
}

void Analytics::onActionPerformed() {
    if (sessionTracker_) sessionTracker_->onActionPerformed(true);
}
void Analytics::onSessionEnded(const runtime::Json& sessionData) {
    forward<ICommonAnalytics>([&](ICommonAnalytics& c) { c.onSessionEnded(sessionData); });
}
void Analytics::onLearningAction(uint32_t sessionId, const std::string& action, uint32_t time, uint32_t tryId) {
    forward<IProgressAnalytics>([&](IProgressAnalytics& c) { c.onLearningAction(sessionId, action, time, tryId); });
}
void Analytics::onLevelPassed(const LevelId& level, int32_t score) {
    forward<IProgressAnalytics>([&](IProgressAnalytics& c) { c.onLevelPassed(level, score); });
}
void Analytics::onPostingResult(const std::string& postType, const std::string& result) {
    forward<IViralAnalytics>([&](IViralAnalytics& c) { c.onPostingResult(postType, result); });
}
void Analytics::onInvitableFriendsGot(uint32_t count) {
    forward<IViralAnalytics>([&](IViralAnalytics& c) { c.onInvitableFriendsGot(count); });
}
void Analytics::onDialogOpened(const std::string& dialogName) {
    forward<IDialogsAnalytics>([&](IDialogsAnalytics& c) { c.onDialogOpened(dialogName); });
}
void Analytics::onDialogClosed(const std::string& dialogName) {
    forward<IDialogsAnalytics>([&](IDialogsAnalytics& c) { c.onDialogClosed(dialogName); });
}
void Analytics::logInGamePurchaseData(const runtime::Json& data) {
    forward<ITransactionsAnalytics>([&](ITransactionsAnalytics& c) { c.logInGamePurchaseData(data); });
}
void Analytics::logTransactionFullData(const runtime::Json& data) {
    forward<ITransactionsAnalytics>([&](ITransactionsAnalytics& c) { c.logTransactionFullData(data); });
}
void Analytics::onPaymentInitialized(const runtime::Json& data) {
    forward<ITransactionsAnalytics>([&](ITransactionsAnalytics& c) { c.onPaymentInitialized(data); });
}
void Analytics::onPaymentDismissed(const runtime::Json& data) {
    forward<ITransactionsAnalytics>([&](ITransactionsAnalytics& c) { c.onPaymentDismissed(data); });
}
void Analytics::onPaymentSuccess(const runtime::Json& data) {
    forward<ITransactionsAnalytics>([&](ITransactionsAnalytics& c) { c.onPaymentSuccess(data); });
}
void Analytics::onPaymentFail(const runtime::Json& data) {
    forward<ITransactionsAnalytics>([&](ITransactionsAnalytics& c) { c.onPaymentFail(data); });
}
void Analytics::onFirstPurchase(const runtime::Json& data) {
    forward<ITransactionsAnalytics>([&](ITransactionsAnalytics& c) { c.onFirstPurchase(data); });
}
// Capturing by reference is enough here and in the methods above, because `forward` makes its
// calls before it returns.
void Analytics::onAdsEvent(double id, int32_t dailyIndex, const std::string& event, const std::string& meta) {
    forward<IAdsAnalytics>([&](IAdsAnalytics& c) { c.onAdsEvent(id, dailyIndex, event, meta); });
}

}  // namespace game
