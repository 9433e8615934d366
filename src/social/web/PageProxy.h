#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>

#include "runtime/HostingPage.h"
#include "runtime/Http.h"
#include "runtime/Json.h"
#include "runtime/Timers.h"
#include "social/AbstractSocialProxy.h"
#include "social/web/PageCalls.h"

namespace game {

// What a web network's proxy works through: the hosting page, the frame
// clock's timers (the page calls' time-outs, delays) and the HTTP client of
// photo uploads (none: the shared one).
struct PageEnv {
    runtime::HostingPage* page = nullptr;
    runtime::Timers* timers = nullptr;
    runtime::HttpClient* http = nullptr;
};

// The shared half of the web networks' proxies: the page calls, the launch
// parameters a proxy may write, and the checks every network's answers pass.
class PageProxy : public AbstractSocialProxy {
public:
    // The launch parameters a proxy may set from what the page hands over
    // (the names the game's own links and requests carry).
    static const std::set<std::string>& writableLaunchParameters();
    // The longest launch value or id taken from the page.
    static constexpr std::size_t MAX_PAGE_VALUE = 256;

    PageProxy(BaseSocialManager& manager, const PageEnv& env);

    PageCalls& calls() { return calls_; }
    // The launch parameters the last reading set (camp ids, the values a post
    // or request link carried back); the manager adds them to its own.
    const runtime::Json& launchWrites() const { return launchWrites_; }

    // `text` with every byte but the unreserved ones of an address as %XX.
    static std::string percentEncode(const std::string& text);
    // A user id as the page claims it: digits only (an optional leading "-"
    // for groups), at most 18 of them (a number the page and the game both
    // hold exactly); anything else is no id.
    static std::optional<std::string> claimedId(const runtime::Json& value);
    // A launch value as text: a bounded text or number, else none.
    static std::optional<std::string> launchText(const runtime::Json& launch, const char* name);

    // The callbacks of a network's album → upload address chain (the page
    // calls are the same for every network: "getAlbums", "createAlbum",
    // "getUploadUrl"), and the album record's id field.
    struct AlbumChain {
        const char* albumsGot;
        const char* albumsDenied;
        const char* albumId;
        const char* albumCreated;
        const char* albumDenied;
        const char* uploadUrlGot;
        const char* uploadUrlDenied;
        // The album record's title field.
        const char* albumTitle = "title";
    };

protected:
    // Listens to the chain's callbacks; the upload address goes to `onUploadUrl`.
    void listenAlbumChain(const AlbumChain& chain, std::function<void(const runtime::Json& address)> onUploadUrl);
    // Only the album steps: the album found or made goes to `onAlbum` (a
    // network that uploads to an address of its own, not the page's).
    void listenAlbums(const AlbumChain& chain, std::function<void(const runtime::Json& albumId)> onAlbum);
    // The photo post's first steps: the albums; the one titled `albumName`
    // (made when there is none) is asked for its upload address. Each step's
    // outcome, time-outs included, is told to the manager's photo chain.
    void startAlbumChain(const AlbumChain& chain, const std::string& albumName);

    // Hands the player's own record to the manager once its uid is an id
    // `claimedId` takes, storing that id first in `ownId` when one is given (so
    // what the manager does next sees it); a record without one is a failure
    // to get the user's data.
    void passOwnRecord(const runtime::Json& record, std::string* ownId = nullptr);

    // Hands a friends list to the manager: the app friends' or all friends'.
    void deliverFriends(bool app, const runtime::Json& list);
    // Takes what a paged friends list gathered (its accumulator is then empty)
    // and settles its call ("appFriends" or "friends").
    runtime::Json takeGatheredFriends(std::optional<runtime::Json>& accumulator, bool app);
    // Asks the page's `function` for a paged friends list (the app friends' or
    // all friends'), whose pages the network's own listener gathers into
    // `accumulator`, a member of the proxy. The page's `errorAnswer` or the
    // time-out drops what was gathered and tells the manager of the error.
    void requestPagedFriends(bool app, std::optional<runtime::Json>& accumulator, const std::string& errorAnswer,
                             const std::string& function, const runtime::Json& args);

    // Sets a launch parameter when its name is writable and its value bounded;
    // answers whether it was set.
    bool writeLaunch(const std::string& name, const std::string& value);
    void clearLaunchWrites() { launchWrites_ = runtime::Json::object(); }
    runtime::Timers& timers() { return *env_.timers; }
    runtime::HttpClient* http() const { return env_.http; }

private:
    PageEnv env_;
    PageCalls calls_;
    runtime::Json launchWrites_ = runtime::Json::object();
    std::string albumName_;
};

}  // namespace game
