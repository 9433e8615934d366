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

// The road one start plays, from the boot screen to the map after a won round,
// then, when `totemTaps` > 0, the totem round on level `totemLevel`: its mark
// tapped, then as many cards as the deal turns over up to its Death card (the
// cards turn over in the dealt order whatever slot is touched).
std::vector<std::string> roadScript(const std::vector<std::string>& moves, uint32_t totemLevel, int totemTaps) {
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
    if (totemTaps > 0) {
        const std::string mark = "level_" + std::to_string(totemLevel) + "/totem";
        s.insert(s.end(), {"wait-name " + mark + " 1800", "wait 30", "tap-name " + mark});
        for (int i = 0; i < totemTaps; ++i) {
            const std::string card = "totem_card_" + std::to_string(i);
            s.insert(s.end(), {"wait-name " + card + " 1800", "tap-name " + card, "wait 20"});
        }
        s.insert(s.end(), {"wait-shown level_1 2400", "wait 60"});
    }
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
constexpr int MEASURE_AFTER = 12;

int bits(uint32_t mask) { return (mask & 1) + ((mask >> 1) & 1) + ((mask >> 2) & 1); }

// What the checks carry from one start to the next.
struct Seen {
    bool saveExisted = false;
    int64_t coinsFloor = 0;
    std::map<std::string, uint32_t> stars;  // "island-level" to the star mask
    std::set<std::string> sold, spent;
    // The stars the harness itself marked on the levels before the totem's.
    std::map<std::string, uint32_t> seededStars;
};

// A totem round as the server's record of it showed it: its dealt cards, how
// many it had paid, and whether it was over (paid up to its Death card).
struct TotemRoundSeen {
    Json cards = Json::array();
    uint32_t paid = 0;
    bool over = false;
};

// How many cards a dealt round pays in all: up to and with its Death card.
uint32_t cardsPaidInAll(const Json& cards) {
    for (std::size_t i = 0; i < cards.size(); ++i)
        if (cards[i].is_object() && cards[i].value("type", Json()) == Json("Death")) return uint32_t(i + 1);
    return uint32_t(cards.size());
}

// What the first `count` cards of a deal pay: coins, wild cards and lives.
struct TotemPay {
    int64_t coins = 0, wildCards = 0, lives = 0;
};
TotemPay payOf(const Json& cards, uint32_t count) {
    TotemPay pay;
    for (std::size_t i = 0; i < cards.size() && i < count; ++i) {
        const Json reward = cards[i].is_object() ? cards[i].value("reward", Json()) : Json();
        if (!reward.is_object()) continue;
        const Json type = reward.value("type", Json());
        const Json amount = reward.value("count", Json());
        const int64_t n = amount.is_number_integer() ? amount.get<int64_t>() : 0;
        if (type == Json("coins"))
            pay.coins += n;
        else if (type == Json("wild_cards"))
            pay.wildCards += n;
        else if (type == Json("lives"))
            ++pay.lives;
    }
    return pay;
}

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
        // The totem's rounds: each paid once, in the dealt order, never lost.
        if (const std::string failure = checkTotem(save, log); !failure.empty()) return failure;
        TotemPay totem;
        for (const auto& [number, round] : totemRounds_) {
            const TotemPay pay = payOf(round.cards, round.over ? cardsPaidInAll(round.cards) : round.paid);
            totem.coins += pay.coins;
            totem.wildCards += pay.wildCards;
            totem.lives += pay.lives;
        }
        int64_t seeded = 0;
        for (const auto& [level, mask] : seen_.seededStars) seeded += bits(mask);
        const int64_t earnedStars = starsHeld - seeded;
        const int64_t expected = options_.firstStartCoins + options_.packCoins * int64_t(spent.size()) +
                                 options_.starCoins * earnedStars + totem.coins;
        if (loggedIn && coins != expected)
            return "coins " + std::to_string(coins) + ", expected " + std::to_string(expected) + " (" +
                   std::to_string(spent.size()) + " packs credited, " + std::to_string(earnedStars) + " stars won, " +
                   std::to_string(totem.coins) + " from " + std::to_string(totemRounds_.size()) + " totem rounds)";
        if (loggedIn) {
            const Json wild = save.value("wildCards", Json());
            const int64_t wildCards = wild.is_number_integer() ? wild.get<int64_t>() : -1;
            if (wildCards != options_.firstStartWildCards + totem.wildCards)
                return "wild cards " + std::to_string(wildCards) + ", expected " +
                       std::to_string(options_.firstStartWildCards + totem.wildCards) + " (" +
                       std::to_string(totem.wildCards) + " from the totem)";
            // A life the totem pays waits in the inbox (the road never takes it).
            int64_t lives = 0;
            const Json mail = save.value("mail", Json::object());
            const Json rewards = mail.is_object() ? mail.value("rewards", Json::array()) : Json::array();
            if (rewards.is_array())
                for (const auto& reward : rewards)
                    lives += reward.is_object() && reward.value("type", Json()) == Json("one_life_totem_reward");
            if (lives != totem.lives)
                return "the inbox holds " + std::to_string(lives) + " lives of the totem, its rounds paid " +
                       std::to_string(totem.lives);
        }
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
    std::size_t totemRounds() const { return totemRounds_.size(); }

    // Sets the next start's road up in the save, as a player who has come that
    // far would have it, and answers how many totem cards the road turns over
    // (0: no totem round on this start's road):
    // - the player's lives back, so that rounds cut by a kill (each costs a
    //   life) never stop the road;
    // - once the first login has named the player, the levels before the
    //   totem's marked won with one star in the server's progress record
    //   (levels won already are left as they are), so that the player's level
    //   is the totem's; the coins check leaves these stars out;
    // - the server's next totem deal, which it puts 9 levels on, moved back
    //   to the player's level; its cards stay the server's.
    // Coins, orders and the totem's record of its rounds are never touched.
    int prepare(const fs::path& file) {
        std::error_code ec;
        if (!fs::exists(file, ec)) return 0;
        auto store = runtime::SharedObject::open(file);
        if (!store) return 0;
        const auto lives = store->get("lives_count");
        if (lives && !(lives->is_number_integer() && lives->get<int64_t>() >= 5)) store->set("lives_count", 5);
        const auto user = store->get("userId");
        if (!user || !user->is_string()) return 0;
        const std::string island = "1";
        if (!seeded_) {
            Json progress = store->get("progress").value_or(Json::object());
            if (!progress.is_object()) progress = Json::object();
            if (!progress[island].is_object()) progress[island] = Json::object();
            for (uint32_t level = 1; level < options_.totemLevel; ++level) {
                Json& record = progress[island][std::to_string(level)];
                const Json stars = record.is_object() ? record.value("stars", Json()) : Json();
                if (stars.is_number_integer() && (stars.get<int64_t>() & 7) != 0) continue;
                record = {{"score", 1}, {"stars", 1}};
                seen_.seededStars[island + "-" + std::to_string(level)] = 1;
            }
            store->set("progress", progress);
            seeded_ = true;
        }
        Json deal = store->get("totem_data").value_or(Json());
        if (!deal.is_object() || !deal.value("cards", Json()).is_array() || deal["cards"].empty()) return 0;
        if (deal.value("island", Json()) != Json(1) || deal.value("level", Json()) != Json(options_.totemLevel)) {
            deal["island"] = 1;
            deal["level"] = options_.totemLevel;
            store->set("totem_data", deal);
        }
        return int(cardsPaidInAll(deal["cards"]));
    }

private:
    // The server's record of the totem round it dealt last ("totem_round"):
    // a round's cards never change, what it has paid never goes back, and a
    // round left unfinished when a start ends is paid out by the next login.
    std::string checkTotem(const Json& save, const std::string& log) {
        const Json round = save.value("totem_round", Json());
        const bool loggedIn = log.find("velkaro: logged in") != std::string::npos;
        // Rounds unfinished at the last check are over once a login has come.
        if (loggedIn)
            for (auto& [number, seen] : totemRounds_)
                if (!seen.over) unfinished_.insert(number);
        if (!round.is_object()) {
            if (!totemRounds_.empty()) return "the server's record of its totem rounds is gone";
            return {};
        }
        const Json roundsValue = round.value("rounds", Json());
        if (!roundsValue.is_number_integer() || roundsValue.get<int64_t>() < 0) return "a totem record with no round count";
        const uint32_t number = roundsValue.get<uint32_t>();
        if (!totemRounds_.empty() && number < totemRounds_.rbegin()->first)
            return "the totem's round count went back from " + std::to_string(totemRounds_.rbegin()->first) + " to " +
                   std::to_string(number);
        const Json cards = round.value("cards", Json::array());
        const Json next = round.value("next", Json());
        const bool over = round.value("over", Json()) == Json(true);
        // Every earlier round is over: the server deals a round only after the last one.
        for (auto& [n, seen] : totemRounds_)
            if (n < number) seen.over = true;
        if (cards.is_array() && !cards.empty()) {
            auto found = totemRounds_.find(number);
            if (found == totemRounds_.end()) {
                if (number > 1 && !totemRounds_.count(number - 1) && !totemRounds_.empty())
                    return "the totem round " + std::to_string(number - 1) + " was dealt and gone between two checks";
                found = totemRounds_.emplace(number, TotemRoundSeen{cards, 0, false}).first;
            } else if (found->second.cards != cards) {
                return "the totem round " + std::to_string(number) + "'s dealt cards changed";
            }
            TotemRoundSeen& seen = found->second;
            const uint32_t paid = next.is_number_integer() && next.get<int64_t>() >= 0 ? next.get<uint32_t>() : 0;
            if (paid < seen.paid)
                return "the totem round " + std::to_string(number) + " had paid " + std::to_string(seen.paid) +
                       " cards, now " + std::to_string(paid);
            if (over && paid != cardsPaidInAll(cards))
                return "the totem round " + std::to_string(number) + " is over after " + std::to_string(paid) +
                       " cards, its deal pays " + std::to_string(cardsPaidInAll(cards));
            if (!over && paid >= cardsPaidInAll(cards))
                return "the totem round " + std::to_string(number) + " paid its Death card and is not over";
            if (seen.over && !over) return "the totem round " + std::to_string(number) + " was over and runs again";
            seen.paid = paid;
            seen.over = over;
        } else if (totemRounds_.count(number)) {
            // The next deal is made (a login deals it only once the round is
            // over), and the record waits for that deal's start: the round
            // it held has paid in all.
            totemRounds_[number].over = true;
        }
        for (uint32_t n : unfinished_)
            if (!totemRounds_[n].over)
                return "the totem round " + std::to_string(n) + " left unfinished was not paid out at the next login";
        unfinished_.clear();
        return {};
    }

    const GameKillOptions& options_;
    Seen seen_;
    bool seeded_ = false;
    std::map<uint32_t, TotemRoundSeen> totemRounds_;
    std::set<uint32_t> unfinished_;
    int64_t coins_ = 0;
    int64_t queuedCommands_ = 0;
};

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
    const fs::path save = options.folder / "data" / "velkaro" / "plk.sol";
    const fs::path log = options.folder / "start.log";

    // The child's environment, made before any start: after fork the child only execs.
    std::vector<std::string> environment;
    for (char** e = environ; e && *e; ++e) {
        const std::string entry = *e;
        bool replaced = false;
        for (const char* name :
             {"XDG_DATA_HOME=", "XDG_CACHE_HOME=", "SDL_VIDEODRIVER=", "SDL_AUDIODRIVER=", "VELKARO_PLANT_SAVE_FAULT="})
            replaced |= entry.rfind(name, 0) == 0;
        if (!replaced) environment.push_back(entry);
    }
    environment.push_back("XDG_DATA_HOME=" + (options.folder / "data").string());
    environment.push_back("XDG_CACHE_HOME=" + (options.folder / "cache").string());
    environment.push_back("SDL_VIDEODRIVER=offscreen");
    environment.push_back("SDL_AUDIODRIVER=dummy");
    if (!options.plantedFault.empty()) environment.push_back("VELKARO_PLANT_SAVE_FAULT=" + options.plantedFault);
    std::vector<char*> envp;
    for (auto& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    const std::string program = options.program.string(), scriptPath = script.string(), seedText = std::to_string(roundSeed);
    const char* argv[] = {program.c_str(), "--headless", "--no-tutorial", "--seed", seedText.c_str(), "--script",
                          scriptPath.c_str(), nullptr};

    std::mt19937_64 random(options.seed);
    Checker checker(options);
    // How long a whole road took when a start last played it, without and
    // with a totem round (0: not timed yet).
    double roadSeconds = 0, totemRoadSeconds = 0;
    int failedInARow = 0, startsSinceARoad = 0, finalRoadsWithoutTotem = 0;
    for (;;) {
        const bool finalStart = report.kills >= options.kills;
        const int totemTaps = checker.prepare(save);
        {
            std::ofstream out(script, std::ios::trunc);
            for (const auto& l : roadScript(moves, options.totemLevel, totemTaps)) out << l << "\n";
        }
        // The first start is killed within its first seconds, before or about
        // its first login; every later one anywhere along the road. A road is
        // timed before kills fall along it: the first road of each kind (with
        // and without a totem round) plays out unkilled. On a loaded machine a
        // road may take longer than the last one did: after MEASURE_AFTER
        // starts without a road played out, one start plays it out unkilled,
        // to time it again.
        const double window = report.starts == 0 ? FIRST_START_SECONDS : totemTaps > 0 ? totemRoadSeconds : roadSeconds;
        const bool measure = report.starts > 0 && (window <= 0 || startsSinceARoad >= MEASURE_AFTER);
        const double killAt =
            finalStart || measure ? 1e9 : std::uniform_real_distribution<double>(0, window)(random);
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
            else if (text.find("velkaro: totem round started") == std::string::npos)
                ++report.killsAfterRound;
            else if (text.find("velkaro: totem round ended") == std::string::npos)
                ++report.killsInTotemRound;
            else
                ++report.killsAfterTotemRound;
            failedInARow = 0;
            ++startsSinceARoad;
        } else if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
            ++report.roadsPlayed;
            (totemTaps > 0 ? totemRoadSeconds : roadSeconds) = took;
            if (text.find("velkaro: totem round ended") != std::string::npos) ++report.totemRoundsPlayed;
            failedInARow = 0;
            startsSinceARoad = 0;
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
                             std::to_string(took) + " s, coins " + std::to_string(checker.coins()) +
                             (totemTaps > 0 ? ", a totem round on the road" : "") +
                             (text.find("velkaro: totem round ended") != std::string::npos ? ", played out" : ""));
        // The last start must play the road out: then every sold pack is
        // credited. Its road holds the totem round when the server's next
        // deal stands on the player's level: a start whose login makes that
        // deal is followed by one more.
        if (finalStart && played && (totemTaps > 0 || ++finalRoadsWithoutTotem >= 2)) break;
    }
    report.ordersSold = checker.seen().sold.size();
    report.ordersSpent = checker.seen().spent.size();
    report.coins = checker.coins();
    report.totemRounds = int(checker.totemRounds());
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
        sum.killsInTotemRound += r.killsInTotemRound;
        sum.killsAfterTotemRound += r.killsAfterTotemRound;
        sum.totemRounds += r.totemRounds;
        sum.totemRoundsPlayed += r.totemRoundsPlayed;
        sum.ordersSold += r.ordersSold;
        sum.ordersSpent += r.ordersSpent;
        sum.coins += r.coins;
        if (sum.failure.empty() && !r.failure.empty()) sum.failure = r.failure;
    }
    sum.seconds = std::chrono::duration<double>(Clock::now() - began).count();
    return sum;
}

}  // namespace game
