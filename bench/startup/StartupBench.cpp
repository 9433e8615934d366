// Cold start of the game, headless, as the player pays for it: a fresh process
// is timed from its spawn to the moment its Play button would accept a tap (the
// button enabled on the stage, not the moment loading is flagged done), against
// a fresh process that opens a bare window with its GL context and presents its
// first frame. The two run paired and interleaved, seven times each; neither
// side's teardown is counted (each child reports through a pipe, then leaves
// without tearing down). Prints one line per run, then, last:
//   startup_play_ms <median spawn to Play>
//   startup_ratio <median game / median bare window>
//   startup_peak_mib <largest peak resident memory of the game at Play>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/App.h"
#include "app/Config.h"
#include "app/MainMobile.h"
#include "app/StarlingLoadingLayer.h"
#include "common/stage3d/GameButton.h"
#include "common/time/TimeManager.h"
#include "display/DisplayHost.h"
#include "runtime/Files.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRuns = 7;

display::DisplayHostOptions options() {
    display::DisplayHostOptions o;
    o.window.width = 1152;
    o.window.height = 720;
    o.window.vsync = false;
    return o;
}

// Peak resident memory of this process so far, in KiB (0 when unknown).
long peakKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return 0;
}

// Tells the parent the measured moment has come, then leaves at once: what
// follows (teardown) is not the player's wait.
[[noreturn]] void reportReady() {
    char line[64];
    const int n = std::snprintf(line, sizeof line, "ready %ld\n", peakKiB());
    if (write(STDOUT_FILENO, line, static_cast<std::size_t>(n)) != n) _exit(3);
    _exit(0);
}

int bareWindow() {
    auto host = display::DisplayHost::create(options());
    if (!host) return 1;
    host->step();
    reportReady();
}

int gameStart() {
    game::TimeManager::init();
    runtime::Files::setInstallFolder(std::filesystem::read_symlink("/proc/self/exe").parent_path());
    if (!game::Config::loadPacked()) return 1;
    auto host = display::DisplayHost::create(options());
    if (!host) return 1;
    game::MainMobile document(*host);
    game::App& app = game::App::instance();
    auto playAccepts = [&app] {
        if (app.state() != game::App::State::Loaded || !app.loadingLayer()) return false;
        game::GameButton* play = app.loadingLayer()->playButton();
        return play && play->enabled();
    };
    for (int i = 0; i < 100000 && !playAccepts(); ++i) host->step();
    if (!playAccepts()) return 1;
    reportReady();
}

struct Sample {
    double ms = -1;
    long peakKiB = 0;
};

// Runs this program again with `mode`; from spawn to its "ready" line.
Sample timeChild(const char* self, const char* mode) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    char* args[] = {const_cast<char*>(self), const_cast<char*>(mode), nullptr};
    const auto start = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, self, &actions, nullptr, args, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    Sample sample;
    if (spawned == 0) {
        std::string text;
        char buffer[128];
        pollfd p{fds[0], POLLIN, 0};
        while (text.find('\n') == std::string::npos && poll(&p, 1, 60000) > 0) {
            const ssize_t n = read(fds[0], buffer, sizeof buffer);
            if (n <= 0) break;
            text.append(buffer, static_cast<std::size_t>(n));
        }
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        int status = 0;
        if (text.rfind("ready ", 0) == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
            WEXITSTATUS(status) == 0) {
            sample.ms = ms;
            sample.peakKiB = std::strtol(text.c_str() + 6, nullptr, 10);
        } else if (status == 0) {
            waitpid(pid, &status, 0);
        }
    }
    close(fds[0]);
    return sample;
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
    long peak = 0;
    for (int run = 0; run < kRuns; ++run) {
        const Sample b = timeChild(self.c_str(), "--bare");
        const Sample g = timeChild(self.c_str(), "--game");
        if (b.ms < 0 || g.ms < 0) {
            std::fprintf(stderr, "bench_startup: no OpenGL ES context, or Play never came up\n");
            return 1;
        }
        bare.push_back(b.ms);
        game.push_back(g.ms);
        peak = std::max(peak, g.peakKiB);
        std::printf("run %d: spawn to Play %.1f ms (peak %.1f MiB), bare window to its first frame %.1f ms\n",
                    run + 1, g.ms, g.peakKiB / 1024.0, b.ms);
    }
    const double g = median(game), b = median(bare);
    std::printf("startup_play_ms %.0f\n", g);
    std::printf("startup_ratio %.2f\n", g / b);
    std::printf("startup_peak_mib %.0f\n", peak / 1024.0);
    return 0;
}
