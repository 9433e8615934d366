#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>

namespace {

struct ProgramRun {
    int status;
    std::string out;  // standard output and error together
};

// A profile folder of this test process's own (unless a test set one), so runs
// never meet another test's game on the profile lock.
std::string profileEnvironment() {
    if (std::getenv("XDG_DATA_HOME")) return {};
    static const std::string folder = [] {
        char name[] = "/tmp/velkaro-options-XXXXXX";
        return std::string(mkdtemp(name));
    }();
    return "XDG_DATA_HOME='" + folder + "/data' XDG_CACHE_HOME='" + folder + "/cache' ";
}

// Runs a shell command, its standard output and error together.
ProgramRun runCommand(const std::string& command) {
    ProgramRun run{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

ProgramRun runGame(const std::string& args) {
    return runCommand(profileEnvironment() + "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \"" +
                      VELKARO_GAME_PROGRAM + "\" " + args + " 2>&1");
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

namespace {

// A folder of its own for one run's saves, so runs never share a profile.
struct TempHome {
    std::string path;
    TempHome() {
        char name[] = "/tmp/velkaro-script-XXXXXX";
        path = mkdtemp(name);
    }
    ~TempHome() { std::system(("rm -rf '" + path + "'").c_str()); }
    std::string write(const std::string& name, const std::string& text) const {
        const std::string file = path + "/" + name;
        FILE* f = std::fopen(file.c_str(), "w");
        std::fputs(text.c_str(), f);
        std::fclose(f);
        return file;
    }
};

}  // namespace

// A scripted run plays its input into the real program: it waits for the boot
// screen's Play, presses it through the window and ends when the script does; a
// command that finds nothing fails the run, naming its line.
TEST(ProgramOptions, AScriptDrivesTheProgramAndAFailedCommandFailsTheRun) {
    TempHome home;
    const std::string shot = home.path + "/boot.png";
    const ProgramRun help = runGame("--help");  // the usage names the commands
    EXPECT_NE(help.out.find("--script FILE"), std::string::npos) << help.out;

    const auto run = [&](const std::string& text) {
        const std::string file = home.write("run.script", text);
        // Without the tutorial: Play leads to the map, not into the intro comics.
        return runGame("--headless --no-tutorial --script '" + file + "'");
    };
    setenv("XDG_DATA_HOME", (home.path + "/data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home.path + "/cache").c_str(), 1);
    const ProgramRun ok = run("wait-name btn_play/hitArea 1800\nexpect-name btn_play/btn\nshot " + shot +
                              "\ntap-name btn_play/hitArea\nwait-shown level_1 3600\n"
                              // A first start's gifts open the inbox over the map: closed.
                              "tap-name-if InboxDialog/btn_close 120\nwait-name level_1 600\n");
    if (ok.status == 1 && ok.out.find("no window") != std::string::npos) GTEST_SKIP() << "no OpenGL ES context";
    EXPECT_EQ(ok.status, 0) << ok.out;
    EXPECT_NE(ok.out.find("velkaro: loaded"), std::string::npos) << ok.out;
    EXPECT_NE(ok.out.find("script done"), std::string::npos) << ok.out;
    FILE* png = std::fopen(shot.c_str(), "rb");
    EXPECT_NE(png, nullptr) << "no screenshot at " << shot;
    if (png) std::fclose(png);

    const ProgramRun missing = run("wait 2\nexpect-name no_such_thing\n");
    EXPECT_EQ(missing.status, 4) << missing.out;
    EXPECT_NE(missing.out.find("the script failed at line 2: nothing named \"no_such_thing\" is shown"),
              std::string::npos)
        << missing.out;

    const ProgramRun broken = run("tap 1\n");
    EXPECT_EQ(broken.status, 2) << broken.out;
    EXPECT_NE(broken.out.find("line 1: tap takes two numbers"), std::string::npos) << broken.out;
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_CACHE_HOME");
}

// What a newcomer meets on a bare machine: started without a display and without
// --headless, the program says what is missing and ends at once, instead of
// running for ever with no window; with no usable sound device it plays silently
// and says so in one line of its own, not in the sound library's error lines.
TEST(ProgramOptions, ABareMachineGetsOneClearLineForWhatIsMissing) {
    TempHome home;
    const std::string profile = "XDG_DATA_HOME='" + home.path + "/data' XDG_CACHE_HOME='" + home.path + "/cache' ";
    const auto runBare = [&](const std::string& environment, const std::string& args) {
        return runCommand("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u SDL_AUDIODRIVER " + profile +
                          environment + " \"" + VELKARO_GAME_PROGRAM + "\" " + args + " 2>&1");
    };

    const ProgramRun noDisplay = runBare("SDL_AUDIODRIVER=dummy", "--frames 600");
    EXPECT_EQ(noDisplay.status, 1) << noDisplay.out;
    EXPECT_NE(noDisplay.out.find("no display to open a window on"), std::string::npos) << noDisplay.out;
    EXPECT_NE(noDisplay.out.find("--headless"), std::string::npos) << noDisplay.out;

    // A device that does not exist fails the same way as a machine without a card.
    const ProgramRun noSound =
        runBare("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=alsa AUDIODEV=velkaro-no-such-device", "--headless --frames 3");
    if (noSound.status == 1 && noSound.out.find("no window") != std::string::npos) GTEST_SKIP() << "no OpenGL ES context";
    EXPECT_EQ(noSound.status, 0) << noSound.out;
    EXPECT_NE(noSound.out.find("playing silently"), std::string::npos) << noSound.out;
    EXPECT_EQ(noSound.out.find("ALSA lib"), std::string::npos) << noSound.out;
}
