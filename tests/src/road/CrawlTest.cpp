// The crawler's bounded walk over the real program: a new player's map in both
// languages, every screen that taps reach within the bound, and the proof that
// the walk sees (a planted button that does nothing fails it by name).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "RoadKit.h"

namespace fs = std::filesystem;

namespace {

struct Walk {
    int status = -1;
    std::string out;
    std::string report;
};

Walk crawl(const road::Profile& profile, const std::string& language, const std::string& extra, long taps) {
    std::string planted = extra.empty() ? "" : "-planted";
    if (extra.find("--crawl-plant-fault") != std::string::npos) planted += "-more";
    const fs::path dir = fs::path(VELKARO_SCREENSHOT_DIR) / "crawl" / (language + planted);
    fs::remove_all(dir);
    std::string command = profile.environment() + "'" + VELKARO_GAME_PROGRAM + "' --headless --no-tutorial --seed 1 --crawl '" +
                          dir.string() + "' --crawl-lang " + language + " --crawl-taps " + std::to_string(taps) +
                          " --crawl-known '" + VELKARO_SOURCE_DIR + "/tests/data/crawl/known-faults.txt' " + extra + " 2>&1";
    Walk walk;
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) walk.out.append(buffer, n);
    const int raw = pclose(pipe);
    walk.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(dir / "report.txt");
    std::stringstream text;
    text << in.rdbuf();
    walk.report = text.str();
    return walk;
}

int screensIn(const std::string& report) {
    const auto at = report.rfind("crawl: screens ");
    return at == std::string::npos ? -1 : std::stoi(report.substr(at + 15));
}

}  // namespace

// A new player's walk from the map: the shop, the lives, the inbox, the settings,
// the start-level dialog and what they lead to, with no fault that is not known.
TEST(Crawl, ANewPlayersWalkInEachLanguageFindsNoUnknownFault) {
    for (const std::string language : {"en", "ru"}) {
        SCOPED_TRACE("language " + language);
        road::Profile profile;
        const Walk walk = crawl(profile, language, "", 40);
        EXPECT_EQ(walk.status, 0) << walk.out;
        EXPECT_NE(walk.report.find("\ncrawl: screens "), std::string::npos) << walk.out;
        // The map, the inbox the start shows, and the dialogs the map's buttons open.
        EXPECT_GE(screensIn(walk.report), 6) << walk.report;
        for (const char* screen : {"MainLayer > InboxDialog", "MainLayer > StartLevelDialog", "MainLayer > MarketDialog"})
            EXPECT_NE(walk.report.find(screen), std::string::npos) << screen << " was not reached:\n" << walk.report;
    }
}

// A button that takes taps and answers nothing is reported as a dead tap, by name.
TEST(Crawl, APlantedButtonThatDoesNothingFailsTheWalk) {
    road::Profile profile;
    const Walk walk = crawl(profile, "en", "--crawl-plant", 30);
    EXPECT_EQ(walk.status, 5) << walk.out;
    EXPECT_NE(walk.report.find("dead tap"), std::string::npos) << walk.report;
    EXPECT_NE(walk.report.find("planted_dead_button changes nothing"), std::string::npos) << walk.report;
}

// Each of the walk's other checks, proven on a planted case in one walk: a
// button that plays only the press's click is dead, and so is a button of the
// classic tree that answers nothing, while one that answers by a sound of its
// own is not; a classic text whose word the wrap cuts, two texts drawn
// over each other and a dialog's text past the window's edge are each named.
TEST(Crawl, PlantedCasesAreEachJudgedByTheirCheck) {
    road::Profile profile;
    const Walk walk = crawl(profile, "en",
                            "--crawl-plant-fault sound --crawl-plant-fault click --crawl-plant-fault classic-dead "
                            "--crawl-plant-fault cut-word "
                            "--crawl-plant-fault overlap --crawl-plant-fault edge",
                            30);
    EXPECT_EQ(walk.status, 5) << walk.out;
    struct Case {
        const char* plant;
        const char* expected;  // in the report's faults
    };
    const Case cases[] = {
        {"click", "dead tap on MainLayer after planted_click_button: planted_click_button changes nothing"},
        {"classic-dead", "dead tap on MainLayer after planted_classic_button: planted_classic_button changes nothing"},
        {"cut-word", "text cut mid-word on MainLayer after (the first screen): planted_cut_word \"Unbreakable\""},
        {"overlap", "texts overlap on MainLayer after (the first screen): planted_overlap_one \"Planted one\" and "
                    "planted_overlap_two \"Planted two\""},
        {"edge", "planted_edge_text \"Planted edge text\" is cut by the window's edge"},
    };
    const std::string faults = walk.report.substr(walk.report.find("\nfaults:\n"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plant);
        EXPECT_NE(faults.find(c.expected), std::string::npos) << walk.report;
    }
    // The button that sounds was tapped, heard, and is no fault.
    EXPECT_NE(walk.report.find("planted_sound_button → (same screen, sound dialog_hiding_mp3)"), std::string::npos) << walk.report;
    EXPECT_EQ(faults.find("planted_sound_button"), std::string::npos) << walk.report;
}
