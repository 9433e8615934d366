// The crawler's starting profiles, set on the local server's records of a
// fresh device: the login that follows answers each profile's state as the
// server's, through the same login handler the game's first login takes.
#include <gtest/gtest.h>

#include "app/CrawlProfiles.h"
#include "backend/mobile/emulator/LocalEmulatorServer.h"
#include "backend/mobile/emulator/data/ServerEmulatorData.h"
#include "backend/mobile/emulator/handlers/EmulatorHandlerTable.h"
#include "core/save/SharedObjectSaveManager.h"
#include "platform/runtime/TempFolder.h"
#include "runtime/Clock.h"
#include "runtime/Files.h"

using namespace game;
using runtime::Json;

namespace {

const std::string kFirstStart = (std::filesystem::path(VELKARO_SOURCE_DIR) / LocalEmulatorServer::FIRST_START_PATH).string();

// A device's local server: its save, the emulator's mirror on it, the handlers and the server itself.
struct Device {
    SharedObjectSaveManager save;
    ServerEmulatorData data;
    EmulatorHandlerTable table;
    std::unique_ptr<LocalEmulatorServer> local;

    Device()
        : data(save, {runtime::Files::storageFolder(), std::filesystem::path(VELKARO_SOURCE_DIR) / "content", {}, {}}),
          table(makeEmulatorHandlerTable(data, []() -> std::unique_ptr<ILevelsLoader> { throw std::logic_error("no loader"); })) {
        std::string error;
        auto doc = LocalEmulatorServer::loadFirstStart(kFirstStart, error);
        EXPECT_TRUE(doc) << error;
        local = std::make_unique<LocalEmulatorServer>(data, doc ? *doc : Json());
    }
    // The game's login as the connection makes it in local mode.
    BackendResponse login() {
        BackendMessage m("auth", "login", {{"socialProfile", nullptr}, {"hoursOffset", 0}});
        auto& handler = *table.at("auth/login");
        handler.prepareBeforeServerSending(m);
        std::optional<BackendResponse> got;
        handler.onServerRespond(local->answer(m), m, [&](const BackendResponse& r) { got = r; });
        EXPECT_TRUE(got);
        return got ? *got : BackendResponse();
    }
};

std::size_t passedLevels(const Json& progress) {
    std::size_t n = 0;
    if (!progress.is_object()) return 0;
    for (const auto& [island, levels] : progress.items())
        if (levels.is_object()) n += levels.size();
    return n;
}

struct Case {
    const char* profile;
    int coins, lives;
    std::size_t passed;
    bool update;
    std::size_t gifts, asks;  // rewards to take, requests friends sent to the player
};

}  // namespace

TEST(CrawlProfiles, EachProfilesStateIsWhatTheLoginAfterItAnswers) {
    // The first start's mail: one life from a friend, and one friend asking for coins.
    const Case cases[] = {
        {"new", 5000, 5, 0, false, 1, 1},          {"midway", 5000, 5, 6, false, 1, 1},
        {"last-level", 5000, 5, 234, false, 1, 1}, {"no-lives", 5000, 0, 6, false, 1, 1},
        {"no-coins", 0, 5, 6, false, 1, 1},        {"friends", 5000, 5, 6, false, 4, 3},
        {"totem", 5000, 5, 11, false, 1, 1},       {"update", 5000, 5, 6, true, 1, 1},
        {"totem-ahead", 5000, 5, 10, false, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profile);
        TempFolder tmp;
        runtime::ManualClock clock{0, 1'700'000'000'000};
        runtime::ScopedClock scoped{clock};
        Device device;
        ASSERT_EQ(seedCrawlProfile(device.data, kFirstStart, c.profile), std::nullopt);
        const BackendResponse login = device.login();
        LocalEmulatorServer::announceNewerVersion(false);
        ASSERT_FALSE(login.hasError()) << login.error().dump();
        EXPECT_EQ(login.profile()["userId"], "local");
        EXPECT_EQ(login.profile()["coins"], c.coins);
        EXPECT_EQ(login.profile()["lives"]["count"], c.lives);
        EXPECT_EQ(passedLevels(login.data()["progress"]), c.passed);
        EXPECT_EQ(login.data()["isUpdateAvailable"], c.update);
        EXPECT_EQ(login.data()["rewards"].size(), c.gifts) << login.data()["rewards"].dump();
        EXPECT_EQ(login.data()["requestsToUser"].size(), c.asks) << login.data()["requestsToUser"].dump();
        // The lives spent refill by time: the next one is on its way.
        if (c.lives == 0) {
            EXPECT_GT(login.profile()["lives"].value("nextTime", 0.0), 0.0);
        }
    }
    TempFolder tmp;
    Device device;
    EXPECT_NE(seedCrawlProfile(device.data, kFirstStart, "no-such-profile"), std::nullopt);
}
