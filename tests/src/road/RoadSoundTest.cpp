// What a player hears in the first seconds of a round: the real program on a
// fresh profile, its sound recorded through SDL's disk audio driver, while a
// script opens level 1 and turns the deck twice, so that the music, the
// buttons, the deal and the deck's turns sound together.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/runtime/TempFolder.h"

namespace fs = std::filesystem;

namespace {

struct Recording {
    int status = -1;
    std::string out;
    std::vector<int16_t> samples;  // the mixer's output: signed 16-bit, as it opens the device
};

Recording recordRun(const fs::path& folder, const std::vector<std::string>& lines) {
    const fs::path script = folder / "sound.script";
    {
        std::ofstream out(script);
        for (const auto& l : lines) out << l << "\n";
    }
    const fs::path raw = folder / "sound.raw";
    const std::string command = "XDG_DATA_HOME='" + (folder / "data").string() + "' XDG_CACHE_HOME='" +
                                (folder / "cache").string() +
                                "' SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" +
                                raw.string() + "' '" + VELKARO_GAME_PROGRAM + "' --headless --no-tutorial --seed 1 --script '" +
                                script.string() + "' 2>&1";
    Recording run;
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(raw, std::ios::binary);
    int16_t sample = 0;
    while (in.read(reinterpret_cast<char*>(&sample), sizeof sample)) run.samples.push_back(sample);
    return run;
}

}  // namespace

TEST(RoadSound, TheFirstSecondsOfARoundSoundWithoutClipping) {
    TempFolder folder;
    const Recording run = recordRun(
        folder.path(),
        {"wait-name btn_play/hitArea 2400", "tap-name btn_play/hitArea", "wait-shown level_1 3600", "wait 30",
         "tap-name-if InboxDialog/btn_close 120", "wait-name level_1 600", "wait 30", "tap-name level_1",
         "wait-name StartLevelDialogShort/btn_play 600", "tap-name StartLevelDialogShort/btn_play",
         "wait-name deck 900", "wait 30", "tap-name deck", "wait 20", "wait-name deck 600", "tap-name deck",
         "wait 180"});
    ASSERT_EQ(run.status, 0) << run.out;
    ASSERT_GT(run.samples.size(), 4096u) << "the disk driver recorded nothing:\n" << run.out;

    int loud = 0, clipped = 0, peak = 0;
    for (const int16_t s : run.samples) {
        const int level = std::abs(int(s));
        peak = std::max(peak, level);
        loud += level > 4000;
        clipped += level >= 32767;
    }
    // Heard, and never at full scale.
    EXPECT_GT(loud, 0) << "the recording is silent; its peak is " << peak;
    EXPECT_EQ(clipped, 0) << clipped << " of " << run.samples.size() << " samples at full scale";
}
