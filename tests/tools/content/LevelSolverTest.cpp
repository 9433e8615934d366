// The levels of every island: each committed level file parses without a
// warning, its stored winning line wins in the engine at its stored pace with
// its stored score and three stars, its figures show a winnable share of at least 90 %, difficulty
// does not fall from island to island, and the generator writes the same bytes
// on every run. The searchable state the generator's solver walks plays exactly
// like the engine, and its position key never merges positions with different
// futures.
#include "GeneratedContent.h"

#include "levels/LevelDesigner.h"
#include "levels/LevelSolver.h"

#include "model/EngineLog.h"
#include "game_management/levels/LevelData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include <unistd.h>

namespace fs = std::filesystem;
using namespace content::levels;

namespace {

fs::path levelFile(uint32_t island, uint32_t level) {
    return fs::path(VELKARO_SOURCE_DIR) / "content" / "levels" / levelPath(island, level);
}

// A folder of this process under the test temp dir: several builds of the
// project may run these tests at once on one machine.
fs::path processTempFolder(const std::string& name) {
    return fs::path(::testing::TempDir()) / (name + "-" + std::to_string(static_cast<long>(::getpid())));
}

std::string readText(const fs::path& file) {
    content::Bytes bytes = content::fixture::readFile(file);
    return std::string(bytes.begin(), bytes.end());
}

std::set<std::string> typesOf(const runtime::Json& level) {
    std::set<std::string> types;
    for (const auto& rule : level["generation_rules"]) {
        if (rule.value("ruleName", "") == "CardTypeMappingRule")
            for (const auto& t : rule["data"]) types.insert(t.value("type", ""));
        if (rule.value("ruleName", "") == "CoinsCardRule") types.insert("BonusCoinsCard");
    }
    return types;
}

class QuietEngine : public ::testing::Test {
protected:
    void SetUp() override {
        game::EngineLog::setSink([this](const std::string& text) { warnings.push_back(text); });
    }
    void TearDown() override { game::EngineLog::setSink(nullptr); }
    std::vector<std::string> warnings;
};

using BundledLevels = QuietEngine;

}  // namespace

TEST_F(BundledLevels, EveryStoredLineWinsInTheEngineWithItsScoreAndThreeStars) {
    for (uint32_t island = 1; island <= kIslands; ++island)
        for (uint32_t level = 1; level <= kLevelsPerIsland; ++level) {
            SCOPED_TRACE("level " + std::to_string(island) + "-" + std::to_string(level));
            const fs::path file = levelFile(island, level);
            ASSERT_TRUE(fs::exists(file)) << file;
            const std::string text = readText(file);
            game::LevelData data = game::LevelData::fromText(text);
            EXPECT_TRUE(data.warnings().empty()) << data.warnings().front();
            const runtime::Json json = runtime::Json::parse(text);
            ASSERT_TRUE(json.contains("figures"));
            const runtime::Json& f = json["figures"];
            EXPECT_GE(f["deals"].get<int>(), 200);
            EXPECT_GE(f["winnable_deals"].get<double>(), 0.9 * f["deals"].get<double>());

            std::vector<Move> moves;
            ASSERT_TRUE(movesFromText(f["solution"].get<std::string>(), moves));
            // The line is replayed at the pace it was found at, which decides when removers take deck cards.
            ASSERT_TRUE(f.contains("step_ms") && f["step_ms"].is_number_unsigned());
            const Replay replay =
                replayInEngine(text, island, level, f["seed"].get<uint64_t>(), moves, f["step_ms"].get<int64_t>());
            ASSERT_TRUE(replay.won) << replay.error;
            EXPECT_EQ(replay.score, f["score"].get<int64_t>());
            EXPECT_EQ(replay.stars, 3u);

            // One star for a cleared field, the second above it.
            const int64_t firstStar = int64_t(std::trunc(1.09555 * double(data.smBonus()) / 100.0)) * int64_t(data.cards().size());
            EXPECT_GT(int64_t(data.maxScore() / 2), firstStar);
            EXPECT_LT(firstStar, replay.score);
        }
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

// The expert pack: each level's stored line wins in the engine at its pace,
// with its score and three stars, on a field that is winnable in 90 % of its
// deals and that the last island's levels do not outdo in size; the packs'
// catalogue the game's server sends is the one the levels make.
TEST_F(BundledLevels, EveryExpertLevelsStoredLineWinsAndTheCatalogueListsThem) {
    const fs::path root = fs::path(VELKARO_SOURCE_DIR) / "content" / "levels";
    std::vector<runtime::Json> files;
    for (const LevelPlan& plan : expertPlans()) {
        SCOPED_TRACE("expert level " + std::to_string(plan.island) + "-" + std::to_string(plan.level));
        const fs::path file = root / planPath(plan);
        ASSERT_TRUE(fs::exists(file)) << file;
        const std::string text = readText(file);
        game::LevelData data = game::LevelData::fromText(text);
        EXPECT_TRUE(data.warnings().empty()) << data.warnings().front();
        const runtime::Json json = runtime::Json::parse(text);
        const runtime::Json& f = json["figures"];
        EXPECT_GE(f["winnable_deals"].get<double>(), 0.9 * f["deals"].get<double>());
        EXPECT_GE(json["cards"].size(), 40u) << "an expert field is as large as the last island's";
        std::vector<Move> moves;
        ASSERT_TRUE(movesFromText(f["solution"].get<std::string>(), moves));
        const Replay replay =
            replayInEngine(text, plan.island, plan.level, f["seed"].get<uint64_t>(), moves, f["step_ms"].get<int64_t>());
        ASSERT_TRUE(replay.won) << replay.error;
        EXPECT_EQ(replay.score, f["score"].get<int64_t>());
        EXPECT_EQ(replay.stars, 3u);
        files.push_back(json);
    }
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    const runtime::Json catalogue = runtime::Json::parse(readText(root / kExpertPacksFile));
    EXPECT_EQ(catalogue, expertPacksCatalogue(files));
    ASSERT_EQ(catalogue.size(), kExpertPacks);
    EXPECT_EQ(catalogue[0]["levels"].size(), kExpertLevels);
    // The packed server's count of expert levels is the pack's.
    const runtime::Json firstStart = runtime::Json::parse(readText(fs::path(VELKARO_SOURCE_DIR) / "content" / "server" / "first_start.json"));
    EXPECT_EQ(firstStart["data"]["constants"]["expert_levels_count"].get<uint32_t>(), kExpertPacks * kExpertLevels);
}

TEST(BundledLevelsDesign, DifficultyRisesAndKindsArriveIslandByIsland) {
    std::map<std::string, uint32_t> firstIsland;
    double previousMedian = 1.0;
    std::vector<double> medians;
    for (uint32_t island = 1; island <= kIslands; ++island) {
        std::vector<double> randomShares;
        for (uint32_t level = 1; level <= kLevelsPerIsland; ++level) {
            const runtime::Json json = runtime::Json::parse(readText(levelFile(island, level)));
            const runtime::Json& f = json["figures"];
            randomShares.push_back(f["random_play_wins"].get<double>() / f["deals"].get<double>());
            for (const std::string& type : typesOf(json)) firstIsland.emplace(type, island);
            if (island == 1 && level <= 3) {
                EXPECT_TRUE(typesOf(json).empty()) << "lesson level " << level << " holds special cards";
                EXPECT_EQ(json["bonus_cards"]["probability"].get<double>(), 0.0);
                EXPECT_TRUE(json["boosters"].empty());
            }
        }
        // The share of deals random play wins, the island's median, does not rise
        // from one island to the next by more than a small margin, and falls well
        // from the first islands to the last.
        std::sort(randomShares.begin(), randomShares.end());
        const double median = randomShares[randomShares.size() / 2];
        EXPECT_LE(median, previousMedian + 0.10) << "island " << island << " is easier than the one before";
        previousMedian = median;
        medians.push_back(median);
    }
    const double firstTwo = (medians[0] + medians[1]) / 2, lastThree = (medians[10] + medians[11] + medians[12]) / 3;
    EXPECT_LT(lastThree, firstTwo - 0.10) << "random play wins the last islands about as often as the first";
    const std::map<std::string, uint32_t> expected = {{"SealedCard", 1}, {"BonusCoinsCard", 1}, {"LockedCard", 2},
                                                      {"BombCard", 3},   {"HunterCard", 4},     {"VictimCard", 4},
                                                      {"RemoverCard", 5}};
    EXPECT_EQ(firstIsland, expected);
}

// The islands' table in the levels' README tells what the level files hold: the
// median share of deals random play wins is the middle value of an island's
// levels, the mean of the two middle ones for an even count.
TEST(BundledLevelsDesign, TheIslandsTableShowsTheLevelFilesMedians) {
    const std::string readme = readText(fs::path(VELKARO_SOURCE_DIR) / "content" / "levels" / "README.md");
    std::map<uint32_t, std::string> rows;
    std::istringstream lines(readme);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("| ", 0) != 0 || !std::isdigit(static_cast<unsigned char>(line[2]))) continue;
        rows[uint32_t(std::stoul(line.substr(2)))] = line;
    }
    ASSERT_EQ(rows.size(), kIslands);
    for (uint32_t island = 1; island <= kIslands; ++island) {
        std::vector<double> wins;
        for (uint32_t level = 1; level <= kLevelsPerIsland; ++level) {
            const runtime::Json f = runtime::Json::parse(readText(levelFile(island, level)))["figures"];
            wins.push_back(f["random_play_wins"].get<double>() * 100.0 / f["deals"].get<double>());
        }
        std::sort(wins.begin(), wins.end());
        const std::size_t half = wins.size() / 2;
        const double median = wins.size() % 2 ? wins[half] : (wins[half - 1] + wins[half]) / 2;
        // The last cell: "| 19.25 % |".
        const std::string& row = rows[island];
        const std::size_t cell = row.rfind("| ", row.size() - 3);
        EXPECT_NEAR(std::stod(row.substr(cell + 2)), median, 1e-9) << row;
    }
    // The designer writes this very table from the level files alone.
    const fs::path root = processTempFolder("velkaro-levels-table");
    content::fixture::GeneratedFolder cleanup(root);
    fs::create_directories(root);
    fs::copy(fs::path(VELKARO_SOURCE_DIR) / "content" / "levels" / "encrypted", root / "encrypted", fs::copy_options::recursive);
    const std::string command = std::string("\"") + VELKARO_LEVELS_TOOL + "\" --table \"" + root.string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_EQ(readText(root / "README.md"), readme);
}

TEST(LevelGenerator, WritesTheCommittedBytesOnEveryRun) {
    const fs::path root = processTempFolder("velkaro-levels-runs");
    content::fixture::GeneratedFolder cleanup(root);
    for (const char* run : {"first", "second"}) {
        const fs::path dir = root / run;
        fs::create_directories(dir);
        const std::string command = std::string("\"") + VELKARO_LEVELS_TOOL + "\" --threads 2 \"" + dir.string() + "\" 1-1 1-2 > \"" +
                                    (root / (std::string(run) + ".log")).string() + "\" 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    for (uint32_t level : {1u, 2u}) {
        const std::string first = readText(root / "first" / levelPath(1, level));
        EXPECT_EQ(first, readText(root / "second" / levelPath(1, level))) << level;
        EXPECT_EQ(first, readText(levelFile(1, level))) << "level 1-" << level << " is not the generator's output";
    }
}

TEST(RoundState, PlaysEveryKindOfCardLikeTheEngine) {
    // A level of each island, so every field kind and deck bonus card is met.
    for (uint32_t island = 1; island <= kIslands; ++island)
        for (uint32_t level : {9u, 18u}) {
            const std::string text = readText(levelFile(island, level));
            for (uint64_t seed : {1u, 2u, 3u})
                for (bool timed : {false, true}) {
                    const std::string difference = differenceFromEngine(text, island, level, seed, seed * 31 + level, timed);
                    EXPECT_EQ(difference, "") << "level " << island << "-" << level << ", seed " << seed << (timed ? ", timed" : "");
                }
        }
}

TEST(LevelSolver, LostMeansNoLineWinsAndGaveUpIsNoAnswer) {
    // Small fields whose every line the state can walk without the position key:
    // the search with the key must say the same.
    struct Case {
        Layout layout;
        uint32_t deck;
    };
    const Case cases[] = {{{1, 3}, 6}, {{2, 3}, 8}, {{1, 4}, 8}};
    std::function<bool(const RoundState&)> anyWin = [&](const RoundState& s) {
        if (s.won()) return true;
        std::vector<Move> options;
        s.moves(options);
        for (const Move& m : options) {
            RoundState next = s;
            next.apply(m);
            if (anyWin(next)) return true;
        }
        return false;
    };
    int won = 0, lost = 0;
    for (const Case& c : cases) {
        LevelPlan plan;
        plan.layout = c.layout;
        plan.deckCards = c.deck;
        plan.sealed = 1;
        plan.runMin = 2;
        plan.runMax = 3;
        plan.noise = 0.4;
        for (uint32_t variant = 0; variant < 3; ++variant) {
            const std::string text = makeLevel(plan, variant).dump();
            for (uint64_t seed = 1; seed <= 8; ++seed) {
                const RoundState start = dealRound(text, 2, 1, seed);
                const Solution s = solve(start, 1000000);
                ASSERT_NE(s.outcome, Solution::Outcome::GaveUp);
                const bool wins = anyWin(start);
                EXPECT_EQ(s.won(), wins) << "variant " << variant << ", seed " << seed;
                (s.won() ? won : lost)++;
                // Searches cut short and started again in other orders never
                // call a deal lost that can be won, nor won one that cannot.
                const Solution restarted = solveWithRestarts(start, 40, 6);
                if (restarted.outcome != Solution::Outcome::GaveUp) {
                    EXPECT_EQ(restarted.won(), wins) << "restarted, variant " << variant << ", seed " << seed;
                }
                if (restarted.won()) {
                    RoundState replay = start;
                    for (const Move& m : restarted.moves) ASSERT_TRUE(replay.apply(m));
                    EXPECT_TRUE(replay.won());
                    EXPECT_EQ(replay.score(), restarted.score);
                }
            }
        }
    }
    // The cases hold both answers.
    EXPECT_GT(won, 0);
    EXPECT_GT(lost, 0);
    // A search cut short says so.
    LevelPlan big;
    big.layout = {3, 4};
    big.deckCards = 30;
    const RoundState bigStart = dealRound(makeLevel(big).dump(), 2, 1, 1);
    EXPECT_EQ(solve(bigStart, 3).outcome, Solution::Outcome::GaveUp);
    // ... and so does every restart, whose positions all count.
    const Solution restarted = solveWithRestarts(bigStart, 3, 4);
    EXPECT_EQ(restarted.outcome, Solution::Outcome::GaveUp);
    EXPECT_EQ(restarted.nodes, 5u * 4u);
}

TEST(LevelSolver, StepsTextRoundTripsAndRejectsOtherWords) {
    std::vector<Move> moves;
    ASSERT_TRUE(movesFromText("c12 d u c3", moves));
    EXPECT_EQ(movesToText(moves), "c12 d u c3");
    for (const char* bad : {"c", "x", "c12x", "c-1", "d u c99999999999"}) EXPECT_FALSE(movesFromText(bad, moves)) << bad;
    // A step the engine does not offer fails the replay.
    const std::string text = readText(levelFile(1, 1));
    const Replay replay = replayInEngine(text, 1, 1, 1, {Move{Move::Kind::PlayCard, 1}});
    EXPECT_FALSE(replay.won);
    EXPECT_NE(replay.error.find("not offered"), std::string::npos) << replay.error;
}

