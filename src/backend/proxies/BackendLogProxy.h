#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <utility>

#include "backend/proxies/BaseBackendProxy.h"
#include "model/LevelId.h"
#include "model/analytics/IAnalyticsServices.h"

namespace game {

// The "log" area: analytics calls become log commands for the game server.
// All but the two purchase-context records go one at a time: a command waits
// for the answer of the one before it (any answer, or one the facade kept
// from the proxy, releases the next). Learning actions are reported once per
// player, marked in the client values. It is the analytics hub's first child.
// The server names each rewarded video by an id of its own in its answer to
// the report that starts it; the later reports of that video carry it as
// `video_id`, and the free pack's prize the server drew for a video's success
// is posted as MainLayerNotifications::FREE_PACK_PRIZE_DRAWN.
class BackendLogProxy : public BaseBackendProxy,
                        public IAnalyticsService,
                        public ICommonAnalytics,
                        public IViralAnalytics,
                        public IProgressAnalytics,
                        public IDialogsAnalytics,
                        public ITransactionsAnalytics,
                        public IAdsAnalytics {
public:
    static constexpr const char* INVITABLE_FRIENDS_GOT = "invitable_friends_got";
    static constexpr const char* DIALOG_OPENED = "dialog_opened";
    static constexpr const char* DIALOG_CLOSED = "dialog_closed";
    static constexpr const char* PAYMENT_DISMISSED = "payment_dismissed";

    BackendLogProxy() : BaseBackendProxy("BackendLogProxy") {}

    void onLearningAction(uint32_t sessionId, const std::string& action, uint32_t time = 0, uint32_t tryId = 0) override;
    void onInvitableFriendsGot(uint32_t count) override { history(INVITABLE_FRIENDS_GOT, count); }
    void onDialogOpened(const std::string& dialogName) override { history(DIALOG_OPENED, dialogName); }
    void onDialogClosed(const std::string& dialogName) override { history(DIALOG_CLOSED, dialogName); }
    void onPostingResult(const std::string& postType, const std::string& result) override { history(postType, result); }
    // `sessionData`: {start, length, end}.
    void onSessionEnded(const runtime::Json& sessionData) override { log("session", sessionData); }
    void onPaymentDismissed(const runtime::Json& paymentData) override { history(PAYMENT_DISMISSED, paymentData); }
    void onPaymentSuccess(const runtime::Json& paymentData) override { log("payment", paymentData); }
    void onPaymentFail(const runtime::Json& paymentData) override { log("payment", paymentData); }
    void onAdsEvent(double id, int32_t dailyIndex, const std::string& event, const std::string& meta) override;
    // Sent at once, outside the queue.
    void logInGamePurchaseData(const runtime::Json& data) override;
    void logTransactionFullData(const runtime::Json& data) override;
    // Analytics calls the server does not log.
    void onAppInitialized() override {}
    void onConnectedToBackend(const std::string&) override {}
    void onLevelPassed(const LevelId&, int32_t) override {}
    void onFirstPurchase(const runtime::Json&) override {}
    void onPaymentInitialized(const runtime::Json&) override {}

    bool busy() const { return busy_; }
    std::size_t waiting() const { return logsQueue_.size(); }

private:
    void history(const std::string& action, runtime::Json value);
    void log(const std::string& event, runtime::Json data);
    void release();
    // An ad report goes with the server's id of its video, once the report
    // that started the video has been answered with one.
    void attachVideoId(runtime::Json& record) const;
    void onAdsAnswer(const runtime::Json& record, const BackendResponse& answer);

    static constexpr std::size_t MAX_VIDEO_IDS = 8;
    // The client's ad request id to the server's video id, the latest last.
    std::deque<std::pair<runtime::Json, runtime::Json>> videoIds_;
    std::deque<std::pair<std::string, runtime::Json>> logsQueue_;
    bool busy_ = false;
};

}  // namespace game
