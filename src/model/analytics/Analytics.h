#pragma once

#include <string>
#include <vector>

#include "model/analytics/DialogsTracker.h"
#include "model/analytics/IAnalyticsServices.h"
#include "model/analytics/SessionTracker.h"
#include "model/analytics/ViralTracker.h"

#include <memory>

namespace game {

// The one entry point for analytics: every call goes, with its arguments, to
// each child service that implements the call's group, in the order the
// children were added. Nothing is kept, filtered or retried: a call made
// before any child is added reaches nobody.
//
// Children are not owned; whoever destroys a child removes it first.
class Analytics final : public ICommonAnalytics,
                        public IProgressAnalytics,
                        public IViralAnalytics,
                        public IDialogsAnalytics,
                        public ITransactionsAnalytics,
                        public IAdsAnalytics {
public:
    // The hub, made on first use.
    static Analytics& instance();
    // Forgets every child (the end of a run, and between tests).
    static void reset();

    void addChild(IAnalyticsService* child);
    void removeChild(IAnalyticsService* child);
    std::size_t childrenCount() const { return children_.size(); }

    void onAppInitialized() override;
    void onConnectedToBackend(const std::string& userId) override;
    void onSessionEnded(const runtime::Json& sessionData) override;
    void onLearningAction(uint32_t sessionId, const std::string& action, uint32_t time = 0, uint32_t tryId = 0) override;
    void onLevelPassed(const LevelId& level, int32_t score) override;
    void onPostingResult(const std::string& postType, const std::string& result) override;
    void onInvitableFriendsGot(uint32_t count) override;
    void onDialogOpened(const std::string& dialogName) override;
    void onDialogClosed(const std::string& dialogName) override;
    void logInGamePurchaseData(const runtime::Json& data) override;
    void logTransactionFullData(const runtime::Json& data) override;
    void onPaymentInitialized(const runtime::Json& data) override;
    void onPaymentDismissed(const runtime::Json& data) override;
    void onPaymentSuccess(const runtime::Json& data) override;
    void onPaymentFail(const runtime::Json& data) override;
    void onFirstPurchase(const runtime::Json& data) override;
    void onAdsEvent(double id, int32_t dailyIndex, const std::string& event, const std::string& meta) override;

    // Where the session tracker made at the first backend connection keeps
    // its record, its clock (none: the process's) and what tells it of the
    // program going to the background (none: always in the foreground).
    // Without a save there are no sessions.
    void setSessionServices(ISaveManager* save, const runtime::Clock* clock, runtime::EventDispatcher* application);
    // Player activity, for every server message sent: it lengthens the
    // current session (nothing before the first backend connection).
    void onActionPerformed();
    SessionTracker* sessionTracker() { return sessionTracker_.get(); }
    ViralTracker& viralTracker() { return viralTracker_; }
    // Reports dialogs opened and closed, and remembers where the shop was opened from.
    DialogsTracker& dialogsTracker() { return dialogsTracker_; }
    // The install-attribution service's device id: empty, as no such service is a child.
    std::string appsFlyerUID() const { return {}; }

private:
    Analytics() = default;
    template <typename Group, typename Call>
    void forward(Call call);

    std::vector<IAnalyticsService*> children_;
    DialogsTracker dialogsTracker_{*this};
    ViralTracker viralTracker_{*this};
    ISaveManager* sessionSave_ = nullptr;
    const runtime::Clock* sessionClock_ = nullptr;
    runtime::EventDispatcher* application_ = nullptr;
    std::unique_ptr<SessionTracker> sessionTracker_;
};

}  // namespace game
