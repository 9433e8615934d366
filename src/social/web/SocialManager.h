#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/loading/ILoadableComponent.h"
#include "model/Product.h"
#include "social/BaseSocialManager.h"
#include "social/SocialDataContainer.h"
#include "social/web/PageProxy.h"

namespace game {

// The social manager of the web build, where the game runs inside a social
// network's page: the network's page proxy and post texts chosen by the
// network's name, a loading unit that connects as soon as loading starts
// (user data: progress 0.5; both friend lists, asked for by the shell: 1),
// posts with the link parameters that bring a friend back, request
// notifications and the network's payment window.
class SocialManager final : public BaseSocialManager, public ILoadableComponent {
public:
    static constexpr const char* SOURCE_POST = "came_from_post";
    static constexpr const char* SOURCE_REQUEST = "came_from_request";
    static constexpr const char* SOURCE_INVITE = "came_from_invite";
    static constexpr const char* LEVEL_COMPLETED_POST = "level_completed_post";
    static constexpr const char* ISLAND_UNLOCKED_POST = "island_unlocked_post";
    static constexpr const char* FRIEND_BEATEN_BY_SCORE_POST = "friend_beaten_by_score_post";
    static constexpr const char* FRIEND_BEATEN_BY_LEVEL_POST = "friend_beaten_by_level_post";
    static constexpr const char* REQUEST_TYPE_INVITE = "invite";
    static constexpr const char* SENT_SMALL_BONUS = "small_request";
    static constexpr const char* SENT_LIFE = "sent_life";
    static constexpr const char* REQUEST_BIG_BONUS = "big_request";
    static constexpr const char* REQUEST_LIFE = "life_request";
    static constexpr const char* BIG_BONUS_CONFIRMATION = "confirm_request";
    static constexpr const char* LIFE_CONFIRMATION = "confirm_life";

    struct Env {
        PageEnv page;
        // The network application's key; none: the build configuration's.
        std::optional<std::string> key;
        // The content host of pictures; none: the build configuration's.
        std::optional<std::string> contentHost;
        // The launch parameters of the page.
        runtime::Json launch = runtime::Json::object();
        // Opens an address in a browser window; none: the platform's opener.
        std::function<void(const std::string&)> openUrl;
    };

    SocialManager(const std::string& socialNet, Env env, bool requestEmail = false);
    ~SocialManager() override;

    // ILoadableComponent: keeps both callbacks and connects at once.
    void startLoading(LoadingProgressCallback progressCallback = {}, LoadingErrorCallback errorCallback = {}) override;
    double loadingProgress() const override { return progress_; }
    bool fullyLoaded() const override { return progress_ == 1.0; }

    // App friends, then all friends, each posted; then loading is complete.
    void requireFriends();
    void getGroups();

    void makeLevelCompletedPost(uint32_t island, uint32_t level, uint32_t ordinalLevelNum, bool expert = false,
                                BoolCallback callback = nullptr);
    void makeIslandUnlockedPost(uint32_t island, BoolCallback callback = nullptr);
    void makeFriendAheadedScorePost(const std::string& friendName, uint32_t level, BoolCallback callback = nullptr);
    void makeFriendAheadedLevelPost(const std::string& friendName, uint32_t passedLevel, BoolCallback callback = nullptr);
    void makeInvite(const SocialIds&, IdsCallback) {}
    void checkAppLiked(BoolCallback) {}
    // A request notification of `type` to the friends, cut to the network's limit.
    void selectiveInvite(const runtime::Json& inviteText, SocialIds selectedFriends, const std::string& type,
                         IdsCallback callback);
    void notifyFriend(const runtime::Json& notifyText, const std::string& friendId, IdsCallback callback);
    void openProfileUrl(const std::string& socialId);
    // The network's payment window for the product; the callback gets true
    // when paid, false when refused or failed.
    void showPaymentFromSource(const Product& product, BoolCallback callback, const std::string& screen = {},
                               const std::string& place = {}, const std::string& from = {});
    // The launch's notification records (posted as "SocialNotificationNotificationsParsed").
    void parseLaunch();

    void onUserDataResponse(const std::string& socialId, const runtime::Json& record) override;

    std::string connectionErrorMessage() const;
    std::string maleDefaultPhotoUrl() const { return container_->maleDefaultPhotoUrl(); }
    std::string femaleDefaultPhotoUrl() const { return container_->femaleDefaultPhotoUrl(); }
    bool isConnected() const { return isConnected_; }
    const std::string& network() const { return network_; }
    const SocialDataContainer& dataContainer() const { return *container_; }
    // The launch parameters, with what the network's reading of them set.
    const runtime::Json& launchParams() const { return launch_; }
    const std::string& ownSocialId() const { return ownId_; }


private:
    runtime::Json linkParameters(const char* postType) const;
    void setProgress(double value);
    void loadingFailed();

    std::string network_;
    Env env_;
    std::unique_ptr<SocialDataContainer> container_;
    runtime::Json launch_;
    LoadingProgressCallback progressCallback_;
    LoadingErrorCallback errorCallback_;
    double progress_ = 0;
    bool isConnected_ = false;
    std::string ownId_;
    BoolCallback paymentCallback_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
