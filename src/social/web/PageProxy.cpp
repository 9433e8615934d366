/*
 * Drives the steps that the web networks share on the hosting page: requests go out through
 * `calls_`, and the page's answers come back through named callbacks that report to the social
 * manager. The photo chain runs from the album list to a found or newly made album and then to its
 * upload address, with the wanted title kept in `albumName_` between callbacks. A paged friends
 * list gathers in an optional that the derived proxy owns; it holds a value while the gathering is
 * under way. The chain's listeners have to be registered before its first request, or an early
 * answer finds nobody listening.
 */
#include "social/web/PageProxy.h"

#include <cctype>
#include <stdexcept>

#include "core/logger/Log.h"
#include "social/BaseSocialManager.h"
#include "social/UIF.h"

namespace game {

namespace {

runtime::HostingPage& pageOf(const PageEnv& env) {
    if (!env.page || !env.timers) throw std::invalid_argument("a page proxy needs the page and the timers");
    return *env.page;
}

}  // namespace

const std::set<std::string>& PageProxy::writableLaunchParameters() {
    static const std::set<std::string> names{"v_from", "v_source", "v_type", "camp_id", "creative_id"};
    return names;
}

PageProxy::PageProxy(BaseSocialManager& manager, const PageEnv& env)
    : AbstractSocialProxy(manager), env_(env), calls_(pageOf(env), *env.timers) {}

std::string PageProxy::percentEncode(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // The byte is unsigned so that the shift below gives an index from 0 to 15 even above 0x7F.
    // The UTF-8 bytes C3 A9 become "%C3%A9": C3 >> 4 is 12, the digit 'C', and C3 & 15 is 3.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::optional<std::string> PageProxy::claimedId(const runtime::Json& value) {
    std::string text;
    // A fractional number such as 5.0 is not an integer here and gives no id.
    if (value.is_number_integer()) text = value.dump();
    else if (value.is_string()) text = value.get<std::string>();
    else return std::nullopt;
    const std::size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
    // The first test refuses both an empty text and a lone "-". The sign is not counted, so "-"
    // with 18 digits passes, and each value of that length fits a signed 64-bit integer. Leading
    // zeros are kept as written.
    if (text.size() == start || text.size() - start > 18) return std::nullopt;
    for (std::size_t i = start; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    return text;
}

std::optional<std::string> PageProxy::launchText(const runtime::Json& launch, const char* name) {
    if (!launch.is_object() || !launch.contains(name)) return std::nullopt;
    const runtime::Json& v = launch[name];
    std::string text;
    if (v.is_string()) text = v.get<std::string>();
    else if (v.is_number()) text = v.dump();
    else return std::nullopt;
    // This bound is 1024 bytes, four times what `writeLaunch` takes: a 300-byte text can be read
    // here but is refused as a launch parameter.
    if (text.size() > 4 * MAX_PAGE_VALUE) return std::nullopt;
    return text;
}

bool PageProxy::writeLaunch(const std::string& name, const std::string& value) {
    if (!writableLaunchParameters().count(name)) {
        Log::w("PageProxy", "a launch parameter outside the game's own is not taken: " + name.substr(0, 40));
        return false;
    }
    // A refused value leaves the one set earlier under that name in place.
    if (value.size() > MAX_PAGE_VALUE) return false;
    // As unsigned values, the bytes of non-ASCII UTF-8 text lie above 0x7F and pass; as signed
    // ones they could be negative and count as control characters.
    for (unsigned char c : value)
        if (c < ' ' || c == 0x7f) return false;
    launchWrites_[name] = value;
    return true;
}

void PageProxy::listenAlbumChain(const AlbumChain& chain, std::function<void(const runtime::Json&)> onUploadUrl) {
    using runtime::Json;
    // The listeners copy `chain`, but that copies just its pointers, so the names must outlive the
    // proxy's listening, as string literals do.
    listenAlbums(chain, [this, chain](const Json& albumId) {
        calls_.request("uploadUrl", "getUploadUrl", Json::array({albumId}), {chain.uploadUrlGot, chain.uploadUrlDenied},
                       [this] { socialManager().onGetUploadUrlDenied(); });
    });
    calls_.listen(chain.uploadUrlGot, [onUploadUrl](const Json& args) { onUploadUrl(PageCalls::arg(args, 0)); });
    calls_.listen(chain.uploadUrlDenied, [this](const Json&) { socialManager().onGetUploadUrlDenied(); });
}

void PageProxy::listenAlbums(const AlbumChain& chain, std::function<void(const runtime::Json&)> onAlbum) {
    using runtime::Json;
    calls_.listen(chain.albumsGot, [this, chain, onAlbum](const Json& args) {
        socialManager().onGetAlbumsConfirmed();
        // A list of albums, or an object of them keyed by id: the first titled
        // as asked is the one.
        const Json albums = PageCalls::arg(args, 0);
        // Any other answer, null included, counts as having no albums and leads to creating one.
        // An album without a title reads as null, which never equals the wanted name.
        if (albums.is_array() || albums.is_object())
            for (const Json& album : albums)
                if (album.is_object() && album.value(chain.albumTitle, Json()) == Json(albumName_)) {
                    onAlbum(album.value(chain.albumId, Json()));
                    // Leaving here keeps a match from falling through to the creation of a second
                    // album with the same title.
                    return;
                }
        calls_.request("createAlbum", "createAlbum", Json::array({albumName_}), {chain.albumCreated, chain.albumDenied},
                       [this] { socialManager().onCreateAlbumDenied(); });
    });
    calls_.listen(chain.albumsDenied, [this](const Json&) { socialManager().onGetAlbumsDenied(); });
    calls_.listen(chain.albumCreated, [this, onAlbum](const Json& args) {
        socialManager().onCreateAlbumConfirmed();
        // The creation answer carries the id itself as its first argument, not an album record, so
        // no field is looked up.
        onAlbum(PageCalls::arg(args, 0));
    });
    calls_.listen(chain.albumDenied, [this](const Json&) { socialManager().onCreateAlbumDenied(); });
}

void PageProxy::startAlbumChain(const AlbumChain& chain, const std::string& albumName) {
    // Stored before the request because the page may answer from inside the call, and the listener
    // compares titles with this member. A new start replaces the title for an earlier answer still
    // on its way.
    albumName_ = albumName;
    calls_.request("albums", "getAlbums", runtime::Json::array(), {chain.albumsGot, chain.albumsDenied},
                   [this] { socialManager().onGetAlbumsDenied(); });
}

void PageProxy::passOwnRecord(const runtime::Json& record, std::string* ownId) {
    // Both 42 and "42" give the id "42". The record is passed on as it came, with its uid in the
    // original type.
    const auto id = claimedId(record.value(UIF::uid, runtime::Json()));
    if (!id) {
        socialManager().onUserInfoReceivingError(nullptr);
        return;
    }
    if (ownId) *ownId = *id;
    socialManager().onUserDataReceived(record);
}

void PageProxy::deliverFriends(bool app, const runtime::Json& list) {
    if (app) socialManager().onAppFriendsReceived(list);
    else socialManager().onAllFriendsReceived(list);
}

runtime::Json PageProxy::takeGatheredFriends(std::optional<runtime::Json>& accumulator, bool app) {
    // The accumulator must hold a value on entry. Moving from it leaves the optional engaged, so
    // the reset is what marks the gathering as ended.
    runtime::Json all = std::move(*accumulator);
    accumulator.reset();
    // The name has to match the one `requestPagedFriends` used, or that call stays open and its
    // time-out still runs.
    calls().settle(app ? "appFriends" : "friends");
    return all;
}

void PageProxy::requestPagedFriends(bool app, std::optional<runtime::Json>& accumulator, const std::string& errorAnswer,
                                    const std::string& function, const runtime::Json& args) {
    const char* name = app ? "appFriends" : "friends";
    auto fail = [this, app](const runtime::Json& error) {
        if (app) socialManager().onAppFriendsReceivingError(error);
        else socialManager().onAllFriendsReceivingError(error);
    };
    // The accumulator is captured by reference and must live as long as the listener. It is
    // emptied and the call settled before the manager hears of the error, so a new request made
    // from inside that report is not wiped out afterwards.
    calls().listen(errorAnswer, [this, &accumulator, name, fail](const runtime::Json& answer) {
        accumulator.reset();
        calls().settle(name);
        fail(PageCalls::arg(answer, 0));
    });
    // An empty array, unlike an empty optional, says that pages are expected. It is set before the
    // request so that a page delivered at once has somewhere to go.
    accumulator = runtime::Json::array();
    calls().request(name, function, args, {}, [&accumulator, fail] {
        accumulator.reset();
        fail(runtime::Json{{"message", "timeout"}});
    });
}

}  // namespace game
