#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/analytics/AnalyticsServices.h"
#include "runtime/Json.h"
#include "runtime/Timers.h"
#include "social/ISocialProxyStrategy.h"
#include "social/facebook/IFacebookSdk.h"

namespace game {

struct FriendsWalk;

// One graph request in flight, shared by every caller that asks for the same
// path with the same parameters: each callback registered once, all answered
// with the one answer, in order of registration.
class FacebookRequestHandler : public std::enable_shared_from_this<FacebookRequestHandler> {
public:
    using Callback = std::function<void(const runtime::Json& answer)>;

    FacebookRequestHandler(IFacebookSdk& sdk, std::string graph, runtime::Json params, std::string method = "GET");
    void addCallback(Callback callback) { callbacks_.push_back(std::move(callback)); }
    bool isEqual(const std::string& graph, const runtime::Json& params) const;
    // Sends once. On the answer `completeHandler(this)` runs first (the owner
    // drops the handler from its list, so a callback asking the same again makes
    // a new request), then every callback.
    void send(std::function<void(FacebookRequestHandler*)> completeHandler);
    void dispose();

private:
    void onAnswer(const runtime::Json& answer);

    IFacebookSdk* sdk_;
    std::string graph_;
    runtime::Json params_;
    std::string method_;
    std::vector<Callback> callbacks_;
    std::function<void(FacebookRequestHandler*)> completeHandler_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The SDK strategy of the mobile network: it turns the SDK's calls into the
// strategy's callbacks, with three behaviours of its own. Calls that need a
// ready SDK wait in a queue until the SDK reports its init; the init has a
// time limit, after which the waiting calls end as failed (and later ones fail
// at once) rather than wait for ever. Friend lists are read page by page
// through each answer's cursor. Equal graph requests in flight are merged.
//
// It is also the network's app events, which the analytics child sends.
class MobileFacebookManager final : public ISocialProxyStrategy, public IAppEvents {
public:
    static constexpr int64_t INIT_TIME_LIMIT_MS = 15000;
    // Friends asked for a page (not PAGE_SIZE: the C library of the browser build defines that).
    static constexpr int32_t FRIENDS_PAGE_SIZE = 250;
    // The most friends read into one list, and so the most pages walked.
    static constexpr std::size_t MAX_FRIENDS = 5000;
    static constexpr std::size_t MAX_PAGES = 40;
    static constexpr const char* INVITE_PREVIEW_PATH = "/plk/pic/test_promo.png";

    struct Settings {
        std::string appId;          // the application id the SDK starts with (never logged)
        bool android = false;       // a game request's recipients are `recipients` on Android, else `to`
        std::string appLinkUrl;     // the invite dialog's app link
        std::string contentHost;    // the host of the invite's preview picture
        int64_t initTimeLimitMs = INIT_TIME_LIMIT_MS;
    };

    // Asks the SDK to start at once. `sdk` and `timers` outlive the manager.
    MobileFacebookManager(IFacebookSdk& sdk, runtime::Timers& timers, Settings settings);
    ~MobileFacebookManager() override;

    bool isInited() const { return state_ == State::Ready; }
    bool initFailed() const { return state_ == State::Failed; }

    // ISocialProxyStrategy
    void connect(const Names& permissions, NamesCallback onSuccess, Callback onFail) override;
    void login(const Names& permissions, NamesCallback onSuccess, Callback onCancelled, JsonCallback onFail) override;
    void logout() override;
    void getProfile(const Names& fields, JsonCallback onSuccess, JsonCallback onFail) override;
    void getGetAppFriends(const Names& fields, JsonCallback onSuccess, JsonCallback onFail) override;
    void makePost(const runtime::Json& texts, const std::string& picUrl, const runtime::Json& customParams,
                  BoolCallback done) override;
    void uploadPhotoOnSocialNetServerAndPost(const std::string& albumName, const std::vector<uint8_t>& photo,
                                             const runtime::Json& postingData, BoolCallback done) override;
    void showPayment(const runtime::Json& paymentData, BoolCallback done) override;
    void showInviteDialog(JsonCallback callback) override;
    void notifyFriends(const Names& friendIds, const std::string& message, const std::string& data,
                       NamesCallback callback) override;
    void getUsers(const Names& ids, const Names& fields, JsonCallback onSuccess, JsonCallback onFail) override;
    void getUser(const std::string& id, const Names& fields, JsonCallback onSuccess, JsonCallback onFail) override;
    void getInvitableFriends(const Names& fields, JsonCallback onSuccess, JsonCallback onFail,
                             int32_t limit = 2147483647) override;
    std::string describe() const override { return "MobileFacebookManager"; }

    // IAppEvents (each waits for the SDK like the calls above).
    void registerAppInit();
    void logLearningFinished() override;
    void logPurchaseInit(double price, const std::string& contentType, const std::string& contentId, uint32_t count,
                         const std::string& currency, const std::string& title, const std::string& description) override;
    void logPurchase(double price, const std::string& contentType, const std::string& contentId, uint32_t count,
                     const std::string& currency, const std::string& title, const std::string& description) override;
    // Numbers go out rounded to whole numbers; a value that is not a number, a
    // text or a flag throws std::invalid_argument before anything is queued.
    void logCustomEvent(const std::string& name, const runtime::Json& parameters) override;

    std::size_t requestsInFlight() const { return requests_.size(); }

private:
    enum class State { Starting, Ready, Failed };
    struct Deferred {
        std::function<void()> run;
        std::function<void()> fail;
    };
    // Runs `run` once the SDK is ready; `fail` when it never gets ready.
    void make(std::function<void()> run, std::function<void()> fail);
    void onInited();
    void onInitTimedOut();
    void send(const std::string& graph, const runtime::Json& params, FacebookRequestHandler::Callback callback);
    void getFriends(const std::string& edge, const Names& fields, JsonCallback onSuccess);
    void readPage(std::shared_ptr<FriendsWalk> walk, const std::string& cursor);

    IFacebookSdk& sdk_;
    runtime::Timers& timers_;
    Settings settings_;
    State state_ = State::Starting;
    std::vector<Deferred> queue_;
    runtime::TimerId initTimer_{};
    bool initTimerSet_ = false;
    std::vector<std::shared_ptr<FacebookRequestHandler>> requests_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
