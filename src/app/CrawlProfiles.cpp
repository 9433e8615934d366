#include "app/CrawlProfiles.h"

#include <algorithm>
#include <functional>

#include "app/App.h"
#include "backend/mobile/MobileBackendConnection.h"
#include "backend/mobile/emulator/LocalEmulatorServer.h"
#include "backend/mobile/emulator/data/JsonFields.h"
#include "backend/mobile/emulator/data/ServerEmulatorData.h"
#include "core/configuration/CommonConfig.h"
#include "runtime/Clock.h"
#include "runtime/Files.h"

namespace game {

namespace {

// The level where the first-start document deals the totem: a player stands on
// it once every level before it is passed.
constexpr uint32_t kTotemIsland = 1, kTotemLevel = 12;
// Midway on the first island: its first six levels passed, the seventh current.
constexpr uint32_t kMidwayPassed = 6;

// The islands' levels as the mirror's catalogue lists them, in map order.
std::vector<LevelId> catalogueLevels(ServerEmulatorData& data) {
    std::vector<LevelId> levels;
    const runtime::Json islands = data.islands().getValue();
    if (!islands.is_array()) return levels;
    for (const auto& island : islands) {
        const auto id = json::unsignedOf(json::member(island, "id"));
        const runtime::Json list = json::member(island, "levels");
        if (!id || !list.is_array()) continue;
        for (const auto& level : list)
            if (const auto n = json::unsignedOf(json::member(level, "id"))) levels.emplace_back(*id, *n);
    }
    return levels;
}

// Passes the first `count` levels of the map, with the stars of a player who
// plays unevenly: three, two and one in turn.
void passLevels(ServerEmulatorData& data, std::size_t count) {
    const std::vector<LevelId> levels = catalogueLevels(data);
    for (std::size_t i = 0; i < count && i < levels.size(); ++i) {
        const int stars = 3 - int(i % 3);
        data.progress().fillLevels({levels[i]}, 400u + 150u * uint32_t(stars), {true, stars >= 2, stars >= 3});
    }
}

std::size_t levelsBefore(ServerEmulatorData& data, const LevelId& target) {
    const std::vector<LevelId> levels = catalogueLevels(data);
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (levels[i] == target) return i;
    return levels.size();
}

// The player of this device as the first login leaves the mirror: the
// first-start document's state, answered by the local server and taken by the
// mirror as the login handler takes any server's answer.
std::optional<std::string> registerDevicePlayer(ServerEmulatorData& data, const std::string& firstStartFile) {
    if (data.profile().userId()) return std::nullopt;
    std::string error;
    const std::optional<runtime::Json> doc = LocalEmulatorServer::loadFirstStart(firstStartFile, error);
    if (!doc) return error;
    LocalEmulatorServer server(data, *doc);
    const runtime::Json answer = server.loginAnswer();
    data.clear();
    if (auto problem = data.parseLoginData(answer["data"], answer["profile"])) return problem;
    return std::nullopt;
}

// A gift or a request of a test friend of the build's own network (its ids are 2, 4 … 12).
runtime::Json mailRecord(const char* from, const char* type, double seconds) {
    runtime::Json record{{"from_user", from}, {"type", type}, {"timestamp", seconds}, {"taken", 0}, {"is_custom", false}};
    if (std::string(type) == "life_reward") record["lives_count"] = 1;
    return record;
}

struct Seeder {
    CrawlProfile profile;
    // None: the new player's state, as the first login gives it.
    std::function<void(ServerEmulatorData&)> seed;
};

const std::vector<Seeder>& seeders() {
    static const std::vector<Seeder> list = {
        {{"new", "a new player on the map, the tutorial counted as seen"}, nullptr},
        {{"first-start", "a new player's first start: the intro and the tutorial's rounds"}, nullptr},
        {{"midway", "midway on the first island: six levels passed with three, two and one stars"},
         [](ServerEmulatorData& d) { passLevels(d, kMidwayPassed); }},
        {{"last-level", "every level passed up to the last island's last one, so the expert levels are due"},
         [](ServerEmulatorData& d) { passLevels(d, catalogueLevels(d).size()); }},
        {{"no-lives", "midway on the first island with every life spent and the next one refilling"},
         [](ServerEmulatorData& d) {
             passLevels(d, kMidwayPassed);
             while (d.profile().lives() > 0 && !d.profile().spendLife().is_null()) {
             }
         }},
        {{"no-coins", "midway on the first island with no coins"},
         [](ServerEmulatorData& d) {
             passLevels(d, kMidwayPassed);
             d.profile().addCoins(-d.profile().coins());
         }},
        {{"friends", "gifts of lives and coins in the inbox, friends asking for lives and coins"},
         [](ServerEmulatorData& d) {
             passLevels(d, kMidwayPassed);
             const double now = double(runtime::Clock::instance().epochMs() / 1000);
             d.mail().parse({{"rewards", runtime::Json::array({mailRecord("6", "life_reward", now - 3600),
                                                               mailRecord("8", "small_request", now - 1800),
                                                               mailRecord("10", "big_request", now - 600)})},
                             {"requestsTo", runtime::Json::array({mailRecord("12", "ask_life", now - 900),
                                                                  mailRecord("2", "big_request", now - 300)})}},
                            true);
         }},
        {{"totem", "standing on the level where the totem is dealt"},
         [](ServerEmulatorData& d) { passLevels(d, levelsBefore(d, LevelId(kTotemIsland, kTotemLevel))); }},
        {{"totem-ahead",
          "on the level before the totem's: its mark stands locked on the next level, and opens its dialog"},
         [](ServerEmulatorData& d) {
             passLevels(d, std::max<std::size_t>(levelsBefore(d, LevelId(kTotemIsland, kTotemLevel)), 1) - 1);
         }},
        {{"update", "midway on the first island, the server saying a newer version is out"},
         [](ServerEmulatorData& d) {
             passLevels(d, kMidwayPassed);
             LocalEmulatorServer::announceNewerVersion(true);
         }},
        // The sales start by a console line once the map shows (see scripts/crawl).
        {{"usual-sale", "a new player with the usual sale"}, nullptr},
        {{"non-paying-sale", "a new player with the sale for players who never paid"}, nullptr},
        {{"lucky-card-sale", "a new player with the lucky card's sale"}, nullptr},
        {{"starter-pack", "a new player with the starter pack"}, nullptr},
        {{"flash-sale", "a new player with the flash sale"}, nullptr},
    };
    return list;
}

}  // namespace

const std::vector<CrawlProfile>& crawlProfiles() {
    static const std::vector<CrawlProfile> list = [] {
        std::vector<CrawlProfile> out;
        for (const auto& s : seeders()) out.push_back(s.profile);
        return out;
    }();
    return list;
}

std::optional<std::string> seedCrawlProfile(ServerEmulatorData& data, const std::string& firstStartFile,
                                            const std::string& profile) {
    for (const auto& s : seeders()) {
        if (profile != s.profile.name) continue;
        if (!s.seed) return std::nullopt;
        if (auto problem = registerDevicePlayer(data, firstStartFile)) return "no first start: " + *problem;
        s.seed(data);
        return std::nullopt;
    }
    return "no profile \"" + profile + "\"";
}

std::optional<std::string> seedCrawlProfile(App& app, const std::string& profile) {
    bool known = false, seeded = false;
    for (const auto& s : seeders())
        if (profile == s.profile.name) known = true, seeded = bool(s.seed);
    if (!known) return "no profile \"" + profile + "\"";
    if (!seeded) return std::nullopt;
    MobileBackendConnection* connection = app.mobileConnection();
    if (!connection || !CommonConfig::isLocalServer()) return "the profile \"" + profile + "\" needs the game's own local server";
    return seedCrawlProfile(connection->emulatorData(),
                            (runtime::Files::installFolder() / LocalEmulatorServer::FIRST_START_PATH).string(), profile);
}

}  // namespace game
