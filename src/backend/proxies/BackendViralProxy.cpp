/*
 * Builds the player's social record from loosely typed fields and sends the social commands.
 * `socialConnect` merges the record with the login parameters and splits the recovery point from
 * the answer; `recoverProgress` and `declineRecovery` answer such a point with the same command,
 * told apart by `accepted`. Errors in answers are logged and the callbacks still run.
 */
#include "backend/proxies/BackendViralProxy.h"

#include "backend/message/BackendProtocol.h"
#include "backend/proxies/BackendAuthProxy.h"
#include "core/logger/Log.h"

namespace game {

namespace {

constexpr std::size_t MAX_TEXT_LENGTH = 2048;

// A social field as the server reads it: a text (numbers written out), empty when absent.
std::string textField(const Player& player, const char* name) {
    const runtime::Json& v = player.socialField(name);
    // A number 25 becomes "25"; null, booleans, arrays and objects become an empty text.
    std::string text = v.is_string() ? v.get<std::string>() : v.is_number() ? v.dump() : std::string();
    if (text.size() > MAX_TEXT_LENGTH) text.resize(MAX_TEXT_LENGTH);
    return text;
}

uint32_t ageOf(const Player& player) {
    const runtime::Json& v = player.socialField("age");
    const double n = v.is_number() ? v.get<double>() : 0;
    // Converting a double outside the uint32 range is undefined, so the range is checked first.
    // 17.9 gives 17; -3, NaN and an age stored as text give 0.
    return n > 0 && n < 4294967295.0 ? uint32_t(n) : 0;
}

}  // namespace

runtime::Json BackendViralProxy::getPlayerSocialData(const Player& player) {
    if (player.socialId().empty()) return nullptr;
    const std::string gender = textField(player, "gender");
    runtime::Json record = runtime::Json::object();
    record["firstName"] = textField(player, "first_name");
    record["lastName"] = textField(player, "last_name");
    record["age"] = ageOf(player);
    // Only the first letter is sent: "female" becomes "f", and an empty field becomes "m".
    record["gender"] = gender.empty() ? std::string("m") : gender.substr(0, 1);
    record["country"] = textField(player, "country");
    record["city"] = textField(player, "city");
    record["locale"] = textField(player, "locale");
    record["photoURL"] = textField(player, "photo");
    record["currency"] = textField(player, "currency");
    record["socialId"] = player.socialId();
    record["email"] = textField(player, "email");
    record["hoursOffset"] = BackendAuthProxy::hoursOffset();
    return record;
}

void BackendViralProxy::socialConnect(const Player& player, const runtime::Json& loginParams, ConnectCallback callback) {
    runtime::Json data = getPlayerSocialData(player);
    // A player without a social id gives null; an empty object lets the login parameters be sent
    // alone.
    if (!data.is_object()) data = runtime::Json::object();
    if (loginParams.is_object())
        for (const auto& [key, value] : loginParams.items()) data[key] = value;
    send(BackendProtocol::VIRAL_CONNECT, std::move(data), [this, callback](const BackendResponse& r) {
        checkResponseError(r);
        // A copy, because the recovery point is erased from it before the callback sees it.
        runtime::Json data = r.data();
        std::optional<ProgressRecoveryPoint> point;
        if (data.is_object() && data.contains("recoveryPoint")) {
            std::string error;
            // A null point is normal and gives no warning; an unreadable one is logged. Both reach
            // the callback as nullopt.
            if (!data["recoveryPoint"].is_null()) {
                point = ProgressRecoveryPoint::fromBackendData(data["recoveryPoint"], error);
                if (!point) Log::w("game::BackendViralProxy", "the connect answer's recovery point is dropped: " + error);
            }
            data.erase("recoveryPoint");
        }
        if (callback) callback(data, point);
    });
}

void BackendViralProxy::logout(DataCallback callback) {
    send(BackendProtocol::VIRAL_DISCONNECT, {{"hoursOffset", BackendAuthProxy::hoursOffset()}},
         [this, callback](const BackendResponse& r) {
             checkResponseError(r);
             if (callback) callback(r.data());
         });
}

void BackendViralProxy::recoverProgress(const ProgressRecoveryPoint& recoveryPoint, RecoverCallback callback) {
    send(BackendProtocol::VIRAL_RECOVER, {{"recoveryPoint", recoveryPoint.toObject()}, {"accepted", true}},
         [this, callback](const BackendResponse& r) {
             checkResponseError(r);
             // `ok` needs data and no error; the data is passed on even when `ok` is false.
             if (callback) callback(r.hasData() && !r.hasError(), r.data());
         });
}

// Sent without a callback, so this proxy does nothing with the answer.
void BackendViralProxy::declineRecovery() { send(BackendProtocol::VIRAL_RECOVER, {{"accepted", false}}); }

}  // namespace game
