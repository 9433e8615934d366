#include "social/web/MmProxy.h"


#include "social/BaseSocialManager.h"
#include "social/UIF.h"
#include "social/web/PageValues.h"

namespace game {

namespace {

using runtime::Json;
using pagevalues::arg;
using pagevalues::requestData;
using pagevalues::split;
using pagevalues::text;

bool isSet(const Json& v) {
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_number()) return v.get<double>() != 0;
    if (v.is_string()) return !v.get<std::string>().empty();
    return !v.is_null();
}

std::string gender(const Json& user) {
    const Json sex = user.value("sex", Json());
    const bool male = (sex.is_number() && sex.get<double>() == 0) || sex == Json("0");
    return male ? UIF::male : UIF::female;
}

void photo(const Json& user, Json& r) {
    const Json pic = user.value("pic_128", Json());
    if (user.value("has_pic", Json()) == Json(1) && isSet(pic)) r[UIF::photoURL] = text(pic);
}

// The picture is read by photo(): Moi Mir marks a user without one by `has_pic`.
constexpr pagevalues::UserFields USER_RECORD{.uid = "uid",
                                             .firstName = "first_name",
                                             .lastName = "last_name",
                                             .placesIn = "location",
                                             .city = "city",
                                             .country = "country",
                                             .placeName = "name"};

// Ids the page lists as answered; anything that is no id is left out.
SocialIds idList(const Json& value) {
    SocialIds ids;
    if (!value.is_array()) return ids;
    for (const Json& v : value) {
        if (ids.size() >= 1000) break;
        if (auto id = PageProxy::claimedId(v)) ids.push_back(*id);
    }
    return ids;
}

}  // namespace

MmProxy::MmProxy(BaseSocialManager& manager, const PageEnv& env, std::string key)
    : PageProxy(manager, env), key_(std::move(key)) {}

Json MmProxy::currencyForms() { return Json{{"1", CURRENCY_ONE}, {"2", CURRENCY_FEW}, {"5", CURRENCY_MANY}}; }

std::string MmProxy::getCurrencyForValue(uint32_t price) const {
    const uint32_t tens = price % 100;
    if (tens >= 11 && tens <= 19) return CURRENCY_MANY;
    if (price % 10 == 1) return CURRENCY_ONE;
    if (price % 10 >= 2 && price % 10 <= 4) return CURRENCY_FEW;
    return CURRENCY_MANY;
}

// --- records ---------------------------------------------------------------

Json MmProxy::userRecord(const Json& user, int y, int m, int d) {
    Json r = Json::object();
    if (!user.is_object()) return r;
    pagevalues::putUserFields(user, USER_RECORD, r);
    const Json shownAge = user.value("age", Json());
    if (isSet(user.value("show_age", Json())) && isSet(shownAge) && shownAge.is_number_integer() &&
        shownAge.get<int64_t>() > 0 && shownAge.get<int64_t>() < 1000) {
        r[UIF::age] = shownAge.get<uint32_t>();
    } else if (user.value("birthday", Json()).is_string()) {
        if (auto age = pagevalues::ageFromBirthday(user["birthday"].get<std::string>(), BIRTHDAY, y, m, d)) r[UIF::age] = *age;
    }
    r[UIF::gender] = gender(user);
    photo(user, r);
    return r;
}

std::optional<Json> MmProxy::friendRecord(const Json& user) {
    if (!user.is_object()) return std::nullopt;
    const auto id = claimedId(user.value("uid", Json()));
    if (!id) return std::nullopt;
    Json r{{UIF::uid, *id},
           {UIF::name, text(user.value("first_name", Json())) + " " + text(user.value("last_name", Json()))},
           {UIF::gender, gender(user)}};
    photo(user, r);
    return r;
}

// --- connection and friends ----------------------------------------------------

void MmProxy::connect() {
    // The page has no failure answer for the connection: the time-out is the only one.
    calls().listen("mmConnected", [this](const Json&) { connected(); });
    calls().request("connect", "connectToMM", Json::array({key_ ? *key_ : std::string()}), {"mmConnected"},
                    [this] { socialManager().onConnectionError(Json{{"description", SocialProxyErrorType::TIMEOUT}}); });
}

void MmProxy::connected() {
    socialManager().onConnected();
    key_.reset();
    addExternalCallbacks();
    calls().request("hash", "readHashMM", Json::array(), {"mmHashRead"}, [this] {
        if (!hash_) hash_ = Json::object();
    });
}

void MmProxy::getUserData() {
    calls().listen("mmUserInfoGot", [this](const Json& args) {
        int y = 0, m = 0, d = 0;
        pagevalues::today(y, m, d);
        passOwnRecord(userRecord(arg(args, 0), y, m, d));
    });
    calls().listen("mmUserInfoError", [this](const Json& args) { socialManager().onUserInfoReceivingError(arg(args, 0)); });
    calls().request("user", "getCurrentUserInfoMM", Json::array(), {"mmUserInfoGot", "mmUserInfoError"},
                    [this] { socialManager().onUserInfoReceivingError(Json{{"description", "timeout"}}); });
}

void MmProxy::friendsList(bool app, const Json& args) {
    std::optional<Json>& accumulator = app ? appFriends_ : friends_;
    if (!accumulator) return;  // no request of this kind is waiting
    const Json list = arg(args, 0);
    if (list.is_array())
        for (const Json& user : list) {
            if (accumulator->size() >= 10'000) break;
            if (auto r = friendRecord(user)) accumulator->push_back(std::move(*r));
        }
    const Json last = arg(args, 1);
    if (last.is_boolean() && !last.get<bool>()) return;
    deliverFriends(app, takeGatheredFriends(accumulator, app));
}

void MmProxy::friendsError(bool app, const Json& args) {
    std::optional<Json>& accumulator = app ? appFriends_ : friends_;
    if (!accumulator) return;
    const Json all = takeGatheredFriends(accumulator, app);
    // Lists that arrived before the error are what the page could give.
    if (!all.empty()) {
        deliverFriends(app, all);
    } else if (app) {
        socialManager().onAppFriendsReceivingError(arg(args, 0));
    } else {
        socialManager().onAllFriendsReceivingError(arg(args, 0));
    }
}

void MmProxy::requireAllFriends() {
    friends_ = Json::array();
    calls().request("friends", "getAllFriendsMM", Json::array(), {}, [this] { friendsError(false, Json::array({{{"message", "timeout"}}})); });
}

void MmProxy::requireAppFriends() {
    appFriends_ = Json::array();
    calls().request("appFriends", "getAppFriendsMM", Json::array(), {}, [this] { friendsError(true, Json::array({{{"message", "timeout"}}})); });
}

void MmProxy::addExternalCallbacks() {
    PageCalls& c = calls();
    c.listen("mmFriendsGot", [this](const Json& args) { friendsList(false, args); });
    c.listen("mmFriendsGettingError", [this](const Json& args) { friendsError(false, args); });
    c.listen("mmAppFriendsGot", [this](const Json& args) { friendsList(true, args); });
    c.listen("mmAppFriendsGettingError", [this](const Json& args) { friendsError(true, args); });
    c.listen("mmFriendsInvited", [this](const Json& args) { socialManager().onFriendsInvited(idList(arg(args, 0))); });
    c.listen("mmFriendsNotified", [this](const Json& args) { socialManager().onFriendsNotified(idList(arg(args, 0))); });
    c.listen("mmWhatsNewPostSucceeded", [this](const Json&) { whatsNewAnswer(true); });
    c.listen("mmWhatsNewPostDenied", [this](const Json&) { whatsNewAnswer(false); });
    c.listen("mmWhatsNewPostError", [this](const Json&) { whatsNewAnswer(false); });
    c.listen("mmGuestbookPostSucceeded", [this](const Json&) { socialManager().onPostConfirmed(); });
    c.listen("mmGuestbookPostDenied", [this](const Json&) { socialManager().onPostDenied(); });
    c.listen("mmGuestbookPostError", [this](const Json&) { socialManager().onPostDenied(); });
    c.listen("mmPaymentSucceeded", [this](const Json&) { socialManager().onPaymentSucceded(nullptr); });
    c.listen("mmPaymentDenied", [this](const Json&) { socialManager().onPaymentDenied(); });
    c.listen("mmPaymentError", [this](const Json& args) { socialManager().onPaymentError(arg(args, 0)); });
    c.listen("mmAppPermissionGot", [this](const Json& args) {
        if (permission_) permission_(isSet(arg(args, 0)));
    });
    c.listen("mmIsMemberOfGroup", [this](const Json& args) {
        const Json v = arg(args, 0);
        socialManager().onGroupMemberChecked(v.is_number() && v.get<double>() != 0);
    });
    c.listen("mmLikeSet", [this](const Json&) { socialManager().onLikeClicked(); });
    c.listen("mmHashRead", [this](const Json& args) {
        const Json hash = arg(args, 0);
        hash_ = hash.is_object() ? hash : Json::object();
    });
    c.listen("mmUserProfileLinkGot", [this](const Json& args) {
        const Json answer = arg(args, 0);
        if (!answer.is_object()) return;
        const auto id = claimedId(answer.value("uid", Json()));
        const Json link = answer.value("link", Json());
        if (!id || !link.is_string() || link.get<std::string>().size() > 4 * MAX_PAGE_VALUE) return;
        // Only the network's own web addresses are opened for the player.
        if (link.get<std::string>().rfind("https://", 0) != 0 && link.get<std::string>().rfind("http://", 0) != 0) return;
        if (profileLinks_.size() >= MAX_PROFILE_LINKS && !profileLinks_.count(*id)) return;
        profileLinks_[*id] = link.get<std::string>();
        calls().settle("profileLink:" + *id);
    });
}

void MmProxy::whatsNewAnswer(bool ok) {
    if (status_) {
        status_ = false;
        calls().settle("status");
        socialManager().onStatusSet(ok);
        return;
    }
    calls().settle("post");
    if (ok) socialManager().onPostConfirmed();
    else socialManager().onPostDenied();
}

// --- requests, posts, payment ---------------------------------------------------

void MmProxy::notifyFriends(const SocialIds& friendIds, const Json& notification, const std::optional<std::string>& customParams) {
    std::string data = "1";
    if (customParams && !customParams->empty()) {
        data = requestData(*customParams, SEPARATOR);
    }
    const Json note = notification.is_object() ? notification : Json::object();
    onWindowOpened();
    calls().request("notify", "notifyFriendsMM",
                    Json::array({text(note.value("text", Json())), friendIds, text(note.value("picUrl", Json())), data}),
                    {"mmFriendsNotified"}, [this] { socialManager().onFriendsNotifyDenied(); });
}

void MmProxy::inviteFriends(const SocialIds&, const std::string& invitation) {
    // The network's own dialog lets the player choose: no ids are sent.
    onWindowOpened();
    calls().request("invite", "inviteFriendsMM", Json::array({invitation}), {"mmFriendsInvited"},
                    [this] { socialManager().onFriendsInviteDenied(); });
}

void MmProxy::makePost(const Json& texts, const std::string& picUrl, const Json&) {
    auto part = [&](const char* key) { return texts.is_object() ? text(texts.value(key, Json())) : std::string(); };
    onWindowOpened();
    if (whatsNew_) {
        calls().request("post", "makeWhatsNewPostMM", Json::array({part("title"), part("text"), picUrl}),
                        {"mmWhatsNewPostSucceeded", "mmWhatsNewPostDenied", "mmWhatsNewPostError"},
                        [this] { socialManager().onPostDenied(); });
    } else {
        calls().request("post", "makeGuestbookPostMM", Json::array({part("title"), part("text"), picUrl}),
                        {"mmGuestbookPostSucceeded", "mmGuestbookPostDenied", "mmGuestbookPostError"},
                        [this] { socialManager().onPostDenied(); });
    }
}

void MmProxy::setStatus(const Json& status) {
    auto part = [&](const char* key) { return status.is_object() ? text(status.value(key, Json())) : std::string(); };
    status_ = true;
    onWindowOpened();
    calls().request("status", "makeWhatsNewPostMM", Json::array({part("title"), part("text"), part("picUrl")}),
                    {"mmWhatsNewPostSucceeded", "mmWhatsNewPostDenied", "mmWhatsNewPostError"}, [this] {
                        status_ = false;
                        socialManager().onStatusSet(false);
                    });
}

void MmProxy::showPayment(const Json& paymentData) {
    auto field = [&](const char* key) { return paymentData.is_object() ? paymentData.value(key, Json()) : Json(); };
    Json code = field("code");
    if (code.is_string()) {
        const Json parsed = Json::parse(code.get<std::string>(), nullptr, false);
        code = parsed.is_number() ? parsed : Json();
    }
    const Json price = field("price");
    const uint64_t whole = price.is_number() && price.get<double>() > 0 ? uint64_t(price.get<double>()) : 0;
    onWindowOpened();
    calls().request("payment", "showPaymentMM", Json::array({field("name"), code, whole}),
                    {"mmPaymentSucceeded", "mmPaymentDenied", "mmPaymentError"},
                    [this] { socialManager().onPaymentError(Json{{"description", "timeout"}}); });
}

void MmProxy::checkGroupMember(const std::string& groupId) {
    calls().request("groupMember", "isMemberOfGroupMM", Json::array({groupId}), {"mmIsMemberOfGroup"},
                    [this] { socialManager().onGroupMemberChecked(false); });
}

void MmProxy::checkAppPermission(const std::string& permission, BoolFn callback) {
    permission_ = std::move(callback);
    calls().request("permission", "checkAppPermissionMM", Json::array({permission}), {"mmAppPermissionGot"}, [this] {
        if (permission_) permission_(false);
    });
}

void MmProxy::requirePermission(const std::string& permission, BoolFn callback) {
    onWindowOpened();
    permission_ = std::move(callback);
    calls().request("permission", "requirePermissionMM", Json::array({permission}), {"mmAppPermissionGot"}, [this] {
        if (permission_) permission_(false);
    });
}

// --- profile links and launch parameters ------------------------------------------

void MmProxy::prepareProfileLink(const std::string& userId) {
    // An address that never arrives leaves the link empty.
    calls().request("profileLink:" + userId, "getUserProfileLinkMM", Json::array({userId}), {}, [] {});
}

std::string MmProxy::getProfileLink(const std::string& userId) const {
    auto it = profileLinks_.find(userId);
    return it == profileLinks_.end() ? std::string() : it->second;
}

void MmProxy::parseNotificationParams(const Json& launch, std::function<void(const Json&)> callback) {
    clearLaunchWrites();
    Json record = Json::object();
    const Json hash = hash_ ? hash_->value("hash", Json()) : Json();
    if (hash.is_string() && !hash.get<std::string>().empty() && hash.get<std::string>().size() <= 4 * MAX_PAGE_VALUE) {
        const auto pieces = split(hash.get<std::string>(), SEPARATOR, 3);
        std::string name = pieces[0];
        while (name.size() > 1 && name[0] == '0') name.erase(0, 1);
        // Only the game's own names are taken from the hash.
        if (writableLaunchParameters().count(name)) {
            if (pieces.size() < 2) record[name] = true;
            else if (writeLaunch(name, pieces[1])) record[name] = pieces[1];
        }
    }
    // The referer is a claim: only a well-formed id is taken.
    if (auto referer = launchText(launch, "referer_id"))
        if (auto id = claimedId(Json(*referer))) record["friendId"] = *id;
    if (callback) callback(Json::array({record}));
}

Json MmProxy::extractCustomParams(const Json&) const {
    Json out = Json::object();
    const Json hash = hash_ ? hash_->value("hash", Json()) : Json();
    if (!hash.is_string() || hash.get<std::string>().size() > 4 * MAX_PAGE_VALUE) return out;
    const std::string piece = hash.get<std::string>();
    const std::size_t eq = piece.find('=');
    if (piece.empty() || eq == std::string::npos) return out;
    const std::size_t second = piece.find('=', eq + 1);
    const std::string name = piece.substr(0, eq);
    const std::string value = piece.substr(eq + 1, second == std::string::npos ? std::string::npos : second - eq - 1);
    if (writableLaunchParameters().count(name) && value.size() <= MAX_PAGE_VALUE) out[name] = value;
    return out;
}

}  // namespace game
