#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "social/web/PageProxy.h"
#include "social/web/PageValues.h"
#include "social/web/PhotoUploader.h"

namespace game {

// The Fotostrana network's signed photo upload: one upload to an album of
// the player's, to the network's own upload endpoint.
class FSPhotoUploader {
public:
    using Success = std::function<void(const runtime::Json& answer)>;
    using Failure = std::function<void()>;
    FSPhotoUploader(std::string userId, std::string appId, std::string privateKey, std::string endpoint,
                    runtime::HttpClient* http = nullptr);
    // The answer goes to `callback` parsed from JSON; a failed request or an
    // answer that is no JSON object to `callbackError`. A second upload while
    // one runs fails at once.
    void upload(const std::string& albumId, runtime::Bytes photo, Success callback, Failure callbackError);

private:
    std::string userId_, appId_, key_, endpoint_;
    runtime::HttpClient* http_;
    std::unique_ptr<PhotoUploader> uploader_;
};

// The Fotostrana network in the web build, through its hosting page ("fs..."
// callbacks). It adds the network's records, the application id given with
// the connection, the permission mask with the photo permission remembered
// for the run, the photo post through an album and the signed upload, and
// request data read back from the launch's `optParams`.
class FsProxy final : public PageProxy {
public:
    static constexpr const char* USER_FIELDS = "photo_97,user_name,user_lastname,sex,birthday,city_name";
    static constexpr const char* FRIEND_FIELDS = "photo_97,user_name,user_lastname,sex,";
    static constexpr const char* APP_FRIEND_FIELDS = "photo_97,user_name,user_lastname,sex";
    static constexpr const char* PLACEHOLDER = "/nophoto_";
    static constexpr const char* PHOTO_PERMISSION = "userphoto";
    static constexpr const char* SITE = "fotostrana.ru";
    static constexpr const char* API_ENDPOINT = "https://fotostrana.ru";
    static constexpr AlbumChain ALBUM_CHAIN{"fsGetAlbumsGot",   "fsGetAlbumsDenied",   "album_id",
                                            "fsCreateAlbumGot", "fsCreateAlbumDenied", nullptr,
                                            nullptr,            "album_name"};
    // The longest request data a notification carries (it comes back as a
    // launch value, which is bounded as much).
    static constexpr std::size_t MAX_CUSTOM_DATA = MAX_PAGE_VALUE;

    // `apiEndpoint`: where signed uploads go ("https://" and the API host).
    FsProxy(BaseSocialManager& manager, const PageEnv& env, std::string key, std::string apiEndpoint = API_ENDPOINT);

    void connect() override;
    void getUserData() override;
    void requireAllFriends() override;
    void requireAppFriends() override;
    void requireGroups() override;
    void notifyFriends(const SocialIds& friendIds, const runtime::Json& notification,
                       const std::optional<std::string>& customParams) override;
    void inviteFriends(const SocialIds& friendIds, const std::string& text) override;
    void makePost(const runtime::Json& texts, const std::string& picUrl, const runtime::Json& customParams) override;
    void uploadPhotoOnSocialNetServerAndPost(const std::string& albumName, const std::vector<uint8_t>& photo,
                                             const runtime::Json& postingData) override;
    void showPayment(const runtime::Json& paymentData) override;
    void checkGroupMember(const std::string& groupId) override;
    void setStatus(const runtime::Json& status) override;
    void parseNotificationParams(const runtime::Json& launch, std::function<void(const runtime::Json&)> callback) override;
    std::string getProfileLink(const std::string& userId) const override;

    uint32_t maxInviteFriendsCount() const override { return 100; }
    uint32_t maxNotifyFriendsCount() const override { return 100; }
    std::string currency() const override { return "\xD0\xA4\xD0\x9C"; }  // "ФМ"
    bool couldMakeUploadPost() const override { return true; }

    // Whether the settings mask grants the permission `name` (unknown names: no).
    static bool granted(const std::string& name, int64_t mask);
    static runtime::Json userRecord(const runtime::Json& user, int todayYear, int todayMonth, int todayDay);
    static std::optional<runtime::Json> friendRecord(const runtime::Json& user);
    // How the network writes a birth date: "y-m-d"; two parts, anything
    // unreadable or an age that is not positive give no age.
    static constexpr pagevalues::BirthdayFormat BIRTHDAY = pagevalues::YEAR_MONTH_DAY;
    const std::string& appId() const { return appId_; }

private:
    void addExternalCallbacks();
    void friendsAnswer(bool app, const runtime::Json& args);
    void getAppPermissions(const std::string& name, std::function<void(const runtime::Json&)> callback);
    void onAlbum(const runtime::Json& albumId);

    std::optional<std::string> key_;
    std::string privateKey_, endpoint_, appId_, ownId_;
    std::string permissionName_;
    std::function<void(const runtime::Json&)> permission_;
    std::optional<bool> canPhoto_;
    std::optional<runtime::Bytes> photo_;
    runtime::Json postingData_;
    std::unique_ptr<FSPhotoUploader> uploader_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
