/*
 * Handles the version check and the login, where login is the point at which offline play and the
 * server's state meet. Before sending, a round left open is closed and the stored changes are
 * packed into the command. The answer is checked, replaces the mirror, and may start a cleanup and
 * download of level files that end in callbacks. What those later steps need is kept in members,
 * and finish answers from the mirror, not from the response.
 */
#include "backend/mobile/emulator/handlers/auth/AuthEmulatorHandlers.h"

#include "backend/mobile/emulator/data/HttpLevelFilesFetcher.h"
#include "backend/mobile/emulator/data/JsonFields.h"
#include "backend/mobile/emulator/data/LevelsLoader.h"
#include "backend/mobile/emulator/data/ServerEmulatorData.h"
#include "core/logger/Log.h"
#include "runtime/Clock.h"

namespace game {

namespace {
bool isWebAddress(const std::string& url) { return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0; }
}  // namespace

void AuthValidateVersionEmulatorHandler::onServerRespond(const BackendResponse& response, BackendMessage& message,
                                                         Callback callback) {
    _message = message;
    respond(callback, response.data());
}

// Taking the progress changes empties them, so call this once for a message that is really going
// out; a second call would carry no progress.
runtime::Json addOfflineChanges(ServerEmulatorData& data, runtime::Json messageData) {
    if (!messageData.is_object()) messageData = runtime::Json::object();
    if (data.profile().userId()) {
        runtime::Json diff = data.profile().getChanges();
        diff["progress"] = data.progress().getChanges();
        messageData["profile"] = std::move(diff);
    }
    messageData["appsFlyerUID"] = data.environment().attributionId();
    runtime::Json timestamps = data.levels().getSeriesTimestampMap();
    // The value is a reference into the map, so the change lands there. It turns into a
    // floating-point number, a stored 42 becoming 43.0, and entries that are not numbers pass
    // unchanged.
    for (auto& [series, value] : timestamps.items())
        if (value.is_number()) value = value.get<double>() + 1;
    messageData["timestamp"] = std::move(timestamps);
    return messageData;
}

AuthLoginEmulatorHandler::AuthLoginEmulatorHandler(ServerEmulatorData& data, LoaderFactory loaderFactory)
    : AbstractEmulatorHandler(data), loaderFactory_(std::move(loaderFactory)) {
    // The default makes a new loader and fetcher for each update, while the HTTP client behind
    // them is the shared one.
    if (!loaderFactory_)
        loaderFactory_ = [] {
            return std::make_unique<LevelsLoader>(std::make_shared<HttpLevelFilesFetcher>(runtime::HttpClient::shared()));
        };
}

AuthLoginEmulatorHandler::~AuthLoginEmulatorHandler() { *alive_ = false; }

void AuthLoginEmulatorHandler::prepareBeforeServerSending(BackendMessage& message) {
    AbstractEmulatorHandler::prepareBeforeServerSending(message);
    runtime::Json data = message.data().is_object() ? message.data() : runtime::Json::object();
    const auto social = json::member(data, "socialProfile");
    const auto socialId = json::member(social, "socialId");
    // A login without a usable social id stores null, so the id of an earlier social login does
    // not linger.
    _data.socialId().setValue(socialId.is_string() || socialId.is_number() ? socialId : runtime::Json());

    // A round left running when the application ended is closed now, and costs
    // a life unless it was a tutorial level or its play never began (its level
    // could not be loaded); that life is part of the diff.
    if (_data.game().currentLevelId()) {
        // Both flags belong to the open round, so they are read before it is reset. The life is
        // spent before addOfflineChanges collects the profile diff; later it would miss this
        // login.
        const bool charged = !_data.game().isLearning() && _data.game().started();
        _data.game().resetCurrent();
        if (charged) _data.profile().spendLife();
    }
    message = withData(message, addOfflineChanges(_data, std::move(data)));
    // The base call remembered the command without the added fields, so it is stored again in its
    // final form.
    _message = message;
}

bool AuthLoginEmulatorHandler::handleResponse(const BackendResponse& response) {
    _error = response.error();
    if (response.hasError()) return false;
    // An answer with neither error nor data counts as success and leaves the mirror alone; the
    // login is then answered from what is stored.
    if (!response.hasData()) return true;
    // The check comes before clear, so a refused answer costs the player nothing that is stored.
    if (auto problem = ServerEmulatorData::checkLoginData(response.data(), response.profile())) {
        Log::w("AuthLoginEmulatorHandler", "login answer refused: " + *problem);
        _error = {{"message", *problem}};
        return false;
    }
    const runtime::Json& data = response.data();
    const std::optional<std::string> player = _data.profile().userId();
    const runtime::Json named = json::member(response.profile(), "userId");
    // The flag is true only if the answer names the stored player by a string: stored "17" matches
    // "17", but a numeric 17, a missing id or no stored player gives false. It has to be worked
    // out before the mirror is rebuilt.
    _data.clear(player && named.is_string() && named.get<std::string>() == *player);
    _data.parseLoginData(data, response.profile());
    _updatedLevels = json::member(data, "updatedLevels");
    _isUpdateAvailable = json::member(data, "isUpdateAvailable");
    _recoveryPoint = json::member(data, "recoveryPoint");
    const auto folders = json::member(data["constants"], "level_folder_names");
    if (folders.is_object())
        for (const auto& [kind, folder] : folders.items())
            if (folder.is_string()) _actualLevelFolders.push_back(folder.get<std::string>());
    return true;
}

void AuthLoginEmulatorHandler::onServerRespond(const BackendResponse& response, BackendMessage& message,
                                               Callback callback) {
    _message = message;
    // handleResponse can succeed without setting this, and a value left from an earlier login
    // would then start that update again.
    _updatedLevels = nullptr;
    if (!handleResponse(response)) {
        respond(callback, nullptr, nullptr, _error);
        return;
    }
    _callback = std::move(callback);
    // Without an update description there is nothing to clean up or load, so the answer goes out
    // within this call.
    if (!_updatedLevels.is_object()) {
        finish();
        return;
    }
    const std::string url = json::textOr(json::member(_updatedLevels, "url"));
    if (isWebAddress(url))
        _data.levels().setBaseLevelsURL(url);
    else if (!url.empty())
        Log::w("AuthLoginEmulatorHandler", "ignored the level server address " + url + ": not a web address");
    // The callbacks below may run after this handler is gone. Locking fails once alive_ is
    // destroyed, so the test has to come before any member is touched. alive_ is declared last and
    // therefore destroyed first, ahead of loader_.
    std::weak_ptr<bool> alive = alive_;
    _data.levels().deleteUnnecessarySeries(_actualLevelFolders, [this, alive] {
        if (!alive.lock()) return;
        // The cleanup runs even when the address is missing or was refused; only the download is
        // skipped.
        if (!isWebAddress(json::textOr(json::member(_updatedLevels, "url")))) {
            finish();
            return;
        }
        // Held in a member so that the loader outlives this callback while its work goes on. It
        // needs the emulator data before load is called.
        loader_ = loaderFactory_();
        loader_->setServerEmulatorData(&_data);
        loader_->load(
            _updatedLevels,
            [this, alive] {
                if (alive.lock()) finish();
            },
            [this, alive](const LoadingError& error) {
                if (!alive.lock()) return;
                // The game goes on with the files it has.
                Log::e("LevelsUpdateError", error.message);
                finish();
            });
    });
}

runtime::Json AuthLoginEmulatorHandler::loginPayload(ServerEmulatorData& data, const runtime::Json& isUpdateAvailable,
                                                     const runtime::Json& recoveryPoint) {
    // Reads the mirror alone, apart from the two values passed in. The bonusCoins part is worked
    // out against the current clock, so two payloads from the same mirror can differ, and invites
    // is always an empty list.
    runtime::Json payload{{"constants", data.constants().toObject()},
            {"prices", data.prices().toObject()},
            {"bonuses", data.bonuses().toObject()},
            {"client_values", data.clientValues().toObject()},
            {"progress", data.progress().toObject()},
            {"islands", data.islands().getValue()},
            {"rewards", data.mail().getRewards()},
            {"requestsToUser", data.mail().getRequestsTo()},
            {"requestsFromUser", data.mail().getRequestsFrom()},
            {"totem", data.minigame().toObject()},
            {"invites", runtime::Json::array()},
            {"market", data.market().toObject()},
            {"sale", data.sale().toObject()},
            {"bonusCoins", data.freeCoins().loginObject(
                               ServerEmulatorFreeCoinsData::settingsOf(data.constants().value("constants_bonus_coins")),
                               runtime::Clock::instance().epochMs())},
            {"isUpdateAvailable", isUpdateAvailable},
            {"recoveryPoint", recoveryPoint}};
    // The purchase log's figures pass through as the server sent them.
    if (const runtime::Json logStats = data.logStats().toObject(); logStats.is_object())
        for (const char* key : {"stats", "paidMoney", "timestamp"})
            if (logStats.contains(key) && !logStats[key].is_null()) payload[key] = logStats[key];
    return payload;
}

void AuthLoginEmulatorHandler::finish() {
    // Moved out first, so a new login started from inside the callback can store its own without
    // losing it. A moved-from std::function has no defined content, hence the explicit null; a
    // second finish then calls nobody.
    Callback callback = std::move(_callback);
    _callback = nullptr;
    respond(callback, loginPayload(_data, _isUpdateAvailable, _recoveryPoint), _data.profile().toObject());
}

}  // namespace game
