#pragma once

// The crawler's starting profiles: the state a walk starts from, set on the
// offline server's own records (the emulator's saved mirror) before the
// game's first login asks for them, so that the login answers that state as
// the server's and the game shows it as it shows any player's.

#include <optional>
#include <string>
#include <vector>

namespace game {

class App;
class ServerEmulatorData;

struct CrawlProfile {
    const char* name;
    const char* what;  // for --help and the report
};

// Every profile the crawler knows, in the order the full walk takes them.
const std::vector<CrawlProfile>& crawlProfiles();

// Sets the records of `profile` on the game's local server. Answers the reason
// when it cannot: an unknown profile, or a game whose server is not its own.
// Profiles whose state is the new player's (and those a console line sets
// up once the map shows, the sales) change nothing here.
std::optional<std::string> seedCrawlProfile(App& app, const std::string& profile);

// The same on a mirror of the caller's; `firstStart` is the first-start
// document the local server answers a device's first login with.
std::optional<std::string> seedCrawlProfile(ServerEmulatorData& data, const std::string& firstStartFile,
                                            const std::string& profile);

}  // namespace game
