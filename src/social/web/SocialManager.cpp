/*
 * Chooses the proxy and the text container for a network by its name, then turns their answers
 * into notifications and callbacks for the game. Loading runs from startLoading through the
 * connection to the player's own record at 0.5, and requireFriends carries it to 1 with two friend
 * lists fetched one after the other. The player's id learned on the way goes into the link
 * parameters of posts, so posts made before that record arrives carry an empty sender. Callbacks
 * that touch the manager hold a weak pointer to its life flag and do nothing once it is gone.
 */
#include "social/web/SocialManager.h"

#include "core/configuration/CommonConfig.h"
#include "core/localization/Localization.h"
#include "core/logger/Log.h"
#include "core/notifications/NotificationCenter.h"
#include "core/services/URLUtil.h"
#include "social/SocialNotifications.h"
#include "social/StandaloneProxy.h"
#include "social/UIF.h"
#include "social/web/FbProxy.h"
#include "social/web/FsProxy.h"
#include "social/web/MmProxy.h"
#include "social/web/OkProxy.h"
#include "social/web/VkProxy.h"
#include "social/web/WebDataContainers.h"

namespace game {

namespace {

constexpr const char* LOG_TITLE = "SocialManager";

using MakeProxy = std::function<std::unique_ptr<AbstractSocialProxy>(BaseSocialManager&)>;

// Returns a factory and not a proxy, because a proxy needs a reference to the manager, which is
// still being built when the base constructor receives this. The lambdas hold copies of the page,
// host and key, so they do not depend on env afterwards. A null factory comes back for an unknown
// name, or for a page network without timers.
MakeProxy proxyFor(const std::string& network, const SocialManager::Env& env, bool requestEmail) {
    PageEnv page = env.page;
    if (!page.page) page.page = &runtime::HostingPage::instance();
    if (network == CommonConfig::STANDALONE) {
        auto host = env.contentHost;
        return [host](BaseSocialManager& m) { return std::make_unique<StandaloneProxy>(m, nullptr, host); };
    }
    const bool pageNetwork = network == CommonConfig::VK || network == CommonConfig::OK || network == CommonConfig::FB ||
                             network == CommonConfig::MM || network == CommonConfig::FS;
    // The standalone network has returned already, so it needs no timers. Page networks do: an
    // answer that does not come is ended by a time-out.
    if (pageNetwork && !page.timers) {
        Log::w(LOG_TITLE, "no timers for the page's time-outs: the network's defaults answer");
        return nullptr;
    }
    if (network == CommonConfig::VK) return [page](BaseSocialManager& m) { return std::make_unique<VkProxy>(m, page); };
    if (network == CommonConfig::OK) return [page](BaseSocialManager& m) { return std::make_unique<OkProxy>(m, page); };
    if (network == CommonConfig::MM) {
        // The build configuration's key is read just when env carries none, and inside the
        // branches of the networks that take a key.
        const std::string key = env.key ? *env.key : CommonConfig::privateKey();
        return [page, key](BaseSocialManager& m) {
            auto proxy = std::make_unique<MmProxy>(m, page, key);
            proxy->makePostWithWhatsNew(true);
            return proxy;
        };
    }
    if (network == CommonConfig::FS) {
        const std::string key = env.key ? *env.key : CommonConfig::privateKey();
        return [page, key](BaseSocialManager& m) { return std::make_unique<FsProxy>(m, page, key); };
    }
    if (network == CommonConfig::FB) {
        const std::string key = env.key ? *env.key : CommonConfig::privateKey();
        return [page, key, requestEmail](BaseSocialManager& m) { return std::make_unique<FbProxy>(m, page, key, requestEmail); };
    }
    return nullptr;
}

// Unlike proxyFor this has no null result: standalone and unknown names get the plain container,
// so container_ can be used without a check. It also ignores timers, so a page network left
// without a proxy factory still has its own texts.
std::unique_ptr<SocialDataContainer> containerFor(const std::string& network, const SocialManager::Env& env) {
    if (network == CommonConfig::FB) return std::make_unique<FbDataContainer>(env.contentHost);
    if (network == CommonConfig::VK) return std::make_unique<VkDataContainer>(env.contentHost);
    if (network == CommonConfig::OK) return std::make_unique<OkDataContainer>(env.contentHost);
    if (network == CommonConfig::MM) return std::make_unique<MmDataContainer>(env.contentHost);
    if (network == CommonConfig::FS) return std::make_unique<FsDataContainer>(env.contentHost);
    return std::make_unique<SocialDataContainer>(env.contentHost);
}

}  // namespace

// The base is initialised first and reads env before it is moved into env_. From there on the
// members use env_, which is declared before container_ and launch_ and must stay so. Launch data
// that is not an object becomes an empty object, since parseLaunch writes into it by name.
SocialManager::SocialManager(const std::string& socialNet, Env env, bool requestEmail)
    : BaseSocialManager(proxyFor(socialNet, env, requestEmail)),
      network_(socialNet),
      env_(std::move(env)),
      container_(containerFor(socialNet, env_)),
      launch_(env_.launch.is_object() ? env_.launch : runtime::Json::object()) {
    setLikeSettingListener([] { NotificationCenter::post(SocialNotifications::SOCIAL_LIKE_SET); });
    // A network window opens over the game: the layer manager leaves full
    // screen; the window is the page's, so there is nothing more to open.
    setWindowOpenedListener([] {
        NotificationCenter::post(LayerManagerNotifications::ON_WINDOW_OPENED, OpenWindowFn([](bool) { return false; }));
    });
}

SocialManager::~SocialManager() = default;

void SocialManager::setProgress(double value) {
    progress_ = value;
    // The callback is copied out before the slots are cleared, so the final value is still
    // reported, and callbacks stored by a new startLoading from inside it are kept. At 0.5 both
    // slots stay filled; at 1 both are emptied before the call.
    auto callback = progressCallback_;
    if (value >= 1) {
        progressCallback_ = nullptr;
        errorCallback_ = nullptr;
    }
    if (callback) callback(this, value);
}

// Posts the connection error for the whole game first, then tells the one who started loading.
// Both slots are empty before the error callback runs, so it may start loading again from inside
// and the same failure is not reported to it twice.
void SocialManager::loadingFailed() {
    NotificationCenter::post(SocialNotifications::SOCIAL_CONNECTION_ERROR, runtime::Json(connectionErrorMessage()));
    auto error = std::move(errorCallback_);
    errorCallback_ = nullptr;
    progressCallback_ = nullptr;
    if (error) error(LoadingError{connectionErrorMessage()});
}

// Replaces callbacks kept from an earlier start. A failed connection and a failed user request
// both end in loadingFailed; success stops at 0.5 until requireFriends is called.
void SocialManager::startLoading(LoadingProgressCallback progressCallback, LoadingErrorCallback errorCallback) {
    progressCallback_ = std::move(progressCallback);
    errorCallback_ = std::move(errorCallback);
    // alive_ is owned by the manager alone, so this weak pointer expires with it. Each callback
    // tests it before touching a member through this.
    std::weak_ptr<bool> alive = alive_;
    connect(
        [this, alive] {
            if (alive.expired()) return;
            isConnected_ = true;
            getUserData(
                [this, alive](const runtime::Json& record) {
                    if (alive.expired()) return;
                    const runtime::Json user = container_->cleanUserRecord(record);
                    // An id that is missing or not a string leaves ownId_ empty. It is set before
                    // the post, so listeners can already read ownSocialId().
                    ownId_ = user.value(UIF::uid, runtime::Json()).is_string() ? user[UIF::uid].get<std::string>() : "";
                    NotificationCenter::post(SocialNotifications::SOCIAL_USER_DATA_RECEIVED, user);
                    setProgress(0.5);
                },
                [this, alive](const runtime::Json&) {
                    if (!alive.expired()) loadingFailed();
                });
        },
        [this, alive](const runtime::Json&) {
            if (!alive.expired()) loadingFailed();
        });
}

// The second list is requested from inside the first one's answer, which fixes the order of the
// two posts. Progress becomes 1 after the second post, so whoever waits for full loading has been
// sent both lists.
void SocialManager::requireFriends() {
    std::weak_ptr<bool> alive = alive_;
    requireAppFriends([this, alive](const runtime::Json& list) {
        if (alive.expired()) return;
        NotificationCenter::post(SocialNotifications::SOCIAL_APP_FRIENDS_GOT, container_->withDefaultPictures(list));
        requireAllFriends([this, alive](const runtime::Json& all) {
            if (alive.expired()) return;
            NotificationCenter::post(SocialNotifications::SOCIAL_FRIENDS_GOT, container_->withDefaultPictures(all));
            setProgress(1);
        });
    });
}

void SocialManager::getGroups() {
    requireGroups([](const runtime::Json& list) {
        // An answer that is not an array is posted as an empty list, so listeners still hear back.
        // The callback uses nothing of the manager and therefore needs no life check.
        runtime::Json groups = list.is_array() ? list : runtime::Json::array();
        for (auto& g : groups)
            if (g.is_object()) SocialDataContainer::strip(g, UIF::name, "'");
        NotificationCenter::post(SocialNotifications::SOCIAL_GROUPS_GOT, groups);
    });
}

void SocialManager::parseLaunch() {
    std::weak_ptr<bool> alive = alive_;
    parseNotificationParams(launch_, [this, alive](const runtime::Json& list) {
        if (alive.expired()) return;
        // What the proxy wrote while parsing is merged into launch_ before the post, so a listener
        // that reads launchParams() sees it. A proxy that is not a PageProxy has no such writes,
        // and launch_ stays as it was.
        if (auto* page = dynamic_cast<PageProxy*>(&proxy()))
            for (const auto& [name, value] : page->launchWrites().items()) launch_[name] = value;
        NotificationCenter::post(SocialNotifications::SOCIAL_NOTIFICATIONS_PARSED, list);
    });
}

// For own id "42" and the island post this gives v_from "42", v_source "came_from_post" and v_type
// "island_unlocked_post".
runtime::Json SocialManager::linkParameters(const char* postType) const {
    return runtime::Json{{"v_from", ownId_}, {"v_source", SOURCE_POST}, {"v_type", postType}};
}

// The text builder takes no link parameters here, unlike those of the other posts; they go to
// makePost alone.
void SocialManager::makeLevelCompletedPost(uint32_t island, uint32_t level, uint32_t ordinalLevelNum, bool expert,
                                           BoolCallback callback) {
    makePost(container_->getLevelCompletedPost(island, level, ordinalLevelNum, expert),
             container_->getLevelCompletedImage(island, level, ordinalLevelNum, expert), std::move(callback),
             linkParameters(LEVEL_COMPLETED_POST));
}

void SocialManager::makeIslandUnlockedPost(uint32_t island, BoolCallback callback) {
    // Built once and handed to both the text and the post, so the two carry the same values.
    const runtime::Json params = linkParameters(ISLAND_UNLOCKED_POST);
    makePost(container_->getIslandUnlockedPost(island, params), container_->getIslandUnlockedImage(island),
             std::move(callback), params);
}

void SocialManager::makeFriendAheadedScorePost(const std::string& friendName, uint32_t level, BoolCallback callback) {
    const runtime::Json params = linkParameters(FRIEND_BEATEN_BY_SCORE_POST);
    makePost(container_->getFriendAheadedScorePost(friendName, level, params), container_->getFriendAheadedScoreImage(),
             std::move(callback), params);
}

void SocialManager::makeFriendAheadedLevelPost(const std::string& friendName, uint32_t passedLevel, BoolCallback callback) {
    const runtime::Json params = linkParameters(FRIEND_BEATEN_BY_LEVEL_POST);
    makePost(container_->getFriendAheadedLevelPost(friendName, passedLevel, params), container_->getFriendAheadedLevelImage(),
             std::move(callback), params);
}

// Type "invite" makes the request key "v_source=came_from_request,v_type=invite". notifyFriend
// sends no such key.
void SocialManager::selectiveInvite(const runtime::Json& inviteText, SocialIds selectedFriends, const std::string& type,
                                    IdsCallback callback) {
    notifyFriends(inviteText, selectedFriends, std::move(callback),
                  std::string("v_source=") + SOURCE_REQUEST + ",v_type=" + type);
}

void SocialManager::notifyFriend(const runtime::Json& notifyText, const std::string& friendId, IdsCallback callback) {
    SocialIds ids{friendId};
    notifyFriends(notifyText, ids, std::move(callback));
}

void SocialManager::openProfileUrl(const std::string& socialId) {
    const std::string link = getProfileLink(socialId);
    // An empty link means there is no page to show, and nothing is opened.
    if (link.empty()) return;
    if (env_.openUrl) env_.openUrl(link);
    else URLUtil::navToStringURL(link);
}

// The three trailing strings take no part in the request. Paid, refused and failed all pass
// through finish, which turns them into one boolean.
void SocialManager::showPaymentFromSource(const Product& product, BoolCallback callback, const std::string&,
                                          const std::string&, const std::string&) {
    paymentCallback_ = std::move(callback);
    const runtime::Json record{{"attributes", product.attributes()},
                               {"code", product.code()},
                               {"count", product.pack().coins},
                               {"description", product.description()},
                               {"name", product.name()},
                               {"price", product.price().amount()}};
    std::weak_ptr<bool> alive = alive_;
    auto finish = [this, alive](bool paid) {
        if (alive.expired()) return;
        // Moving the callback out and clearing the slot makes a repeated answer harmless to the
        // caller, and lets the callback begin another payment.
        auto done = std::move(paymentCallback_);
        paymentCallback_ = nullptr;
        if (done) done(paid);
    };
    showPayment(record, [finish](const runtime::Json&) { finish(true); }, [finish] { finish(false); },
                [finish](const runtime::Json&) { finish(false); });
}

void SocialManager::onUserDataResponse(const std::string& socialId, const runtime::Json& record) {
    // withDefaultPictures works on a list, so the single record is wrapped in an array of one and
    // taken out again.
    BaseSocialManager::onUserDataResponse(socialId, container_->withDefaultPictures(runtime::Json::array({record}))[0]);
}

std::string SocialManager::connectionErrorMessage() const {
    return SocialDataContainer::format(loc("viral_error"), {container_->connectionErrorMessage()});
}

}  // namespace game
