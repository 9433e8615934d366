#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "social/web/PageProxy.h"
#include "social/web/PhotoUploader.h"

namespace game {

// Facebook in the web build, inside the network's canvas page ("fb..."
// callbacks). It reads the granted permissions from the connection, asks for
// friends only when "user_friends" is granted, lists all friends as the
// invitable ones followed by the app friends, caches looked-up users, reads
// the requests the player came through (deleting each after reading), posts a
// photo through the game's own upload endpoint and reports page errors.
//
// The application key goes to the page's connection call only; it is never
// written to the log.
class FbProxy final : public PageProxy {
public:
    static constexpr const char* PICTURE = "picture.width(100).height(100)";
    static constexpr const char* USER_FIELDS = "id,first_name,last_name,gender,currency,locale,picture.width(100).height(100)";
    static constexpr const char* FRIEND_FIELDS = "id,name,gender,picture.width(100).height(100)";
    static constexpr const char* LOOKUP_FIELDS = "id,name,picture.width(100).height(100)";
    // The most requests read from one launch.
    static constexpr std::size_t MAX_REQUESTS = 50;

    // `uploadUrl`: the game's photo-upload endpoint; none: the build configuration's.
    FbProxy(BaseSocialManager& manager, const PageEnv& env, std::string key, bool requestEmail = false,
            std::optional<std::string> uploadUrl = std::nullopt);

    void connect() override;
    void getUserData() override;
    void requireAppFriends() override;
    void requireAllFriends() override;
    void requestUserData(const std::string& socialId) override;
    SocialIds cacheUserData(const SocialIds& socialIds) override;
    void notifyFriends(const SocialIds& friendIds, const runtime::Json& notification,
                       const std::optional<std::string>& customParams) override;
    void inviteFriends(const SocialIds& friendIds, const std::string& text) override;
    void makePost(const runtime::Json& postingData, const std::string& picUrl, const runtime::Json& customParams) override;
    void uploadPhotoOnSocialNetServerAndPost(const std::string& albumName, const std::vector<uint8_t>& photo,
                                             const runtime::Json& postingData) override;
    void showPayment(const runtime::Json& paymentData) override;
    void parseNotificationParams(const runtime::Json& launch, std::function<void(const runtime::Json&)> callback) override;

    uint32_t maxNotifyFriendsCount() const override { return 26; }
    uint32_t maxInviteFriendsCount() const override { return 1; }
    std::string refPlaceContainerName() const override { return "fb_source"; }
    std::string currency() const override { return "USD"; }
    bool couldMakeUploadPost() const override { return true; }

    bool friendsAllowed() const { return friendsAllowed_; }
    bool emailAllowed() const { return emailAllowed_; }
    // The permission gate: `accept` when every name of `needed` is granted;
    // otherwise the page's permission window asks for the names not granted,
    // and its answer runs `accept` when it grants them all, else `reject` (as
    // do the window's error and its time-out). A second gate before the first
    // one's answer takes over the window; the first one ends silently.
    void doFBAction(const std::vector<std::string>& needed, std::function<void()> accept, std::function<void()> reject);
    static runtime::Json userRecord(const runtime::Json& user);
    static std::optional<runtime::Json> friendRecord(const runtime::Json& user);

private:
    void applyPermissions(const runtime::Json& answer);
    void endPermissionGate(bool answered);
    void addExternalCallbacks();
    void onRequest(const runtime::Json& id, const runtime::Json& request);
    void finishRequests();
    // The ids of `answer` that the game asked for: the page's list is a claim.
    static SocialIds askedOf(const runtime::Json& answer, const SocialIds& asked);

    std::string key_;
    bool requestEmail_;
    std::optional<std::string> uploadUrl_;
    std::vector<std::string> granted_, declined_;
    bool friendsAllowed_ = false;
    bool emailAllowed_ = false;
    // The gate waiting for the permission window's answer (run once, then emptied).
    std::function<void(bool answered)> permissionCallback_;
    std::string ownId_;
    runtime::Json appFriends_ = runtime::Json::array();
    std::map<std::string, runtime::Json> cache_;
    SocialIds notifyAsked_, inviteAsked_;
    std::function<void(const runtime::Json&)> requestsCallback_;
    std::set<std::string> requestsAwaited_;
    runtime::Json requests_ = runtime::Json::array();
    std::unique_ptr<PhotoUploader> uploader_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
