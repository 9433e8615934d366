// Cold start of the game, headless, as the player pays for it: a fresh process
// is timed from its spawn to the moment its Play button would accept a tap (the
// button enabled and reached by the stage's hit test, however far the loading
// behind it has come); Play is
// then pressed through the window at once, and the time runs on to the moment
// the island map takes a tap on its first level mark (the stage's hit test at
// the mark lands on it) or, when the friends' inbox opens over the map, on the
// inbox's close button (the round's entry closes it first). Each run times, in turn, a bare window (its GL context
// and first frame), the game on a fresh profile and the game on a profile an
// earlier run has left behind, seven runs; no side's teardown is counted (each
// child reports through a pipe, then leaves without tearing down). Every figure
// is the worse of the two profiles' medians. From the map a run on a fresh
// profile goes on into level 1: its mark is tapped, then the start-level
// dialog's Play, and the time runs from that tap to the deal's first frame
// showing a field card and to the first field card taking a tap (the level's
// scenery is not loaded before, in this process). The existing profile stops at
// the map: a round left unfinished costs a life, and runs would run out of them.
// Prints one line per run, then:
//   startup_play_ms <spawn to Play>
//   startup_ratio <spawn to Play / bare window>
//   startup_peak_mib <largest peak resident memory of the game at Play>
//   startup_map_ms <spawn to the map taking a tap>
//   startup_map_peak_mib <largest peak resident memory of the game at the map>
//   bare_peak_mib <largest peak resident memory of the bare window>
//   startup_map_peak_ratio <the map's peak / the bare window's>       goal ≤ 2
//   round_peak_mib <largest peak resident memory once a round takes taps>
//   round_peak_ratio <the round's peak / the bare window's>           goal ≤ 2.4
//   startup_map_texture_mib, round_texture_mib <the pixel data of the textures alive at those moments>
//   round_first_frame_ms <tap on the dialog's Play to the deal's first card shown>
//   round_enter_ms <tap on the dialog's Play to a field card taking a tap>
// With --play-once: a single start on a fresh profile, up to Play (where that start
// ends), printed as startup_play_ms
// (the web page's benchmark interleaves it with the page's runs).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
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
#include "screen/stage3d/GameButton.h"
#include "core/time/TimeManager.h"
#include "display/DisplayHost.h"
#include "display/InputScript.h"
#include "display/Stage.h"
#include "runtime/Files.h"
#include "runtime/Memory.h"
#include "../support/GameChild.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRuns = 7;

// Tells the parent a measured moment has come (`what` and the peak memory so far).
// `host`, when given, adds the KiB of the textures alive.
void report(const char* what, display::DisplayHost* host = nullptr) {
    char line[96];
    const long textures = host ? long(host->painter().backend()->liveTextureBytes() / 1024) : 0;
    const int n = std::snprintf(line, sizeof line, "%s %ld %ld\n", what, bench::peakKiB(), textures);
    if (write(STDOUT_FILENO, line, static_cast<std::size_t>(n)) != n) _exit(3);
}

// Leaves at once: what follows (teardown) is not the player's wait.
[[noreturn]] void leave() { _exit(0); }

int bareWindow() {
    auto host = display::DisplayHost::create(bench::gameWindowOptions());
    if (!host) return 1;
    host->step();
    report("ready");
    leave();
}

// One frame as a player's display shows it: a window presents at most sixty
// frames a second (vsync), so the next frame starts no sooner than a sixtieth
// of a second after this one began. The offscreen surface has no vsync, and an
// unpaced loop would spend every core rendering frames no one would see.
void frameAt60(display::DisplayHost& host) {
    static auto next = Clock::now();
    host.step();
    next += std::chrono::microseconds(16667);
    const auto now = Clock::now();
    if (next > now) std::this_thread::sleep_for(next - now);
    else next = now;
}

// `playOnly`: the start ends once Play takes a tap (the web page's anchor).
int gameStart(bool intoRound, bool playOnly = false) {
    runtime::returnLargeBlocksToTheSystem();  // as the program's entry does first
    game::TimeManager::init();
    runtime::Files::setInstallFolder(std::filesystem::read_symlink("/proc/self/exe").parent_path());
    if (!game::Config::loadPacked()) return 1;
    auto host = display::DisplayHost::create(bench::gameWindowOptions());
    if (!host) return 1;
    // The start is measured up to the map, which a new player past the tutorial reaches.
    game::MainMobile document(*host, {{"tutorial", "off"}});
    game::App& app = game::App::instance();
    // Play takes a tap once it is enabled and a tap at its centre reaches it
    // (the rest of the loading may still go on behind it).
    std::optional<display::Point> at;
    auto playAccepts = [&app, &host, &at] {
        if (!app.loadingLayer()) return false;
        game::GameButton* play = app.loadingLayer()->playButton();
        return play && play->enabled() && (at = bench::tappable(*host, "btn_play"));
    };
    constexpr int kFrames = 100000;
    int frame = 0;
    for (; frame < kFrames && !playAccepts(); ++frame) frameAt60(*host);
    if (!playAccepts()) return 1;
    report("play");
    if (playOnly) return 0;
    const auto tap = [&host](display::Point stagePoint) {
        bench::tapThrough(*host, stagePoint, [&host] { frameAt60(*host); });
    };
    tap(*at);
    frameAt60(*host);
    // The map takes a tap: on its first level mark, or, when the friends' inbox
    // opens over it (gifts wait there on a first start), on the inbox's close button.
    const auto mapTakesATap = [&host] {
        return bench::tappable(*host, "level_1") || bench::tappable(*host, "InboxDialog/btn_close");
    };
    for (; frame < kFrames && !mapTakesATap(); ++frame) frameAt60(*host);
    if (!mapTakesATap()) return 1;
    report("map", host.get());
    if (!intoRound) leave();
    // At most half a minute for each step of the round's entry.
    const int roundFrames = frame + 3 * 1800;
    // The inbox is closed as a player closes it before tapping the level.
    if (auto close = bench::tappable(*host, "InboxDialog/btn_close")) tap(*close);
    for (; frame < roundFrames && !bench::tappable(*host, "level_1"); ++frame) frameAt60(*host);
    if (!bench::tappable(*host, "level_1")) return 1;
    // Into level 1: its mark, then the start-level dialog's Play.
    tap(*bench::tappable(*host, "level_1"));
    std::optional<display::Point> start;
    for (; frame < roundFrames && !(start = bench::tappable(*host, "StartLevelDialogShort/btn_play")); ++frame) frameAt60(*host);
    if (!start) return 1;
    tap(*start);
    report("tap");
    const auto shown = [&host](const char* name) {
        return display::boundsOfNamePath<display::DisplayObjectContainer, display::DisplayObject>(host->stage(), name)
            .has_value();
    };
    for (; frame < roundFrames && !shown("card_1"); ++frame) frameAt60(*host);
    if (!shown("card_1")) return 1;
    report("dealt");
    // Level 1's bottom row is open from the deal on.
    for (; frame < roundFrames && !bench::tappable(*host, "card_6"); ++frame) frameAt60(*host);
    if (!bench::tappable(*host, "card_6")) return 1;
    report("round", host.get());
    leave();
}

struct Sample {
    double playMs = -1;
    double mapMs = -1;
    double tapMs = -1, dealtMs = -1, roundMs = -1;
    long playKiB = 0;
    long mapKiB = 0;
    long roundKiB = 0;
    long mapTextureKiB = 0, roundTextureKiB = 0;
};

// Runs this program again with `mode` (and XDG_DATA_HOME at `profile` when one
// is given); the times from spawn to its "play" / "map" / "ready" lines.
Sample timeChild(const char* self, const char* mode, const std::string& profile = {}) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    char* args[] = {const_cast<char*>(self), const_cast<char*>(mode), nullptr};
    std::vector<std::string> envText;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "XDG_DATA_HOME=", 14) != 0) envText.emplace_back(*e);
    if (!profile.empty()) envText.push_back("XDG_DATA_HOME=" + profile);
    std::vector<char*> env;
    for (auto& e : envText) env.push_back(e.data());
    env.push_back(nullptr);
    const auto start = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, self, &actions, nullptr, args, env.data());
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    Sample sample;
    bool done = false;
    if (spawned == 0) {
        std::string text;
        char buffer[128];
        pollfd p{fds[0], POLLIN, 0};
        while (!done && poll(&p, 1, 60000) > 0) {
            const ssize_t n = read(fds[0], buffer, sizeof buffer);
            if (n <= 0) break;
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            text.append(buffer, static_cast<std::size_t>(n));
            for (size_t eol; (eol = text.find('\n')) != std::string::npos; text.erase(0, eol + 1)) {
                const std::string line = text.substr(0, eol);
                const size_t space = line.find(' ');
                const std::string what = line.substr(0, space);
                char* end = nullptr;
                const long kib = space == std::string::npos ? 0 : std::strtol(line.c_str() + space + 1, &end, 10);
                const long textureKiB = end ? std::strtol(end, nullptr, 10) : 0;
                if (what == "play" || what == "ready") {
                    sample.playMs = ms;
                    sample.playKiB = kib;
                }
                if (what == "map") {
                    sample.mapMs = ms;
                    sample.mapKiB = kib;
                    sample.mapTextureKiB = textureKiB;
                }
                if (what == "tap") sample.tapMs = ms;
                if (what == "dealt") sample.dealtMs = ms;
                if (what == "round") {
                    sample.roundMs = ms;
                    sample.roundKiB = kib;
                    sample.roundTextureKiB = textureKiB;
                }
                if (what == "ready" || what == "round") done = true;
                if (what == "map" && std::strcmp(mode, "--game") == 0) done = true;
                if (what == "play" && std::strcmp(mode, "--game-play") == 0) done = true;
            }
        }
        int status = 0;
        if (!(waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0)) done = false;
    }
    close(fds[0]);
    return done ? sample : Sample{};
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double worse(const std::vector<double>& a, const std::vector<double>& b) {
    return std::max(median(a), median(b));
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (argc > 1 && std::strcmp(argv[1], "--bare") == 0) return bareWindow();
    if (argc > 1 && std::strcmp(argv[1], "--game") == 0) return gameStart(false);
    if (argc > 1 && std::strcmp(argv[1], "--game-round") == 0) return gameStart(true);
    if (argc > 1 && std::strcmp(argv[1], "--game-play") == 0) return gameStart(false, true);
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    // One start on a fresh profile, for a benchmark that pairs it with its own
    // runs (the web page's): spawn to Play, as one line.
    if (argc > 1 && std::strcmp(argv[1], "--play-once") == 0) {
        char once[] = "/tmp/bench_startup_XXXXXX";
        if (!mkdtemp(once)) return 1;
        const Sample s = timeChild(self.c_str(), "--game-play", once);
        std::filesystem::remove_all(once);
        if (s.playMs < 0) {
            std::fprintf(stderr, "bench_startup: no OpenGL ES context, or Play never came up\n");
            return 1;
        }
        std::printf("startup_play_ms %.1f\n", s.playMs);
        return 0;
    }
    char folder[] = "/tmp/bench_startup_XXXXXX";
    if (!mkdtemp(folder)) {
        std::fprintf(stderr, "bench_startup: no temporary folder for the profiles\n");
        return 1;
    }
    const std::filesystem::path profiles = folder;
    const std::string existing = (profiles / "existing").string();
    std::filesystem::create_directories(existing);
    // The existing profile is one a first, uncounted start has played into.
    if (timeChild(self.c_str(), "--game", existing).mapMs < 0) {
        std::fprintf(stderr, "bench_startup: no OpenGL ES context, or the map never came up\n");
        std::filesystem::remove_all(profiles);
        return 1;
    }
    std::vector<double> bare, playFresh, playExisting, mapFresh, mapExisting, dealt, enter;
    long peak = 0, mapPeak = 0, roundPeak = 0, barePeak = 0, mapTextures = 0, roundTextures = 0;
    for (int run = 0; run < kRuns; ++run) {
        const std::string fresh = (profiles / ("fresh" + std::to_string(run))).string();
        std::filesystem::create_directories(fresh);
        const Sample b = timeChild(self.c_str(), "--bare");
        const Sample f = timeChild(self.c_str(), "--game-round", fresh);
        const Sample e = timeChild(self.c_str(), "--game", existing);
        std::filesystem::remove_all(fresh);
        if (b.playMs < 0 || f.roundMs < 0 || e.mapMs < 0) {
            std::fprintf(stderr, "bench_startup: no OpenGL ES context, or Play or the map never came up\n");
            std::filesystem::remove_all(profiles);
            return 1;
        }
        bare.push_back(b.playMs);
        playFresh.push_back(f.playMs);
        playExisting.push_back(e.playMs);
        mapFresh.push_back(f.mapMs);
        mapExisting.push_back(e.mapMs);
        dealt.push_back(f.dealtMs - f.tapMs);
        enter.push_back(f.roundMs - f.tapMs);
        peak = std::max({peak, f.playKiB, e.playKiB});
        mapPeak = std::max({mapPeak, f.mapKiB, e.mapKiB});
        roundPeak = std::max(roundPeak, f.roundKiB);
        barePeak = std::max(barePeak, b.playKiB);
        mapTextures = std::max({mapTextures, f.mapTextureKiB, e.mapTextureKiB});
        roundTextures = std::max(roundTextures, f.roundTextureKiB);
        std::printf("run %d: bare window %.1f ms; fresh profile: Play %.1f ms (peak %.1f MiB), map %.1f ms "
                    "(peak %.1f MiB), round dealt %.1f / taking taps %.1f ms after the tap; existing profile: "
                    "Play %.1f ms, map %.1f ms (peak %.1f MiB)\n",
                    run + 1, b.playMs, f.playMs, f.playKiB / 1024.0, f.mapMs, f.mapKiB / 1024.0, f.dealtMs - f.tapMs,
                    f.roundMs - f.tapMs, e.playMs, e.mapMs, e.mapKiB / 1024.0);
        std::fflush(stdout);
    }
    std::filesystem::remove_all(profiles);
    const double play = worse(playFresh, playExisting);
    std::printf("startup_play_ms %.0f\n", play);
    std::printf("startup_ratio %.2f\n", play / median(bare));
    std::printf("startup_peak_mib %.0f\n", peak / 1024.0);
    std::printf("startup_map_ms %.0f\n", worse(mapFresh, mapExisting));
    std::printf("startup_map_peak_mib %.0f\n", mapPeak / 1024.0);
    std::printf("bare_peak_mib %.0f\n", barePeak / 1024.0);
    std::printf("startup_map_peak_ratio %.2f\n", barePeak > 0 ? double(mapPeak) / barePeak : 0);
    std::printf("round_peak_mib %.0f\n", roundPeak / 1024.0);
    std::printf("round_peak_ratio %.2f\n", barePeak > 0 ? double(roundPeak) / barePeak : 0);
    std::printf("startup_map_texture_mib %.0f\n", mapTextures / 1024.0);
    std::printf("round_texture_mib %.0f\n", roundTextures / 1024.0);
    std::printf("round_first_frame_ms %.0f\n", median(dealt));
    std::printf("round_enter_ms %.0f\n", median(enter));
    return 0;
}
