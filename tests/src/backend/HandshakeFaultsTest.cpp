// The start-up handshake against a game server that cannot be used: the
// facade over the offline-first connection and the HTTPS transport, as the
// hub makes them, over a real local save. A server that refuses connections,
// or an address the transport cannot use, ends the login in the reload
// dialog within the connection's bounds; a Reload (a new facade over the same
// save) tries again and logs in once the server answers.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "BackendTestServer.h"
#include "SaveFixture.h"
#include "backend/BackendServer.h"
#include "backend/connection/BackendHttpTransport.h"
#include "backend/mobile/MobileBackendConnection.h"
#include "backend/mobile/emulator/data/ServerEmulatorData.h"
#include "backend/mobile/emulator/handlers/EmulatorHandlerTable.h"
#include "core/localization/BaseLocProvider.h"
#include "core/localization/Localization.h"
#include "core/network/NetworkStatusEvent.h"
#include "runtime/Clock.h"
#include "runtime/Files.h"

using namespace game;
using runtime::Json;

namespace {

struct GameStrings {
    GameStrings() {
        const auto text = runtime::Files::readFile(std::string(VELKARO_SOURCE_DIR) + "/content/strings/strings.json");
        Localization::init(std::make_shared<LocProvider>(runtime::toString(text.value()), "strings.json"), VLocale::EN);
    }
    ~GameStrings() { Localization::reset(); }
};

class Network : public INetworkManager {
public:
    bool available = true;
    void alertNoInternet(std::function<void()>, bool) override {}
    bool isAvailable() const override { return available; }
    bool isWiFi() const override { return available; }
    void destroy() override {}
};

// A port of 127.0.0.1 where nothing listens: connections to it are refused.
int closedPort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(s);
    return ntohs(address.sin_port);
}

// The HTTPS transport, counting what it is handed.
class CountingTransport : public IBackendTransport {
public:
    CountingTransport(runtime::HttpClient& http, BackendSettings settings)
        : inner_(std::make_shared<BackendDataCryptographer>(TEST_CIPHER_PASSWORD, TEST_SIGNING_KEY), http,
                 std::move(settings)) {}
    void sendMessage(const BackendMessage& m, const std::string& host, Callback callback) override {
        ++*count;
        inner_.sendMessage(m, host, std::move(callback));
    }
    void setSessionKey(std::string key) override { inner_.setSessionKey(std::move(key)); }
    std::optional<std::string> refusal(const std::string& host) const override { return inner_.refusal(host); }
    std::shared_ptr<int> count = std::make_shared<int>(0);

private:
    BackendHttpTransport inner_;
};

struct Device {
    TemporarySave store;
    runtime::ManualClock clock{0, 1'767'000'000'000};
    runtime::ScopedClock installed{clock};
    runtime::Timers timers{clock};
    DelayedCall dc;
    Network network;
    runtime::HttpClient http;
    void frame() {
        http.waitAndPoll(5);
        dc.advanceTime(0.1);
        clock.advance(100);
        timers.update();
    }
};

// One start of the game: a new facade over the device's save, as the hub
// makes one for the first start and for every Reload.
struct Start {
    Device& device;
    std::vector<std::string> log;
    std::shared_ptr<int> sends;
    std::unique_ptr<ServerEmulatorData> data;
    MobileBackendConnection* connection = nullptr;
    std::unique_ptr<BackendServer> server;

    explicit Start(Device& d, bool allowHttp = false) : device(d) {
        d.store.reopen();
        data = std::make_unique<ServerEmulatorData>(
            d.store.save(), ServerEmulatorLevelsData::Places{d.store.folder() / "storage", d.store.folder() / "packed", {}, {}});
        MobileBackendConnection::Services services;
        services.data = data.get();
        services.handlers = makeEmulatorHandlerTable(*data, [] { return std::unique_ptr<ILevelsLoader>(); });
        services.delayedCall = &d.dc;
        services.network = &d.network;
        services.version = "0.1.0";
        BackendSettings settings;
        settings.caFile = TestCertificates::get().caFile;
        settings.connectTimeoutMs = 500;
        settings.timeoutMs = 2000;
        settings.allowPlainHttp = allowHttp;
        auto transport = std::make_unique<CountingTransport>(d.http, settings);
        sends = transport->count;
        auto made = std::make_unique<MobileBackendConnection>(
            std::move(transport), std::make_shared<BackendDataCryptographer>(TEST_CIPHER_PASSWORD, TEST_SIGNING_KEY),
            d.timers, d.store.save(), std::move(services));
        connection = made.get();
        BackendServer::Hooks hooks;
        hooks.showReloadDialog = [this](const std::string& text) { log.push_back("reload: " + text); };
        hooks.showForcedUpdateDialog = [this] { log.push_back("update dialog"); };
        hooks.loggedIn = [this] { log.push_back("logged in"); };
        hooks.loginFailed = [this] { log.push_back("login failed"); };
        hooks.version = "0.1.0";
        server = std::make_unique<BackendServer>(std::move(made), hooks);
    }
    ~Start() { server.reset(); }
    // Connects and runs frames until the handshake ends (at most `frames`).
    void connect(const std::string& host, int frames = 3000) {
        server->connect(nullptr, host, [](const Json&) {});
        for (int i = 0; i < frames && !ended(); ++i) device.frame();
    }
    bool ended() const {
        return std::find(log.begin(), log.end(), "logged in") != log.end() ||
               std::find(log.begin(), log.end(), "login failed") != log.end();
    }
};

// What a server answers to a login: enough of the player's state for the
// emulator to take it.
Json loginAnswer() {
    Json islands = Json::array();
    for (int n = 1; n <= 13; ++n) islands.push_back({{"id", n}, {"levels", 20}});
    return {{"data",
             {{"constants", {{"islands_count", 13}, {"max_lives_count", 5}}},
              {"prices", {{"boosters", 1000}, {"wild_card", 2000}}},
              {"islands", islands},
              {"progress", Json::object()},
              {"client_values", Json::object()},
              {"market", {{"coins", Json::array()}}},
              {"sale", Json::object()},
              {"bonuses", Json::object()},
              {"totem", Json::object()}}},
            {"profile",
             {{"coins", 4321}, {"lives", {{"count", 3}, {"refillFree", false}}}, {"wildCards", 2},
              {"boosters", Json::array()}, {"userId", "u-77"}, {"server", "s1"}}}};
}

}  // namespace

TEST(HandshakeFaults, ARefusingServerEndsTheLoginInTheReloadDialogAndAReloadLogsInOnceItAnswers) {
    GameStrings strings;
    const std::vector<std::string> failed = {"reload: " + loc("connection_error_desc"), "login failed"};
    BackendTestServer server;  // outlives the device's HTTP client and its open connections
    Device device;
    {
        // An earlier run left a command in the saved queue.
        Start earlier(device);
        device.network.available = false;
        earlier.connection->sendMessage(BackendMessage("log", "history", 7), nullptr);
        for (int i = 0; i < 3; ++i) device.frame();
        ASSERT_EQ(earlier.connection->queue().size(), 1u);
        device.network.available = true;
    }

    const int64_t startedAt = device.clock.monotonicMs();
    {
        Start start(device);
        start.connect("https://127.0.0.1:" + std::to_string(closedPort()));
        EXPECT_EQ(start.log, failed);
        EXPECT_FALSE(start.server->loggedIn());
        EXPECT_GE(*start.sends, 1);
        EXPECT_LE(*start.sends, MobileBackendConnection::MAX_WAITING_ATTEMPTS) << "attempts are bounded";
        EXPECT_LE(device.clock.monotonicMs() - startedAt, MobileBackendConnection::MAX_WAITING_MS);
        EXPECT_EQ(start.connection->queue().size(), 1u) << "the saved command stays for a later start";
        EXPECT_EQ(start.connection->queue().internetRequireMessagesCount(), 0);
    }

    // Reload: the server answers now.
    server.script("auth/login", {BackendTestServer::Mode::Answer, loginAnswer()});
    Start reload(device);
    reload.connect(server.host());
    EXPECT_EQ(reload.log, std::vector<std::string>{"logged in"});
    EXPECT_TRUE(reload.server->loggedIn());
    std::vector<std::string> paths;
    for (const auto& r : server.requests()) paths.push_back(r.path);
    EXPECT_EQ(paths, (std::vector<std::string>{"log/history", "auth/version", "auth/login"}));
}

TEST(HandshakeFaults, AnAddressThatCannotBeUsedFailsTheLoginAtOnceWithoutASend) {
    GameStrings strings;
    const std::vector<std::string> failed = {"reload: " + loc("connection_error_desc"), "login failed"};
    const std::string port = std::to_string(closedPort());
    for (const std::string& host :
         std::vector<std::string>{"http://127.0.0.1:" + port, "ftp://127.0.0.1:" + port, "https://", "https://:443"}) {
        Device device;
        Start start(device);
        start.connect(host, 10);
        EXPECT_EQ(start.log, failed) << host;
        EXPECT_EQ(*start.sends, 0) << host;
        // Every later start of that run fails the same way, with no send.
        Start reload(device);
        reload.connect(host, 10);
        EXPECT_EQ(reload.log, failed) << host;
        EXPECT_EQ(*reload.sends, 0) << host;
    }
    // With the settings' rule plain http goes out: the refused connection
    // then fails the login within the bounds.
    Device device;
    Start start(device, true);
    start.connect("http://127.0.0.1:" + port);
    EXPECT_EQ(start.log, failed);
    EXPECT_GE(*start.sends, 1);
    EXPECT_LE(*start.sends, MobileBackendConnection::MAX_WAITING_ATTEMPTS);
}

// The saved commands go out before the version check; one the
// server refuses must not keep the game from logging in. An error status with
// an answer that deciphers is an error answer and takes the command out of the
// queue; one without an answer leaves it saved, and the handshake goes ahead
// of it.
TEST(HandshakeFaults, ASavedCommandTheServerRefusesDoesNotKeepTheGameFromLoggingIn) {
    GameStrings strings;
    struct Row {
        const char* name;
        BackendTestServer::Script refusal;
        std::size_t keptInTheQueue;
    };
    const std::vector<Row> rows = {
        {"an error status with an error answer",
         {BackendTestServer::Mode::Status, {{"error", {{"message", "unknown command"}}}}, 400}, 0},
        {"an error status with an answer that has no error", {BackendTestServer::Mode::Status, {{"data", 1}}, 409}, 0},
        {"an error status and nothing the client reads", {BackendTestServer::Mode::Status, nullptr, 500}, 1},
        {"a refusal without a body", {BackendTestServer::Mode::Status, nullptr, 403}, 1},
    };
    for (const Row& row : rows) {
        BackendTestServer server;  // outlives the device's HTTP client and its open connections
        Device device;
        {
            Start earlier(device);
            device.network.available = false;
            earlier.connection->sendMessage(BackendMessage("log", "history", 7), nullptr);
            for (int i = 0; i < 3; ++i) device.frame();
            device.network.available = true;
        }
        server.script("log/history", row.refusal);
        server.script("auth/login", {BackendTestServer::Mode::Answer, loginAnswer()});
        Start start(device);
        start.connect(server.host());
        EXPECT_EQ(start.log, std::vector<std::string>{"logged in"}) << row.name;
        EXPECT_TRUE(start.server->loggedIn()) << row.name;
        // The saved command first, then the handshake in its order (the
        // refused command may be tried again between its steps).
        std::vector<std::string> paths;
        for (const auto& r : server.requests())
            if (r.path != "log/history" || paths.empty()) paths.push_back(r.path);
        EXPECT_EQ(paths, (std::vector<std::string>{"log/history", "auth/version", "auth/login"})) << row.name;
        EXPECT_EQ(start.connection->queue().size(), row.keptInTheQueue) << row.name;
        // What stays goes out again after a Reload, the handshake ahead of it.
        if (row.keptInTheQueue) {
            Start reload(device);
            EXPECT_EQ(reload.connection->queue().size(), 1u) << row.name;
        }
    }
}
