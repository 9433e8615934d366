#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace {

struct ProgramRun {
    int status;
    std::string out;  // standard output and error together
};

ProgramRun runGame(const std::string& args) {
    const std::string command = std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \"") + VELKARO_GAME_PROGRAM + "\" " +
                                args + " 2>&1";
    ProgramRun run{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace

// A headless run says how many frames it takes and what it did; the usage
// documents the default.
TEST(ProgramOptions, HeadlessRunsSayWhatTheyDo) {
    const ProgramRun help = runGame("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("headless default: 600"), std::string::npos) << help.out;

    const ProgramRun bad = runGame("--frames none");
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.out.find("--frames takes a positive whole number"), std::string::npos) << bad.out;

    const ProgramRun run = runGame("--headless --frames 3");
    if (run.status == 1 && run.out.find("no window") != std::string::npos) GTEST_SKIP() << "no OpenGL ES context";
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("ran 3 frames; no screenshot"), std::string::npos) << run.out;
}
