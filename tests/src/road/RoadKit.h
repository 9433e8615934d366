// What every road test needs to drive the real program: a player's profile kept
// across runs, a run's output and what its `locate` lines found, the pictures a
// run's `shot` lines took, and the milestone lines a run printed.
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/Json.h"

#include "display/Bitmap.h"
#include "platform/runtime/TempFolder.h"
#include "runtime/Files.h"

namespace road {

namespace fs = std::filesystem;

struct Box {
    float x = 0, y = 0, width = 0, height = 0;
    float centreX() const { return x + width / 2; }
    float centreY() const { return y + height / 2; }
};

struct GameRun {
    int status = -1;
    std::string out;
    // Where the run's `nth` `locate PATH` found it, in window pixels.
    Box located(const std::string& path, int nth = 1) const {
        const std::string head = "velkaro: script: " + path + " at ";
        size_t at = std::string::npos;
        for (int i = 0; i < nth; ++i) {
            at = out.find(head, at == std::string::npos ? 0 : at + 1);
            if (at == std::string::npos) {
                ADD_FAILURE() << "no location of " << path << " in:\n" << out;
                return {};
            }
        }
        Box box;
        std::istringstream(out.substr(at + head.size())) >> box.x >> box.y >> box.width >> box.height;
        return box;
    }
};

// Where a picture named `name` of the road test `group` is kept: the pictures
// stay in build/<preset>/screenshots/<group>/ for a person to look at.
inline fs::path shotPath(const std::string& group, const std::string& name) {
    const fs::path dir = fs::path(VELKARO_SCREENSHOT_DIR) / group;
    fs::create_directories(dir);
    return dir / (name + ".png");
}

inline display::Bitmap loadShot(const std::string& group, const std::string& name) {
    display::Bitmap bitmap;
    std::string error;
    const fs::path file = shotPath(group, name);
    auto bytes = runtime::Files::readFile(file);
    if (!bytes || !display::PngCodec::decode(bytes->data(), bytes->size(), name, bitmap, error))
        ADD_FAILURE() << "no picture " << file << " " << error;
    return bitmap;
}

// A player's profile: the saves and caches of one player, kept across runs.
class Profile {
public:
    std::string environment() const {
        return "XDG_DATA_HOME='" + (folder_.path() / "data").string() + "' XDG_CACHE_HOME='" +
               (folder_.path() / "cache").string() + "' SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ";
    }
    std::string writeScript(const std::vector<std::string>& lines) const {
        const fs::path file = folder_.path() / ("run" + std::to_string(++runs_) + ".script");
        std::ofstream out(file);
        for (const auto& l : lines) out << l << "\n";
        return file.string();
    }
    // Plays `lines` in the program, headless, every round dealt from `seed`; the
    // roads of the map are played past the tutorial unless `tutorial` is set.
    GameRun play(const std::vector<std::string>& lines, uint64_t seed = 1, bool tutorial = false) const {
        std::string command = environment() + "'" + VELKARO_GAME_PROGRAM + "' --headless ";
        if (!tutorial) command += "--no-tutorial ";
        command += "--seed ";
        command += std::to_string(seed);
        command += " --script '";
        command += writeScript(lines);
        command += "' 2>&1";
        GameRun run;
        FILE* pipe = popen(command.c_str(), "r");
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
        const int raw = pclose(pipe);
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        return run;
    }
    const fs::path& folder() const { return folder_.path(); }
    // The offline server's saved state of this player (the emulator's mirror).
    fs::path save() const { return folder_.path() / "data" / "velkaro" / "plk.sol"; }

private:
    TempFolder folder_;
    mutable int runs_ = 0;
};

inline void append(std::vector<std::string>& to, const std::vector<std::string>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

// From the boot screen to the map as it first shows, with whatever the start-up
// dialogs put over it (while a dialog is open the map takes no taps, so the wait
// is for the map shown). Play takes a tap while the loading still goes on, so
// the wait for the map holds the loading's frames too.
inline std::vector<std::string> toTheMapAsItOpens() {
    return {"wait-name btn_play/hitArea 2400", "tap-name btn_play/hitArea", "wait-shown level_1 3600", "wait 90"};
}

// The friends' inbox, which opens by itself over the map while gifts wait in it
// (a first start's do), closed as a player closes it; then the map, ready for a tap.
inline std::vector<std::string> closeTheInbox() {
    return {"tap-name-if InboxDialog/btn_close 120", "wait-name level_1 600", "wait 60"};
}

// From the boot screen to the map, ready for a tap.
inline std::vector<std::string> toTheMap() {
    std::vector<std::string> steps = toTheMapAsItOpens();
    const std::vector<std::string> close = closeTheInbox();
    steps.insert(steps.end(), close.begin(), close.end());
    return steps;
}

// How many cards the deck of a level's stored file holds.
inline int deckCards(int island, int level) {
    const fs::path file = fs::path(VELKARO_SOURCE_DIR) / "content/levels/encrypted" / std::to_string(island) /
                          (std::to_string(level) + ".1.json");
    std::ifstream in(file);
    return nlohmann::json::parse(in).at("deck_cards_count").get<int>();
}

// Every card of the closed deck turned, with no card played. The level's deck
// count holds the card dealt open onto the pile: the closed deck takes one tap fewer.
inline std::vector<std::string> turnTheWholeDeck(int island, int level) {
    std::vector<std::string> out;
    for (int i = 0; i < deckCards(island, level) - 1; ++i) append(out, {"wait-name deck 600", "tap-name deck", "wait 20"});
    return out;
}

// Loses a dealt round by turning the whole deck of `island`-`level` and
// declining to play on; ends on the start-level dialog that offers the level again.
inline std::vector<std::string> loseTheRound(int island, int level) {
    std::vector<std::string> out = turnTheWholeDeck(island, level);
    append(out, {"wait-shown NoTurnsDialog/close_btn 1800", "wait 30", "tap-name NoTurnsDialog/close_btn",
                 "wait-shown StartLevelDialogShort/btn_play 1800", "wait 30"});
    return out;
}

// A first start's intro comics, tapped through: on each page a tap shows what
// the page has left to show and brings the next button, which turns the page;
// on the last page it closes the comics.
inline std::vector<std::string> throughTheIntro(int pages = 6) {
    std::vector<std::string> steps = {"wait-name comics_page 3600"};
    for (int page = 1; page <= pages; ++page)
        append(steps, {"wait 20", "tap-name comics_page", "wait-name btn_comics_next 120", "tap-name btn_comics_next"});
    return steps;
}

// A winning line of the first tutorial level: its values and preset deck are
// fixed, only the suits follow the seed. It opens with a run that leaves
// nothing to play, since the deck opens only after that.
inline const std::vector<std::string>& tutorialFirstLevelLine() {
    static const std::vector<std::string> line = {
        "c21", "c22", "c23", "d", "c26", "d", "c12", "c13", "c25", "c20", "d", "c19", "c10", "d", "d", "c28", "c27",
        "d", "c11", "c4", "c16", "d", "c18", "d", "c5", "d", "c1", "c24", "c17", "d", "c8", "d", "d", "d", "d", "c14",
        "c6", "c15", "c9", "d", "d", "d", "c7", "d", "d", "d", "d", "c3", "c2"};
    return line;
}

// The milestone lines of a run of the given kinds, in their order, without their times.
inline std::vector<std::string> milestones(
    const std::string& out,
    std::initializer_list<const char*> kinds = {"loaded", "logged in", "map shown", "level started", "level ended"}) {
    std::vector<std::string> found;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        for (const char* kind : kinds) {
            const std::string head = std::string("velkaro: ") + kind;
            if (line.rfind(head, 0) != 0) continue;
            std::string text = line.substr(9);
            if (auto time = text.rfind(" ("); time != std::string::npos) text.resize(time);
            found.push_back(text);
        }
    }
    return found;
}

// How many pixels inside the box differ between two pictures of one size.
inline int differingPixels(const display::Bitmap& a, const display::Bitmap& b, const Box& box) {
    if (a.width != b.width || a.height != b.height) {
        ADD_FAILURE() << "pictures of different sizes";
        return -1;
    }
    int differing = 0;
    for (int y = int(box.y); y < int(box.y + box.height) && y < a.height; ++y)
        for (int x = int(box.x); x < int(box.x + box.width) && x < a.width; ++x)
            differing += a.getPixel(x, y) != b.getPixel(x, y);
    return differing;
}

}  // namespace road
