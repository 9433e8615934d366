#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "RoundRunner.h"
#include "game_management/levels/LevelData.h"
#include "model/EngineLog.h"
#include "platform/runtime/TempFolder.h"

using namespace game;
using runtime::Json;

namespace {

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

const std::string kLevels = std::string(VELKARO_TEST_DATA) + "/levels/";

RoundScript goldenScript() {
    RoundScript script;
    script.levelText = readText(kLevels + "card_kinds.json");
    script.seed = 7;
    script.prices = Json{{"wild_card", 300}};
    script.moves = splitMoves("card:11,deck,card:12,card:11,undo,card:11,booster:SealedCardRemover,deck,card:10,open,wild,"
                              "card:7,streak,card:99,playon,deck,deck,deck,end,deck");
    return script;
}

struct ToolRun {
    int status;
    std::string out;
};

// Runs the program; `withErrors` mixes its standard error into the output read.
ToolRun runTool(const std::string& args, bool withErrors = false) {
    const std::string command = std::string(VELKARO_ROUND_TOOL) + " " + args + (withErrors ? " 2>&1" : " 2>/dev/null");
    ToolRun run{0, {}};
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// A stored line of a level file ("c12 u d": play card 12, tap the open deck
// card, open the next deck card) as the tool's steps.
std::string stepsOfLine(const std::string& line) {
    std::istringstream words(line);
    std::string word, steps;
    while (words >> word) {
        steps += steps.empty() ? "" : ",";
        steps += word == "d" ? "deck" : word == "u" ? "open" : "card:" + word.substr(1);
    }
    return steps;
}

std::string bundledLevel(int island, int level) {
    return std::string(VELKARO_SOURCE_DIR) + "/content/levels/encrypted/" + std::to_string(island) + "/" +
           std::to_string(level) + ".1.json";
}

}  // namespace

// A fixed level, seed and list of steps give exactly the stored log. After a
// deliberate change of the engine, rewrite the file with VELKARO_UPDATE_GOLDEN=1.
TEST(RoundTool, GoldenLog) {
    const std::string path = kLevels + "card_kinds.seed7.golden.json";
    const std::string produced = playRound(goldenScript()).dump(1) + "\n";
    if (std::getenv("VELKARO_UPDATE_GOLDEN")) std::ofstream(path, std::ios::binary) << produced;
    EXPECT_EQ(produced, readText(path));
    EXPECT_EQ(playRound(goldenScript()).dump(1) + "\n", produced);  // and again, byte for byte
}

TEST(RoundTool, RefusedStepsAreReportedAndTheRunGoesOn) {
    const Json out = playRound(goldenScript());
    std::vector<std::string> refused;
    std::map<std::string, std::string> reasons;
    for (const auto& r : out["refused"]) {
        refused.push_back(r["move"]);
        reasons[r["move"]] = r["reason"];
    }
    EXPECT_EQ(refused, (std::vector<std::string>{"undo", "card:11", "open", "card:7", "streak", "card:99", "playon", "deck"}));
    // A card already played and one that never was are missing; a card under another is covered.
    EXPECT_EQ(reasons["card:11"], reasons["card:99"]);
    EXPECT_NE(reasons["card:7"], reasons["card:99"]);
    EXPECT_NE(reasons["card:7"].find("covered"), std::string::npos);
    EXPECT_EQ(out["actions"].back()["action_name"], "GameEndAction");
    EXPECT_EQ(out["dealt"].size(), 12u);
}

TEST(RoundTool, AutoPlayEndsTheRound) {
    for (uint64_t seed : {1, 2, 3, 4, 5, 6}) {
        RoundScript script;
        script.levelText = readText(kLevels + "card_kinds.json");
        script.seed = seed;
        script.autoPlay = true;
        const Json out = playRound(script);
        EXPECT_EQ(out["actions"].back()["action_name"], "GameEndAction") << seed;
        EXPECT_EQ(out["result"]["won"], out["result"]["cards_left"] == 0) << seed;
    }
}

TEST(RoundTool, ProgramOutputAndExitStatus) {
    const ToolRun ok = runTool("--level " + kLevels + "small.json --seed 3 --auto");
    ASSERT_EQ(ok.status, 0);
    const Json out = Json::parse(ok.out);
    EXPECT_TRUE(out.contains("dealt") && out.contains("actions") && out.contains("result"));
    for (const char* key : {"won", "score", "stars", "stars_mask", "coins", "cards_left", "deck_left"}) EXPECT_TRUE(out["result"].contains(key)) << key;

    TempFolder tmp;
    const std::string bad = (tmp.path() / "bad_level.json").string();
    std::ofstream(bad) << R"({"cards": [{"id": 1, "locked_by": "2"}]})";
    EXPECT_EQ(runTool("--level " + bad).status, 2);
    // A key-card position past every integer type is mended with a warning, not a crash.
    const std::string far = (tmp.path() / "far_key.json").string();
    std::ofstream(far) << R"({"cards": [{"id": 1}], "key_card_position": "99999999999999999999"})";
    const ToolRun mended = runTool("--level " + far + " --auto");
    EXPECT_EQ(mended.status, 0);
    EXPECT_NE(mended.out.find("GameEndAction"), std::string::npos);
    EXPECT_EQ(runTool("--level " + kLevels + "no_such_file.json").status, 2);
    EXPECT_EQ(runTool("--level " + kLevels + "small.json --prices " + bad + "x").status, 2);
    EXPECT_EQ(runTool("--seed 3").status, 1);
}

// Mistakes on the command line and in the files are named, with the exit status
// that tells a typo (1) from a file that cannot be used (2).
TEST(RoundTool, MistakesAreNamed) {
    TempFolder tmp;
    auto write = [&](const std::string& name, const std::string& text) {
        const std::string path = (tmp.path() / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    };
    const std::string small = kLevels + "small.json";
    struct Case {
        std::string args;
        int status;
        std::string says;
    };
    const std::vector<Case> cases{
        {"--level " + small + " --moves deck,dekc,deck", 1, "step 2 \"dekc\""},
        {"--level " + small + " --moves card:x", 1, "step 1 \"card:x\""},
        {"--level " + small + " --bogus", 1, "unknown argument --bogus"},
        {"--level " + small + " --step-ms 0", 1, "--step-ms: expected a whole number of milliseconds"},
        {"--level " + small + " --step-ms 2s", 1, "--step-ms: expected a whole number of milliseconds"},
        {"--level " + tmp.path().string(), 2, "is a folder"},
        {"--level " + write("broken.json", "{\n  \"cards\": [\n    {\"id\": 1},\n  ]\n}"), 2, "line 4, column"},
        {"--level " + write("empty_field.json", R"({"price": 100, "cards": []})"), 2, "no field cards"},
        {"--level " + small + " --prices " + tmp.path().string(), 2, "is a folder"},
        {"--help", 0, "usage: velkaro-round"},
    };
    for (const auto& c : cases) {
        const ToolRun run = runTool(c.args, true);
        EXPECT_EQ(run.status, c.status) << c.args << "\n" << run.out;
        EXPECT_NE(run.out.find(c.says), std::string::npos) << c.args << "\n" << run.out;
    }
}

// A level file is bounded in bytes, by its size before it is read: a file at
// the limit plays, one byte more is refused with exit status 2, and so is a
// file of a gigabyte (sparse here, so the test writes next to nothing).
TEST(RoundTool, ALevelFileIsBoundedInBytes) {
    TempFolder tmp;
    const std::string level = readText(kLevels + "small.json");
    ASSERT_LT(level.size(), LevelData::MAX_FILE_BYTES);
    auto padded = [&](const std::string& name, std::uintmax_t size) {
        const std::string path = (tmp.path() / name).string();
        // Spaces after the object keep it a level file; past the limit the
        // rest is a hole in the file, never read.
        const std::uintmax_t written = std::min<std::uintmax_t>(size, LevelData::MAX_FILE_BYTES + 1);
        std::ofstream(path, std::ios::binary) << level << std::string(written - level.size(), ' ');
        if (size > written) std::filesystem::resize_file(path, size);
        return path;
    };
    struct Case {
        const char* what;
        std::uintmax_t size;
        int status;
        std::string says;
    } cases[] = {
        {"a file at the limit", LevelData::MAX_FILE_BYTES, 0, "\"result\""},
        {"a byte over the limit", LevelData::MAX_FILE_BYTES + 1, 2, "more than the 2113536 it may hold"},
        {"a gigabyte", std::uintmax_t(1) << 30, 2, "is 1073741824 bytes"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = padded("level" + std::to_string(n++) + ".json", c.size);
        ASSERT_EQ(std::filesystem::file_size(path), c.size);
        const ToolRun run = runTool("--level " + path + " --seed 3 --auto", true);
        EXPECT_EQ(run.status, c.status) << run.out.substr(0, 400);
        EXPECT_NE(run.out.find(c.says), std::string::npos) << run.out.substr(0, 400);
    }
}

// Cards carry their names beside the numbers, the stars are counted, --pretty indents.
TEST(RoundTool, ReadableOutput) {
    const ToolRun run = runTool("--level " + kLevels + "card_kinds.json --seed 7 --auto --pretty");
    ASSERT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("\n  \"actions\": ["), std::string::npos);
    const Json out = Json::parse(run.out);
    int named = 0;
    for (const auto& card : out["dealt"]) {
        if (!card.contains("suit")) continue;
        EXPECT_EQ(card["name"], cardName(card["value"], card["suit"]));
        ++named;
    }
    EXPECT_GT(named, 0);
    EXPECT_EQ(cardName(7, 0), "7\u2665");
    EXPECT_EQ(cardName(1, 3), "A\u2663");
    EXPECT_EQ(cardName(14, 0), "");
    const uint32_t mask = out["result"]["stars_mask"];
    EXPECT_EQ(out["result"]["stars"], ((mask & 1) != 0) + ((mask & 2) != 0) + ((mask & 4) != 0));
    EXPECT_LE(out["result"]["stars"].get<int>(), 3);
}

// Every bundled level's stored line, replayed at the pace it was found at, wins
// with the stored score and three stars (levels with removers score by the pace:
// a remover takes a closed deck card every 15 s of round time).
TEST(RoundTool, EveryStoredLineOfTheBundledLevelsWinsAtItsPace) {
    for (int island = 1; island <= 13; ++island)
        for (int level = 1; level <= 18; ++level) {
            SCOPED_TRACE("level " + std::to_string(island) + "-" + std::to_string(level));
            RoundScript script;
            script.levelText = readText(bundledLevel(island, level));
            const Json figures = Json::parse(script.levelText)["figures"];
            ASSERT_TRUE(figures.contains("step_ms"));
            script.stepMs = figures["step_ms"];
            script.seed = figures["seed"];
            script.moves = splitMoves(stepsOfLine(figures["solution"]));
            const Json out = playRound(script);
            EXPECT_TRUE(out["refused"].empty()) << out["refused"].dump();
            EXPECT_EQ(out["result"]["won"], true);
            EXPECT_EQ(out["result"]["score"], figures["score"]);
            EXPECT_EQ(out["result"]["stars"], 3);
        }
    // The same through the program's option, on the level whose line loses at one second a step.
    const std::string path = bundledLevel(13, 14);
    const Json figures = Json::parse(readText(path))["figures"];
    const ToolRun run = runTool("--level " + path + " --seed 1 --step-ms " + std::to_string(figures["step_ms"].get<int>()) +
                                " --moves " + stepsOfLine(figures["solution"]));
    ASSERT_EQ(run.status, 0);
    const Json result = Json::parse(run.out)["result"];
    EXPECT_EQ(result["won"], true);
    EXPECT_EQ(result["score"], figures["score"]);
}

// The star meter follows the score in a lost round too, but the result counts
// stars only for a won round: a lost round earns none, however high its score.
TEST(RoundTool, ALostRoundEarnsNoStars) {
    // The small level with its second and third stars at 50 and 100 points:
    // seed 1 loses with 144 points, seed 3 clears the field with 284.
    Json level = Json::parse(readText(kLevels + "small.json"));
    level["max_score"] = 100;
    struct Case {
        uint64_t seed;
        bool won;
        int stars;
    };
    for (const Case& c : {Case{1, false, 0}, Case{3, true, 3}}) {
        RoundScript script;
        script.levelText = level.dump();
        script.seed = c.seed;
        script.autoPlay = true;
        const Json result = playRound(script)["result"];
        SCOPED_TRACE(result.dump());
        ASSERT_EQ(result["won"], c.won);
        EXPECT_GE(result["score"].get<int>(), 100);
        EXPECT_EQ(result["stars"], c.stars);
        EXPECT_EQ(result["stars_mask"], c.won ? 7 : 0);
    }
    // The bundled line that loses when played at one second a step instead of its pace.
    const std::string path = bundledLevel(13, 14);
    const Json figures = Json::parse(readText(path))["figures"];
    const ToolRun run = runTool("--level " + path + " --seed 1 --moves " + stepsOfLine(figures["solution"]));
    ASSERT_EQ(run.status, 0);
    const Json result = Json::parse(run.out)["result"];
    EXPECT_EQ(result["won"], false);
    EXPECT_EQ(result["stars"], 0);
    EXPECT_EQ(result["stars_mask"], 0);
}

// Warnings echo the level file and come once per card or streak: each is cut
// short, a repeated one is said once, and the list is bounded.
TEST(RoundTool, WarningsAreCutShortAndSaidOnce) {
    auto warningsOf = [](const RoundScript& script) {
        std::vector<std::string> texts;
        const Json out = playRound(script);
        for (const auto& w : out["warnings"]) texts.push_back(w.get<std::string>());
        return texts;
    };
    auto count = [](const std::vector<std::string>& texts, const std::string& part) {
        return std::count_if(texts.begin(), texts.end(), [&](const std::string& t) { return t.find(part) != std::string::npos; });
    };
    // A rule whose name is 5 MB long, and a thousand boosters that are no booster ids.
    Json level = Json::parse(readText(kLevels + "small.json"));
    level["generation_rules"] = Json::parse("[{\"ruleName\": \"" + std::string(5u << 20, 'R') + "\"}]");
    level["boosters"] = Json::array();
    for (int i = 0; i < 1000; ++i) level["boosters"].push_back(i);
    RoundScript script;
    script.levelText = level.dump();
    script.autoPlay = true;
    const std::vector<std::string> texts = warningsOf(script);
    ASSERT_FALSE(texts.empty());
    EXPECT_LE(texts.size(), game::LevelData::MAX_WARNINGS);
    for (const auto& t : texts) EXPECT_LE(t.size(), 600u) << t.substr(0, 100);
    EXPECT_EQ(count(texts, "unknown ruleName"), 1);
    EXPECT_EQ(count(texts, "bytes in all"), 1);
    // A cut never splits a character.
    const std::string hearts = game::EngineLog::bounded(std::string(game::EngineLog::MAX_TEXT_BYTES - 1, 'a') + "\u2665\u2665");
    EXPECT_EQ(hearts.substr(game::EngineLog::MAX_TEXT_BYTES - 1, 3), "...") << hearts;
    EXPECT_EQ(count(texts, "more warnings"), 1);
    EXPECT_NE(texts.back().find("more warnings"), std::string::npos);

    // A big bundled level played without bonus tables passes streak check points
    // five times; the missing table is reported once, and once again the next round.
    RoundScript streaks;
    streaks.levelText = readText(bundledLevel(13, 14));
    streaks.autoPlay = true;
    EXPECT_EQ(count(warningsOf(streaks), "no check points"), 1);
    EXPECT_EQ(count(warningsOf(streaks), "no check points"), 1);
}

// A bundled level is played with the tables a new player gets from the shipped
// first-start document: its streaks find check points and a wild card is for
// sale. --no-tables plays without them.
TEST(RoundTool, ABundledLevelPlaysWithTheShippedFirstStartTables) {
    const std::string level = "--level " + bundledLevel(13, 14) + " --seed 1 ";
    const ToolRun shipped = runTool(level + "--auto", true);
    ASSERT_EQ(shipped.status, 0) << shipped.out;
    EXPECT_EQ(shipped.out.find("warning:"), std::string::npos) << shipped.out.substr(0, 400);
    const ToolRun bare = runTool(level + "--auto --no-tables", true);
    ASSERT_EQ(bare.status, 0);
    EXPECT_NE(bare.out.find("the bonus table has no check points"), std::string::npos);

    auto wildRefusal = [&](const std::string& extra) {
        const ToolRun run = runTool(level + "--moves wild " + extra);
        const Json refused = Json::parse(run.out)["refused"];
        return refused.empty() ? std::string() : refused[0]["reason"].get<std::string>();
    };
    EXPECT_EQ(wildRefusal("--no-tables"), "no wild card in stock and none for sale");
    EXPECT_NE(wildRefusal(""), "no wild card in stock and none for sale");
}
