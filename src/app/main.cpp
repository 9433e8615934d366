// The game program.
//
//   velkaro                                   a window on this display
//   velkaro --headless [--frames N] [--screenshot FILE]
//                                             offscreen: N frames (default 600, said on start), then the screenshot
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "app/Config.h"
#include "app/MainMobile.h"
#include "common/logger/Log.h"
#include "common/logger/Logger.h"
#include "common/time/TimeManager.h"
#include "display/DisplayHost.h"
#include "runtime/Files.h"
#include "runtime/ProfileLock.h"

namespace {

// Frames a headless run takes when no --frames is given: ten seconds at 60 frames a second.
constexpr long kHeadlessFrames = 600;

struct Options {
    bool headless = false;
    long frames = -1;
    std::string screenshot;
    int width = 1152;
    int height = 720;
};

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "velkaro: %s needs a value\n", name);
                return nullptr;
            }
            return argv[++i];
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames" || a == "--screenshot" || a == "--width" || a == "--height") {
            const char* v = value(a.c_str());
            if (!v) return false;
            if (a == "--screenshot") {
                o.screenshot = v;
                continue;
            }
            char* end = nullptr;
            const long n = std::strtol(v, &end, 10);
            if (!end || *end || n <= 0) {
                std::fprintf(stderr, "velkaro: %s takes a positive whole number, not \"%s\"\n", a.c_str(), v);
                return false;
            }
            if (a == "--frames") o.frames = n;
            if (a == "--width") o.width = int(n);
            if (a == "--height") o.height = int(n);
        } else if (a == "--help" || a == "-h") {
            std::printf("usage: velkaro [--headless] [--frames N] [--screenshot FILE] [--width W] [--height H]\n"
                        "  --headless     runs offscreen, without a display, then quits\n"
                        "  --frames N     runs N frames and quits (headless default: %ld)\n"
                        "  --screenshot FILE  writes the last frame to FILE as PNG\n"
                        "  --width W --height H  the window's size in pixels (default %dx%d)\n",
                        kHeadlessFrames, Options().width, Options().height);
            std::exit(0);
        } else {
            std::fprintf(stderr, "velkaro: unknown argument \"%s\" (try --help)\n", a.c_str());
            return false;
        }
    }
    if (o.headless && o.frames < 0) {
        o.frames = kHeadlessFrames;
        std::fprintf(stderr, "velkaro: headless without --frames: running %ld frames, then quitting\n", kHeadlessFrames);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) return 2;
    if (options.headless) setenv("SDL_VIDEODRIVER", "offscreen", 0);

    game::TimeManager::init();
    // Every error the game logs is seen on the terminal too, naming its file.
    game::Logger::instance().setErrorEcho("velkaro");
    if (!game::Config::loadPacked()) {
        std::fprintf(stderr, "velkaro: cannot start without the build configuration %s\n",
                     (runtime::Files::installFolder() / game::Config::PACKED_PATH).c_str());
        return 1;
    }
    // One running game a profile: a second one would overwrite the first one's saves.
    std::string lockError;
    const auto profileLock = runtime::ProfileLock::acquire(runtime::Files::storageFolder(), &lockError);
    if (!profileLock) {
        std::fprintf(stderr, "velkaro: %s\n", lockError.c_str());
        return 1;
    }

    display::DisplayHostOptions hostOptions;
    hostOptions.window.title = "Velkaro";
    hostOptions.window.width = options.width;
    hostOptions.window.height = options.height;
    hostOptions.window.vsync = !options.headless;
    std::string error;
    auto host = display::DisplayHost::create(hostOptions, runtime::Clock::instance(), &error);
    if (!host) {
        std::fprintf(stderr, "velkaro: no window: %s\n", error.c_str());
        return 1;
    }

    int status = 0;
    try {
        game::MainMobile document(*host);
        if (options.frames > 0) {
            for (long i = 0; i < options.frames && !host->quitRequested(); ++i) {
                try {
                    host->step();
                } catch (...) {
                    game::MainMobile::uncaughtErrorHandler(std::current_exception());
                }
            }
            // A run that could not load the game says so in its status too.
            if (const auto& failure = document.app().loadingFailure()) {
                std::fprintf(stderr, "velkaro: the start-up loading failed: %s\n", failure->c_str());
                status = 3;
            }
            if (!options.screenshot.empty() && !host->saveScreenshot(options.screenshot)) {
                std::fprintf(stderr, "velkaro: could not write %s\n", options.screenshot.c_str());
                status = 1;
            } else if (options.headless) {
                std::fprintf(stderr, "velkaro: ran %ld frames%s%s\n", options.frames,
                             options.screenshot.empty() ? "; no screenshot (--screenshot FILE writes one)" : ", last one written to ",
                             options.screenshot.c_str());
            }
        } else {
            while (!host->quitRequested()) {
                try {
                    host->run();
                } catch (...) {
                    // Uncaught errors are reported and the game goes on where the failed code left it.
                    game::MainMobile::uncaughtErrorHandler(std::current_exception());
                }
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "velkaro: %s\n", e.what());
        return 1;
    }
    return status;
}
