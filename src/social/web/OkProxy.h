/*
 * Declares the proxy that carries out social operations through the hosting page, with the limits
 * and field lists it works by. The public overrides start operations, and the private methods and
 * callback slots carry them on when the page answers. The slots, the accumulators and the photo
 * state are shared between those steps, so one operation of each sort is tracked at a time. The
 * static record builders need no proxy object and turn the page's user objects into records.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "social/web/PageProxy.h"
#include "social/web/PhotoUploader.h"

namespace game {

// The Odnoklassniki network in the web build, through its hosting page
// ("ok..." callbacks). It adds the network's records, friends in pages, the
// "PHOTO_CONTENT" permission with a 24 h memory of a refused question, the
// photo post chain, a status verified by reading it back and the launch's
// custom arguments.
class OkProxy final : public PageProxy {
public:
    static constexpr const char* USER_FIELDS = "uid,age,gender,first_name,last_name,location,locale,pic128x128";
    static constexpr const char* FRIEND_FIELDS = "uid,first_name,last_name,name,gender,pic128x128";
    static constexpr const char* LOOKUP_FIELDS = "uid,name,first_name,last_name,pic128x128";
    // The same chain has to be given to listenAlbumChain and to startAlbumChain, so that the
    // callbacks listened to are those the started chain expects.
    static constexpr AlbumChain ALBUM_CHAIN{"okGetAlbumsGot",   "okGetAlbumsDenied",   "aid",
                                            "okCreateAlbumGot", "okCreateAlbumDenied", "okGetUploadServerGot",
                                            "okGetUploadServerDenied"};
    static constexpr const char* PHOTO_PERMISSION = "PHOTO_CONTENT";
    static constexpr const char* PLACEHOLDER = "stub_128x128.gif";
    static constexpr const char* HOST = "ok.ru";
    static constexpr std::size_t MAX_CUSTOM_DATA = 120;
    // Applies when the permission was granted during the same photo post; otherwise postDelay_ is
    // 0.
    static constexpr int64_t POST_DELAY_MS = 2000;
    static constexpr unsigned REFUSAL_HOURS = 24;

    OkProxy(BaseSocialManager& manager, const PageEnv& env);

    void connect() override;
    void getUserData() override;
    void requestUserData(const std::string& socialId) override;
    void requireAppFriends() override;
    void requireAllFriends() override;
    void requireGroups() override;
    void notifyFriends(const SocialIds& friendIds, const runtime::Json& notification,
                       const std::optional<std::string>& customParams) override;
    void inviteFriends(const SocialIds& friendIds, const std::string& text) override;
    void makePost(const runtime::Json& texts, const std::string& picUrl, const runtime::Json& customParams) override;
    void uploadPhotoOnSocialNetServerAndPost(const std::string& albumName, const std::vector<uint8_t>& photo,
                                             const runtime::Json& postingData) override;
    void showPayment(const runtime::Json& paymentData) override;
    void showPortalPayment() override;
    void setStatus(const runtime::Json& status) override;
    void getStatus() override;
    void checkGroupMember(const std::string& groupId) override;
    void parseNotificationParams(const runtime::Json& launch, std::function<void(const runtime::Json&)> callback) override;
    runtime::Json extractCustomParams(const runtime::Json& launch) const override;
    runtime::Json getPostingParams(const runtime::Json& launch) const override;
    runtime::Json getInvitationParams(const runtime::Json& launch) const override;

    uint32_t maxInviteFriendsCount() const override { return 5; }
    uint32_t maxNotifyFriendsCount() const override { return 100; }
    std::string refPlaceContainerName() const override { return "refplace"; }
    // Written as UTF-8 bytes, so the result doesn't depend on the encoding the source is read in.
    std::string currency() const override { return "\xD0\x9E\xD0\x9A"; }  // "ОК" in Cyrillic
    std::string getProfileLink(const std::string& userId) const override;
    // Stays false until getUserData has brought a record with a photo address.
    bool couldMakeUploadPost() const override { return hasPhoto_; }
    bool hasPhoto() const { return hasPhoto_; }

    static runtime::Json userRecord(const runtime::Json& user);
    static std::optional<runtime::Json> friendRecord(const runtime::Json& user);
    static std::string refusalKey(const std::string& name) { return "rejectPermission_" + name; }

private:
    using BoolFn = std::function<void(bool)>;
    void addExternalCallbacks();
    void checkPermission(const std::string& name, BoolFn callback);
    void askPermission(const std::string& name, BoolFn callback);
    void photoChain();
    void onUploadUrl(const runtime::Json& address);
    void onSaved(const runtime::Json& saved);
    void friendsPage(std::optional<runtime::Json>& accumulator, const runtime::Json& args, bool app);

    // No value means that no friends are being gathered, which differs from an empty list of a
    // gathering that has begun.
    std::optional<runtime::Json> friends_, appFriends_;
    bool hasPhoto_ = false;
    // Each slot holds the continuation of one open question and is empty when nothing waits;
    // okPostConfirmed and okPostDenied rely on that to tell a status from a post.
    BoolFn permissionCheck_, permissionQuestion_, statusSetting_;
    std::function<void(const runtime::Json&)> statusCheck_;
    std::string albumName_;
    runtime::Json postingData_;
    // Holds the bytes until the uploader takes them or the permission is refused.
    std::optional<runtime::Bytes> photo_;
    int64_t postDelay_ = 0;
    std::string photoToken_;
    // Kept as a member because the upload ends after onUploadUrl has returned.
    std::unique_ptr<PhotoUploader> uploader_;
    // Its value is never read; delayed callbacks hold weak pointers to it and test whether it has
    // expired. As the last member it is destroyed first, so those pointers have expired before
    // uploader_ goes.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
