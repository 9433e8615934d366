// The menu's dialogs in the real program, driven as a player drives them:
// the map's menu button, the settings, the music switch kept across a
// restart, and the language switched to Russian on the map. Each run is
// `velkaro --headless --script` on a profile of its own; pictures of every
// step are kept in build/<preset>/screenshots/menu/.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "RoadKit.h"
#include "display/Bitmap.h"
#include "platform/runtime/TempFolder.h"
#include "runtime/Files.h"

namespace fs = std::filesystem;

namespace {

using road::append;
using road::Box;
using road::differingPixels;
using road::GameRun;
using road::Profile;
using road::toTheMap;

fs::path shotPath(const std::string& name) { return road::shotPath("menu", name); }
display::Bitmap loadShot(const std::string& name) { return road::loadShot("menu", name); }

// The map's menu button opens the settings, once their show has run.
std::vector<std::string> openSettings() {
    return {"wait-name btn_menu 600", "tap-name btn_menu", "wait-name SettingsDialog/close_btn 600", "wait 40"};
}

// Where the toggle's thumb stands across its slot, from 0 (left) to 1 (right):
// about 0.2 when off and 0.8 when on.
float thumbAcross(const GameRun& run, int nth) {
    const Box box = run.located("SettingsDialog/music_checkbox", nth);
    const Box thumb = run.located("SettingsDialog/music_checkbox/thumb", nth);
    if (box.width <= thumb.width) return -1;
    return (thumb.x - box.x) / (box.width - thumb.width);
}

}  // namespace

// The player opens the settings from the map's menu, turns the music off, and
// starts the game again: the settings show the music still off.
TEST(MenuRoad, TheMusicTurnedOffInTheSettingsStaysOffAfterARestart) {
    Profile profile;
    std::vector<std::string> script = toTheMap();
    append(script, openSettings());
    append(script, {"shot " + shotPath("1-settings").string(), "locate SettingsDialog/music_checkbox",
                    "locate SettingsDialog/music_checkbox/thumb", "tap-name SettingsDialog/music_checkbox", "wait 40",
                    "shot " + shotPath("2-music-off").string(), "locate SettingsDialog/music_checkbox",
                    "locate SettingsDialog/music_checkbox/thumb", "tap-name SettingsDialog/close_btn", "wait 60",
                    "wait-name level_1 600"});
    const GameRun first = profile.play(script);
    ASSERT_EQ(first.status, 0) << first.out;
    EXPECT_GT(thumbAcross(first, 1), 0.7) << "the music is on at first";
    EXPECT_LT(thumbAcross(first, 2), 0.3) << "the toggle slid to off";

    std::vector<std::string> again = toTheMap();
    append(again, openSettings());
    append(again, {"shot " + shotPath("3-after-restart").string(), "locate SettingsDialog/music_checkbox",
                   "locate SettingsDialog/music_checkbox/thumb"});
    const GameRun second = profile.play(again);
    ASSERT_EQ(second.status, 0) << second.out;
    EXPECT_LT(thumbAcross(second, 1), 0.3) << "the music is still off after the restart";
    // The same picture of the switched-off toggle as before the restart.
    const Box box = second.located("SettingsDialog/music_checkbox");
    EXPECT_LT(differingPixels(loadShot("2-music-off"), loadShot("3-after-restart"), box), int(box.width * box.height / 20));
}

// The player picks Russian in the settings' language choice: the map's title
// plate shows the island's Russian name at once, and again after a restart.
TEST(MenuRoad, ChoosingRussianTurnsTheMapsTextsRussianAndTheChoiceLasts) {
    Profile profile;
    std::vector<std::string> script = toTheMap();
    append(script, {"shot " + shotPath("4-map-english").string(), "locate title"});
    append(script, openSettings());
    append(script, {"tap-name SettingsDialog/language_btn", "wait-name lang_select_content/btn_1 600", "wait 30",
                    "shot " + shotPath("5-language").string(), "tap-name lang_select_content/btn_1", "wait 40",
                    "shot " + shotPath("6-settings-russian").string(), "tap-name SettingsDialog/close_btn", "wait 60",
                    "shot " + shotPath("7-map-russian").string(), "locate title"});
    const GameRun first = profile.play(script);
    ASSERT_EQ(first.status, 0) << first.out;
    const Box title = first.located("title");
    ASSERT_GT(title.width * title.height, 0);
    EXPECT_GT(differingPixels(loadShot("4-map-english"), loadShot("7-map-russian"), title), 200)
        << "the title plate still shows the English name";

    std::vector<std::string> again = toTheMap();
    append(again, {"shot " + shotPath("8-restart-russian").string(), "locate title"});
    const GameRun second = profile.play(again);
    ASSERT_EQ(second.status, 0) << second.out;
    EXPECT_LT(differingPixels(loadShot("7-map-russian"), loadShot("8-restart-russian"), second.located("title")), 60)
        << "the map is back in English after the restart";
}

// The settings' help button opens the help on its first page; the next-page
// button turns to the bonus cards, and the list shows another page.
TEST(MenuRoad, TheHelpFromTheSettingsTurnsToItsNextPage) {
    Profile profile;
    std::vector<std::string> script = toTheMap();
    append(script, openSettings());
    append(script, {"tap-name SettingsDialog/help_btn", "wait-name HelpDialog/btn_next 600", "wait 40",
                    "shot " + shotPath("9-help-basics").string(), "locate HelpDialog/btn_prev",
                    "locate HelpDialog/btn_next", "tap-name HelpDialog/btn_next", "wait 30",
                    "shot " + shotPath("10-help-bonus-cards").string(), "tap-name HelpDialog/btn_close", "wait 60",
                    "wait-name level_1 600"});
    const GameRun run = profile.play(script);
    ASSERT_EQ(run.status, 0) << run.out;
    // The list between the two page buttons shows other items after the tap.
    const Box prev = run.located("HelpDialog/btn_prev"), next = run.located("HelpDialog/btn_next");
    const Box list{prev.x + prev.width + 10, prev.y - 150, next.x - prev.x - prev.width - 20, 300};
    EXPECT_GT(differingPixels(loadShot("9-help-basics"), loadShot("10-help-bonus-cards"), list), 2000)
        << "the help still shows its first page";
}
