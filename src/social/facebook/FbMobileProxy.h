#pragma once

#include <map>
#include <string>
#include <vector>

#include "social/AbstractSocialProxy.h"
#include "social/ISocialProxyStrategy.h"

namespace game {

// The mobile network's proxy: it logs in through the SDK strategy, reads the
// profile and the friend lists, turns the network's user objects into user
// records, keeps a cache of looked-up users and the friends who play, and
// sends invitations and requests as game requests. Posts, photo posts,
// payments, groups and the rest keep the contract's defaults: denied or
// empty, answered at once.
class FbMobileProxy final : public AbstractSocialProxy {
public:
    static constexpr const char* PICTURE_FIELD = "picture.width(100).height(100)";

    // `strategy` outlives the proxy.
    FbMobileProxy(BaseSocialManager& manager, bool emailRequired, ISocialProxyStrategy& strategy);

    void connect() override;
    void disconnect() override;
    void getUserData() override;
    void requireAppFriends() override;
    void requireAllFriends() override;
    SocialIds cacheUserData(const SocialIds& socialIds) override;
    void requestUserData(const std::string& socialId) override;
    void inviteFriends(const SocialIds& friendIds, const std::string& invitationText) override;
    void notifyFriends(const SocialIds& friendIds, const runtime::Json& notification,
                       const std::optional<std::string>& customParams) override;
    void showNativeInviteDialog() override;
    void parseNotificationParams(const runtime::Json& flashVars, std::function<void(const runtime::Json&)> callback) override;

    std::string refPlaceContainerName() const override { return "fb_source"; }
    std::string currency() const override { return "USD"; }
    uint32_t maxNotifyFriendsCount() const override { return 26; }
    uint32_t maxInviteFriendsCount() const override { return 100; }
    bool couldMakeUploadPost() const override { return true; }

    // The fields asked of the network.
    std::vector<std::string> profileFields() const;
    static std::vector<std::string> appFriendFields();
    static std::vector<std::string> userFields();

    // A user object of the network as a friend record; the own profile as the user record.
    static runtime::Json friendRecord(const runtime::Json& user);
    runtime::Json ownRecord(const runtime::Json& profile);
    static runtime::Json bareRecord(const std::string& id);

    bool friendsAllowed() const { return friendsAllowed_; }
    bool emailAllowed() const { return emailAllowed_; }

private:
    void onConnected(const std::vector<std::string>& permissions);
    // The record of the asked id from the network's answer: a record that
    // names another id is a claim the proxy does not take (the bare record instead).
    runtime::Json lookedUp(const std::string& askedId, const runtime::Json& user);

    ISocialProxyStrategy& facebook_;
    std::vector<std::string> permissionRequired_;
    bool friendsAllowed_ = false, emailAllowed_ = false;
    std::string socialId_;
    std::map<std::string, runtime::Json> users_;
    runtime::Json appFriends_ = runtime::Json::array();
};

}  // namespace game
