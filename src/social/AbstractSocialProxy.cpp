/*
 * Answers operations a network does not offer by calling back into the manager at once, inside the
 * operation itself. The manager therefore has to store its callbacks before it calls here, and the
 * game's callback runs before control returns. An override that gives no answer leaves that
 * callback waiting in its slot until a new call replaces it.
 */
#include "social/AbstractSocialProxy.h"

#include "social/BaseSocialManager.h"
#include "social/UIF.h"

namespace game {

void AbstractSocialProxy::connect() { socialManager_.onConnected(); }

// Reports success, so the game's profile error callback is dropped and it goes on with the default
// record.
void AbstractSocialProxy::getUserData() { socialManager_.onUserDataReceived(defaultUserRecord()); }

void AbstractSocialProxy::requireAllFriends() { socialManager_.onAllFriendsReceived(runtime::Json::array()); }

void AbstractSocialProxy::requireAppFriends() { socialManager_.onAppFriendsReceived(runtime::Json::array()); }

void AbstractSocialProxy::requestUserData(const std::string& socialId) {
    // The answer also takes the id off the manager's in-progress list; without it, later requests
    // for the id would only queue up.
    socialManager_.onUserDataResponse(socialId, runtime::Json::object());
}

SocialIds AbstractSocialProxy::cacheUserData(const SocialIds&) { return {}; }

void AbstractSocialProxy::requireGroups() { socialManager_.onGroupsReceived(runtime::Json::array()); }

void AbstractSocialProxy::notifyFriends(const SocialIds&, const runtime::Json&, const std::optional<std::string>&) {
    socialManager_.onFriendsNotifyDenied();
}

void AbstractSocialProxy::inviteFriends(const SocialIds&, const std::string&) { socialManager_.onFriendsInviteDenied(); }

void AbstractSocialProxy::uploadPhotoOnSocialNetServerAndPost(const std::string&, const std::vector<uint8_t>&,
                                                              const runtime::Json&) {
    // Refusing this one step ends the whole photo chain: the manager drops the other step
    // callbacks and reports false.
    socialManager_.onUploadImageDenied();
}

void AbstractSocialProxy::makePost(const runtime::Json&, const std::string&, const runtime::Json&) {
    socialManager_.onPostDenied();
}

void AbstractSocialProxy::showPayment(const runtime::Json&) { socialManager_.onPaymentDenied(); }

void AbstractSocialProxy::setStatus(const runtime::Json&) { socialManager_.onStatusSet(false); }

void AbstractSocialProxy::getStatus() { socialManager_.onStatusGot(nullptr); }

void AbstractSocialProxy::checkGroupMember(const std::string&) { socialManager_.onGroupMemberChecked(false); }

void AbstractSocialProxy::addToLeftMenu() { socialManager_.onAddedToLeftMenu(false); }

void AbstractSocialProxy::checkAddedToLeftMenu() { socialManager_.onAddedToLeftMenu(false); }

void AbstractSocialProxy::checkIsAppLiked(const std::string&) { socialManager_.onAppLikeChecked(false); }

void AbstractSocialProxy::showNativeInviteDialog() { socialManager_.nativeInviteDialogClosed(); }

void AbstractSocialProxy::parseNotificationParams(const runtime::Json&, std::function<void(const runtime::Json&)> callback) {
    // This callback is held in no manager slot, so the check for an empty one has to be here.
    if (callback) callback(runtime::Json::array({runtime::Json::object()}));
}

void AbstractSocialProxy::onWindowOpened() { socialManager_.onWindowOpen(); }

// The age is the string "0", not a number, so readers of the record must accept text there.
runtime::Json AbstractSocialProxy::defaultUserRecord() {
    return runtime::Json{{UIF::uid, "1"},
                         {UIF::firstName, "Unknown"},
                         {UIF::lastName, "Unknown"},
                         {UIF::age, "0"},
                         {UIF::gender, UIF::male},
                         {UIF::locale, "ru"},
                         {"location", {{UIF::country, "RUSSIAN_FEDERATION"}, {UIF::city, "Northbridge"}}}};
}

}  // namespace game
