/*
 * Picks the proxy and the text container for the build's network, then drives the login as one
 * asynchronous chain shared by start-up and the login buttons. Both paths first set whether a
 * login may be shown, then run the same chain, and differ in what a failure does. The chain's
 * steps hold a weak reference to a token the manager owns and stop once it has expired. The
 * results reach the rest of the game as posted notifications.
 */
#include "social/MobileSocialManager.h"

#include "core/configuration/CommonConfig.h"
#include "core/localization/Localization.h"
#include "core/logger/Log.h"
#include "core/notifications/NotificationCenter.h"
#include "core/save/ISaveManager.h"
#include "social/SocialNotifications.h"
#include "social/StandaloneProxy.h"
#include "social/UIF.h"
#include "social/facebook/FbMobileProxy.h"

namespace game {

namespace {

constexpr const char* LOG_TITLE = "MobileSocialManager";

std::string networkOf(const MobileSocialManager::Env& env) {
    if (env.network) return *env.network;
    return CommonConfig::socialNet().value_or("");
}

// Gives back a factory, not a proxy: the proxy needs a reference to the manager, which is still
// being constructed when this runs.
std::function<std::unique_ptr<AbstractSocialProxy>(BaseSocialManager&)> proxyFor(const MobileSocialManager::Env& env) {
    const std::string network = networkOf(env);
    // Without a strategy "fb" falls through to the warning and the null factory. The constructor
    // makes the same test for the container, so the two must change together.
    if (network == CommonConfig::FB && env.strategy) {
        ISocialProxyStrategy* strategy = env.strategy;
        return [strategy](BaseSocialManager& m) { return std::make_unique<FbMobileProxy>(m, true, *strategy); };
    }
    if (network == CommonConfig::STANDALONE) {
        // Copied out of `env`, so that the factory does not depend on how long `env` lives.
        auto coin = env.standaloneCoin;
        auto host = env.contentHost;
        return [coin, host](BaseSocialManager& m) { return std::make_unique<StandaloneProxy>(m, coin, host); };
    }
    if (network == CommonConfig::FB) Log::w(LOG_TITLE, "the build's network has no SDK here: the defaults answer");
    return nullptr;
}

}  // namespace

// The order matters: `proxyFor` reads `env` before it is moved into `env_`, and `network_` is
// computed from `env_`, which the class declares earlier and so has already filled.
MobileSocialManager::MobileSocialManager(runtime::Json flashVars, Env env)
    : BaseSocialManager(proxyFor(env)), flashVars_(std::move(flashVars)), env_(std::move(env)), network_(networkOf(env_)) {
    const bool fb = network_ == CommonConfig::FB && env_.strategy;
    if (fb)
        container_ = std::make_unique<FbDataContainer>(env_.contentHost);
    else
        container_ = std::make_unique<SocialDataContainer>(env_.contentHost);
    appEvents_ = fb ? env_.appEvents : nullptr;
}

// The end of `alive_` is what expires the weak pointers held by pending callbacks.
MobileSocialManager::~MobileSocialManager() = default;

void MobileSocialManager::startLoading(LoadingProgressCallback progressCallback, LoadingErrorCallback) {
    progressCallback_ = std::move(progressCallback);
}

void MobileSocialManager::setProgress(double value) {
    Log::app(LOG_TITLE, "loading progress: " + std::to_string(value));
    if (!progressCallback_) return;
    progress_ = value;
    // The copy keeps the function alive while it runs. At 1 the member is cleared before the call,
    // so a callback registered from inside it is not wiped afterwards.
    LoadingProgressCallback callback = progressCallback_;
    if (value >= 1) progressCallback_ = nullptr;
    callback(this, value);
}

// No save, no stored value and a value that is not a boolean all count as not logged in.
bool MobileSocialManager::wasLoggedIn() const {
    if (!env_.save) return false;
    const auto value = env_.save->read(WAS_LOGGED_IN);
    return value && value->is_boolean() && value->get<bool>();
}

void MobileSocialManager::writeLoggedIn(bool value) {
    if (!env_.save) return;
    try {
        env_.save->write(WAS_LOGGED_IN, value);
    } catch (const std::exception& e) {
        // The save's own handler shows the refused write; the login goes on.
        Log::w(LOG_TITLE, std::string("the login flag was not saved: ") + e.what());
    }
}

runtime::Json MobileSocialManager::cleanUserRecord(runtime::Json record) const {
    return container_->cleanUserRecord(std::move(record));
}

// `onFailure` goes to the base unwrapped, for the connection and the profile request alike, so
// each caller puts its own `alive` check in it. `onSuccess` is called only after the check made
// here.
void MobileSocialManager::runChain(Callback onSuccess, ErrorCallback onFailure) {
    std::weak_ptr<bool> alive = alive_;
    BaseSocialManager::connect(
        [this, alive, onSuccess, onFailure] {
            if (alive.expired()) return;
            setProgress(0.5);
            BaseSocialManager::getUserData(
                [this, alive, onSuccess](const runtime::Json& record) {
                    if (alive.expired()) return;
                    const runtime::Json user = cleanUserRecord(record);
                    // Set before the post, so that an observer of the user data already finds the
                    // manager connected.
                    isConnected_ = true;
                    writeLoggedIn(true);
                    NotificationCenter::post(SocialNotifications::SOCIAL_USER_DATA_RECEIVED, user);
                    setProgress(1);
                    if (onSuccess) onSuccess();
                    // This callback uses nothing of the manager, hence no `alive` check. Anything
                    // but an array is posted as an empty array, so observers get one type.
                    parseNotificationParams(flashVars_, [](const runtime::Json& list) {
                        NotificationCenter::post(SocialNotifications::SOCIAL_NOTIFICATIONS_PARSED,
                                                 list.is_array() ? list : runtime::Json::array());
                    });
                    requireAppFriends([this, alive](const runtime::Json& list) {
                        if (alive.expired()) return;
                        NotificationCenter::post(SocialNotifications::SOCIAL_APP_FRIENDS_GOT, container_->withDefaultPictures(list));
                    });
                    requireAllFriends([this, alive](const runtime::Json& list) {
                        if (alive.expired()) return;
                        NotificationCenter::post(SocialNotifications::SOCIAL_FRIENDS_GOT, container_->withDefaultPictures(list));
                    });
                },
                onFailure);
        },
        onFailure);
}

void MobileSocialManager::init() {
    allowLoginRequest_ = false;
    std::weak_ptr<bool> alive = alive_;
    // The chain has reported 1 before this success runs, and that cleared the progress callback,
    // so the second call normally just logs.
    runChain([this] { setProgress(1); }, [this, alive](const runtime::Json&) {
        if (!alive.expired()) onInitFailed();
    });
}

// A repeated login that fails comes back here with the saved flag still true, so the question is
// asked again until a login succeeds or the player chooses to log out. Both ways out bring the
// progress to 1.
void MobileSocialManager::onInitFailed() {
    std::weak_ptr<bool> alive = alive_;
    auto logOut = [this, alive] {
        if (alive.expired()) return;
        disconnect();
        setProgress(1);
    };
    if (!wasLoggedIn() || !env_.askQuestion) {
        logOut();
        return;
    }
    // The player had logged in before and the saved login is gone: ask.
    auto logIn = [this, alive] {
        if (alive.expired()) return;
        allowLoginRequest_ = true;
        runChain([this] { setProgress(1); }, [this, alive](const runtime::Json&) {
            if (!alive.expired()) onInitFailed();
        });
    };
    env_.askQuestion(loc("alert_dialog_warning"), loc("viral_missed_token_alert"), logIn, logOut);
}

// A failure leaves the connected flag and the saved one as they were, so the next start can still
// ask a player who had logged in before. `onError` runs for a declined login too.
void MobileSocialManager::connect(Callback onComplete, Callback onError) {
    allowLoginRequest_ = true;
    std::weak_ptr<bool> alive = alive_;
    runChain(std::move(onComplete), [this, alive, onError](const runtime::Json& error) {
        if (alive.expired()) return;
        const bool declined = error == SocialProxyErrorType::ERROR_DECLINED_BY_USER;
        NotificationCenter::post(SocialNotifications::SOCIAL_CONNECTION_ERROR,
                                 declined ? runtime::Json() : runtime::Json(container_->connectionErrorMessage()));
        if (onError) onError();
    });
}

// With false saved, the next failed start-up connection logs out without a question. The
// notification goes last, when the flags are already down.
void MobileSocialManager::disconnect() {
    BaseSocialManager::disconnect();
    isConnected_ = false;
    writeLoggedIn(false);
    NotificationCenter::post(SocialNotifications::SOCIAL_DISCONNECT);
}

// The data string carries the source and the type: for `type` "gift" it is
// "v_source=came_from_request,v_type=gift".
void MobileSocialManager::notifyRequest(const runtime::Json& inviteText, SocialIds& selectedFriends,
                                        const std::string& type, IdsCallback callback) {
    notifyFriends(inviteText, selectedFriends, std::move(callback),
                  std::string("v_source=") + SOURCE_REQUEST + ",v_type=" + type);
}

// Here and in the three methods below an empty callback is allowed, and a filled one runs before
// the method returns.
void MobileSocialManager::makeIslandUnlockedPost(uint32_t, BoolCallback onPostMade) {
    if (onPostMade) onPostMade(false);
}

void MobileSocialManager::makeFriendAheadedScorePost(const std::string&, uint32_t, BoolCallback onPostMade) {
    if (onPostMade) onPostMade(false);
}

void MobileSocialManager::makeFriendAheadedLevelPost(const std::string&, uint32_t, BoolCallback onPostMade) {
    if (onPostMade) onPostMade(false);
}

void MobileSocialManager::showPaymentFromSource(const runtime::Json&, BoolCallback finishCallback) {
    if (finishCallback) finishCallback(false);
}

}  // namespace game
