#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Json.h"

namespace game {

// The native social SDK as the game needs it: our own small interface, so the
// strategy above it is the same whichever SDK binding stands behind it. Every
// answer is a callback the SDK may call later; an SDK may never answer (the
// strategy bounds its waits).
class IFacebookSdk {
public:
    using Names = std::vector<std::string>;

    struct LoginOutcome {
        enum class Kind { Success, Cancelled, Failed };
        Kind kind = Kind::Failed;
        Names permissions;    // granted, on success
        runtime::Json error;  // the error text, or null
    };

    virtual ~IFacebookSdk() = default;

    // Starts the SDK for the application id; `ready` once it is.
    virtual void init(const std::string& appId, std::function<void()> ready) = 0;
    // The permissions of the saved access token, or none without a token.
    virtual std::optional<Names> accessTokenPermissions() const = 0;
    virtual void login(const Names& readPermissions, std::function<void(const LoginOutcome&)> done) = 0;
    virtual void logout() = 0;
    // A graph request; the answer is the parsed JSON, null when there was none.
    virtual void graphRequest(const std::string& path, const runtime::Json& params, const std::string& method,
                              std::function<void(const runtime::Json& answer)> done) = 0;
    // The game-request dialog; the answer, null when there was none.
    virtual void gameRequestDialog(const std::string& message, const Names& recipients, const std::string& data,
                                   std::function<void(const runtime::Json& answer)> done) = 0;
    // The app-invite dialog; its outcome.
    virtual void appInviteDialog(const std::string& appLinkUrl, const std::string& previewImageUrl,
                                 std::function<void(const runtime::Json& outcome)> done) = 0;
    // One app event with its parameters (numbers, texts and flags only).
    virtual void logEvent(const std::string& name, const runtime::Json& parameters) = 0;
};

}  // namespace game
