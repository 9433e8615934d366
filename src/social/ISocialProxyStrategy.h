#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runtime/Json.h"

namespace game {

// A native social SDK as the mobile network's proxy uses it. Every answer is a
// callback; none is ever left unanswered (a missing answer of the SDK ends as
// a failure).
class ISocialProxyStrategy {
public:
    using Names = std::vector<std::string>;
    using NamesCallback = std::function<void(const Names&)>;
    using JsonCallback = std::function<void(const runtime::Json&)>;
    using Callback = std::function<void()>;
    using BoolCallback = std::function<void(bool)>;

    virtual ~ISocialProxyStrategy() = default;

    // The saved login: onSuccess(the token's permissions), or onFail() when
    // there is none. Never shows a login.
    virtual void connect(const Names& permissions, NamesCallback onSuccess, Callback onFail) = 0;
    // Shows the network's login: onSuccess(granted permissions), onCancelled()
    // when the player backs out, onFail(the error text, or null).
    virtual void login(const Names& permissions, NamesCallback onSuccess, Callback onCancelled, JsonCallback onFail) = 0;
    virtual void logout() = 0;
    virtual void getProfile(const Names& fields, JsonCallback onSuccess, JsonCallback onFail) = 0;
    // Every page joined; a broken page ends the list early, as a success.
    virtual void getGetAppFriends(const Names& fields, JsonCallback onSuccess, JsonCallback onFail) = 0;
    // The mobile path cannot post or take payments: `done(false)` at once.
    virtual void makePost(const runtime::Json& texts, const std::string& picUrl, const runtime::Json& customParams,
                          BoolCallback done) = 0;
    virtual void uploadPhotoOnSocialNetServerAndPost(const std::string& albumName, const std::vector<uint8_t>& photo,
                                                     const runtime::Json& postingData, BoolCallback done) = 0;
    virtual void showPayment(const runtime::Json& paymentData, BoolCallback done) = 0;
    // The network's own invitation window; the callback gets its outcome.
    virtual void showInviteDialog(JsonCallback callback) = 0;
    // A request carrying `data`; the callback gets the ids it reached (none on failure).
    virtual void notifyFriends(const Names& friendIds, const std::string& message, const std::string& data,
                               NamesCallback callback) = 0;
    // onSuccess(a record of user objects keyed by id).
    virtual void getUsers(const Names& ids, const Names& fields, JsonCallback onSuccess, JsonCallback onFail) = 0;
    virtual void getUser(const std::string& id, const Names& fields, JsonCallback onSuccess, JsonCallback onFail) = 0;
    virtual void getInvitableFriends(const Names& fields, JsonCallback onSuccess, JsonCallback onFail,
                                     int32_t limit = 2147483647) = 0;
    // How the strategy names itself in the log (never with a key).
    virtual std::string describe() const = 0;
};

}  // namespace game
