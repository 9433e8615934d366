// The game's server client as the hub makes it: the facade over the
// offline-first connection, the emulator's handlers and the build's local
// server, over a local save in a temporary folder, with no network.
#include <gtest/gtest.h>

#include "backend/BackendGameProxy.h"
#include "backend/BackendServer.h"
#include "backend/mobile/MobileBackendSetup.h"
#include "backend/proxies/BackendFriendsProxy.h"
#include "backend/proxies/BackendMailProxy.h"
#include "backend/proxies/BackendMarketProxy.h"
#include "backend/mobile/emulator/LocalEmulatorServer.h"
#include "backend/mobile/save/MobileBackendMessagesQueue.h"
#include "core/save/SharedObjectSaveManager.h"
#include "core/network/NetworkStatusEvent.h"
#include "configuration/Constants.h"
#include "configuration/IslandsStorage.h"
#include "configuration/PricesStorage.h"
#include "platform/runtime/TempFolder.h"
#include "runtime/Clock.h"
#include "runtime/Files.h"
#include "runtime/SharedObject.h"

using namespace game;
using runtime::Json;

namespace {

class NoNetwork : public INetworkManager {
public:
    int alerts = 0;
    void alertNoInternet(std::function<void()>, bool) override { ++alerts; }
    bool isAvailable() const override { return false; }
    bool isWiFi() const override { return false; }
    void destroy() override {}
};

// Notes what the facade hands to the connection, in order.
class Recording : public IBackendConnection {
public:
    Recording(std::unique_ptr<MobileBackendConnection> inner, std::vector<std::string>& log)
        : inner(std::move(inner)), log_(log) {}
    void sendMessage(BackendMessage m, Callback callback) override {
        log_.push_back("sent " + m.path());
        inner->sendMessage(std::move(m), std::move(callback));
    }
    void setServerHost(std::string host) override { inner->setServerHost(std::move(host)); }
    void setSessionKey(std::string key) override { inner->setSessionKey(std::move(key)); }
    std::unique_ptr<MobileBackendConnection> inner;

private:
    std::vector<std::string>& log_;
};

struct Device {
    TempFolder home;  // the device's local save and level folders
    runtime::ManualClock clock{0, 1'767'000'000'000};
    runtime::ScopedClock installed{clock};
    runtime::Timers timers{clock};
    DelayedCall dc;
    NoNetwork network;
    Device() { resetStorages(); }
    ~Device() { resetStorages(); }
    static void resetStorages() {
        Constants::reset();
        PricesStorage::reset();
        IslandsStorage::reset();
    }
    void frame() {
        dc.advanceTime(0.016);
        clock.advance(16);
        timers.update();
    }
};

// One run of the game: a new facade and connection over the device's save.
struct GameRun {
    std::vector<std::string> log;
    std::vector<Json> profiles;
    Json loginData;
    Recording* connection = nullptr;
    std::unique_ptr<BackendServer> server;
    Device& device;

    explicit GameRun(Device& d) : device(d) {
        MobileBackendOptions options;
        options.timers = &d.timers;
        options.delayedCall = &d.dc;
        options.network = &d.network;
        options.version = "0.1.0";
        const std::filesystem::path source(VELKARO_SOURCE_DIR);
        options.levelPlaces = {runtime::Files::storageFolder(), source / "content", {}, {}};
        options.localServer = true;
        options.firstStartFile = source / LocalEmulatorServer::FIRST_START_PATH;
        // No level server exists: a download would be a fault.
        options.loaderFactory = []() -> std::unique_ptr<ILevelsLoader> { throw std::logic_error("no level server"); };
        auto recording = std::make_unique<Recording>(makeMobileBackendConnection(std::move(options)), log);
        connection = recording.get();
        BackendServer::Hooks hooks;
        hooks.showReloadDialog = [this](const std::string& text) { log.push_back("reload: " + text); };
        hooks.loginFailed = [this] { log.push_back("login failed"); };
        hooks.version = "0.1.0";
        server = std::make_unique<BackendServer>(std::move(recording), hooks);
        server->setOnProfileUpdate([this](const Json& p) { profiles.push_back(p); });
    }
    BackendGameProxy& game() { return *server->getProxyByClass<BackendGameProxy>(); }
    void connect() {
        server->connect(nullptr, "local", [this](const Json& data) {
            loginData = data;
            log.push_back("connected");
            // What the hub does first with the payload.
            Constants::init(data["constants"]);
            PricesStorage::init(data["prices"]);
            IslandsStorage::init(data["islands"]);
        });
    }
    template <typename Done>
    bool until(Done done) {
        for (int i = 0; i < 200 && !done(); ++i) device.frame();
        return done();
    }
};

BackendGameProxy::GameEndReport wonRound() {
    BackendGameProxy::GameEndReport report;
    report.levelId = LevelId(1, 1);
    report.stars = {true, true, false};
    report.actionsLog = Json::array(
        {{{"action_name", "GameEndAction"}, {"win", true}, {"bonus_coins", 80}, {"completion_score", 900}}});
    return report;
}

}  // namespace

TEST(BackendEndToEnd, AColdStartWithNoNetworkLogsInPlaysARoundAndTheNextStartHasWhatItLeft) {
    Device device;
    {
        GameRun run(device);
        std::optional<std::string> url;
        Json levelError;
        // A round's command before the login waits for it.
        run.game().requestLevel(LevelId(1, 1), 0, [&](std::optional<std::string> u, int32_t, bool, const Json& e) {
            url = u;
            levelError = e;
            run.log.push_back("level answered");
        });
        run.connect();
        ASSERT_TRUE(run.until([&] { return !run.log.empty() && run.log.back() == "level answered"; }))
            << ::testing::PrintToString(run.log);
        EXPECT_EQ(run.log, (std::vector<std::string>{"sent auth/version", "sent auth/login", "sent game/request_level",
                                                      "connected", "level answered"}));
        EXPECT_EQ(device.network.alerts, 0) << "the local server needs no network";
        ASSERT_FALSE(run.profiles.empty());
        EXPECT_EQ(run.profiles.front()["coins"], 5000);
        EXPECT_EQ(run.profiles.front()["lives"]["count"], 5);
        EXPECT_EQ(IslandsStorage::ISLANDS().size(), 13u);
        ASSERT_TRUE(url) << levelError.dump();
        ASSERT_EQ(url->rfind("file://", 0), 0u) << *url;
        EXPECT_TRUE(runtime::Files::readFile(url->substr(7))) << *url;

        std::optional<bool> verdict;
        run.game().logStart(1);
        run.game().validateGame(wonRound(), [&](bool valid) { verdict = valid; });
        ASSERT_TRUE(run.until([&] { return verdict.has_value(); }));
        EXPECT_TRUE(*verdict);
        // Two new stars of 40 coins each; 900 points earn no score bonus.
        EXPECT_EQ(run.profiles.back()["coins"], 5080);
        // Every command reached the local server and left the saved queue.
        ASSERT_TRUE(run.until([&] { return run.connection->inner->queue().size() == 0 && !run.connection->inner->isBusy(); }));
    }
    // The next start logs in from the saved mirror.
    Device::resetStorages();
    GameRun again(device);
    again.connect();
    ASSERT_TRUE(again.until([&] { return !again.loginData.is_null(); }));
    ASSERT_FALSE(again.profiles.empty());
    EXPECT_EQ(again.profiles.front()["coins"], 5080);
    EXPECT_EQ(again.loginData["progress"]["1"]["1"]["stars"], 3);
    EXPECT_EQ(IslandsStorage::ISLANDS().size(), 13u);
}

// With no network the emulator answers the inbox and the products; the
// friends' commands and asking for a life need the server, which in this
// build is the local one: it answers them with nothing, so the friends'
// progress comes back empty and no alert is raised.
TEST(BackendEndToEnd, MailMarketAndFriendsAreAnsweredWithNoNetwork) {
    Device device;
    GameRun run(device);
    run.connect();
    ASSERT_TRUE(run.until([&] { return !run.loginData.is_null(); }));
    auto& mail = *run.server->getProxyByClass<BackendMailProxy>();
    auto& market = *run.server->getProxyByClass<BackendMarketProxy>();
    auto& friends = *run.server->getProxyByClass<BackendFriendsProxy>();

    std::optional<Json> inbox, progress;
    mail.getInbox([&](const Json& data) { inbox = data; });
    std::optional<std::size_t> products;
    market.requestProducts({}, [&](const std::vector<Product>& list) { products = list.size(); });
    friends.updateFriendsList({{{"uid", "7"}}}, 3, [&](const Json& list) { progress = list; });
    // Refused while the first waits.
    friends.updateFriendsList({}, 0, [&](const Json&) { ADD_FAILURE() << "a second list update went out"; });
    mail.askLife({"7"});
    ASSERT_TRUE(run.until([&] { return inbox && products && progress; }));
    for (const char* key : {"rewards", "requestsTo", "requestsFrom"}) EXPECT_TRUE(inbox->contains(key)) << inbox->dump();
    EXPECT_EQ(*products, 0u);
    EXPECT_EQ(*progress, Json::array());
    EXPECT_EQ(device.network.alerts, 0);
    EXPECT_EQ(std::count(run.log.begin(), run.log.end(), "sent friends/list_update"), 1);
    EXPECT_EQ(std::count(run.log.begin(), run.log.end(), "sent mail/ask_life"), 1);
    ASSERT_TRUE(run.until([&] { return run.connection->inner->queue().size() == 0 && !run.connection->inner->isBusy(); }));
}

// A first start's set-up writes the mirror's defaults and the empty send queue
// in one write of the store, and both are on the disk once the set-up is done.
TEST(BackendEndToEnd, AFirstStartsSetUpReachesTheDiskInOneWrite) {
    Device device;
    const auto store = runtime::SharedObject::getLocal(SharedObjectSaveManager::STORE_NAME);
    const uint64_t before = store->flushCount();
    GameRun run(device);
    EXPECT_EQ(store->flushCount() - before, 1u);
    const auto bytes = runtime::Files::readFile(store->file());
    ASSERT_TRUE(bytes);
    const auto onDisk = runtime::SharedObject::decode(*bytes);
    ASSERT_TRUE(onDisk);
    EXPECT_TRUE(onDisk->contains(MobileBackendMessagesQueue::STORE_KEY));
    EXPECT_TRUE(onDisk->contains("spent_receipts"));
    EXPECT_GE(onDisk->size(), 40u) << "every default is written";
}
