// Cold start of the game, headless: a fresh process that opens its window and
// runs to the end of start-up loading (the boot layer's Play), against a fresh
// process that opens a bare window with its GL context and quits, in the same
// run. Each is timed from spawn to exit, five times. Prints, last:
//   startup_ms <median game start> ratio <game start / bare window>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "app/App.h"
#include "app/Config.h"
#include "app/MainMobile.h"
#include "common/time/TimeManager.h"
#include "display/DisplayHost.h"
#include "runtime/Files.h"

#include <spawn.h>
#include <sys/wait.h>
#include <cstring>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

display::DisplayHostOptions options() {
    display::DisplayHostOptions o;
    o.window.width = 1152;
    o.window.height = 720;
    o.window.vsync = false;
    return o;
}

// The child's work: 0 on success.
int bareWindow() {
    auto host = display::DisplayHost::create(options());
    if (!host) return 1;
    host->step();
    return 0;
}

int gameStart() {
    game::TimeManager::init();
    runtime::Files::setInstallFolder(std::filesystem::read_symlink("/proc/self/exe").parent_path());
    if (!game::Config::loadPacked()) return 1;
    auto host = display::DisplayHost::create(options());
    if (!host) return 1;
    game::MainMobile document(*host);
    game::App& app = game::App::instance();
    for (int i = 0; i < 100000 && app.state() != game::App::State::Loaded; ++i) host->step();
    return app.state() == game::App::State::Loaded ? 0 : 1;
}

// Runs this program again with `mode`; the wall time from spawn to exit, or −1 when it failed.
double timeChild(const char* self, const char* mode) {
    char* args[] = {const_cast<char*>(self), const_cast<char*>(mode), nullptr};
    const auto start = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, self, nullptr, nullptr, args, environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (argc > 1 && std::strcmp(argv[1], "--bare") == 0) return bareWindow();
    if (argc > 1 && std::strcmp(argv[1], "--game") == 0) return gameStart();
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::vector<double> game, bare;
    for (int run = 0; run < 5; ++run) {
        bare.push_back(timeChild(self.c_str(), "--bare"));
        game.push_back(timeChild(self.c_str(), "--game"));
        if (bare.back() < 0 || game.back() < 0) {
            std::fprintf(stderr, "bench_startup: no OpenGL ES context, or start-up did not finish\n");
            return 1;
        }
        std::printf("run %d: game %.1f ms, bare window %.1f ms\n", run + 1, game.back(), bare.back());
    }
    const double g = median(game), b = median(bare);
    std::printf("startup_ms %.0f ratio %.1f\n", g, g / b);
    return 0;
}
