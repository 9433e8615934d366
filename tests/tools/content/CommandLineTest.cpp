/*
 * Runs the built command-line tools as real processes and checks exit status, printed text and the
 * folder they ran in. Each row of a table gives a tool, its arguments, the expected status and a
 * phrase to find in the output. A shell starts the tool inside a new temporary folder, which must
 * still be empty afterwards.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "platform/runtime/TempFolder.h"

namespace fs = std::filesystem;

namespace {

struct ToolRun {
    int status;
    std::string out;
};

// Runs a tool inside `cwd` and reads what it prints (both streams).
ToolRun runIn(const fs::path& cwd, const std::string& tool, const std::string& args) {
    // The folder and tool are quoted against spaces, while args is left bare so that the shell
    // splits it into separate arguments.
    const std::string command = "cd \"" + cwd.string() + "\" && \"" + tool + "\" " + args + " 2>&1";
    ToolRun run{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
    const int status = pclose(pipe);
    // A tool that did not exit normally, for instance one ended by a signal, gives -1, which
    // matches no expected status.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace

// Each tool answers --help with its usage and writes nothing; an unknown option
// or a mistaken argument is refused before any work starts.
TEST(ToolCommandLine, HelpAndMistakes) {
    struct Case {
        std::string tool, args;
        int status;
        std::string says;
    };
    std::vector<Case> cases{
        {VELKARO_CONTENT_TOOL, "--help", 0, "usage: velkaro-content"},
        {VELKARO_CONTENT_TOOL, "-h", 0, "resources.xml"},
        {VELKARO_CONTENT_TOOL, "out --bogus", 2, "unknown option --bogus"},
        {VELKARO_CONTENT_TOOL, "out --levels", 2, "--levels needs a folder"},
        {VELKARO_CONTENT_TOOL, "out --comics", 2, "--comics needs a folder"},
        {VELKARO_CONTENT_TOOL, "", 2, "usage: velkaro-content"},
    };
#ifdef VELKARO_LEVELS_TOOL
    cases.push_back({VELKARO_LEVELS_TOOL, "--help", 0, "usage: velkaro-levels"});
    cases.push_back({VELKARO_LEVELS_TOOL, "out --fast", 2, "unknown option --fast"});
    cases.push_back({VELKARO_LEVELS_TOOL, "out 999", 2, "999 names no level"});
    cases.push_back({VELKARO_LEVELS_TOOL, "out 1-19", 2, "1-19 names no level"});
    cases.push_back({VELKARO_LEVELS_TOOL, "out two", 2, "two names no level"});
    cases.push_back({VELKARO_LEVELS_TOOL, "--threads 0 out", 2, "--threads needs a number"});
#endif
    for (const auto& c : cases) {
        // A new folder per case keeps files left by one run from failing the next one's emptiness
        // check.
        TempFolder cwd;
        const ToolRun run = runIn(cwd.path(), c.tool, c.args);
        EXPECT_EQ(run.status, c.status) << c.tool << " " << c.args << "\n" << run.out;
        EXPECT_NE(run.out.find(c.says), std::string::npos) << c.tool << " " << c.args << "\n" << run.out;
        EXPECT_TRUE(fs::is_empty(cwd.path())) << c.tool << " " << c.args << " wrote into its working folder";
    }
}
