/*
 * Carries the manager's requests to VK's page script and brings the answers back as calls on the
 * manager. A request names its slot, the page function, the arguments, the answers that settle it
 * and what to do on a time-out; listeners turn the answers into the game's records. Connecting
 * comes first, because its answer installs the standing listeners that permissions, posts,
 * payments and user lookups depend on. Actions that need a VK permission read the permission mask
 * first and may open the settings box; both questions share one callback slot. Posting a photo
 * runs through several answers and keeps its photo and text in members between them.
 */
#include "social/web/VkProxy.h"

#include "core/logger/Log.h"
#include "core/save/ClientValuesStorage.h"
#include "social/BaseSocialManager.h"
#include "social/UIF.h"
#include "social/web/PageValues.h"

namespace game {

namespace {

using runtime::Json;
using pagevalues::arg;
using pagevalues::split;
using pagevalues::text;

// The bit is a position and not a value: wall at 13 stands for 8192 in the permission mask.
struct Setting {
    const char* name;
    int bit;
};
constexpr Setting SETTINGS[] = {{"notify", 0},       {"friends", 1}, {"photos", 2}, {"leftMenuAdd", 8},
                                {"status", 10},      {"wall", 13},   {"groups", 18}};

constexpr pagevalues::UserFields USER_RECORD{.uid = "id",
                                               .firstName = "first_name",
                                               .lastName = "last_name",
                                               .picture = "photo_100",
                                               .placeholder = VkProxy::PLACEHOLDER,
                                               .city = "city",
                                               .country = "country",
                                               .placeName = "title"};

// The pieces of VK's `hash` launch value (escaped or not), each split into
// name and value; a piece that is not exactly one pair is left out.
std::vector<std::pair<std::string, std::string>> hashPairs(const std::string& hash, bool escapedToo) {
    std::vector<std::pair<std::string, std::string>> pairs;
    // The form of the whole value is decided by one "%26". "a%3D1%26b%3D2" is cut there into
    // "a%3D1" and "b%3D2"; a plain "a=1&b=2" is cut at "&".
    const bool escaped = hash.find("%26") != std::string::npos;
    for (const std::string& piece : split(hash, escaped ? "%26" : "&")) {
        if (piece.empty()) continue;
        // With escapedToo, "a%3D1" gives a and 1. Without it the piece is cut at "=", stays in one
        // part and is dropped. The check is made for each piece, so a lone escaped pair without
        // any "%26" is read too.
        const std::string eq = escapedToo && piece.find("%3D") != std::string::npos ? "%3D" : "=";
        const auto parts = split(piece, eq);
        // "a" has one part and "a=b=c" has three, so neither makes a pair.
        if (parts.size() == 2) pairs.emplace_back(parts[0], parts[1]);
    }
    return pairs;
}

// Without an initialised storage nothing counts as refused, and the player is simply asked. A
// stored null or false does not count either.
bool refused(const std::string& name) {
    if (!ClientValuesStorage::isInitialized()) return false;
    const auto v = ClientValuesStorage::getValue(VkProxy::refusalKey(name));
    return v && !v->is_null() && *v != Json(false);
}

void rememberRefusal(const std::string& name, unsigned days) {
    if (!ClientValuesStorage::isInitialized()) return;
    // The storage is given the lifetime in hours: 7 days become 168.
    ClientValuesStorage::setValue(VkProxy::refusalKey(name), true, days * 24);
}

}  // namespace

VkProxy::VkProxy(BaseSocialManager& manager, const PageEnv& env) : PageProxy(manager, env) {}

// --- records ---------------------------------------------------------------

int64_t VkProxy::maskOf(const std::string& name) {
    // A known name gives at least 1, even at bit 0, so the 0 returned below can only mean an
    // unknown name. The shift is done in 64 bits to match the mask's type.
    for (const Setting& s : SETTINGS)
        if (name == s.name) return int64_t(1) << s.bit;
    return 0;
}

// With mask 8194 (8192 + 2) wall and friends are granted and photos, 4, is not. An unknown name is
// answered with false whatever the mask holds.
bool VkProxy::getBitForSetting(const std::string& name, int64_t mask) {
    const int64_t bit = maskOf(name);
    return bit != 0 && (mask & bit) != 0;
}

// y, m and d are today's date, passed in so that the age depends on the arguments alone. Data that
// is not an object gives an empty record, and a birthday that yields no age leaves the age out.
Json VkProxy::userRecord(const Json& user, int y, int m, int d) {
    Json r = Json::object();
    if (!user.is_object()) return r;
    pagevalues::putUserFields(user, USER_RECORD, r);
    if (user.contains("bdate"))
        if (auto age = pagevalues::ageFromBirthday(text(user["bdate"]), BIRTHDAY, y, m, d)) r[UIF::age] = *age;
    const Json sex = user.value("sex", Json());
    // A numeric 0 leaves the gender out, 1 gives female and 2 gives male.
    if (!(sex.is_number() && sex.get<double>() == 0)) r[UIF::gender] = sex == Json(1) ? UIF::female : UIF::male;
    return r;
}

// Gives no record for a user who is not an object, is deactivated or has no usable id, so a
// returned record has a uid that callers can read as a string.
std::optional<Json> VkProxy::friendRecord(const Json& user) {
    if (!user.is_object()) return std::nullopt;
    const Json deactivated = user.value("deactivated", Json());
    // The mark may be a boolean or a text: true and any non-empty string drop the user, while
    // false, an empty string or a missing field keep them.
    if (deactivated.is_boolean() ? deactivated.get<bool>() : (deactivated.is_string() && !deactivated.get<std::string>().empty()))
        return std::nullopt;
    const auto id = claimedId(user.value("id", Json()));
    if (!id) return std::nullopt;
    Json r{{UIF::uid, *id}, {UIF::name, text(user.value("first_name", Json())) + " " + text(user.value("last_name", Json()))}};
    const Json sex = user.value("sex", Json());
    if (sex.is_number() && sex.get<double>() != 0) r[UIF::gender] = sex == Json(1) ? UIF::female : UIF::male;
    // When no picture is kept the field is left out; SocialManager passes the record through
    // withDefaultPictures later.
    if (auto photo = pagevalues::keptPicture(user, USER_RECORD.picture, PLACEHOLDER)) r[UIF::photoURL] = *photo;
    return r;
}

// Users without a record are skipped, so the result can be shorter than the page's list. Anything
// but an array gives an empty list.
Json VkProxy::friendList(const Json& list) const {
    Json out = Json::array();
    if (!list.is_array()) return out;
    for (const Json& user : list)
        if (auto r = friendRecord(user)) out.push_back(std::move(*r));
    return out;
}

// --- connection and data ----------------------------------------------------

void VkProxy::connect() {
    // Listeners are set before the request goes out, so even an immediate answer finds its
    // receiver. The other requests that bring their own listeners keep the same order.
    calls().listen("vkConnected", [this](const Json&) {
        socialManager().onConnected();
        // The standing listeners come after onConnected. A request made directly from that call
        // has to bring its own, as getUserData does.
        addExternalCallbacks();
    });
    calls().listen("vkConnectionError", [this](const Json&) { socialManager().onConnectionError(nullptr); });
    calls().request("connect", "connectToVk", Json::array(), {"vkConnected", "vkConnectionError"},
                    [this] { socialManager().onConnectionError(Json{{"description", SocialProxyErrorType::TIMEOUT}}); });
}

void VkProxy::getUserData() {
    calls().listen("vkUserInfoGot", [this](const Json& args) {
        // The date is taken when the answer arrives, and the age in the record is counted from it.
        int y, m, d;
        pagevalues::today(y, m, d);
        // ownId_ is handed over to receive the player's id, which checkIsAppLiked needs later.
        passOwnRecord(userRecord(arg(args, 0), y, m, d), &ownId_);
    });
    calls().listen("vkUserInfoError", [this](const Json&) { socialManager().onUserInfoReceivingError(nullptr); });
    calls().request("user", "getCurrentUserInfoVk", Json::array({USER_FIELDS}), {"vkUserInfoGot", "vkUserInfoError"},
                    [this] { socialManager().onUserInfoReceivingError(nullptr); });
}

// On a time-out the manager still gets a record, holding nothing but the uid, so whoever waits for
// this user is answered. The page's own answers are handled in addExternalCallbacks, which must
// have run before.
void VkProxy::requestUserData(const std::string& socialId) {
    // The lookups' answers are listened to from the connection on; each id's
    // lookup waits under its own name, settled by its own answer.
    calls().request("lookup:" + socialId, "requestUserData", Json::array({socialId, FRIEND_FIELDS}), {},
                    [this, socialId] { socialManager().onUserDataResponse(socialId, Json{{UIF::uid, socialId}}); });
}

void VkProxy::requireAllFriends() {
    calls().listen("vkFriendsGot", [this](const Json& args) { socialManager().onAllFriendsReceived(friendList(arg(args, 0))); });
    calls().listen("vkFriendsError", [this](const Json& args) { socialManager().onAllFriendsReceivingError(arg(args, 0)); });
    calls().request("friends", "getFriendsVk", Json::array({FRIEND_FIELDS}), {"vkFriendsGot", "vkFriendsError"},
                    [this] { socialManager().onAllFriendsReceivingError(Json{{"message", "timeout"}}); });
}

void VkProxy::requireAppFriends() {
    getAppPermissions([this](std::optional<int64_t> mask) {
        // No answer and a missing friends permission end alike, with an error and without a
        // settings box.
        if (!mask || !getBitForSetting("friends", *mask)) {
            socialManager().onAppFriendsReceivingError(Json{{"message", "not permitted"}});
            return;
        }
        calls().listen("vkAppFriendsGot", [this](const Json& args) {
            // appFriends_ holds the pages gathered so far. When it is empty no list is being
            // collected, and a page that comes late is ignored.
            if (!appFriends_) return;
            const Json page = arg(args, 0);
            if (page.is_array())
                for (const Json& user : page) appFriends_->push_back(user);
            const Json last = arg(args, 1);
            // Only an explicit false announces more pages; a missing flag ends the list. Two users
            // with false and then one with true are reported together as three.
            if (last.is_boolean() && !last.get<bool>()) return;
            // The list is moved out and the slot emptied and settled before the manager hears of
            // it, so a new request made from that call starts clean.
            const Json all = std::move(*appFriends_);
            appFriends_.reset();
            calls().settle("appFriends");
            socialManager().onAppFriendsReceived(friendList(all));
        });
        requestPagedFriends(true, appFriends_, "vkAppFriendsError", "getAppFriendsVk", Json::array({FRIEND_FIELDS}));
    });
}

void VkProxy::requireGroups() {
    calls().listen("vkGroupsGot", [this](const Json& args) {
        // A list that is not an array is reported as no groups. An object without id or name is
        // kept, with null in that place.
        Json groups = Json::array();
        const Json list = arg(args, 0);
        if (list.is_array())
            for (const Json& g : list)
                if (g.is_object()) groups.push_back({{UIF::uid, g.value("id", Json())}, {UIF::name, g.value("name", Json())}});
        socialManager().onGroupsReceived(groups);
    });
    calls().listen("vkGroupsGettingError", [this](const Json& args) { socialManager().onGroupsReceivingError(arg(args, 0)); });
    calls().request("groups", "getGroupsVk", Json::array(), {"vkGroupsGot", "vkGroupsGettingError"},
                    [this] { socialManager().onGroupsReceivingError(Json{{"message", "timeout"}}); });
}

// Registers the answers whose requests set no listener of their own. It runs from the connection's
// answer, so those requests belong after the connection.
void VkProxy::addExternalCallbacks() {
    PageCalls& c = calls();
    c.listen("vkAppPermissionsGot", [this](const Json& args) {
        const Json mask = arg(args, 0);
        // An answer that is not an integer becomes 0, nothing granted. That differs from no answer
        // at all: on 0 doVkAction goes on to the settings box, on nullopt it gives up.
        onPermissionMask(mask.is_number_integer() ? std::optional<int64_t>(mask.get<int64_t>()) : std::optional<int64_t>(0));
    });
    c.listen("vkPaymentConfirmed", [this](const Json&) { socialManager().onPaymentSucceded(nullptr); });
    c.listen("vkPaymentError", [this](const Json& args) { socialManager().onPaymentError(Json{{"errorCode", arg(args, 0)}}); });
    c.listen("vkPaymentDenied", [this](const Json&) { socialManager().onPaymentDenied(); });
    c.listen("vkFriendsNotified", [this](const Json&) {
        // The id reached is the one the game asked for, not what the page says.
        SocialIds ids;
        if (notified_) ids.push_back(*notified_);
        notified_.reset();
        socialManager().onFriendsNotified(ids);
    });
    // A denial and an error mean the same to the manager. The remembered id is dropped in both
    // cases, so it cannot be reported with a later answer.
    for (const char* name : {"vkFriendsNotificationDenied", "vkFriendsNotificationError"})
        c.listen(name, [this](const Json&) {
            notified_.reset();
            socialManager().onFriendsNotifyDenied();
        });
    c.listen("vkPostConfirmed", [this](const Json&) { socialManager().onPostConfirmed(); });
    c.listen("vkPostDenied", [this](const Json&) { socialManager().onPostDenied(); });
    // The album steps run in the shared chain; its last answer, the upload address, arrives in
    // onUploadUrl.
    listenAlbumChain(ALBUM_CHAIN, [this](const Json& address) { onUploadUrl(address); });
    c.listen("vkSaveWallPhotoGot", [this](const Json& args) { onSaved(arg(args, 0)); });
    c.listen("vkSaveWallPhotoDenied", [this](const Json&) { socialManager().onCommitImageDenied(); });
    c.listen("vkStatusSet", [this](const Json&) { socialManager().onStatusSet(true); });
    c.listen("vkStatusSetError", [this](const Json&) { socialManager().onStatusSet(false); });
    c.listen("vkStatusGot", [this](const Json& args) {
        const Json status = arg(args, 0);
        // A status that is not a string is passed on as null, as on an error.
        socialManager().onStatusGot(status.is_string() ? status : Json());
    });
    c.listen("vkStatusGettingError", [this](const Json&) { socialManager().onStatusGot(nullptr); });
    c.listen("vkIsMemberOfGroup", [this](const Json& args) {
        const Json v = arg(args, 0);
        // 1 and true mean a member; 0, false, null and the string "1" do not.
        socialManager().onGroupMemberChecked(v.is_number() ? v.get<double>() != 0 : v == Json(true));
    });
    c.listen("vkAppLiked", [this](const Json& args) { socialManager().onAppLikeChecked(arg(args, 0) == Json(true)); });
    c.listen("vkWindowFocus", [this](const Json&) {
        // The action is taken out before it runs, so one return of the focus uses it up and the
        // action may set a new one.
        auto action = std::move(windowFocusAction_);
        windowFocusAction_ = nullptr;
        if (action) action();
    });
    c.listen("vkUserDataGot", [this](const Json& args) {
        auto record = friendRecord(arg(args, 0));
        // An unusable or deactivated user leaves the lookup waiting; its time-out then answers
        // with the bare uid.
        if (!record) return;
        const std::string id = (*record)[UIF::uid].get<std::string>();
        // Only a lookup the game made is answered: another id is a claim of the page's.
        if (!calls().waiting("lookup:" + id)) return;
        // Settled before the manager is told, so the time-out does not answer a second time, and a
        // new lookup of the same id made from that call is not closed by mistake.
        calls().settle("lookup:" + id);
        socialManager().onUserDataResponse(id, *record);
    });
    c.listen("vkUserDataGotError", [this](const Json& args) {
        const auto id = claimedId(arg(args, 0));
        if (!id || !calls().waiting("lookup:" + *id)) return;
        calls().settle("lookup:" + *id);
        socialManager().onUserDataResponse(*id, Json{{UIF::uid, *id}});
    });
}

// --- permissions ---------------------------------------------------------------

void VkProxy::onPermissionMask(std::optional<int64_t> mask) {
    // Ends the wait of either question, the permission check or the settings box, since both use
    // this slot name.
    calls().settle("permissions");
    // Each mask answers one request: a second answer of the page runs nothing twice.
    MaskCallback callback = std::move(permissionCallback_);
    // The slot is emptied before the callback runs, because the callback may put the next one
    // there: doVkAction opens the settings box from inside it. Clearing afterwards would lose that
    // one.
    permissionCallback_ = nullptr;
    if (callback) callback(mask);
}

// There is one slot for the callback, shared with showSettingsBox, so a newer question takes the
// place of the one before. nullopt tells the callback that the page did not answer in time.
void VkProxy::getAppPermissions(MaskCallback callback) {
    permissionCallback_ = std::move(callback);
    calls().request("permissions", "getAppPermissionsVk", Json::array(), {}, [this] { onPermissionMask(std::nullopt); });
}

// The bits are added, so photos and wall ask for 4 + 8192 = 8196. Names must not repeat: photos
// twice would give 8, a different bit.
void VkProxy::showSettingsBox(const std::vector<std::string>& names, MaskCallback callback) {
    permissionCallback_ = std::move(callback);
    int64_t sum = 0;
    for (const std::string& n : names) sum += maskOf(n);
    // With no known name there is nothing to ask. The callback gets 0 at once, before this method
    // returns, and no window is announced.
    if (sum <= 0) {
        onPermissionMask(0);
        return;
    }
    onWindowOpened();
    calls().request("permissions", "showSettingsBoxVk", Json::array({sum}), {}, [this] { onPermissionMask(std::nullopt); });
}

// Runs accept once all needed permissions are granted, otherwise reject. The order is remembered
// refusals, then the current mask, then the settings box for what is missing. A refusal is
// remembered for the given days, and the player is not asked again during that time.
void VkProxy::doVkAction(const std::vector<std::string>& needed, unsigned days, std::function<void()> accept,
                         std::function<void()> reject) {
    for (const std::string& n : needed)
        if (refused(n)) {
            reject();
            return;
        }
    getAppPermissions([this, needed, days, accept, reject](std::optional<int64_t> mask) {
        // Silence of the page is not the player's refusal, so nothing is remembered here.
        if (!mask) {
            reject();
            return;
        }
        std::vector<std::string> missing;
        for (const std::string& n : needed)
            if (!getBitForSetting(n, *mask)) missing.push_back(n);
        if (missing.empty()) {
            accept();
            return;
        }
        // The box's answer and the return of the window's focus can both come, in either order.
        // The flag is shared by the two lambdas, and the first to set it decides; the other then
        // does nothing.
        auto answered = std::make_shared<bool>(false);
        // Focus that returns before any answer counts as a refusal of everything missing. The
        // action is set before the box opens, because the box can answer at once and must find it
        // there to clear.
        windowFocusAction_ = [missing, days, answered, reject] {
            if (*answered) return;
            *answered = true;
            for (const std::string& n : missing) rememberRefusal(n, days);
            reject();
        };
        showSettingsBox(missing, [this, missing, days, answered, accept, reject](std::optional<int64_t> boxMask) {
            if (*answered) return;
            *answered = true;
            windowFocusAction_ = nullptr;
            permissionCallback_ = nullptr;
            if (!boxMask) {
                reject();
                return;
            }
            // With photos and wall needed and mask 4, only wall is missing. A box answer of 8196
            // accepts; an answer of 4 leaves wall refused, remembered and rejected.
            std::vector<std::string> still;
            for (const std::string& n : missing)
                if (!getBitForSetting(n, *boxMask)) still.push_back(n);
            if (still.empty()) {
                accept();
                return;
            }
            for (const std::string& n : still) rememberRefusal(n, days);
            reject();
        });
    });
}

// Both checks look at remembered refusals and do not ask the page, so true means that the player
// may still be asked, not that the permission is granted.
bool VkProxy::couldMakeUploadPost() const { return !refused("photos") && !refused("wall"); }
bool VkProxy::couldMakePost() const { return !refused("wall"); }

// --- requests, posts, payments ---------------------------------------------------

void VkProxy::notifyFriends(const SocialIds& friendIds, const Json& notification,
                            const std::optional<std::string>& requestKey) {
    // VK's request goes to one friend: from "12" and "34" only 12 is notified. An empty list or an
    // unusable id is reported as denied before any window opens.
    const auto id = friendIds.empty() ? std::nullopt : claimedId(Json(friendIds.front()));
    if (!id) {
        socialManager().onFriendsNotifyDenied();
        return;
    }
    // Kept for the answer, which reports this id. It is set before the request and cleared by each
    // of its endings, the time-out included.
    notified_ = *id;
    onWindowOpened();
    const std::string message = notification.is_string() ? notification.get<std::string>() : notification.dump();
    // The page gets the id as a number, which the check by claimedId above prepares for. Without a
    // request key a null holds its place in the argument list.
    calls().request("notify", "notifyFriendVk",
                    Json::array({std::stoll(*id), message, requestKey ? Json(*requestKey) : Json()}),
                    {"vkFriendsNotified", "vkFriendsNotificationDenied", "vkFriendsNotificationError"}, [this] {
                        notified_.reset();
                        socialManager().onFriendsNotifyDenied();
                    });
}

// The page is not waited for: the manager is told at once, with an empty list, so the callback
// says nothing about who was invited.
void VkProxy::inviteFriends(const SocialIds&, const std::string&) {
    onWindowOpened();
    calls().send("inviteFriendsVk");
    socialManager().onFriendsInvited({});
}

// The post waits for the wall permission. A refusal remembered earlier ends in onPostDenied
// without a window.
void VkProxy::makePost(const Json& postingData, const std::string& picUrl, const Json& customParams) {
    doVkAction(
        {"wall"}, REFUSAL_DAYS, [this, postingData, picUrl, customParams] { wallPost(postingData, picUrl, customParams); },
        [this] { socialManager().onPostDenied(); });
}

// Expects the wall permission to be settled, as makePost does. Custom parameters become the
// fragment of the link: v_from "42" adds "#v_from=42", in the name=value form that hashPairs takes
// apart at launch. Names and values are encoded, so an "&" or "=" inside them does not break the
// pairs.
void VkProxy::wallPost(const Json& postingData, const std::string& picUrl, const Json& customParams) {
    std::string link = postingData.is_object() ? text(postingData.value("link", Json())) : std::string();
    std::string pairs;
    if (customParams.is_object())
        for (const auto& [name, value] : customParams.items()) {
            if (!pairs.empty()) pairs += "&";
            pairs += percentEncode(name) + "=" + percentEncode(value.is_string() ? value.get<std::string>() : value.dump());
        }
    // Without parameters, as in the post made by onSaved, the link stays without a "#".
    if (!pairs.empty()) link += "#" + pairs;
    onWindowOpened();
    calls().request("post", "makePostVk",
                    Json::array({postingData.is_object() ? text(postingData.value("text", Json())) : std::string(), picUrl, link}),
                    {"vkPostConfirmed", "vkPostDenied"}, [this] { socialManager().onPostDenied(); });
}

void VkProxy::uploadPhotoOnSocialNetServerAndPost(const std::string& albumName, const std::vector<uint8_t>& photo,
                                                  const Json& postingData) {
    // The text has to outlast the whole chain: it is read again in onSaved, after the album, the
    // upload and the saving.
    postingData_ = postingData;
    doVkAction(
        {"photos", "wall"}, REFUSAL_DAYS,
        [this, albumName, photo] {
            socialManager().onGetPermissionConfirmed();
            // Stored before the chain starts, since onUploadUrl takes the photo from here and
            // stops without it.
            photo_ = photo;
            startAlbumChain(ALBUM_CHAIN, albumName);
        },
        [this] { socialManager().onGetPermissionDenied(); });
}

void VkProxy::onUploadUrl(const Json& data) {
    socialManager().onGetUploadUrlConfirmed();
    // The photo is used up by the first address, so a repeated answer does not upload it twice.
    if (!photo_) return;
    const std::string url = data.is_object() ? text(data.value("upload_url", Json())) : std::string();
    // The uploader is a member because the upload goes on after this method returns.
    uploader_ = std::make_unique<PhotoUploader>(std::move(*photo_), "photo.jpg", "file1", http());
    // Moving the bytes out leaves the optional still holding an empty vector, so it must be reset
    // for the check above to work.
    photo_.reset();
    // The uploader's answers may come after the proxy is gone; both callbacks test this before
    // using it.
    std::weak_ptr<bool> alive = alive_;
    uploader_->successCallback([this, alive](const std::string& answer) {
        if (alive.expired()) return;
        // Parsing without exceptions marks bad text as discarded. That, and any answer that is not
        // an object, is reported as a failed upload.
        const Json parsed = Json::parse(answer, nullptr, false);
        if (parsed.is_discarded() || !parsed.is_object()) {
            socialManager().onUploadImageDenied();
            return;
        }
        calls().request("save", "savePhoto", Json::array({parsed}), {"vkSaveWallPhotoGot", "vkSaveWallPhotoDenied"},
                        [this] { socialManager().onCommitImageDenied(); });
    });
    uploader_->errorCallback([this, alive] {
        if (!alive.expired()) socialManager().onUploadImageDenied();
    });
    // Started last, when both callbacks are in place.
    uploader_->upload(url);
}

void VkProxy::onSaved(const Json& data) {
    socialManager().onCommitImageConfirmed();
    // The saved photo may come as the first element of a list or as a bare object.
    const Json photo = data.is_array() && !data.empty() ? data[0] : data;
    const auto owner = claimedId(photo.is_object() ? photo.value("owner_id", Json()) : Json());
    const auto id = claimedId(photo.is_object() ? photo.value("id", Json()) : Json());
    if (!owner || !id) {
        socialManager().onPostDenied();
        return;
    }
    // Owner 12 and photo 34 give "photo12_34", sent in the picture's place. Going through makePost
    // means the wall permission is checked once more before the post.
    makePost(postingData_, "photo" + *owner + "_" + *id, nullptr);
}

void VkProxy::showPayment(const Json& paymentData) {
    onWindowOpened();
    // Of the whole product record only the code is sent, as the item to buy; without one the item
    // is null.
    const Json code = paymentData.is_object() ? paymentData.value("code", Json()) : Json();
    calls().request("payment", "showPaymentVk", Json::array({Json{{"type", "item"}, {"item", code}}}),
                    {"vkPaymentConfirmed", "vkPaymentError", "vkPaymentDenied"},
                    [this] { socialManager().onPaymentError(Json{{"errorCode", "timeout"}}); });
}

// Sets the status at once when the permission is there, otherwise asks for it and then sets it. A
// refusal is not remembered here, unlike in doVkAction, so the next call asks again.
void VkProxy::setStatus(const Json& status) {
    const std::string statusText = status.is_string() ? status.get<std::string>() : status.dump();
    getAppPermissions([this, statusText](std::optional<int64_t> mask) {
        if (mask && getBitForSetting("status", *mask)) {
            onWindowOpened();
            calls().request("status", "setStatusVk", Json::array({statusText}), {"vkStatusSet", "vkStatusSetError"},
                            [this] { socialManager().onStatusSet(false); });
            return;
        }
        if (!mask) {
            socialManager().onStatusSet(false);
            return;
        }
        showSettingsBox({"status"}, [this, statusText](std::optional<int64_t> boxMask) {
            permissionCallback_ = nullptr;
            if (!boxMask || !getBitForSetting("status", *boxMask)) {
                socialManager().onStatusSet(false);
                return;
            }
            calls().request("status", "setStatusVk", Json::array({statusText}), {"vkStatusSet", "vkStatusSetError"},
                            [this] { socialManager().onStatusSet(false); });
        });
    });
}

void VkProxy::getStatus() {
    getAppPermissions([this](std::optional<int64_t> mask) {
        // Reading does not open the settings box: without the permission the status is null, the
        // same as on an error or a time-out.
        if (!mask || !getBitForSetting("status", *mask)) {
            socialManager().onStatusGot(nullptr);
            return;
        }
        calls().request("statusGet", "getStatusVk", Json::array(), {"vkStatusGot", "vkStatusGettingError"},
                        [this] { socialManager().onStatusGot(nullptr); });
    });
}

void VkProxy::addToLeftMenu() {
    getAppPermissions([this](std::optional<int64_t> mask) {
        // When the bit is already granted the answer is true and no window opens.
        if (mask && getBitForSetting("leftMenuAdd", *mask)) {
            socialManager().onAddedToLeftMenu(true);
            return;
        }
        if (!mask) {
            socialManager().onAddedToLeftMenu(false);
            return;
        }
        showSettingsBox({"leftMenuAdd"}, [this](std::optional<int64_t> boxMask) {
            permissionCallback_ = nullptr;
            // The box's mask decides. A time-out holds no mask and counts as not added.
            socialManager().onAddedToLeftMenu(boxMask && getBitForSetting("leftMenuAdd", *boxMask));
        });
    });
}

// Reads the mask without offering the settings box, so it can be called without disturbing the
// player. No answer counts as not added.
void VkProxy::checkAddedToLeftMenu() {
    getAppPermissions([this](std::optional<int64_t> mask) {
        socialManager().onAddedToLeftMenu(mask && getBitForSetting("leftMenuAdd", *mask));
    });
}

void VkProxy::checkGroupMember(const std::string& groupId) {
    // The id is checked before it is turned into a number for the page; an unusable one is
    // answered with false and no request.
    const auto id = claimedId(Json(groupId));
    if (!id) {
        socialManager().onGroupMemberChecked(false);
        return;
    }
    calls().request("groupMember", "isMemberOfGroupVk", Json::array({std::stoll(*id)}), {"vkIsMemberOfGroup"},
                    [this] { socialManager().onGroupMemberChecked(false); });
}

void VkProxy::checkIsAppLiked(const std::string& appLink) {
    const std::string prefix = APP_PAGES;
    // A link that begins with APP_PAGES is cut down to what follows it; any other text is taken
    // whole as the id. The page receives both the link and the id.
    const std::string appId = appLink.rfind(prefix, 0) == 0 ? appLink.substr(prefix.size()) : appLink;
    // The id comes from getUserData's answer, so that has to arrive first. Without a usable id the
    // answer is false and the page is not asked.
    const auto own = claimedId(Json(ownId_));
    if (!own) {
        socialManager().onAppLikeChecked(false);
        return;
    }
    calls().request("liked", "isAppLikedVk", Json::array({std::stoll(*own), appLink, appId}), {"vkAppLiked"},
                    [this] { socialManager().onAppLikeChecked(false); });
}

// --- launch parameters, currency, links ---------------------------------------------

void VkProxy::parseNotificationParams(const Json& launch, std::function<void(const Json&)> callback) {
    // Writes of an earlier parse are dropped first, so SocialManager::parseLaunch merges those of
    // this launch alone.
    clearLaunchWrites();
    Json list = Json::array();
    const auto referrer = launchText(launch, "referrer");
    if (referrer && (*referrer == "request" || *referrer == "join_request")) {
        Json record{{"v_source", "came_from_invite"}, {"v_type", "came_from_invite"}};
        // The sender is what the page claims: kept only when it is an id at all.
        if (auto id = claimedId(launch.value("user_id", Json()))) record["friendId"] = *id;
        if (auto key = launchText(launch, "request_key")) {
            // A key "a:b" puts b under a, but only if a is a writable launch parameter and b is
            // within MAX_PAGE_VALUE. It is applied after the default fields, so it can replace
            // them. Parts after the second are ignored.
            const auto parts = split(*key, ":");
            if (parts.size() >= 2 && writableLaunchParameters().count(parts[0]) && parts[1].size() <= MAX_PAGE_VALUE)
                record[parts[0]] = parts[1];
        }
        list.push_back(std::move(record));
    }
    // Referrer "ad_15" writes camp_id "15" and creative_id "0".
    if (referrer && referrer->rfind("ad_", 0) == 0) {
        writeLaunch("camp_id", referrer->substr(3));
        writeLaunch("creative_id", "0");
    }
    if (auto hash = launchText(launch, "hash"))
        for (const auto& [name, value] : hashPairs(*hash, true)) writeLaunch(name, value);
    // Called before this method returns, with an empty list if the game was not opened from a
    // request, so the caller hears back in each case.
    if (callback) callback(list);
}

// Returns the parameters without writing any. It reads pairs joined by a plain "=", so pieces with
// an escaped "%3D" are left out here, while parseNotificationParams accepts them.
Json VkProxy::extractCustomParams(const Json& launch) const {
    Json out = Json::object();
    const auto hash = launchText(launch, "hash");
    if (!hash) return out;
    for (const auto& [name, value] : hashPairs(*hash, false))
        if (writableLaunchParameters().count(name)) out[name] = value;
    return out;
}

Json VkProxy::getInvitationParams(const Json& launch) const {
    const auto referrer = launchText(launch, "referrer");
    // Null means the game was not opened from a request. An empty object means it was, but the
    // sender's id could not be used.
    if (!referrer || (*referrer != "request" && *referrer != "join_request")) return nullptr;
    Json out = Json::object();
    if (auto id = claimedId(launch.value("user_id", Json()))) out["friendId"] = *id;
    return out;
}

std::string VkProxy::getCurrencyForValue(uint32_t price) const {
    // The last two digits are checked first, because 11 to 19 take the same form whatever their
    // last digit: 111 gives "голосов", while 101 and 21 give "голос", and 22 gives "голоса".
    const uint32_t tens = price % 100;
    if (tens >= 11 && tens <= 19) return "голосов";
    switch (price % 10) {
    case 1: return "голос";
    case 2:
    case 3:
    case 4: return "голоса";
    default: return "голосов";
    }
}

std::string VkProxy::getProfileLink(const std::string& userId) const {
    // The id is encoded, so characters with a meaning in an address cannot change the path.
    return std::string("https://") + HOST + "/id" + percentEncode(userId);
}

}  // namespace game
