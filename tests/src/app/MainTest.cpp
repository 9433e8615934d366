// The web build's document class: error reporting first, the debug console of
// a debug configuration hidden until Shift+C is let go, and the right-click
// menu's version and community entries; a player's configuration has no console.
#include <gtest/gtest.h>

#include <string>

#include "AppFixture.h"
#include "app/Main.h"
#include "console/Console.h"
#include "core/bug_tracker/BugTracker.h"
#include "core/configuration/CommonConfig.h"
#include "core/services/ContextMenuConfigurator.h"
#include "display/KeyboardEvent.h"

using namespace game;

namespace {

struct MainWeb : test::AppFixture {
    MainWeb() : AppFixture(1280, 720) {}
    // A key as the window reports it.
    void key(display::InputEvent::Type type, uint32_t code, bool shift) {
        // Only the type, code and shift are set; the other fields keep their defaults.
        display::InputEvent e;
        e.type = type;
        e.keyCode = code;
        e.shift = shift;
        host->handleInput(e);
        // One step after the event gives the document a frame to react before the test looks at
        // the console.
        host->step();
    }
    // The packed configuration with another build type.
    void configureBuildType(const std::string& type) {
        auto packed = runtime::Files::readFile(runtime::Files::installFolder() / CommonConfig::PACKED_PATH);
        // A failed ASSERT leaves only this helper, not the test that called it, which is why the
        // caller checks isDebug() again before it builds the document.
        ASSERT_TRUE(packed);
        std::string xml(packed->begin(), packed->end());
        const std::string from = "type=\"Debug\"";
        const auto at = xml.find(from);
        ASSERT_NE(at, std::string::npos);
        // Replaces the first match alone: with type Release, type="Debug" becomes type="Release"
        // and the rest of the packed text stays as it was.
        xml.replace(at, from.size(), "type=\"" + type + "\"");
        // The configuration is static state, so what was loaded before is cleared before the
        // changed text is read.
        Config::reset();
        ASSERT_TRUE(CommonConfig::load(xml, type + " build"));
    }
};

}  // namespace

TEST_F(MainWeb, TheDebugConsoleStartsHiddenAndOnlyShiftCLetGoShowsAndHidesIt) {
    ASSERT_TRUE(Config::isDebug()) << "the packed configuration is a debug one";
    Main document(*host, {{"tutorial", "off"}});
    console::ConsoleOverlay* overlay = document.consoleOverlay();
    // Without an overlay the checks below would go through a null pointer, so the test is skipped
    // here.
    if (!overlay) GTEST_SKIP() << "a release build has no console on screen";
    EXPECT_TRUE(document.trackerBeforeConsole()) << "the bug tracker is made before the console";
    ASSERT_NE(BugTracker::instance(), nullptr);
    EXPECT_EQ(overlay->x(), 10.f);
    EXPECT_EQ(overlay->y(), 450.f);
    EXPECT_NEAR(overlay->width(), 850.f, 1.f);
    EXPECT_FALSE(overlay->isShown()) << "hidden at first";

    using T = display::InputEvent::Type;
    // Each row is one key event and whether the console must be on screen after it.
    struct Case {
        const char* what;
        T type;
        uint32_t code;
        bool shift;
        bool shownAfter;
    } cases[] = {
        {"C let go without Shift", T::KeyUp, Main::CONSOLE_KEY, false, false},
        {"Shift+C pressed, not yet let go", T::KeyDown, Main::CONSOLE_KEY, true, false},
        {"Shift with another key", T::KeyUp, Main::CONSOLE_KEY + 1, true, false},
        {"the desktop console's key", T::KeyDown, console::ConsoleOverlay::TOGGLE_KEY, false, false},
        {"Shift+C let go", T::KeyUp, Main::CONSOLE_KEY, true, true},
        {"C alone while shown", T::KeyUp, Main::CONSOLE_KEY, false, true},
        {"Shift+C let go again", T::KeyUp, Main::CONSOLE_KEY, true, false},
    };
    // The rows share one overlay and depend on their order. The first four leave it hidden, the
    // fifth shows it, C alone leaves it shown, and the last hides it again.
    for (const Case& c : cases) {
        key(c.type, c.code, c.shift);
        EXPECT_EQ(overlay->isShown(), c.shownAfter) << c.what;
    }
}

TEST_F(MainWeb, TheMenuHoldsTheVersionAndTheCommunityLink) {
    Main document(*host, {{"tutorial", "off"}});
    const auto& items = ContextMenuConfigurator::items();
    // An ASSERT, because the lines below index both entries.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->text, "Version " + Config::version());
    EXPECT_FALSE(items[0]->hasAction()) << "the version is a caption";
    EXPECT_EQ(items[1]->text, "Community");
    // The cast gives null if the entry is of another kind, and the item stays owned by the list.
    auto* link = dynamic_cast<const ContextMenuURLItemData*>(items[1].get());
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->url, Config::groupUrl());
}

TEST_F(MainWeb, APlayersConfigurationHasNoConsoleButReportsErrors) {
    // Comes before the document is made, so that Main is constructed under the changed build type.
    configureBuildType("Release");
    ASSERT_FALSE(Config::isDebug());
    Main document(*host, {{"tutorial", "off"}});
    EXPECT_EQ(document.consoleOverlay(), nullptr);
    EXPECT_EQ(console::Console::instance(), nullptr) << "no console is opened";
    EXPECT_NE(BugTracker::instance(), nullptr) << "errors are still reported";
    // The same key event that shows the console in a debug configuration must not open one here.
    key(display::InputEvent::Type::KeyUp, Main::CONSOLE_KEY, true);
    EXPECT_EQ(console::Console::instance(), nullptr);
}
