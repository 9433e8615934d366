/*
 * Checks how a text console splits and runs command lines, keeps its log and becomes the shared
 * instance. Executing a line looks the command up without regard to case, returns its answer as
 * text and leaves an echo in the "console" channel. When the overlay is built in, a further test
 * queues SDL key events, lets the display host step, and follows them through the overlay to a
 * registered command.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "console/Console.h"

using Words = std::vector<std::string>;

TEST(Console, SplitsCommandLines) {
    struct Case {
        std::string line;
        Words words;
    };
    // Runs of spaces separate words without making empty ones, while a quoted pair with nothing
    // inside does give an empty word. A backslash before a quote keeps the quote as a character.
    for (const auto& c : std::vector<Case>{{"net", {"net"}},
                                           {"  loc   de ", {"loc", "de"}},
                                           {"say \"two words\" x", {"say", "two words", "x"}},
                                           {"a \"\" b", {"a", "", "b"}},
                                           {"esc\\\"aped", {"esc\"aped"}},
                                           {"", {}}})
        EXPECT_EQ(console::Console::split(c.line), c.words) << c.line;
}

TEST(Console, RunsRegisteredCommandsAndReportsFailures) {
    console::Console con;
    Words seen;
    con.registerCommand("Loc", "switches the locale", [&](const Words& args) {
        seen = args;
        return "locale " + args.at(0);
    });
    // The command was registered as "Loc" and is found as "loc" here and as "LOC" below; help
    // still prints the name as registered.
    EXPECT_EQ(con.execute("loc de"), "locale de");
    EXPECT_EQ(seen, Words{"de"});
    // The handler's exception doesn't leave execute: it comes back as text, with the command name
    // in lower case.
    EXPECT_NE(con.execute("LOC").find("Command \"loc\" failed"), std::string::npos);  // args.at(0) throws
    EXPECT_EQ(con.execute("nope 1"), "Unknown command \"nope\"; \"help\" lists the commands");
    EXPECT_NE(con.execute("help").find("Loc - switches the locale"), std::string::npos);
    con.unregisterCommand("loc");
    EXPECT_FALSE(con.hasCommand("loc"));
    // The four execute calls all count, including the failed one and the unknown one.
    EXPECT_EQ(con.history().size(), 4u);
    auto lines = con.lines("console");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().text, "> loc de");
    EXPECT_EQ(lines[2].severity, console::Severity::Info);
}

TEST(Console, KeepsLinesByChannelWithinItsCapacity) {
    // Room for three lines over all channels together, so the fourth pushes out "one", the oldest.
    // The callback still counts 4, since it fires when a line is added.
    console::Console con(3);
    int notified = 0;
    con.onLine = [&](const console::LogLine&) { ++notified; };
    con.info("AppLogger", "one");
    con.error("loading", "two", "{\"a\":1}");
    con.warn("AppLogger", "three");
    con.debug("AppLogger", "four");
    EXPECT_EQ(notified, 4);
    auto all = con.lines();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all.front().text, "two");
    EXPECT_EQ(all.front().data, "{\"a\":1}");
    // AppLogger received three lines but lost "one", which leaves "three" and "four".
    EXPECT_EQ(con.lines("AppLogger").size(), 2u);
    EXPECT_EQ(con.channels(), (Words{"AppLogger", "loading"}));
    // "clear" works without being registered here, so the console brings it along.
    con.execute("clear");
    EXPECT_TRUE(con.lines("AppLogger").empty());
}

TEST(Console, OnlyAnOpenedConsoleIsTheInstance) {
    EXPECT_EQ(console::Console::instance(), nullptr);
    {
        console::Console con;
        EXPECT_EQ(console::Console::instance(), nullptr);
        // Building a console isn't enough to make it the instance; open() does that. Its
        // destructor at the end of this block must reset the pointer, or it would point at a dead
        // object.
        con.open();
        EXPECT_EQ(console::Console::instance(), &con);
    }
    EXPECT_EQ(console::Console::instance(), nullptr);
}

#ifdef VELKARO_CONSOLE_OVERLAY
#include <SDL.h>

#include "console/ConsoleOverlay.h"
#include "display/DisplayHost.h"
#include "display/KeyboardEvent.h"
#include "display/Stage.h"
#include "runtime/Clock.h"

namespace {
// What SDL delivers when a key is pressed in the window: the key, then the text it types.
void pressInWindow(SDL_Keycode key, const char* typed) {
    // Zeroed first, since just a few fields are filled in. SDL copies an event when it is pushed,
    // so these locals may go out of scope before the host reads them.
    SDL_Event down{};
    down.type = SDL_KEYDOWN;
    down.key.state = SDL_PRESSED;
    down.key.keysym.sym = key;
    SDL_PushEvent(&down);
    // Null stands for a key that types nothing, such as Return.
    if (typed) {
        SDL_Event text{};
        text.type = SDL_TEXTINPUT;
        SDL_strlcpy(text.text.text, typed, sizeof text.text.text);
        SDL_PushEvent(&text);
    }
    SDL_Event up = down;
    up.type = SDL_KEYUP;
    up.key.state = SDL_RELEASED;
    SDL_PushEvent(&up);
}
}  // namespace

// The keys come through the window's own mapping of SDL's keys, as a player's do.
TEST(ConsoleOverlay, BackquoteTogglesAndEnterRunsTheCommand) {
    runtime::ManualClock clock;
    display::DisplayHostOptions options;
    options.window.width = 400;
    options.window.height = 300;
    options.window.vsync = false;
    std::string error;
    auto host = display::DisplayHost::create(options, clock, &error);
    // A machine without a usable display can't create the window; the test is then skipped instead
    // of failed.
    if (!host) GTEST_SKIP() << "no window: " << error;
    console::Console con;
    int ran = 0;
    con.registerCommand("net", "toggles the fake network", [&](const Words&) {
        ++ran;
        return std::string("network off");
    });
    auto overlay = console::ConsoleOverlay::install(host->stage(), con);
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->isShown());
    pressInWindow(SDLK_BACKQUOTE, "`");
    // Pushed events just wait in SDL's queue until the host steps, so each check has to come after
    // a step.
    host->step();
    EXPECT_TRUE(overlay->isShown());
    EXPECT_TRUE(overlay->commandLine().hasFocus());
    EXPECT_EQ(overlay->commandLine().text(), "");  // the backquote is never typed
    // For letters, SDL's key code equals the character value, which makes the cast from c[0]
    // valid.
    for (const char* c : {"n", "e", "t"}) pressInWindow(SDL_Keycode(c[0]), c);
    host->step();
    EXPECT_EQ(overlay->commandLine().text(), "net");
    pressInWindow(SDLK_RETURN, nullptr);
    host->step();
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(overlay->commandLine().text(), "");
    EXPECT_NE(overlay->logField().text().find("network off"), std::string::npos);
    pressInWindow(SDLK_BACKQUOTE, "`");
    host->step();
    EXPECT_FALSE(overlay->isShown());
    EXPECT_FALSE(overlay->commandLine().hasFocus());
}
#endif
