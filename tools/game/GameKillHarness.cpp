#include "GameKillHarness.h"

#include <signal.h>
#include <unistd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "backend/mobile/save/MobileBackendMessagesQueue.h"
#include "runtime/Files.h"
#include "runtime/Json.h"
#include "runtime/SharedObject.h"

namespace game {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using runtime::Json;

// The road one start plays, from the boot screen to the map after a won round.
std::vector<std::string> roadScript(const std::vector<std::string>& moves) {
    std::vector<std::string> s = {
        // The boot screen, then the map with whatever the start shows over it:
        // the friends' inbox of the first start's gifts, a purchase the store
        // still held being thanked for.
        "wait-name btn_play/hitArea 2400", "tap-name btn_play/hitArea", "wait-shown level_1 3600", "wait 90",
        "tap-name-if InboxDialog/btn_close 120", "tap-name-if InfoDialog/btn_confirm 60", "wait-name level_1 600",
        "wait 60",
        // The shop's first pack, paid in the simulated store and checked by the server.
        "tap-name coins", "wait-name MarketDialog/slot_0 600", "wait 60", "tap-name MarketDialog/slot_0",
        "wait-name InfoDialog/btn_confirm 1800", "wait 60", "tap-name InfoDialog/btn_confirm",
        "wait-name MarketDialog/btn_close 600", "wait 30", "tap-name MarketDialog/btn_close", "wait-name level_1 600",
        "wait 60",
        // Level 1 by its stored line, to the victory and the map.
        "tap-name level_1", "wait-name StartLevelDialogShort/btn_play 600", "wait 60",
        "tap-name StartLevelDialogShort/btn_play", "wait-name deck 900", "wait 120"};
    for (const auto& m : moves) {
        const std::string name = m == "d" ? "deck" : m == "u" ? "pile" : "card_" + m.substr(1);
        s.insert(s.end(), {"wait-name " + name + " 900", "tap-name " + name, "wait 20"});
    }
    s.insert(s.end(), {"wait-shown btn_continue 2400", "wait 60", "tap-name btn_continue", "wait-shown level_1 1200",
                       "wait 60"});
    return s;
}

std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The numbers after `head` up to the next comma, on each line that starts with it.
std::vector<int64_t> figures(const std::string& log, const std::string& head, const std::string& after) {
    std::vector<int64_t> out;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(head, 0) != 0) continue;
        const auto at = line.find(after);
        if (at == std::string::npos) continue;
        // "…, 5120 coins, …": the number before `after`.
        auto start = line.rfind(' ', at == 0 ? 0 : at - 1);
        if (start == std::string::npos) continue;
        try {
            out.push_back(std::stoll(line.substr(start + 1, at - start - 1)));
        } catch (const std::exception&) {
        }
    }
    return out;
}

constexpr double FIRST_START_SECONDS = 3;

int bits(uint32_t mask) { return (mask & 1) + ((mask >> 1) & 1) + ((mask >> 2) & 1); }

// What the checks carry from one start to the next.
struct Seen {
    bool saveExisted = false;
    int64_t coinsFloor = 0;
    std::map<std::string, uint32_t> stars;  // "island-level" to the star mask
    std::set<std::string> sold, spent;
};

class Checker {
public:
    explicit Checker(const GameKillOptions& options) : options_(options) {}

    // Empty when the save after a start holds; else what failed.
    std::string check(const std::string& log, bool finalStart) {
        const fs::path data = options_.folder / "data";
        std::error_code ec;
        if (fs::exists(data, ec))
            for (const auto& entry : fs::recursive_directory_iterator(data, ec))
                if (entry.path().string().find(".corrupt") != std::string::npos)
                    return "a damaged copy was set aside: " + entry.path().string();
        const fs::path file = data / "velkaro" / "plk.sol";
        const auto bytes = runtime::Files::readFile(file);
        if (!bytes) {
            if (seen_.saveExisted) return "the save is gone";
            return {};
        }
        seen_.saveExisted = true;
        std::string why;
        const auto decoded = runtime::SharedObject::decode(*bytes, &why);
        if (!decoded || !decoded->is_object()) return "the save does not read back: " + why;
        const Json& save = *decoded;

        // Coins: never below an earlier check, nor below a balance the start printed.
        const Json coinsValue = save.value("coins", Json());
        if (!coinsValue.is_number_integer()) return "the save holds no coins";
        const int64_t coins = coinsValue.get<int64_t>();
        coins_ = coins;
        if (coins < seen_.coinsFloor)
            return "coins fell from " + std::to_string(seen_.coinsFloor) + " to " + std::to_string(coins);
        for (const char* head : {"velkaro: logged in:", "velkaro: level ended:"})
            for (int64_t confirmed : figures(log, head, " coins"))
                if (coins < confirmed)
                    return std::string("the start confirmed ") + std::to_string(confirmed) + " coins (" + head +
                           "), the save holds " + std::to_string(coins);
        seen_.coinsFloor = coins;

        // Won levels stay won.
        const Json progress = save.value("progress", Json::object());
        std::map<std::string, uint32_t> stars;
        int64_t starsHeld = 0;
        if (progress.is_object())
            for (const auto& [island, levels] : progress.items())
                if (levels.is_object())
                    for (const auto& [level, record] : levels.items()) {
                        const Json mask = record.is_object() ? record.value("stars", Json()) : Json();
                        const uint32_t m = mask.is_number_unsigned() || mask.is_number_integer() ? mask.get<uint32_t>() & 7u : 0u;
                        stars[island + "-" + level] = m;
                        starsHeld += bits(m);
                    }
        for (const auto& [level, mask] : seen_.stars) {
            const uint32_t now = stars.count(level) ? stars[level] : 0;
            if ((now & mask) != mask)
                return "level " + level + " lost stars: " + std::to_string(mask) + " before, " + std::to_string(now) + " now";
        }
        if (log.find("velkaro: level ended: won") != std::string::npos && stars["1-1"] == 0)
            return "the start printed a won round of level 1, the save has no result for it";
        seen_.stars = stars;

        // Each paid pack is credited once.
        std::set<std::string> sold, spent;
        const Json sales = save.value("simulated_store_sales", Json::array());
        if (sales.is_array())
            for (const auto& sale : sales)
                if (sale.is_object() && sale.value("order", Json()).is_string()) sold.insert(sale["order"].get<std::string>());
        const Json spentOrders = save.value("spent_receipts", Json::array());
        if (spentOrders.is_array())
            for (const auto& order : spentOrders) {
                if (!order.is_string()) return "a spent order that is no order: " + order.dump();
                if (!spent.insert(order.get<std::string>()).second) return "the order " + order.dump() + " was spent twice";
                if (!sold.count(order.get<std::string>())) return "the order " + order.dump() + " was credited, never sold";
            }
        for (const auto& order : seen_.sold)
            if (!sold.count(order)) return "the store forgot its sale " + order;
        for (const auto& order : seen_.spent)
            if (!spent.count(order)) return "the server forgot it had credited " + order;
        seen_.sold = sold;
        seen_.spent = spent;
        // Until a login has named the player (a first start cut before its
        // login answer), the server's record holds its defaults, no balance
        // of the player's.
        const bool loggedIn = save.value("userId", Json()).is_string();
        const int64_t expected =
            options_.firstStartCoins + options_.packCoins * int64_t(spent.size()) + options_.starCoins * starsHeld;
        if (loggedIn && coins != expected)
            return "coins " + std::to_string(coins) + ", expected " + std::to_string(expected) + " (" +
                   std::to_string(spent.size()) + " packs credited, " + std::to_string(starsHeld) + " stars)";
        if (finalStart && spent.size() != sold.size())
            return std::to_string(sold.size() - spent.size()) + " sold packs were never credited";

        // The send queue reads back whole.
        if (save.contains(std::string(MobileBackendMessagesQueue::STORE_KEY) + ".damaged"))
            return "the send queue was set aside as damaged";
        if (const auto queued = save.find(MobileBackendMessagesQueue::STORE_KEY); queued != save.end()) {
            const auto records = MobileBackendMessagesQueue::readRecords(*queued);
            if (!records) return "the send queue does not read back";
            for (const auto& record : *records) {
                const Json messages = record.is_object() ? record.value("messages", Json()) : Json();
                if (!messages.is_array() || messages.empty()) return "a send-queue item without commands";
                for (const auto& message : messages) {
                    const auto command = message.is_string() ? runtime::parseJson(message.get<std::string>())
                                                             : std::optional<Json>(message);
                    if (!command || !command->is_object() || !command->value("title", Json()).is_string() ||
                        !command->value("event", Json()).is_string())
                        return "a send-queue command that is no command: " + message.dump().substr(0, 200);
                    ++queuedCommands_;
                }
            }
        }
        return {};
    }

    int64_t coins() const { return coins_; }
    const Seen& seen() const { return seen_; }

private:
    const GameKillOptions& options_;
    Seen seen_;
    int64_t coins_ = 0;
    int64_t queuedCommands_ = 0;
};

// Gives the player's record its lives back between starts, so that the rounds
// the kills cut short (each costs a life) never end the road.
void topUpLives(const fs::path& file) {
    std::error_code ec;
    if (!fs::exists(file, ec)) return;
    auto store = runtime::SharedObject::open(file);
    if (!store) return;
    const auto lives = store->get("lives_count");
    if (lives && lives->is_number_integer() && lives->get<int64_t>() >= 5) return;
    if (!store->has("lives_count")) return;
    store->set("lives_count", 5);
}

}  // namespace

GameKillReport runGameKillProfile(const GameKillOptions& options) {
    GameKillReport report;
    const auto began = Clock::now();
    std::error_code ec;
    fs::remove_all(options.folder, ec);
    fs::create_directories(options.folder, ec);

    Json level;
    try {
        level = Json::parse(readText(options.levelFile));
    } catch (const std::exception& e) {
        report.failure = "cannot read the level file " + options.levelFile.string() + ": " + e.what();
        return report;
    }
    const Json figuresOfLevel = level.value("figures", Json::object());
    std::vector<std::string> moves;
    std::istringstream line(figuresOfLevel.value("solution", std::string()));
    for (std::string m; line >> m;) moves.push_back(m);
    const uint64_t roundSeed = figuresOfLevel.value("seed", uint64_t(1));
    if (moves.empty()) {
        report.failure = "the level file has no stored line";
        return report;
    }
    const fs::path script = options.folder / "road.script";
    {
        std::ofstream out(script);
        for (const auto& l : roadScript(moves)) out << l << "\n";
    }
    const fs::path save = options.folder / "data" / "velkaro" / "plk.sol";
    const fs::path log = options.folder / "start.log";

    // The child's environment, made before any start: after fork the child only execs.
    std::vector<std::string> environment;
    for (char** e = environ; e && *e; ++e) {
        const std::string entry = *e;
        bool replaced = false;
        for (const char* name : {"XDG_DATA_HOME=", "XDG_CACHE_HOME=", "SDL_VIDEODRIVER=", "SDL_AUDIODRIVER="})
            replaced |= entry.rfind(name, 0) == 0;
        if (!replaced) environment.push_back(entry);
    }
    environment.push_back("XDG_DATA_HOME=" + (options.folder / "data").string());
    environment.push_back("XDG_CACHE_HOME=" + (options.folder / "cache").string());
    environment.push_back("SDL_VIDEODRIVER=offscreen");
    environment.push_back("SDL_AUDIODRIVER=dummy");
    std::vector<char*> envp;
    for (auto& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    const std::string program = options.program.string(), scriptPath = script.string(), seedText = std::to_string(roundSeed);
    const char* argv[] = {program.c_str(), "--headless", "--no-tutorial", "--seed", seedText.c_str(), "--script",
                          scriptPath.c_str(), nullptr};

    std::mt19937_64 random(options.seed);
    Checker checker(options);
    // How long a whole road took when a start last played it; a first guess until one has.
    double roadSeconds = 30;
    int failedInARow = 0;
    for (;;) {
        const bool finalStart = report.kills >= options.kills;
        topUpLives(save);
        // The first start is killed within its first seconds, before or about
        // its first login; every later one anywhere along the road.
        const double window = report.starts == 0 ? FIRST_START_SECONDS : roadSeconds;
        const double killAt = finalStart ? 1e9 : std::uniform_real_distribution<double>(0, window)(random);
        const auto started = Clock::now();
        const pid_t child = fork();
        if (child < 0) {
            report.failure = "cannot start the game";
            break;
        }
        if (child == 0) {
            const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (out >= 0) {
                dup2(out, 1);
                dup2(out, 2);
            }
            execve(argv[0], const_cast<char* const*>(argv), envp.data());
            _exit(127);
        }
        ++report.starts;
        int status = 0;
        bool killed = false;
        for (;;) {
            if (waitpid(child, &status, WNOHANG) == child) break;
            const double elapsed = std::chrono::duration<double>(Clock::now() - started).count();
            if (elapsed >= killAt) {
                kill(child, SIGKILL);
                waitpid(child, &status, 0);
                killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        const double took = std::chrono::duration<double>(Clock::now() - started).count();
        const std::string text = readText(log);
        if (killed) {
            ++report.kills;
            if (text.find("velkaro: logged in") == std::string::npos)
                ++report.killsBeforeLogin;
            else if (text.find("velkaro: level started") == std::string::npos)
                ++report.killsBeforeRound;
            else if (text.find("velkaro: level ended") == std::string::npos)
                ++report.killsInRound;
            else
                ++report.killsAfterRound;
            failedInARow = 0;
        } else if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
            ++report.roadsPlayed;
            roadSeconds = took;
            failedInARow = 0;
        } else {
            // The road stopped short (a step waited in vain): the checks still
            // run; a road that never plays again is a failure of its own.
            if (++failedInARow >= 5) {
                report.failure = "the road stopped short five times in a row; the last start's output:\n" + text;
                break;
            }
        }
        const bool played = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (const std::string failure = checker.check(text, finalStart && played); !failure.empty()) {
            report.failure = "after start " + std::to_string(report.starts) + (killed ? " (killed at " : " (ended at ") +
                             std::to_string(took) + " s): " + failure + "\n" + text.substr(text.size() > 4000 ? text.size() - 4000 : 0);
            break;
        }
        if (options.progress)
            options.progress("start " + std::to_string(report.starts) + (killed ? ", killed at " : ", ended at ") +
                             std::to_string(took) + " s, coins " + std::to_string(checker.coins()));
        // The last start must play the road out: then every sold pack is credited.
        if (finalStart && played) break;
    }
    report.ordersSold = checker.seen().sold.size();
    report.ordersSpent = checker.seen().spent.size();
    report.coins = checker.coins();
    report.seconds = std::chrono::duration<double>(Clock::now() - began).count();
    return report;
}

GameKillReport runGameKillHarness(const GameKillOptions& options) {
    if (options.profiles <= 1) return runGameKillProfile(options);
    // Each profile is a player of its own, with its own share of the kills
    // and its own seed; the reports are summed.
    std::vector<GameKillReport> reports(std::size_t(options.profiles));
    std::vector<std::thread> threads;
    const auto began = Clock::now();
    for (int i = 0; i < options.profiles; ++i) {
        GameKillOptions one = options;
        one.profiles = 1;
        one.folder = options.folder / ("profile-" + std::to_string(i + 1));
        one.kills = options.kills / options.profiles + (i < options.kills % options.profiles ? 1 : 0);
        one.seed = options.seed + uint64_t(i);
        if (options.progress)
            one.progress = [progress = options.progress, i](const std::string& line) {
                progress("profile " + std::to_string(i + 1) + ": " + line);
            };
        threads.emplace_back([one, &reports, i] { reports[std::size_t(i)] = runGameKillProfile(one); });
    }
    for (auto& t : threads) t.join();
    GameKillReport sum;
    for (const auto& r : reports) {
        sum.starts += r.starts;
        sum.kills += r.kills;
        sum.roadsPlayed += r.roadsPlayed;
        sum.killsBeforeLogin += r.killsBeforeLogin;
        sum.killsBeforeRound += r.killsBeforeRound;
        sum.killsInRound += r.killsInRound;
        sum.killsAfterRound += r.killsAfterRound;
        sum.ordersSold += r.ordersSold;
        sum.ordersSpent += r.ordersSpent;
        sum.coins += r.coins;
        if (sum.failure.empty() && !r.failure.empty()) sum.failure = r.failure;
    }
    sum.seconds = std::chrono::duration<double>(Clock::now() - began).count();
    return sum;
}

}  // namespace game
