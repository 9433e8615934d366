// Cold start of the game, headless: from the window to the end of start-up
// loading (the boot layer's Play), against opening and closing a bare window
// with its GL context in the same run. Prints, last:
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

namespace {

using Clock = std::chrono::steady_clock;

display::DisplayHostOptions options() {
    display::DisplayHostOptions o;
    o.window.width = 1152;
    o.window.height = 720;
    o.window.vsync = false;
    return o;
}

double bareWindowMs() {
    const auto start = Clock::now();
    auto host = display::DisplayHost::create(options());
    if (!host) return -1;
    host->step();
    host.reset();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double gameStartMs() {
    const auto start = Clock::now();
    auto host = display::DisplayHost::create(options());
    if (!host) return -1;
    {
        game::MainMobile document(*host);
        game::App& app = game::App::instance();
        for (int i = 0; i < 100000 && app.state() != game::App::State::Loaded; ++i) host->step();
        if (app.state() != game::App::State::Loaded) return -1;
    }
    host.reset();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    game::TimeManager::init();
    runtime::Files::setInstallFolder(std::filesystem::read_symlink("/proc/self/exe").parent_path());
    if (!game::Config::loadPacked()) {
        std::fprintf(stderr, "bench_startup: no packed build configuration\n");
        return 1;
    }
    std::vector<double> game, bare;
    for (int run = 0; run < 5; ++run) {
        bare.push_back(bareWindowMs());
        game.push_back(gameStartMs());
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
