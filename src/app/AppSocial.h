#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "configuration/IslandsStorage.h"
#include "core/notifications/NotificationObserver.h"
#include "model/analytics/AnalyticsServices.h"
#include "runtime/HostingPage.h"
#include "runtime/Json.h"
#include "runtime/Timers.h"
#include "social/AbstractSocialProxy.h"

namespace game {

class Analytics;
class BackendFriendsProxy;
class BaseSocialManager;
class ILoadableComponent;
class ISaveManager;
class LayerManager;
class MobileFacebookManager;
class MobileSocialManager;
class Player;
class ScriptedFacebookSdk;
class SocialManager;

// The hub's social part: it makes the one social manager of the run (with the
// scripted SDK under the mobile network's path, as this build has no native
// SDK; the web social manager when the hosting page names one of the web
// networks, see `pageNetwork`), hands the user record to the player for the login, the friends who
// play and all friends to the player and the friends' list to the server, the
// launch parameters of the request the player came through, and answers the
// levels' friends' tops from the server with the friends' names.
class AppSocial final : public NotificationObserver, public ILevelTopSource {
public:
    struct Env {
        Player* player = nullptr;
        LayerManager* layers = nullptr;   // where the question of a lost login shows
        ISaveManager* save = nullptr;     // none: the local save
        runtime::Timers* timers = nullptr;
        std::function<BackendFriendsProxy*()> friendsProxy;
        std::optional<std::string> network;  // none: the page's, else the build configuration's
        std::optional<std::string> contentHost;
        // The page the game runs in; none: the platform's (on the desktop, no page).
        runtime::HostingPage* page = nullptr;
        // Run once a login from the login button has connected the network, with
        // the announcement of the connection ("SocialNotificationConnectionSuccess")
        // to make when the server has been told; without it the connection is
        // announced at once.
        std::function<void(std::function<void()> announce)> afterLogin;
        // Run after a logout, the network disconnected and the social data cleared.
        std::function<void()> afterLogout;
    };

    // The network the hosting page names and the launch parameters it hands
    // over, from its `socialLaunch()` answer {"network": code, "launch": {…}}:
    // only one of the web networks ("vk", "ok", "fb", "mm", "fs"); none when there is no
    // page, the page has no such function or it names another network.
    struct PageNetwork {
        std::string network;
        runtime::Json launch = runtime::Json::object();
    };
    static std::optional<PageNetwork> pageNetwork(runtime::HostingPage& page);

    AppSocial(Env env, runtime::Json flashVars);
    ~AppSocial() override;

    BaseSocialManager& manager() const;
    // The manager as the start-up loading holds it (the web manager's asks
    // for the friends once the player's record is in).
    std::shared_ptr<ILoadableComponent> loadingUnit() const { return loadingUnit_; }
    // The web manager when the page named its network, else none.
    SocialManager* webManager() const { return web_.get(); }
    bool isConnected() const;
    // The start-up connection of the mobile path (the web manager connects as
    // its loading starts).
    void init();
    // A request notification of `type` to the friends (cut to the network's
    // limit); the callback gets the ids it reached.
    // What a social connect tells the server of the launch: the campaign's
    // `campId`, `sourceId`, `creativeId` and `referenceId` (empty when the
    // launch had none), the client's `version`, and `viral_reference` (`source`,
    // `type`, `from_user_id`) when the player came through a friend's request.
    runtime::Json loginParams(const std::string& version) const;
    void notifyRequest(const runtime::Json& text, SocialIds& selectedFriends, const std::string& type,
                       std::function<void(const SocialIds&)> callback);
    // The scripted SDK of the mobile path (none for the other networks).
    ScriptedFacebookSdk* scriptedSdk() const { return sdk_.get(); }
    // The launch parameters, with the request's `v_source`, `v_type` and `v_from` once parsed.
    const runtime::Json& launchParams() const { return launchParams_; }

    // Adds the install-attribution and app-event analytics to the hub, when a
    // developer key is configured and the build is not a debug build. The
    // app events go through the social manager's network; answers whether
    // the two were added.
    bool addAnalytics(Analytics& hub, const std::string& devKey, const std::string& storeAppId, bool debugBuild,
                      AnalyticsGameFacts facts);
    void removeAnalytics(Analytics& hub);

    // A friend's name for the tops: the player's own first name, else the
    // network's record of that id (empty when it has none).
    void friendName(const std::string& socialId, std::function<void(const std::string& name)> done);
    // The same with the picture's address: the record's photo, else the
    // network's female or male default picture by the record's gender.
    void friendRecord(const std::string& socialId,
                      std::function<void(const std::string& name, const std::string& photoURL)> done);

    // ILevelTopSource
    bool isFriendsProgressFetched() const override;
    std::string playerSocialId() const override;
    void requestLevelTop(const LevelId& levelId, std::function<void(const runtime::Json&)> callback) override;

    NotificationHandler notificationHandler(std::string_view method) override;

private:
    void onUserData(const runtime::Json& record);
    void onNotificationsParsed(const runtime::Json& list);
    void onAppFriends(const runtime::Json& list);
    void onFriends(const runtime::Json& list);
    void onConnectionError(const runtime::Json& text);
    void onLoginClicked();
    void onLogoutClicked();

    Env env_;
    runtime::Json launchParams_;
    std::unique_ptr<ISaveManager> ownSave_;
    std::unique_ptr<ScriptedFacebookSdk> sdk_;
    // Declared before the strategy, so the strategy (and its waiting calls) goes first.
    std::shared_ptr<MobileSocialManager> manager_;
    std::shared_ptr<SocialManager> web_;
    std::shared_ptr<ILoadableComponent> loadingUnit_;
    std::unique_ptr<MobileFacebookManager> facebook_;
    std::unique_ptr<IAppEvents> droppedEvents_;
    std::vector<std::unique_ptr<IAnalyticsService>> analytics_;
};

}  // namespace game
