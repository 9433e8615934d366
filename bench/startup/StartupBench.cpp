// Cold start of the game, headless, as the player pays for it: a fresh process
// is timed from its spawn to the moment its Play button would accept a tap (the
// button enabled and reached by the stage's hit test, however far the loading
// behind it has come); Play is
// then pressed through the window at once, and the time runs on to the moment
// the island map takes a tap on its first level mark (the stage's hit test at
// the mark lands on it) or, when the friends' inbox opens over the map, on the
// inbox's close button (the round's entry closes it first). Each run times, in turn, the game's display alone (its
// window, GL context and first frame), a bare window (`bench_bare_window`: an SDL2
// window with a GL ES 2 context that clears and swaps, nothing of the game; the
// anchor of the memory figures), the game on a fresh profile and the game on a profile an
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
//   display_peak_mib <largest peak resident memory of the game's display alone>
//   bare_peak_mib <largest peak resident memory of the bare window>
//   startup_map_peak_ratio <the map's peak / the bare window's>       goal ≤ 2
//   round_peak_mib <largest peak resident memory once a round takes taps>
//   round_peak_ratio <the round's peak / the bare window's>           goal ≤ 2.4
//   startup_map_texture_mib, round_texture_mib <the pixel data of the textures alive at those moments>
//   round_first_frame_ms <tap on the dialog's Play to the deal's first card shown>
//   round_enter_ms <tap on the dialog's Play to a field card taking a tap>
//   round_enter_parts: <the design's waits of that entry, term by term (reportParts)>
//   round_enter_parts_ms <their sum>
//   round_enter_ratio <round_enter_ms / round_enter_parts_ms>          goal ≤ 1.1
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
#include "game_view/GameAnimationConfig.h"
#include "game_view/background/GameBackgroundDataStorage.h"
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

// The game's display alone: its window, context and first frame.
int displayAlone() {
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

// Counts the shown objects under `object` whose name starts with `prefix`, and
// finds the container named `name`.
void walk(display::DisplayObject& object, const std::string& prefix, int& count, const std::string& name,
          display::DisplayObjectContainer*& found) {
    if (!object.visible()) return;
    if (object.name().rfind(prefix, 0) == 0) ++count;
    if (auto* container = dynamic_cast<display::DisplayObjectContainer*>(&object)) {
        if (object.name() == name && !found) found = container;
        for (const auto& child : container->children()) walk(*child, prefix, count, name, found);
    }
}

// The waits the game's design gives level 1's entry, from the tap on the
// start-level dialog's Play to the first field card taking taps, in
// milliseconds, written as "parts <dialog exit> <scenery start> <field deal>
// <deck deal> <field cards> <deck backs> <scenery frames>":
// - the start-level dialog leaves at once, without an animation, when the
//   round's screen is shown (the layer manager closes every dialog then);
// - the scenery's start animation plays (island 1, levels 1 to 10) from its
//   first frame to its last, at 60 frames a second;
// - the field's deal takes START x (0.75 + 0.1 n) seconds for n cards, at most
//   START x 1.8;
// - then the deck's deal: each of its h backs flies in 0.065 x START seconds
//   after the one before, and the pile's card lands 0.3 x START seconds after
//   the last has started; then play starts.
// The counts are read off the dealt round (the field's card sprites, the deck's backs).
void reportParts(display::DisplayHost& host) {
    int cards = 0;
    display::DisplayObjectContainer* deck = nullptr;
    walk(host.stage(), "card_", cards, "deck", deck);
    const int backs = deck ? deck->numChildren() : 0;
    const double start = game::GameAnimationConfig::START();
    const uint32_t frames = game::GameBackgroundDataStorage::descriptorFor(game::LevelId(1, 1)).framesCount;
    const double exitMs = 0;
    const double sceneryMs = frames * 1000.0 / 60.0;
    const double dealMs = start * std::min(0.75 + 0.1 * cards, 1.8) * 1000.0;
    const double deckMs = (backs * 0.065 + 0.3) * start * 1000.0;
    char line[160];
    const int n = std::snprintf(line, sizeof line, "parts %.1f %.1f %.1f %.1f %d %d %u\n", exitMs, sceneryMs, dealMs,
                                deckMs, cards, backs, frames);
    if (write(STDOUT_FILENO, line, static_cast<std::size_t>(n)) != n) _exit(3);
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
    game::App& app = document.app();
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
    reportParts(*host);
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
    // The design's waits of the round's entry (see reportParts).
    double exitMs = 0, sceneryMs = 0, dealMs = 0, deckMs = 0;
    int cards = 0, backs = 0, sceneryFrames = 0;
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
                if (line.rfind("parts ", 0) == 0) {
                    std::sscanf(line.c_str() + 6, "%lf %lf %lf %lf %d %d %d", &sample.exitMs, &sample.sceneryMs,
                                &sample.dealMs, &sample.deckMs, &sample.cards, &sample.backs, &sample.sceneryFrames);
                    continue;
                }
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
    if (argc > 1 && std::strcmp(argv[1], "--bare") == 0) return displayAlone();
    if (argc > 1 && std::strcmp(argv[1], "--game") == 0) return gameStart(false);
    if (argc > 1 && std::strcmp(argv[1], "--game-round") == 0) return gameStart(true);
    if (argc > 1 && std::strcmp(argv[1], "--game-play") == 0) return gameStart(false, true);
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string bareProgram =
        (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "bench_bare_window").string();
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
    Sample parts;
    std::vector<double> bare, playFresh, playExisting, mapFresh, mapExisting, dealt, enter;
    long peak = 0, mapPeak = 0, roundPeak = 0, displayPeak = 0, barePeak = 0, mapTextures = 0, roundTextures = 0;
    for (int run = 0; run < kRuns; ++run) {
        const std::string fresh = (profiles / ("fresh" + std::to_string(run))).string();
        std::filesystem::create_directories(fresh);
        const Sample b = timeChild(self.c_str(), "--bare");
        const Sample w = timeChild(bareProgram.c_str(), "--bare");
        const Sample f = timeChild(self.c_str(), "--game-round", fresh);
        const Sample e = timeChild(self.c_str(), "--game", existing);
        std::filesystem::remove_all(fresh);
        if (b.playMs < 0 || w.playMs < 0 || f.roundMs < 0 || e.mapMs < 0) {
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
        parts = f;
        peak = std::max({peak, f.playKiB, e.playKiB});
        mapPeak = std::max({mapPeak, f.mapKiB, e.mapKiB});
        roundPeak = std::max(roundPeak, f.roundKiB);
        displayPeak = std::max(displayPeak, b.playKiB);
        barePeak = std::max(barePeak, w.playKiB);
        mapTextures = std::max({mapTextures, f.mapTextureKiB, e.mapTextureKiB});
        roundTextures = std::max(roundTextures, f.roundTextureKiB);
        std::printf("run %d: display alone %.1f ms (peak %.1f MiB), bare window peak %.1f MiB; fresh profile: Play %.1f ms (peak %.1f MiB), map %.1f ms "
                    "(peak %.1f MiB), round dealt %.1f / taking taps %.1f ms after the tap; existing profile: "
                    "Play %.1f ms, map %.1f ms (peak %.1f MiB)\n",
                    run + 1, b.playMs, b.playKiB / 1024.0, w.playKiB / 1024.0, f.playMs, f.playKiB / 1024.0, f.mapMs, f.mapKiB / 1024.0, f.dealtMs - f.tapMs,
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
    std::printf("display_peak_mib %.0f\n", displayPeak / 1024.0);
    std::printf("bare_peak_mib %.0f\n", barePeak / 1024.0);
    std::printf("startup_map_peak_ratio %.2f\n", barePeak > 0 ? double(mapPeak) / barePeak : 0);
    std::printf("round_peak_mib %.0f\n", roundPeak / 1024.0);
    std::printf("round_peak_ratio %.2f\n", barePeak > 0 ? double(roundPeak) / barePeak : 0);
    std::printf("startup_map_texture_mib %.0f\n", mapTextures / 1024.0);
    std::printf("round_texture_mib %.0f\n", roundTextures / 1024.0);
    std::printf("round_first_frame_ms %.0f\n", median(dealt));
    std::printf("round_enter_ms %.0f\n", median(enter));
    const double partsMs = parts.exitMs + parts.sceneryMs + parts.dealMs + parts.deckMs;
    std::printf("round_enter_parts: start-level dialog exit %.0f ms (closed at once as the round's screen shows) + "
                "scenery start animation %.0f ms (%d frames at 60 a second) + field deal %.0f ms (%d cards at the "
                "start tempo %.2f) + deck deal %.0f ms (%d backs, then the pile's card) = %.0f ms\n",
                parts.exitMs, parts.sceneryMs, parts.sceneryFrames, parts.dealMs, parts.cards,
                game::GameAnimationConfig::DEFAULT_START, parts.deckMs, parts.backs, partsMs);
    std::printf("round_enter_parts_ms %.0f\n", partsMs);
    std::printf("round_enter_ratio %.2f\n", partsMs > 0 ? median(enter) / partsMs : 0);
    return 0;
}
