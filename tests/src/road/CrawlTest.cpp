// The crawler's bounded walk over the real program: a new player's map in both
// languages, every screen that taps reach within the bound; a first start, a
// player with no lives and one standing on the totem's level, each in both
// languages as a test of its own; and the proof that the walk sees (a planted
// button that does nothing fails it by name).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <ostream>
#include <string>
#include <vector>

#include "RoadKit.h"

namespace fs = std::filesystem;

namespace {

struct Walk {
    int status = -1;
    std::string out;
    std::string report;
    std::string texts;  // what each screen said when first looked at
};

// A walk of the crawler's starting profile `start` ("new" unless named); a
// first start plays with the tutorial, every other profile without it.
Walk crawl(const road::Profile& profile, const std::string& language, const std::string& extra, long taps,
           const std::string& start = "new") {
    std::string planted = extra.empty() ? "" : "-planted";
    if (extra.find("--crawl-plant-fault") != std::string::npos) planted += "-more";
    if (extra.find("--crawl-plant-crash") != std::string::npos) planted += "-crash";
    if (extra.find("--crawl-aim") != std::string::npos) planted += "-aimed";
    const fs::path dir = fs::path(VELKARO_SCREENSHOT_DIR) / "crawl" / ((start == "new" ? "" : start + "-") + language + planted);
    fs::remove_all(dir);
    std::string command = profile.environment() + "'" + VELKARO_GAME_PROGRAM + "' --headless " +
                          (start == "first-start" ? "" : "--no-tutorial ") + "--seed 1 --crawl '" + dir.string() +
                          "' --crawl-profile " + start + " --crawl-lang " + language + " --crawl-taps " + std::to_string(taps) +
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
    std::ifstream said(dir / "texts.txt");
    std::stringstream texts;
    texts << said.rdbuf();
    walk.texts = texts.str();
    return walk;
}

// The lines a screen said, as the walk's texts.txt lists them under the screen's name.
std::vector<std::string> textsOf(const std::string& texts, const std::string& screen) {
    std::vector<std::string> lines;
    std::istringstream in(texts);
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("  ", 0) != 0) {
            inside = line == screen + ":";
            continue;
        }
        if (inside) lines.push_back(line.substr(2));
    }
    return lines;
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
        // The walk is in its language from the start, as a player of that language
        // starts the game: the inbox the start shows over the map is titled in it.
        const std::string title = language == "ru" ? "Входящие" : "Inbox";
        const std::vector<std::string> inbox = textsOf(walk.texts, "MainLayer > InboxDialog");
        EXPECT_NE(std::find(inbox.begin(), inbox.end(), title), inbox.end())
            << "the start's inbox is not titled \"" << title << "\"; the walk's texts:\n" << walk.texts;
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

namespace {

// One starting profile's walk: the state its login shows, and the screens that
// state leads a player to.
struct ProfileWalk {
    const char* profile;
    const char* language;
    long taps;
    const char* loggedIn;                   // the login's milestone: the state the server answered
    std::vector<const char*> screens;       // reached, each named as the report names it (among its screens or taps)
};

std::ostream& operator<<(std::ostream& out, const ProfileWalk& w) { return out << w.profile << " " << w.language; }

class CrawlProfiles : public ::testing::TestWithParam<ProfileWalk> {};

std::vector<ProfileWalk> profileWalks() {
    std::vector<ProfileWalk> walks;
    for (const char* language : {"en", "ru"}) {
        // The intro comics read through to the tutorial's first round, the round
        // played by the marks its lesson shows, and on to the map, whose buttons are tapped.
        walks.push_back({"first-start", language, 20, "logged in: user local, 13 islands, 5000 coins, 5 lives",
                         {"IntroLayer", "GameLayer : the card the tutorial marks (the lesson)", "MainLayer : "}});
        // A level's mark offers lives, not the level.
        walks.push_back({"no-lives", language, 16, "logged in: user local, 13 islands, 5000 coins, 0 lives",
                         {"MainLayer > MoreLivesDialog"}});
        // The inbox the start opens holds gifts: a gift life taken with full lives asks
        // first, over the inbox whose row waits for the answer; the question's own
        // buttons are tapped, before any round has cost a life and so emptied the question.
        walks.push_back({"friends", language, 50, "logged in: user local, 13 islands, 5000 coins, 5 lives",
                         {"MainLayer > InboxDialog > InboxQuestionDialog : "}});
        // The totem's level opens its round, which the walk plays out to come back; the
        // round is dealt once, so the walk finds its way there gone, and says why.
        walks.push_back({"totem", language, 24, "logged in: user local, 13 islands, 5000 coins, 5 lives",
                         {"TotemGameLayer", "level_12/totem : no longer reached (the totem's round is dealt once"}});
    }
    return walks;
}

}  // namespace

TEST_P(CrawlProfiles, AWalkFromTheProfileReachesItsScreensWithNoUnknownFault) {
    const ProfileWalk& w = GetParam();
    road::Profile profile;
    const Walk walk = crawl(profile, w.language, "", w.taps, w.profile);
    EXPECT_EQ(walk.status, 0) << walk.out;
    EXPECT_NE(walk.out.find(std::string("velkaro: ") + w.loggedIn), std::string::npos) << walk.out;
    EXPECT_NE(walk.report.find("\ncrawl: screens "), std::string::npos) << walk.out;
    for (const char* screen : w.screens)
        EXPECT_NE(walk.report.find(screen), std::string::npos)
            << screen << " was not reached:\n" << walk.report;
}

INSTANTIATE_TEST_SUITE_P(Walks, CrawlProfiles, ::testing::ValuesIn(profileWalks()),
                         [](const ::testing::TestParamInfo<ProfileWalk>& info) {
                             std::string name = std::string(info.param.profile) + "_" + info.param.language;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

// A tap that crashes the program is reported with the screen and the tap, in the
// report and on stderr, though the program ends at once.
TEST(Crawl, APlantedButtonThatCrashesIsNamedInTheReport) {
    road::Profile profile;
    const Walk walk = crawl(profile, "en", "--crawl-plant-crash", 30);
    EXPECT_NE(walk.status, 0) << walk.out;
    const std::string named = "crash on MainLayer after (the first screen), tapping planted_crash_button: a bad memory access";
    EXPECT_NE(walk.report.find(named), std::string::npos) << walk.report;
    EXPECT_NE(walk.out.find("FAULT " + named), std::string::npos) << walk.out;
    EXPECT_NE(walk.report.find("\ncrawl: screens "), std::string::npos) << walk.report;
}

// Each of the walk's other checks, proven on a planted case in one walk: a
// button that plays only the press's click is dead, and so is a button of the
// classic tree that answers nothing, while one that answers by a sound of its
// own is not; a classic text whose word the wrap cuts, two texts drawn
// over each other, a dialog's text past the window's edge and a dialog's
// button past it, which no finger reaches, are each named.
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
        {"classic-dead",
         "dead tap on MainLayer after planted_classic_button: planted_classic_button changes nothing"},
        {"cut-word",
         "text cut mid-word on MainLayer after (the first screen): planted_cut_word \"Unbreakable\""},
        {"overlap",
         "texts overlap on MainLayer after (the first screen): planted_overlap_one \"Planted one\" and "
         "planted_overlap_two \"Planted two\""},
        {"edge", "planted_edge_text \"Planted edge text\" is cut by the window's edge"},
        {"edge", "planted_edge_button takes taps but is drawn mostly outside the window"},
    };
    const std::string faults = walk.report.substr(walk.report.find("\nfaults:\n"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plant);
        EXPECT_NE(faults.find(c.expected), std::string::npos) << walk.report;
    }
    // The button that sounds was tapped, heard, and is no fault.
    EXPECT_NE(walk.report.find("planted_sound_button → (same screen, sound dialog_hiding_mp3)"), std::string::npos) << walk.report;
    EXPECT_EQ(faults.find("planted_sound_button"), std::string::npos) << walk.report;
    // A text past the window's edge that its list's clip hides is not seen, and no fault.
    EXPECT_EQ(faults.find("planted_clipped_text"), std::string::npos) << walk.report;
}

// A dialog's text that it declares as holding a value, left empty, fails the
// walk with the dialog and the text named: the flash sale's old price, and the
// shop's first pack's coins (the walk aimed at the coins plate that opens it).
TEST(Crawl, ADialogsValueLeftEmptyFailsTheWalk) {
    struct Case {
        const char* start;
        const char* options;
        const char* screen;
        const char* named;
    };
    const Case cases[] = {
        {"flash-sale", "--crawl-setup 'sale FlashSale'", "empty value on MainLayer > FlashSaleDialog",
         "FlashSaleDialog's topAnim.old_price.value shows \"\" where it should hold a value"},
        {"new", "--crawl-aim layers/coins", "empty value on MainLayer > MarketDialog",
         "MarketDialog's field.slot_0.count shows \"\" where it should hold a value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        road::Profile profile;
        const Walk walk =
            crawl(profile, "en", std::string(c.options) + " --crawl-plant-fault empty-value", 10, c.start);
        EXPECT_EQ(walk.status, 5) << walk.out;
        const std::string faults =
            walk.report.substr(std::min(walk.report.size(), walk.report.find("\nfaults:\n")));
        EXPECT_NE(faults.find(c.screen), std::string::npos) << walk.report;
        EXPECT_NE(faults.find(c.named), std::string::npos) << walk.report;
    }
}
