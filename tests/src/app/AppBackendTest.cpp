// The game program logs in through the build's local server with no
// network: on a fresh profile from the first-start document, and on the next
// start from the mirror the first one saved.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>

#include "platform/runtime/TempFolder.h"
#include "runtime/Files.h"
#include "runtime/SharedObject.h"

namespace {

std::string runGame(const std::string& args, int& status) {
    const std::string command = std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \"") + VELKARO_GAME_PROGRAM +
                                "\" " + args + " 2>&1";
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    const int raw = pclose(pipe);
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return out;
}

// The login's milestone line without its time: "logged in: user ..., N islands, N coins, N lives".
std::string loginLine(const std::string& out) {
    const auto at = out.find("velkaro: logged in: ");
    if (at == std::string::npos) return {};
    std::string line = out.substr(at + 9, out.find('\n', at) - at - 9);
    const auto time = line.rfind(" (");
    return time == std::string::npos ? line : line.substr(0, time);
}

}  // namespace

TEST(AppBackend, AFreshProfileLogsInThroughTheLocalServerAndTheNextStartUsesTheSavedMirror) {
    TempFolder home;  // the program's local save starts empty and stays here
    // Each run ends once Play has led to the map, which comes after the login;
    // the frame bounds are guards against a hang (loading runs on the workers' time).
    const auto script = home.path() / "to-play.script";
    {
        std::FILE* f = std::fopen(script.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("wait-name btn_play/hitArea 20000\ntap-name btn_play/hitArea\nwait-shown level_1 20000\n", f);
        std::fclose(f);
    }
    // Without the tutorial: a new player's Play leads to the map, not into the intro comics.
    const std::string run = "--headless --no-tutorial --script \"" + script.string() + "\"";
    int status = -1;
    const std::string first = runGame(run, status);
    if (status == 1 && first.find("no window") != std::string::npos) GTEST_SKIP() << "no OpenGL ES context";
    ASSERT_EQ(status, 0) << first;
    EXPECT_EQ(loginLine(first), "logged in: user local, 13 islands, 5000 coins, 5 lives") << first;
    EXPECT_EQ(first.find("session"), std::string::npos) << "no session key is ever logged";

    // The mirror is the next login's source: a balance changed in it is what the player has.
    {
        auto store = runtime::SharedObject::open(runtime::Files::storageFolder() / "plk.sol");
        ASSERT_TRUE(store->has("coins"));
        store->set("coins", 1234);
    }
    const std::string second = runGame(run, status);
    ASSERT_EQ(status, 0) << second;
    EXPECT_EQ(loginLine(second), "logged in: user local, 13 islands, 1234 coins, 5 lives") << second;
}
