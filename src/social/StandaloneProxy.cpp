/*
 * Answers every request by calling the matching handler of the social manager from inside the
 * request itself. The handler therefore runs before the request returns, and a caller must have
 * its own state ready before asking. The records are built anew for each answer from constants,
 * the id, the coin and the content host; nothing is cached between calls. Posts, payments and
 * notifications end in the manager's denied handlers.
 */
#include "social/StandaloneProxy.h"

#include "core/configuration/CommonConfig.h"
#include "core/utils/Random.h"
#include "social/BaseSocialManager.h"
#include "social/UIF.h"

namespace game {

StandaloneProxy::StandaloneProxy(BaseSocialManager& manager, std::function<bool()> coin,
                                 std::optional<std::string> contentHost)
    : AbstractSocialProxy(manager), coin_(std::move(coin)), contentHost_(std::move(contentHost)) {}

// The coin is tossed at every call, so the same friend id can come back with another gender;
// passing a fixed `coin` makes the records repeatable.
std::string StandaloneProxy::gender() const {
    const bool heads = coin_ ? coin_() : Random::nextBoolean();
    return heads ? UIF::male : UIF::female;
}

// Joins "host/" and "/a.png", or "host" and "a.png", into "host/a.png" alike. An empty host adds
// no separator, so the path comes back unchanged. A content host that is set but empty still wins
// over the base host.
std::string StandaloneProxy::contentAddress(const std::string& path) const {
    std::string host = contentHost_ ? *contentHost_ : CommonConfig::baseUrlHost();
    // One separator between the host and the path, whichever side brings it.
    const bool hostSlash = !host.empty() && host.back() == '/';
    const bool pathSlash = !path.empty() && path.front() == '/';
    if (hostSlash && pathSlash) host.pop_back();
    if (!hostSlash && !pathSlash && !host.empty()) host += '/';
    return host + path;
}

runtime::Json StandaloneProxy::userRecord() const {
    return runtime::Json{{UIF::currency, "RUB"},
                         {UIF::uid, "26"},
                         {UIF::firstName, "Tomek"},
                         {UIF::lastName, "developer"},
                         {UIF::locale, "RU"},
                         {UIF::country, "Russia"},
                         {UIF::city, "Northbridge"},
                         {UIF::photoURL, contentAddress(PROFILE_PHOTO_PATH)},
                         {UIF::gender, UIF::male}};
}

runtime::Json StandaloneProxy::friendRecord(const std::string& uid) const {
    return runtime::Json{{UIF::uid, uid}, {UIF::name, FRIEND_NAME_PREFIX + uid}, {UIF::gender, gender()}};
}

// Steps by two up to `firstUid` + 10, which gives six records. The step keeps the parity of
// `firstUid`, so lists started at 1 and at 2 share no id.
runtime::Json StandaloneProxy::friends(int firstUid) const {
    runtime::Json list = runtime::Json::array();
    for (int uid = firstUid; uid <= firstUid + 10; uid += 2) list.push_back(friendRecord(std::to_string(uid)));
    return list;
}

void StandaloneProxy::connect() { socialManager().onConnected(); }

void StandaloneProxy::getUserData() { socialManager().onUserDataReceived(userRecord()); }

// The friends who play: the even ids 2 to 12; all friends: the odd ids 1 to 11.
void StandaloneProxy::requireAppFriends() { socialManager().onAppFriendsReceived(friends(2)); }

void StandaloneProxy::requireAllFriends() { socialManager().onAllFriendsReceived(friends(1)); }

void StandaloneProxy::requestUserData(const std::string& socialId) {
    socialManager().onUserDataResponse(socialId, runtime::Json{{"socialId", socialId},
                                                               {UIF::name, FRIEND_NAME_PREFIX + socialId},
                                                               {UIF::gender, gender()},
                                                               {UIF::photoURL, contentAddress(FRIEND_PHOTO_PATH)}});
}

void StandaloneProxy::makePost(const runtime::Json&, const std::string&, const runtime::Json&) {
    socialManager().onPostDenied();
}

void StandaloneProxy::showPayment(const runtime::Json&) { socialManager().onPaymentDenied(); }

// Answers with an empty list of invited friends, whatever ids were passed, rather than with a
// denial.
void StandaloneProxy::inviteFriends(const SocialIds&, const std::string&) { socialManager().onFriendsInvited({}); }

void StandaloneProxy::notifyFriends(const SocialIds&, const runtime::Json&, const std::optional<std::string>&) {
    socialManager().onFriendsNotifyDenied();
}

}  // namespace game
