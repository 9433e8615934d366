#pragma once

#include <functional>
#include <optional>
#include <string>

#include "social/AbstractSocialProxy.h"

namespace game {

// The network of a build without one: a fixed local test profile and
// generated test friends, every answer given before the call returns.
// Friends' genders are drawn anew each time a list is built, from `coin`
// (default: `Random::nextBoolean`).
class StandaloneProxy final : public AbstractSocialProxy {
public:
    static constexpr const char* PROFILE_PHOTO_PATH = "solitaire/pic/default_photo_128x128_man.jpg";
    static constexpr const char* FRIEND_PHOTO_PATH = "/plk/pic/totem_reward_icon.png";
    static constexpr const char* FRIEND_NAME_PREFIX = "Vemorobot";

    // `contentHost`: where the profile's and the looked-up users' pictures
    // lie; none: the build configuration's base host.
    explicit StandaloneProxy(BaseSocialManager& manager, std::function<bool()> coin = nullptr,
                             std::optional<std::string> contentHost = std::nullopt);

    void connect() override;
    void getUserData() override;
    void requireAppFriends() override;
    void requireAllFriends() override;
    void requestUserData(const std::string& socialId) override;
    void makePost(const runtime::Json& texts, const std::string& picUrl, const runtime::Json& customParams) override;
    void showPayment(const runtime::Json& paymentData) override;
    void inviteFriends(const SocialIds& friendIds, const std::string& invitationText) override;
    void notifyFriends(const SocialIds& friendIds, const runtime::Json& notification,
                       const std::optional<std::string>& customParams) override;

    std::string refPlaceContainerName() const override { return "standalone_source"; }
    std::string currency() const override { return "USD"; }
    uint32_t maxNotifyFriendsCount() const override { return 26; }
    uint32_t maxInviteFriendsCount() const override { return 1; }

    runtime::Json userRecord() const;

private:
    runtime::Json friendRecord(const std::string& uid) const;
    runtime::Json friends(int firstUid) const;
    std::string gender() const;
    std::string contentAddress(const std::string& path) const;

    std::function<bool()> coin_;
    std::optional<std::string> contentHost_;
};

}  // namespace game
