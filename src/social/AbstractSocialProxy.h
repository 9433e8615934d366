#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Json.h"

namespace game {

class BaseSocialManager;

using SocialIds = std::vector<std::string>;

// One social network as the manager sees it. The manager calls these
// operations; the proxy answers, at once or later, through the manager's
// answer methods (`BaseSocialManager::on...`). Nothing but the getters and the
// few queries marked below returns its result.
//
// Every operation has a default that means "this network does not offer it",
// given synchronously before the call returns: connected at once, the default
// user record, empty lists, denied posts, invitations and payments, zero
// limits. A network's proxy overrides only what its network offers. A proxy
// must not call the manager from its constructor.
class AbstractSocialProxy {
public:
    explicit AbstractSocialProxy(BaseSocialManager& socialManager) : socialManager_(socialManager) {}
    virtual ~AbstractSocialProxy() = default;
    AbstractSocialProxy(const AbstractSocialProxy&) = delete;
    AbstractSocialProxy& operator=(const AbstractSocialProxy&) = delete;

    virtual void connect();
    virtual void disconnect() {}
    virtual void getUserData();
    virtual void requireAllFriends();
    virtual void requireAppFriends();
    virtual void requestUserData(const std::string& socialId);
    // Starts one batch lookup; answers the ids it started to fetch (each
    // answered later through `onUserDataResponse`). Default: none.
    virtual SocialIds cacheUserData(const SocialIds& socialIds);
    virtual void requireGroups();
    virtual void notifyFriends(const SocialIds& friendIds, const runtime::Json& notification,
                               const std::optional<std::string>& customParams);
    virtual void inviteFriends(const SocialIds& friendIds, const std::string& invitationText);
    virtual void uploadPhotoOnSocialNetServerAndPost(const std::string& albumName, const std::vector<uint8_t>& photo,
                                                     const runtime::Json& postingData);
    virtual void makePost(const runtime::Json& texts, const std::string& picUrl, const runtime::Json& customParams);
    virtual void showPayment(const runtime::Json& paymentData);
    virtual void showPortalPayment() {}
    virtual void setStatus(const runtime::Json& status);
    virtual void getStatus();
    virtual void checkGroupMember(const std::string& groupId);
    virtual void addToLeftMenu();
    virtual void checkAddedToLeftMenu();
    virtual void checkIsAppLiked(const std::string& appLink);
    virtual void showNativeInviteDialog();

    // How many friends one invitation / one request notification may address.
    virtual uint32_t maxInviteFriendsCount() const { return 0; }
    virtual uint32_t maxNotifyFriendsCount() const { return 0; }
    // The launch parameter naming where the player came from; the hub sends its
    // value as the login's reference id.
    virtual std::string refPlaceContainerName() const { return "nothing"; }
    virtual runtime::Json hashParams() const { return runtime::Json::object(); }
    virtual std::string currency() const { return {}; }
    // The currency word to show beside an amount.
    virtual std::string getCurrencyForValue(uint32_t price) const { return currency(); }
    // The requests and posts the player arrived through, one record each
    // (keys "v_source", "v_type", "friendId"). Default: one empty record, at once.
    virtual void parseNotificationParams(const runtime::Json& flashVars, std::function<void(const runtime::Json&)> callback);
    virtual runtime::Json getInvitationParams(const runtime::Json& flashVars) const { return runtime::Json::object(); }
    virtual runtime::Json getPostingParams(const runtime::Json& flashVars) const { return runtime::Json::object(); }
    virtual runtime::Json extractCustomParams(const runtime::Json& flashVars) const { return runtime::Json::object(); }
    virtual void prepareProfileLink(const std::string& userId) {}
    virtual std::string getProfileLink(const std::string& userId) const { return {}; }
    virtual bool couldMakeUploadPost() const { return false; }
    virtual bool couldMakePost() const { return true; }

    // The user record of a network that has none: id "1", "Unknown Unknown",
    // country and city in a nested "location" record.
    static runtime::Json defaultUserRecord();

protected:
    BaseSocialManager& socialManager() const { return socialManager_; }
    // Tells the manager that a window of the network opens over the game.
    void onWindowOpened();

private:
    BaseSocialManager& socialManager_;
};

}  // namespace game
