// What the game costs while the player does nothing: the share of a core each
// process burns, untouched, for a few seconds at the boot screen (Play shown,
// while the start-up loading still goes on behind it), at the boot screen once
// that loading is done (what the screen itself costs), at the island map, and
// at the map in a hidden window, beside a bare SDL window whose idle loop waits
// for events. Every side runs in a fresh child process of its own, and the
// sides take turns (bare, boot, loaded, map, hidden, bare, …), so a busy moment
// of the machine falls on every side alike; the figure of each side is its
// worst run. The machine's load average is printed with them.
// The game's frames run through the real loop (`DisplayHost::runFrame`), which
// is what a player's machine runs, with the program's own rest query; the
// still screens (the loaded boot screen, the map) are measured once that loop
// has found them at rest.
// Prints one line per run, then:
//   idle_cpu_pct_bare <the bare window>
//   idle_cpu_pct_boot <the boot screen, loading>
//   idle_cpu_pct_boot_loaded <the boot screen, start-up loading done>   goal ≤ 5
//   idle_cpu_pct_map <the island map>            goal ≤ 5
//   idle_cpu_pct_hidden <the map, window hidden> goal ≤ 3
//   idle_load_average <the machine's 1-minute load average at the end>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <fstream>
#include <string>
#include <vector>

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/App.h"
#include "app/Config.h"
#include "app/MainMobile.h"
#include "app/StarlingLoadingLayer.h"
#include "core/time/TimeManager.h"
#include "display/DisplayHost.h"
#include "runtime/Files.h"
#include "screen/stage3d/GameButton.h"
#include "../support/GameChild.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRuns = 3;
constexpr double kMeasuredSeconds = 4.0;

// Processor time of this process and all its threads (the software
// rasteriser's too), in seconds.
double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Runs `frame` for the measured span and reports the share of a core it took.
[[noreturn]] void measure(const std::function<void()>& frame) {
    const double cpu0 = cpuSeconds();
    const auto wall0 = Clock::now();
    while (std::chrono::duration<double>(Clock::now() - wall0).count() < kMeasuredSeconds) frame();
    const double wall = std::chrono::duration<double>(Clock::now() - wall0).count();
    const double pct = (cpuSeconds() - cpu0) / wall * 100.0;
    char line[64];
    const int n = std::snprintf(line, sizeof line, "cpu %.2f\n", pct);
    if (write(STDOUT_FILENO, line, static_cast<std::size_t>(n)) != n) _exit(3);
    _exit(0);
}

// The anchor: a window with a GL context whose loop waits for events and
// draws only when one comes, as an idle SDL program does.
int bareWindow() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    const auto options = bench::gameWindowOptions();
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, options.window.width,
                                          options.window.height, SDL_WINDOW_OPENGL);
    if (!window || !SDL_GL_CreateContext(window)) return 1;
    using ClearFn = void (*)(unsigned);
    auto clear = reinterpret_cast<ClearFn>(SDL_GL_GetProcAddress("glClear"));
    if (!clear) return 1;
    constexpr unsigned kColorBufferBit = 0x4000;
    clear(kColorBufferBit);
    SDL_GL_SwapWindow(window);
    measure([&] {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, 100)) {
            while (SDL_PollEvent(&event)) {
            }
            clear(kColorBufferBit);
            SDL_GL_SwapWindow(window);
        }
    });
}

enum class Scene { Boot, BootLoaded, Map, HiddenMap };

int runGame(Scene scene) {
    game::TimeManager::init();
    runtime::Files::setInstallFolder(std::filesystem::read_symlink("/proc/self/exe").parent_path());
    if (!game::Config::loadPacked()) return 1;
    auto host = display::DisplayHost::create(bench::gameWindowOptions());
    if (!host) return 1;
    game::MainMobile document(*host, {{"tutorial", "off"}});
    game::App& app = document.app();
    // As the program's entry does: frames slow down at rest only while nothing loads.
    host->setRestQuery([&app] { return app.atRest(); });
    std::optional<display::Point> play;
    auto playAccepts = [&] {
        if (!app.loadingLayer()) return false;
        game::GameButton* button = app.loadingLayer()->playButton();
        return button && button->enabled() && (play = bench::tappable(*host, "btn_play"));
    };
    // At most two minutes to get there, at the loop's own pace.
    const auto deadline = Clock::now() + std::chrono::minutes(2);
    const auto frame = [&host] { host->runFrame(); };
    // A still screen is measured once the loop has found it at rest (its quiet
    // time after the last input or large change), as a player who leaves it
    // alone finds it; a screen that never rests is measured after that wait all the same.
    const auto untilResting = [&] {
        const auto wait = std::chrono::duration<double>(display::FramePacer::kQuietSeconds + 2.0);
        for (const auto end = Clock::now() + wait; Clock::now() < end && !host->resting();) frame();
    };
    while (Clock::now() < deadline && !playAccepts()) frame();
    if (!playAccepts()) return 1;
    if (scene == Scene::Boot) measure(frame);
    if (scene == Scene::BootLoaded) {
        while (Clock::now() < deadline && app.state() != game::App::State::Loaded) frame();
        if (app.state() != game::App::State::Loaded) return 1;
        untilResting();
        measure(frame);
    }
    bench::tapThrough(*host, *play, frame);
    while (Clock::now() < deadline && !bench::tappable(*host, "level_1")) {
        // A new player's inbox opens by itself over the map with its first gifts:
        // closed as a player closes it, so the map is measured as it is played.
        if (auto close = bench::tappable(*host, "InboxDialog/btn_close")) bench::tapThrough(*host, *close, frame);
        frame();
    }
    if (!bench::tappable(*host, "level_1")) return 1;
    // A second for the map's arrival to settle.
    for (const auto settle = Clock::now() + std::chrono::seconds(1); Clock::now() < settle;) frame();
    if (scene == Scene::Map) untilResting();
    if (scene == Scene::HiddenMap) {
        SDL_HideWindow(SDL_GL_GetCurrentWindow());
        if (host->window().isShowing()) return 1;
    }
    measure(frame);
}

// Runs this program again with `mode` on a fresh profile; the share of a core
// it reported, or a negative figure when it failed.
double runChild(const std::string& self, const char* mode, const std::string& profile) {
    std::filesystem::remove_all(profile);
    std::filesystem::create_directories(profile);
    int fds[2];
    if (pipe(fds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    // The game's own lines would break up the figures' lines.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char* args[] = {const_cast<char*>(self.c_str()), const_cast<char*>(mode), nullptr};
    std::vector<std::string> envText;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "XDG_DATA_HOME=", 14) != 0) envText.emplace_back(*e);
    envText.push_back("XDG_DATA_HOME=" + profile);
    std::vector<char*> env;
    for (auto& e : envText) env.push_back(e.data());
    env.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, args, env.data());
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    double pct = -1;
    if (spawned == 0) {
        std::string text;
        char buffer[128];
        pollfd p{fds[0], POLLIN, 0};
        while (poll(&p, 1, 180000) > 0) {
            const ssize_t n = read(fds[0], buffer, sizeof buffer);
            if (n <= 0) break;
            text.append(buffer, static_cast<std::size_t>(n));
        }
        if (text.rfind("cpu ", 0) == 0) pct = std::strtod(text.c_str() + 4, nullptr);
        int status = 0;
        if (!(waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0)) pct = -1;
    }
    close(fds[0]);
    return pct;
}

double loadAverage() {
    std::ifstream in("/proc/loadavg");
    double one = 0;
    in >> one;
    return one;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (argc > 1 && std::strcmp(argv[1], "--bare") == 0) return bareWindow();
    if (argc > 1 && std::strcmp(argv[1], "--boot") == 0) return runGame(Scene::Boot);
    if (argc > 1 && std::strcmp(argv[1], "--loaded") == 0) return runGame(Scene::BootLoaded);
    if (argc > 1 && std::strcmp(argv[1], "--map") == 0) return runGame(Scene::Map);
    if (argc > 1 && std::strcmp(argv[1], "--hidden") == 0) return runGame(Scene::HiddenMap);
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    char folder[] = "/tmp/bench_idle_XXXXXX";
    if (!mkdtemp(folder)) {
        std::fprintf(stderr, "bench_idle: no temporary folder for the profiles\n");
        return 1;
    }
    const std::string profile = (std::filesystem::path(folder) / "profile").string();
    const char* modes[] = {"--bare", "--boot", "--loaded", "--map", "--hidden"};
    constexpr int kSides = sizeof modes / sizeof *modes;
    std::vector<double> worst(kSides, 0);
    for (int run = 0; run < kRuns; ++run) {
        std::printf("run %d:", run + 1);
        for (int side = 0; side < kSides; ++side) {
            const double pct = runChild(self, modes[side], profile);
            if (pct < 0) {
                std::fprintf(stderr, "\nbench_idle: %s failed (no OpenGL ES context, or the screen never came up)\n",
                             modes[side]);
                std::filesystem::remove_all(folder);
                return 1;
            }
            worst[side] = std::max(worst[side], pct);
            std::printf(" %s %.1f %%", modes[side] + 2, pct);
            std::fflush(stdout);
        }
        std::printf("\n");
    }
    std::filesystem::remove_all(folder);
    std::printf("idle_cpu_pct_bare %.1f\n", worst[0]);
    std::printf("idle_cpu_pct_boot %.1f\n", worst[1]);
    std::printf("idle_cpu_pct_boot_loaded %.1f\n", worst[2]);
    std::printf("idle_cpu_pct_map %.1f\n", worst[3]);
    std::printf("idle_cpu_pct_hidden %.1f\n", worst[4]);
    std::printf("idle_load_average %.1f\n", loadAverage());
    return 0;
}
