/*
 * Runs the round program in its --module mode as a child process and checks the JSON lines it
 * prints and its exit status. Both tests go through one helper, which collects the whole output
 * before anything is parsed, so they judge a finished run. One follows an automatic round from the
 * level request to the closing result, the other gives the program a refused step, a misspelt step
 * and a missing level file.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/Json.h"

using runtime::Json;

namespace {

// The tool's JSON lines for the arguments, and its exit status.
std::vector<Json> runModule(const std::string& args, int& status) {
    // The shell splits args into words, so a path in it must hold no spaces. Standard error is
    // dropped to keep warnings out of the JSON lines.
    const std::string command = std::string(VELKARO_ROUND_TOOL) + " --module " + args + " 2>/dev/null";
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    // Closed only after reading to the end: closing earlier could break the pipe under a child
    // still writing.
    const int raw = pclose(pipe);
    // A child ended by a signal has no exit code and gives -1, which no test expects.
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::vector<Json> lines;
    std::istringstream in(out);
    // With exceptions off, a line that is not JSON becomes a discarded value, which the caller can
    // assert on.
    for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line, nullptr, false));
    return lines;
}

const std::string kLevel = std::string(VELKARO_TEST_DATA) + "/levels/small.json";

}  // namespace

TEST(RoundToolModule, PlaysALevelThroughTheModuleToItsEnd) {
    int status = -1;
    const std::vector<Json> lines = runModule("--level " + kLevel + " --seed 3 --auto", status);
    ASSERT_EQ(status, 0);
    ASSERT_FALSE(lines.empty());
    std::vector<std::string> server, bus;
    Json end, levelEnd;
    for (const Json& line : lines) {
        ASSERT_FALSE(line.is_discarded());
        if (line.contains("server")) {
            server.push_back(line["server"]["event"]);
            if (line["server"]["event"] == "end") end = line["server"]["data"];
        }
        if (line.contains("bus")) bus.push_back(line["bus"]);
        if (line.value("notification", "") == "MainLayerNotifications_LEVEL_END") levelEnd = line["data"];
    }
    // Stops here on a shorter list, since front() and server[1] below need the elements to exist.
    ASSERT_GE(server.size(), 3u);
    EXPECT_EQ(server.front(), "request_level");
    EXPECT_EQ(server[1], "start");
    EXPECT_EQ(server.back(), "end");
    EXPECT_EQ(end["actions"].back()["action_name"], "GameEndAction");
    // The outcome shown to the player's side must agree with the one sent to the server.
    EXPECT_EQ(levelEnd["won"], end["result"]["win"]);
    EXPECT_NE(std::find(bus.begin(), bus.end(), "GameViewEvent_GAME_COMPLETE"), bus.end());
    EXPECT_EQ(bus.back(), "ExternalEventDESTROY");
    EXPECT_EQ(lines.back()["result"]["level_end"], true);
}

TEST(RoundToolModule, RefusedStepsAndUnusableLevels) {
    int status = -1;
    const std::vector<Json> lines = runModule("--level " + kLevel + " --moves card:99,end", status);
    ASSERT_EQ(status, 0);
    std::vector<std::string> reasons;
    for (const Json& line : lines)
        if (line.contains("refused")) reasons.push_back(line["refused"]["move"]);
    // The exact list also shows that "end" was accepted after the refusal.
    EXPECT_EQ(reasons, (std::vector<std::string>{"card:99"}));
    EXPECT_EQ(lines.back()["result"]["won"], false);

    runModule("--level " + kLevel + " --moves card:99,dance,end", status);  // a typo plays nothing
    EXPECT_EQ(status, 1);

    runModule("--level " + std::string(VELKARO_TEST_DATA) + "/no-such-level.json", status);
    EXPECT_EQ(status, 2);
}
