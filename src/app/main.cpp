// The game program.
//
//   velkaro                                   a window on this display
//   velkaro --headless [--frames N] [--screenshot FILE]
//                                             offscreen: N frames (default 600, said on start), then the screenshot
//   velkaro --stats                           also shows the frame statistics strip
//   velkaro [--headless] --script FILE        plays FILE's input on the manual clock, then quits
//                                             (exit 4 when a command of it fails)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Config.h"
#include "app/CrawlProfiles.h"
#include "app/Crawler.h"
#include "app/Main.h"
#include "app/MainMobile.h"
#include "app/ScriptHooks.h"
#include "core/logger/Log.h"
#include "core/logger/Logger.h"
#include "core/time/TimeManager.h"
#include "display/DisplayHost.h"
#include "display/InputScript.h"
#include "runtime/Files.h"
#include "runtime/HostingPage.h"
#include "runtime/Memory.h"
#include "runtime/PlatformInfo.h"
#include "runtime/ProfileLock.h"

namespace {

// Frames a headless run takes when no --frames is given: ten seconds at 60 frames a second.
constexpr long kHeadlessFrames = 600;

struct Options {
    bool headless = false;
    bool stats = false;
    long frames = -1;
    std::string screenshot;
    std::string script;
    std::string seed;
    bool noTutorial = false;
    // The crawler's walk (see app/Crawler.h): on when --crawl names its folder.
    std::optional<game::CrawlOptions> crawl;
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
        } else if (a == "--stats") {
            o.stats = true;
        } else if (a == "--no-tutorial") {
            o.noTutorial = true;
        } else if (a == "--frames" || a == "--screenshot" || a == "--script" || a == "--seed" || a == "--width" ||
                   a == "--height") {
            const char* v = value(a.c_str());
            if (!v) return false;
            if (a == "--screenshot" || a == "--script") {
                (a == "--script" ? o.script : o.screenshot) = v;
                continue;
            }
            if (a == "--seed") {
                // A whole number the round tool takes too.
                const std::string text = v;
                if (text.empty() || text.size() > 19 || text.find_first_not_of("0123456789") != std::string::npos) {
                    std::fprintf(stderr, "velkaro: --seed takes a whole number, not \"%s\"\n", v);
                    return false;
                }
                o.seed = text;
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
        } else if (a == "--crawl-plant") {
            if (!o.crawl) o.crawl.emplace();
            o.crawl->plantDeadButton = true;
        } else if (a == "--crawl-plant-crash") {
            if (!o.crawl) o.crawl.emplace();
            o.crawl->plantCrashButton = true;
        } else if (a == "--crawl-plant-fault") {
            const char* v = value(a.c_str());
            if (!v) return false;
            const std::string kind = v;
            if (kind != "sound" && kind != "click" && kind != "classic-dead" && kind != "cut-word" && kind != "overlap" &&
                kind != "edge" && kind != "empty-value") {
                std::fprintf(stderr,
                             "velkaro: --crawl-plant-fault takes sound, click, classic-dead, cut-word, overlap, edge or empty-value, not \"%s\"\n", v);
                return false;
            }
            if (!o.crawl) o.crawl.emplace();
            o.crawl->plants.push_back(kind);
        } else if (a == "--crawl" || a == "--crawl-profile" || a == "--crawl-lang" || a == "--crawl-setup" ||
                   a == "--crawl-known" || a == "--crawl-taps" || a == "--crawl-resize" || a == "--crawl-aim") {
            const char* v = value(a.c_str());
            if (!v) return false;
            if (!o.crawl) o.crawl.emplace();
            game::CrawlOptions& c = *o.crawl;
            if (a == "--crawl") c.outDir = v;
            if (a == "--crawl-profile") c.profile = v;
            if (a == "--crawl-lang") c.language = v;
            if (a == "--crawl-setup") c.setup.push_back(v);
            if (a == "--crawl-known") c.knownFaultsFile = v;
            if (a == "--crawl-aim") c.aim = v;
            if (a == "--crawl-resize") {
                // WxH, or WxH@N: the window's new size, after N taps (default: a third of the bound).
                int w = 0, h = 0, n = 0, used = 0;
                const int got = std::sscanf(v, "%dx%d%n@%d%n", &w, &h, &used, &n, &used);
                if ((got != 2 && got != 3) || v[used] != '\0' || w < 200 || h < 200 || w > 4096 || h > 4096 || (got == 3 && n <= 0)) {
                    std::fprintf(stderr, "velkaro: --crawl-resize takes WxH or WxH@TAPS (200 to 4096 points), not \"%s\"\n", v);
                    return false;
                }
                c.resizeTo = display::Point{float(w), float(h)};
                if (got == 3) c.resizeAfterTaps = n;
            }
            if (a == "--crawl-taps") {
                char* end = nullptr;
                const long n = std::strtol(v, &end, 10);
                if (!end || *end || n <= 0) {
                    std::fprintf(stderr, "velkaro: --crawl-taps takes a positive whole number, not \"%s\"\n", v);
                    return false;
                }
                c.maxTaps = n;
            }
        } else if (a == "--help" || a == "-h") {
            std::printf("usage: velkaro [--headless] [--stats] [--no-tutorial] [--seed N] [--frames N] [--screenshot FILE] [--script FILE] [--width W] [--height H]\n"
                        "  --headless     runs offscreen, without a display, then quits\n"
                        "  --stats        shows frames per second and the draw statistics in the corner\n"
                        "  --no-tutorial  plays without the tutorial: a new player starts on the map, every lesson counted as seen\n"
                        "  --seed N       deals every round from seed N, as velkaro-round --seed N does\n"
                        "  --script FILE  plays the input FILE lists (wait N, tap X Y, tap-name PATH, key CODE,\n"
                        "                 shot FILE, expect-name PATH, wait-name PATH [N], wait-shown PATH [N], locate PATH,\n"
                        "                 wait-input [N])\n"
                        "                 frame by frame on a clock of its own, so a run is the same each\n"
                        "                 time; quits at its end\n"
                        "  --frames N     runs N frames and quits (headless default: %ld)\n"
                        "  --screenshot FILE  writes the last frame to FILE as PNG\n"
                        "  --width W --height H  the window's size in pixels (default %dx%d)\n"
                        "  --crawl DIR    walks every screen taps reach and checks each (report and pictures in DIR);\n"
                        "                 --crawl-profile NAME, --crawl-lang en|ru, --crawl-setup LINE (a console line,\n"
                        "                 again for more), --crawl-known FILE (known faults), --crawl-taps N (the bound),\n"
                        "                 --crawl-plant (a button that does nothing, which the walk must report),\n"
                        "                 --crawl-resize WxH[@N] (the window resized live after N taps),\n"
                        "                 --crawl-aim PART (the first screen's taps only on objects whose name holds PART),\n"
                        "                 --crawl-plant-crash (a button whose tap crashes, which the walk must report),\n"
                        "                 --crawl-plant-fault sound|click|classic-dead|cut-word|overlap|edge|empty-value (more planted cases)\n",
                        kHeadlessFrames, Options().width, Options().height);
            std::exit(0);
        } else {
            std::fprintf(stderr, "velkaro: unknown argument \"%s\" (try --help)\n", a.c_str());
            return false;
        }
    }
    if (o.headless && o.frames < 0 && o.script.empty() && !o.crawl) {
        o.frames = kHeadlessFrames;
        std::fprintf(stderr, "velkaro: headless without --frames: running %ld frames, then quitting\n", kHeadlessFrames);
    }
    return true;
}

}  // namespace

namespace {

// Reads a script file; a missing, unreadable or oversized file is said and refused.
std::optional<std::vector<display::ScriptCommand>> loadScript(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "velkaro: cannot read the script %s\n", path.c_str());
        return std::nullopt;
    }
    std::string text;
    text.resize(4 * 1024 * 1024 + 1);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    std::string error;
    auto commands = display::parseInputScript(text, &error);
    if (!commands) std::fprintf(stderr, "velkaro: %s: %s\n", path.c_str(), error.c_str());
    return commands;
}

// Plays the script into the running game, a frame at a time, the clock moving by
// a sixtieth of a second a frame. Answers the run's exit status.
int playScript(display::DisplayHost& host, game::App& app, runtime::ManualClock& clock,
               std::vector<display::ScriptCommand> commands, long frameLimit) {
    display::ScriptPlayer::Hooks hooks = game::gameScriptHooks(app);
    hooks.onCommand = [](const display::ScriptCommand& c) {
        if (c.kind == display::ScriptCommand::Kind::Shot)
            std::fprintf(stderr, "velkaro: script: shot %s\n", c.text.c_str());
    };
    hooks.onLocate = [](const std::string& path, const display::Rectangle& r, display::Point tap) {
        std::fprintf(stderr, "velkaro: script: %s at %.0f %.0f %.0f %.0f (window pixels); \"tap %.0f %.0f\" hits its middle\n",
                     path.c_str(), r.x, r.y, r.width, r.height, tap.x, tap.y);
    };
    display::ScriptPlayer player(host, std::move(commands), std::move(hooks));
    for (long frame = 0; !player.finished() && !host.quitRequested(); ++frame) {
        if (frameLimit > 0 && frame >= frameLimit) {
            std::fprintf(stderr, "velkaro: the script was not done after %ld frames\n", frameLimit);
            return 4;
        }
        if (!player.beforeFrame()) break;
        try {
            host.step();
        } catch (...) {
            game::MainMobile::uncaughtErrorHandler(std::current_exception());
        }
        // 1000 ms over 60 frames: 17, 17, 16, …
        clock.advance((frame + 1) * 1000 / 60 - frame * 1000 / 60);
    }
    if (player.failed()) {
        std::fprintf(stderr, "velkaro: the script failed at %s\n", player.error().c_str());
        return 4;
    }
    if (!player.finished()) {
        std::fprintf(stderr, "velkaro: the game quit before the script was done\n");
        return 0;
    }
    std::fprintf(stderr, "velkaro: script done\n");
    return 0;
}

// Offers the hosting page (the browser build's) `locateName(path, touchable)`:
// where what a name path names is shown, as the script's `locate` finds it, in
// the window's pixels ({x, y, width, height}), or null when nothing is shown
// (or, with `touchable`, takes no tap). The browser tests tap there as a
// player's pointer does. On the desktop there is no page and nothing is offered.
void offerLocateToPage(display::DisplayHost& host, game::App& app) {
    runtime::HostingPage::instance().addCallback("locateName", [&host, &app](const runtime::Json& args) {
        if (!args.is_array() || args.empty() || !args[0].is_string()) return runtime::Json();
        const std::string path = args[0].get<std::string>();
        if (path.empty() || path.size() > 1000) return runtime::Json();
        const bool touchable = args.size() > 1 && args[1].is_boolean() && args[1].get<bool>();
        auto found = display::boundsOfNamePath<display::DisplayObjectContainer, display::DisplayObject>(
            host.stage(), path, touchable);
        if (!found) found = game::vectorBoundsOfNamePath(app, path, touchable);
        if (!found) return runtime::Json();
        const display::Point a = host.stageToWindow(found->x, found->y);
        const display::Point b = host.stageToWindow(found->x + found->width, found->y + found->height);
        return runtime::Json{{"x", a.x}, {"y", a.y}, {"width", b.x - a.x}, {"height", b.y - a.y}};
    });
    // Every object that takes a tap, as the crawler finds them: its name path and
    // its box in the page's pixels, for the browser's walk.
    runtime::HostingPage::instance().addCallback("tapTargets", [&host](const runtime::Json&) {
        runtime::Json out = runtime::Json::array();
        for (const auto& t : game::Crawler::targetsOn(host.stage())) {
            const display::Point a = host.stageToWindow(t.bounds.x, t.bounds.y);
            const display::Point b = host.stageToWindow(t.bounds.x + t.bounds.width, t.bounds.y + t.bounds.height);
            out.push_back(runtime::Json{{"key", t.key}, {"name", t.name}, {"x", a.x}, {"y", a.y}, {"width", b.x - a.x},
                                        {"height", b.y - a.y}});
        }
        return out;
    });
}

// The document class: the web build's in the browser, the mobile one's (which
// the desktop build stands for) elsewhere.
#ifdef __EMSCRIPTEN__
using Document = game::Main;
#else
using Document = game::MainMobile;
#endif

// What the running game is made of. On the desktop it lives on main()'s stack
// and goes when the window's loop ends. On the page the browser's frame loop
// runs the game after main() has handed that loop over and returned, so it is
// made once and kept for the page's life.
struct Running {
    std::unique_ptr<runtime::ProfileLock> profileLock;
    std::unique_ptr<display::DisplayHost> host;
    std::optional<Document> document;
    // Why the loading found the install damaged, once it has.
    std::optional<std::string> damaged;
};

}  // namespace

int main(int argc, char** argv) {
    // Before the window and its GL context: the art's large buffers go back to
    // the system once uploaded or freed.
    runtime::returnLargeBlocksToTheSystem();
    Options options;
    if (!parse(argc, argv, options)) return 2;
    if (options.headless) setenv("SDL_VIDEODRIVER", "offscreen", 0);

    // A scripted run keeps time by its frames, so that it plays out the same each time.
    std::optional<std::vector<display::ScriptCommand>> script;
    runtime::ManualClock scriptClock(0, runtime::SystemClock().epochMs());
    std::optional<runtime::ScopedClock> scriptClockInstalled;
    if (!options.script.empty()) {
        script = loadScript(options.script);
        if (!script) return 2;
        scriptClockInstalled.emplace(scriptClock);
    }
    if (options.crawl) {
        if (!script) scriptClockInstalled.emplace(scriptClock);
        // The walk's language is the system's, as a player of that language starts
        // the game: the boot screen and whatever the start shows are in it too.
        runtime::PlatformInfo system = runtime::PlatformInfo::current();
        system.language = options.crawl->language;
        runtime::PlatformInfo::setOverride(system);
        if (!options.headless) {
            std::fprintf(stderr, "velkaro: --crawl runs headless\n");
            options.headless = true;
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
        }
    }
#ifdef __EMSCRIPTEN__
    Running& running = *new Running;
#else
    Running running;
#endif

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
    running.profileLock = runtime::ProfileLock::acquire(runtime::Files::storageFolder(), &lockError);
    if (!running.profileLock) {
        std::fprintf(stderr, "velkaro: %s\n", lockError.c_str());
        return 1;
    }
    // What writers that have ended left half-written holds nothing a save promised.
    runtime::Files::removeStaleTemporariesIn(runtime::Files::storageFolder());

    display::DisplayHostOptions hostOptions;
    hostOptions.window.title = "Velkaro";
    hostOptions.window.width = options.width;
    hostOptions.window.height = options.height;
    hostOptions.window.vsync = !options.headless;
    hostOptions.window.requireDisplay = !options.headless;
    std::string error;
    running.host = display::DisplayHost::create(hostOptions, runtime::Clock::instance(), &error);
    auto& host = running.host;
    if (!host) {
        std::fprintf(stderr, "velkaro: no window: %s\n", error.c_str());
        return 1;
    }

    // Where the browser's frame loop, which runs the game after main() has returned, reports a failed frame.
    host->setFrameErrorHandler(game::MainMobile::uncaughtErrorHandler);

    int status = 0;
    try {
        game::App::LaunchParameters launch;
        if (!options.seed.empty()) launch["seed"] = options.seed;
        if (options.noTutorial) launch["tutorial"] = "off";
        Document& document = running.document.emplace(*host, std::move(launch));
        offerLocateToPage(*host, document.app());
        // The frame loop (the desktop's and the page's) slows down only while nothing is loading.
        host->setRestQuery([&app = document.app()] { return app.atRest(); });
        // Debug builds show the statistics strip by themselves; a player's build on request.
        if (options.stats) host->setShowStats(true);
        if (const auto& broken = document.app().bootArtFailure()) {
            // Nothing of the start can be drawn: the install is damaged. Said on
            // the terminal, and in a window by the window system's own box.
            std::fprintf(stderr, "velkaro: the game's install is damaged and it cannot start: %s\n", broken->c_str());
            if (!options.headless)
                host->window().showErrorMessage("Velkaro", "The game's install is damaged and the game cannot start:\n" +
                                                               *broken + "\n\nPlease install the game again.");
            return 3;
        }
        // A file of the install that the loading finds missing is said at once,
        // in the same words, and the run ends with the same status.
        auto& damaged = running.damaged;
        document.app().setOnInstallDamaged([&damaged, &host, headless = options.headless](const std::string& why) {
            if (damaged) return;
            damaged = why;
            std::fprintf(stderr, "velkaro: the game's install is damaged and it cannot start: %s\n", why.c_str());
            if (!headless)
                host->window().showErrorMessage("Velkaro", "The game's install is damaged and the game cannot start:\n" +
                                                               why + "\n\nPlease install the game again.");
            host->quit();
        });
        if (options.crawl) {
            // The profile's state is on the server's records before its login asks for it.
            if (auto problem = game::seedCrawlProfile(document.app(), options.crawl->profile)) {
                std::fprintf(stderr, "velkaro: --crawl-profile: %s\n", problem->c_str());
                return 2;
            }
            game::Crawler crawler(*host, document.app(), scriptClock, *options.crawl);
            status = crawler.run();
        } else if (script) {
            status = playScript(*host, document.app(), scriptClock, std::move(*script), options.frames);
            if (const auto& failure = document.app().loadingFailure(); failure && status == 0) {
                std::fprintf(stderr, "velkaro: the start-up loading failed: %s\n", failure->c_str());
                status = 3;
            }
            if (status == 0 && !options.screenshot.empty() && !host->saveScreenshot(options.screenshot)) {
                std::fprintf(stderr, "velkaro: could not write %s\n", options.screenshot.c_str());
                status = 1;
            }
        } else if (options.frames > 0) {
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
#ifdef __EMSCRIPTEN__
            // The browser's frame loop takes the game over from here; `running` stays.
            host->run();
            return 0;
#else
            while (!host->quitRequested()) {
                try {
                    host->run();
                } catch (...) {
                    // Uncaught errors are reported and the game goes on where the failed code left it.
                    game::MainMobile::uncaughtErrorHandler(std::current_exception());
                }
            }
#endif
        }
        if (damaged) status = 3;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "velkaro: %s\n", e.what());
        return 1;
    }
    return status;
}
