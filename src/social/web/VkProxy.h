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

// The VK network in the web build, through its hosting page. Every operation
// is a page call answered through callbacks of fixed names ("vk..."), each
// with the page calls' time-out. It adds VK's permission mask and settings
// box, a 168 h memory of refused permissions in client values, the user and
// friend records, the photo post chain and the vote currency.
class VkProxy final : public PageProxy {
public:
    static constexpr const char* USER_FIELDS = "photo_100,sex,bdate,city,country";
    static constexpr const char* FRIEND_FIELDS = "photo_100,sex";
    static constexpr AlbumChain ALBUM_CHAIN{"vkGetAlbumsGot",    "vkGetAlbumsDenied",  "id",
                                            "vkCreateAlbumGot",  "vkCreateAlbumDenied", "vkGetWallUploadGot",
                                            "vkGetWallUploadDenied"};
    static constexpr const char* HOST = "vk.com";
    // A part of the address of VK's picture for a user without one.
    static constexpr const char* PLACEHOLDER = "vk.com/images/camera_";
    static constexpr const char* APP_PAGES = "https://vk.com/app";
    static constexpr unsigned REFUSAL_DAYS = 7;

    VkProxy(BaseSocialManager& manager, const PageEnv& env);

    void connect() override;
    void getUserData() override;
    void requestUserData(const std::string& socialId) override;
    void requireAllFriends() override;
    void requireAppFriends() override;
    void requireGroups() override;
    void notifyFriends(const SocialIds& friendIds, const runtime::Json& notification,
                       const std::optional<std::string>& requestKey) override;
    void inviteFriends(const SocialIds& friendIds, const std::string& text) override;
    void makePost(const runtime::Json& postingData, const std::string& picUrl, const runtime::Json& customParams) override;
    void uploadPhotoOnSocialNetServerAndPost(const std::string& albumName, const std::vector<uint8_t>& photo,
                                             const runtime::Json& postingData) override;
    void showPayment(const runtime::Json& paymentData) override;
    void setStatus(const runtime::Json& status) override;
    void getStatus() override;
    void addToLeftMenu() override;
    void checkAddedToLeftMenu() override;
    void checkGroupMember(const std::string& groupId) override;
    void checkIsAppLiked(const std::string& appLink) override;
    void parseNotificationParams(const runtime::Json& launch, std::function<void(const runtime::Json&)> callback) override;
    runtime::Json extractCustomParams(const runtime::Json& launch) const override;
    runtime::Json getInvitationParams(const runtime::Json& launch) const override;

    uint32_t maxInviteFriendsCount() const override { return 0; }
    uint32_t maxNotifyFriendsCount() const override { return 1; }
    std::string refPlaceContainerName() const override { return "referrer"; }
    std::string currency() const override { return "VK"; }
    std::string getCurrencyForValue(uint32_t price) const override;
    std::string getProfileLink(const std::string& userId) const override;
    bool couldMakeUploadPost() const override;
    bool couldMakePost() const override;

    // Opens VK's settings box for the named permissions; the callback gets
    // the new mask (0 at once when no name is known; none when the page failed).
    void showSettingsBox(const std::vector<std::string>& names, std::function<void(std::optional<int64_t>)> callback);

    static bool getBitForSetting(const std::string& name, int64_t mask);
    static int64_t maskOf(const std::string& name);
    // VK's user object as the current user's record / as a friend's record
    // (none for a deactivated account). `today` is the local date (y, m, d).
    static runtime::Json userRecord(const runtime::Json& user, int todayYear, int todayMonth, int todayDay);
    static std::optional<runtime::Json> friendRecord(const runtime::Json& user);
    // How the network writes a birth date ("d.m.y"; "d.m" gives no age).
    static constexpr pagevalues::BirthdayFormat BIRTHDAY = pagevalues::DAY_MONTH_YEAR;
    // The client value that remembers a refused permission.
    static std::string refusalKey(const std::string& name) { return "reject_" + name + "_permission"; }

private:
    using MaskCallback = std::function<void(std::optional<int64_t>)>;
    void addExternalCallbacks();
    void getAppPermissions(MaskCallback callback);
    void doVkAction(const std::vector<std::string>& needed, unsigned days, std::function<void()> accept,
                    std::function<void()> reject);
    void wallPost(const runtime::Json& postingData, const std::string& picUrl, const runtime::Json& customParams);
    void onUploadUrl(const runtime::Json& data);
    void onSaved(const runtime::Json& data);
    void onPermissionMask(std::optional<int64_t> mask);
    runtime::Json friendList(const runtime::Json& list) const;

    std::optional<runtime::Json> appFriends_;
    std::string ownId_;
    std::optional<std::string> notified_;
    MaskCallback permissionCallback_;
    std::function<void()> windowFocusAction_;
    runtime::Json postingData_;
    std::optional<runtime::Bytes> photo_;
    std::unique_ptr<PhotoUploader> uploader_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
