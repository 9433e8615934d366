#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/loading/ILoadableComponent.h"
#include "social/BaseSocialManager.h"
#include "social/SocialDataContainer.h"

namespace game {

class IAppEvents;
class ISaveManager;
class ISocialProxyStrategy;

// The social manager of the game: a `BaseSocialManager` that is also a unit of
// the start-up loading. The hub makes one with the launch parameters, calls
// `init` when the preload queue is done, `connect` from the login buttons and
// `disconnect` on logout.
//
// Its proxy and texts follow the build's network: "fb" the mobile network's
// proxy over the SDK strategy the hub hands in (with its posts' texts),
// "standalone" the local test network, anything else the contract's defaults.
//
// The connection chain: the proxy connects (progress 0.5), the user record
// arrives and is cleaned (connected; "sm_was_logged_in" saved true;
// "SocialNotificationUserDataReceived"; progress 1; the caller's success),
// then the launch's notifications, the friends who play and all friends are
// each posted. A connection or profile error ends the chain in the caller's
// failure. The unit never reports a loading error: at start-up a failure
// either asks whether to log in again (the player had logged in before) or
// logs out, and the loading goes on.
class MobileSocialManager final : public BaseSocialManager, public ILoadableComponent {
public:
    static constexpr const char* SOURCE_POST = "came_from_post";
    static constexpr const char* SOURCE_REQUEST = "came_from_request";
    static constexpr const char* SOURCE_INVITE = "came_from_invite";
    static constexpr const char* WAS_LOGGED_IN = "sm_was_logged_in";

    // Shows the yes/no question (title, text, yes, no).
    using AskQuestion = std::function<void(const std::string& title, const std::string& text, std::function<void()> yes,
                                           std::function<void()> no)>;

    struct Env {
        // The build's network; none: the build configuration's.
        std::optional<std::string> network;
        ISaveManager* save = nullptr;
        AskQuestion askQuestion;
        // The SDK strategy of the "fb" network (kept by the caller, which
        // outlives the manager); its app events when it has them.
        ISocialProxyStrategy* strategy = nullptr;
        IAppEvents* appEvents = nullptr;
        // The standalone network's coin for its friends' genders; none: the game's random.
        std::function<bool()> standaloneCoin;
        // The content host of pictures; none: the build configuration's base host.
        std::optional<std::string> contentHost;
    };

    MobileSocialManager(runtime::Json flashVars, Env env);
    ~MobileSocialManager() override;

    // ILoadableComponent: keeps the progress callback only; `init` starts the work.
    void startLoading(LoadingProgressCallback progressCallback = {}, LoadingErrorCallback errorCallback = {}) override;
    double loadingProgress() const override { return progress_; }
    bool fullyLoaded() const override { return progress_ == 1.0; }

    // The start-up connection, without a login prompt.
    void init();
    // A connection that may show the network's login; a failure posts
    // "SocialNotificationConnectionError" (no text when the player declined).
    void connect(Callback onComplete, Callback onError);
    void disconnect();
    // A request notification of `type` to the friends (cut to the limit); the
    // callback gets the ids it reached.
    void notifyRequest(const runtime::Json& inviteText, SocialIds& selectedFriends, const std::string& type,
                       IdsCallback callback);

    // The mobile path publishes nothing and takes no payment: each answers false at once.
    void makeIslandUnlockedPost(uint32_t island, BoolCallback onPostMade);
    void makeFriendAheadedScorePost(const std::string& friendName, uint32_t level, BoolCallback onPostMade);
    void makeFriendAheadedLevelPost(const std::string& friendName, uint32_t passedLevel, BoolCallback onPostMade);
    void showPaymentFromSource(const runtime::Json& product, BoolCallback finishCallback);

    bool isConnected() const { return isConnected_; }
    bool isEnabled() const { return true; }
    const SocialDataContainer& dataContainer() const { return *container_; }
    const runtime::Json& flashVars() const { return flashVars_; }
    // The network's app events, when the build's network has them.
    IAppEvents* appEvents() const { return appEvents_; }
    const std::string& network() const { return network_; }

    // The record as the game keeps it: the default picture when it has none,
    // quotes and backslashes out of the names, quotes out of country and city.
    runtime::Json cleanUserRecord(runtime::Json record) const;

private:
    void runChain(Callback onSuccess, ErrorCallback onFailure);
    void setProgress(double value);
    void onInitFailed();
    bool wasLoggedIn() const;
    void writeLoggedIn(bool value);

    runtime::Json flashVars_;
    Env env_;
    std::string network_;
    std::unique_ptr<SocialDataContainer> container_;
    IAppEvents* appEvents_ = nullptr;
    LoadingProgressCallback progressCallback_;
    double progress_ = 0;
    bool isConnected_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
