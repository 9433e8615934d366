/*
 * Drives a BackendServer over a scripted connection and compares what it sent and what reached its
 * hooks with an expected, ordered log. A Facade wires the two together, writes sends, dialogs and
 * hub calls into one list of strings, and scripts a handshake that succeeds; a test replaces
 * single answers before the message concerned goes out. Answers arrive during the send itself
 * until a test turns answerAtOnce off, after which they wait for deliver(). Tests that compare
 * dialog texts keep a GameStrings alive, because loc() reads the shared Localization it sets up.
 */
#include <gtest/gtest.h>

#include "backend/BackendGameProxy.h"
#include "backend/BackendServer.h"
#include "backend/ScriptedBackendConnection.h"
#include "core/localization/BaseLocProvider.h"
#include "core/localization/Localization.h"
#include "runtime/Files.h"

using namespace game;
using runtime::Json;

namespace {
// A proxy of the "game" area for the tests.
class TestGameProxy : public BaseBackendProxy {
public:
    // The name handed to the base decides the area: start() goes out as "game/start", although the
    // class here is called TestGameProxy.
    TestGameProxy() : BaseBackendProxy("BackendGameProxy") {}
    void start(Json data, BackendProxyEvent::Callback callback = nullptr) {
        send("start", std::move(data), std::move(callback));
    }
};

// The game's own string table, in English, for one test.
struct GameStrings {
    GameStrings() {
        const auto text = runtime::Files::readFile(std::string(VELKARO_SOURCE_DIR) + "/content/strings/strings.json");
        Localization::init(std::make_shared<LocProvider>(runtime::toString(text.value()), "strings.json"), VLocale::EN);
    }
    // Localization is shared by the whole process, so the table is taken down again and does not
    // carry over into the next test.
    ~GameStrings() { Localization::reset(); }
};

struct Facade {
    // Not owned: the server holds the connection, so this pointer is good for as long as `server`
    // lives.
    ScriptedBackendConnection* connection = nullptr;
    std::unique_ptr<BackendServer> server;
    std::vector<std::string> log;  // what the player was shown and what the hub heard
    std::vector<Json> profiles;

    Facade() {
        auto scripted = std::make_unique<ScriptedBackendConnection>();
        // The raw pointer has to be taken before the unique_ptr is moved into the server below;
        // afterwards `scripted` is empty.
        connection = scripted.get();
        connection->answerAtOnce = true;
        // Sends go into the same list as the hooks' entries, which lets a test check the order
        // between the two, for example that a held command leaves before "logged in".
        connection->onSent = [this](const BackendMessage& m) { log.push_back("sent " + m.path()); };
        BackendServer::Hooks hooks;
        hooks.showReloadDialog = [this](const std::string& text) { log.push_back("reload: " + text); };
        hooks.showForcedUpdateDialog = [this] { log.push_back("update dialog"); };
        hooks.loggedIn = [this] { log.push_back("logged in"); };
        hooks.loginFailed = [this] { log.push_back("login failed"); };
        // The version request carries this string; the login test at BackendAuthProxy expects
        // {"version": "0.1.0"}.
        hooks.version = "0.1.0";
        server = std::make_unique<BackendServer>(std::move(scripted), hooks);
        server->setOnProfileUpdate([this](const Json& p) { profiles.push_back(p); });
        server->registerProxy(std::make_unique<TestGameProxy>());
        // Default handshake: no update is required and the login returns data, so a plain
        // connect() ends logged in.
        answer("auth", "version", {{"data", {{"isUpdateRequired", false}}}});
        answer("auth", "login", {{"data", {{"user", 1}}}});
    }
    // Scripts the answer for one title and event. A later call for the same pair replaces the
    // earlier one, which is how tests override the constructor's defaults. The document is
    // captured by value because the handler outlives this call.
    void answer(const std::string& title, const std::string& event, Json document) {
        connection->on(title, event, [document](const BackendMessage&) { return BackendResponse(document); });
    }
    void connect(const std::string& host = "127.0.0.1:8443") {
        server->connect(nullptr, host, [this](const Json& data) { log.push_back("connected " + data.dump()); });
    }
    TestGameProxy& game() { return *server->getProxyByClass<TestGameProxy>(); }
};
}  // namespace

TEST(BackendServer, HandshakeEndsInLoginUpdateOrReload) {
    GameStrings strings;
    // loc() needs the string table, so `strings` has to be built before this line.
    const std::string reload = "reload: " + loc("connection_error_desc");
    struct Row {
        const char* name;
        Json version, login;
        std::vector<std::string> log;
    };
    // Each row gives the two handshake answers and the exact log they lead to. Rows that stop at
    // the version step have no "sent auth/login" entry; a failure at either step shows the reload
    // dialog first and reports "login failed" second, while a required update ends in its own
    // dialog with no failure reported.
    const std::vector<Row> rows = {
        {"login",
         {{"data", {{"isUpdateRequired", false}}}},
         {{"data", {{"user", 1}}}},
         {"sent auth/version", "sent auth/login", "connected {\"user\":1}", "logged in"}},
        {"update required", {{"data", {{"isUpdateRequired", true}}}}, Json::object(), {"sent auth/version", "update dialog"}},
        {"version without data", {{"error", {{"message", "boom"}}}}, Json::object(),
         {"sent auth/version", reload, "login failed"}},
        {"login error", {{"data", Json::object()}}, {{"error", {{"message", "Bad thing"}}}},
         {"sent auth/version", "sent auth/login", reload, "login failed"}},
    };
    for (const Row& row : rows) {
        // A fresh facade for each row, so the log starts empty and can be compared as a whole.
        Facade f;
        f.answer("auth", "version", row.version);
        f.answer("auth", "login", row.login);
        f.connect();
        EXPECT_EQ(f.log, row.log) << row.name;
        EXPECT_EQ(f.server->loggedIn(), std::string(row.name) == "login") << row.name;
    }

    for (const auto& [given, used] : std::vector<std::pair<std::string, std::string>>{
             {"127.0.0.1:8443", "https://127.0.0.1:8443"},
             {"http://h", "http://h"},
             {"https://h", "https://h"},
             {"HTTPS://h:1/api", "https://h:1/api"},
             {"httpd.example.com", "https://httpd.example.com"},
             {"https.example.com:8443", "https://https.example.com:8443"},
             {"ftp://h", "ftp://h"}}) {
        Facade f;
        f.connect(given);
        EXPECT_EQ(f.connection->serverHost, used);
    }
}

// Starts two commands before connect() and expects them to wait in order. They leave once the
// login answer is in, ahead of the connect callback and the loggedIn hook.
TEST(BackendServer, CommandsBeforeLoginGoOutAfterItAndBeforeTheConnectCallback) {
    Facade f;
    f.answer("auth", "login", {{"data", {{"session_key", "sk"}}}});
    f.game().start(1);
    f.game().start(2);
    EXPECT_TRUE(f.log.empty()) << "held until login";
    f.connect();
    EXPECT_EQ(f.log, std::vector<std::string>({"sent auth/version", "sent auth/login", "sent game/start",
                                               "sent game/start", "connected {\"session_key\":\"sk\"}", "logged in"}));
    // The payloads 1 and 2 tell the two held commands apart; the first one sent must be the first
    // one started.
    EXPECT_EQ(f.connection->sentWith("game", "start").at(0).data(), 1);
    // The key from the login answer is handed on to the connection.
    EXPECT_EQ(f.connection->sessionKey, "sk");
}

TEST(BackendServer, KnownServerErrorsEndInTheReloadDialogAndOthersReachTheProxy) {
    GameStrings strings;
    struct Row {
        Json answer;
        std::string shown;  // empty: no dialog
        bool called, profile;
    };
    // The dialog text has a {0} placeholder for a number of minutes. It is filled with 25 here to
    // build the expected text, and the last check of the test makes sure the table's sentence
    // really had the placeholder in that spot.
    std::string inactive = loc("client_inactive_desc");
    if (auto at = inactive.find("{0}"); at != std::string::npos) inactive.replace(at, 3, "25");
    // The first three messages are ones the facade handles itself: it shows a dialog, the proxy's
    // callback is not called, and a profile in the same answer is not passed on, as the coins 1
    // row shows. "Not enough coins" is an ordinary error, so both the callback and the profile
    // update happen, just as for an answer with data.
    const std::vector<Row> rows = {
        {{{"error", {{"message", "Invalid session key"}}}, {"profile", {{"coins", 1}}}}, loc("session_error_desc"), false,
         false},
        {{{"error", {{"message", "No such online user"}}}}, inactive, false, false},
        {{{"error", {{"message", "Invalid login data"}}}}, loc("auth_error_desc"), false, false},
        {{{"error", {{"message", "Not enough coins"}}}, {"profile", {{"coins", 2}}}}, "", true, true},
        {{{"data", 1}, {"profile", {{"coins", 3}}}}, "", true, true},
    };
    for (const Row& row : rows) {
        Facade f;
        f.connect();
        // Drops the handshake's entries, so that what follows comes from the "start" command
        // alone.
        f.log.clear();
        f.answer("game", "start", row.answer);
        int called = 0;
        f.game().start(0, [&](const BackendResponse&) { ++called; });
        const bool shown = std::find(f.log.begin(), f.log.end(), "reload: " + row.shown) != f.log.end();
        EXPECT_EQ(shown, !row.shown.empty()) << row.answer.dump();
        EXPECT_EQ(called, row.called ? 1 : 0) << row.answer.dump();
        EXPECT_EQ(f.profiles.size(), row.profile ? 1u : 0u) << row.answer.dump();
    }
    EXPECT_NE(inactive.find("more than 25 minutes"), std::string::npos) << inactive;
}

TEST(BackendAuthProxy, LoginCarriesTheSocialRecordAndTheZoneOffset) {
    Facade f;
    // The first argument is the social record; the login must carry it unchanged under
    // "socialProfile". No connect callback is given, and the login still goes out.
    f.server->connect(Json{{"id", "vk1"}}, "h", nullptr);
    const auto logins = f.connection->sentWith("auth", "login");
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0].data()["socialProfile"], Json({{"id", "vk1"}}));
    EXPECT_EQ(logins[0].data()["hoursOffset"], BackendAuthProxy::hoursOffset());
    EXPECT_EQ(f.connection->sentWith("auth", "version").at(0).data(), Json({{"version", "0.1.0"}}));
}

// The round's proxy through the facade: a level request whose answer the
// facade keeps from it (a known server error ends in the reload dialog)
// still lets the next request go out; two validations in flight together
// each hear their own verdict.
TEST(BackendGameProxy, AGuardReopensAfterAnAnswerTheFacadeKeptAndEachValidationHearsItsOwnVerdict) {
    GameStrings strings;
    Facade f;
    f.answer("game", "request_level", {{"error", {{"message", "Invalid session key"}}}});
    f.connect();
    auto& proxy = *f.server->getProxyByClass<BackendGameProxy>();
    int levelAnswers = 0;
    const auto request = [&] {
        proxy.requestLevel(LevelId(1, 1), 0, [&](std::optional<std::string>, int32_t, bool, const Json&) {
            ++levelAnswers;
        });
    };
    // The handshake above needed immediate answers. From here on they are held back, so a request
    // can be observed while it waits.
    f.connection->answerAtOnce = false;
    request();
    request();  // refused: the first one waits
    EXPECT_EQ(f.connection->sentWith("game", "request_level").size(), 1u);
    EXPECT_TRUE(proxy.isLevelRequestWaiting());
    // The held answer is the "Invalid session key" error, which the facade turns into a dialog.
    // The proxy's callback stays silent, yet its waiting flag must be cleared, or no later level
    // request could go out.
    f.connection->deliver();
    EXPECT_EQ(levelAnswers, 0) << "the facade kept the answer from the proxy";
    EXPECT_NE(std::find(f.log.begin(), f.log.end(), "reload: " + loc("session_error_desc")), f.log.end());
    EXPECT_FALSE(proxy.isLevelRequestWaiting());
    request();
    // The count covers the whole test: the first request and this one, with the refused one
    // missing.
    EXPECT_EQ(f.connection->sentWith("game", "request_level").size(), 2u);

    f.answer("game", "end", {{"data", {{"valid", true}}}});
    std::vector<std::string> verdicts;
    BackendGameProxy::GameEndReport report;
    proxy.validateGame(report, [&](bool valid) { verdicts.push_back(std::string("first ") + (valid ? "valid" : "not")); });
    // The script changes between the two sends, and nothing is delivered until both are out. The
    // expected verdicts hold because an answer is fixed when its message is sent; the first
    // validation keeps "valid" although the script now says otherwise.
    f.answer("game", "end", {{"data", {{"valid", false}}}});
    proxy.validateGame(report, [&](bool valid) { verdicts.push_back(std::string("second ") + (valid ? "valid" : "not")); });
    f.connection->deliver();
    EXPECT_EQ(verdicts, (std::vector<std::string>{"first valid", "second not"}));
}
