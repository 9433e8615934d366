/*
 * Text scripts are parsed into commands and played against a real DisplayHost, with the results
 * read from listeners, hooks and the player's error text. Control alternates between the two
 * sides: beforeFrame() lets the player act or fail, then step() runs the frame in which the host
 * handles what was queued. The first tests check parsing alone; the others put named quads on the
 * fixture's stage and check where taps land, how many frames commands take and how waits end.
 * Listeners capture locals of the test by reference, so they must not be called after its body
 * ends.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"

#include <SDL.h>

#include "display/InputScript.h"
#include "display/KeyboardEvent.h"
#include "display/DisplayObjectContainer.h"
#include "display/Mesh.h"
#include "display/TouchEvent.h"

using namespace display;
using display::testing::RenderTest;

namespace {

// A parse error is recorded as a test failure without stopping the test, and an empty list comes
// back so that a player can still be built from it.
std::vector<ScriptCommand> parsed(const std::string& text) {
    std::string error;
    auto commands = parseInputScript(text, &error);
    EXPECT_TRUE(commands) << error;
    return commands ? *commands : std::vector<ScriptCommand>{};
}

// Runs frames until the script ends (or fails), at most `limit`.
void play(DisplayHost& host, ScriptPlayer& player, int limit = 200) {
    for (int i = 0; i < limit && !player.finished(); ++i) {
        // beforeFrame() returns false when the script has failed, and no further frame is run; the
        // caller then reads failed() or error(). It has to come before step(), so that input
        // queued by a command is there for that frame.
        if (!player.beforeFrame()) return;
        host.step();
    }
}

}  // namespace

TEST(InputScript, ReadsEveryCommandAndSkipsCommentsAndBlankLines) {
    const auto c = parsed("# a run\n\nwait 30\ntap 435 335.5\r\ntap-name map/level_1\nkey backquote\nkey 16777238\n"
                          "key f3\nshot /tmp/a.png\nexpect-name startLevel\nwait-name map 90\nwait-name map\n");
    ASSERT_EQ(c.size(), 10u);
    EXPECT_EQ(c[0].kind, ScriptCommand::Kind::Wait);
    EXPECT_EQ(c[0].frames, 30);
    EXPECT_EQ(c[0].line, 3);
    EXPECT_EQ(c[1].kind, ScriptCommand::Kind::Tap);
    EXPECT_FLOAT_EQ(c[1].y, 335.5f);
    EXPECT_EQ(c[2].text, "map/level_1");
    EXPECT_EQ(c[3].keyCode, Keyboard::BACKQUOTE);
    EXPECT_EQ(c[4].keyCode, Keyboard::BACK);
    // Function keys are numbered in sequence from F1, so f3 is F1 + 2.
    EXPECT_EQ(c[5].keyCode, Keyboard::F1 + 2);
    EXPECT_EQ(c[6].kind, ScriptCommand::Kind::Shot);
    EXPECT_EQ(c[7].kind, ScriptCommand::Kind::ExpectName);
    EXPECT_EQ(c[8].frames, 90);
    // Without a number, wait-name gets a limit of 1800 frames, against the 90 written on the line
    // before it.
    EXPECT_EQ(c[9].frames, 1800);
}

TEST(InputScript, AFaultyLineIsRefusedNamingItsLine) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"wait\n", "line 1: wait takes"},
        {"wait -3\n", "line 1: wait takes"},
        {"wait 99999999999999\n", "line 1: wait takes"},
        {"\n\ntap 10\n", "line 3: tap takes"},
        {"tap 10 nan\n", "line 1: tap takes"},
        {"tap 1e30 5\n", "line 1: tap takes"},
        {"key hyper\n", "line 1: no key is named \"hyper\""},
        {"tap-name\n", "line 1: tap-name takes"},
        {"expect-name a b\n", "line 1: expect-name takes"},
        {"wait-name a x\n", "line 1: wait-name's limit"},
        {"wait-input 5 6\n", "line 1: wait-input's limit"},
        {"wait-input soon\n", "line 1: wait-input's limit"},
        {"shot\n", "line 1: shot takes"},
        {"click 3 4\n", "line 1: unknown command \"click\""},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(parseInputScript(c.text, &error)) << c.text;
        // rfind with position 0 can match at the start alone, so this is a "begins with" test: the
        // line number must lead the message, and the rest of the text may vary.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " → " << error;
    }
    std::string error;
    // One comment of 5 MiB contains no faulty command, but a text this long is still refused.
    EXPECT_FALSE(parseInputScript(std::string(5 * 1024 * 1024, '#'), &error));
}

// The script's taps and keys go through the window system's event queue and the
// window's own mapping, as a player's would.
TEST_F(RenderTest, ScriptTapsAndKeysReachTheGameThroughTheWindow) {
    auto panel = std::make_shared<DisplayObjectContainer>();
    panel->setName("panel");
    auto button = std::make_shared<Quad>(20, 20, 0xFFFFFF);
    button->setName("ok");
    button->setX(30);
    button->setY(30);
    panel->addChild(button);
    stage().addChild(panel);
    std::vector<std::string> touches;
    button->addEventListener(TouchEvent::TOUCH, [&](runtime::Event& e) {
        // getTouch() gives nothing when the event holds no touch on the button. Keeping just Began
        // and Ended leaves two entries for each tap, whatever other phases are reported in
        // between.
        if (auto t = static_cast<TouchEvent&>(e).getTouch(button.get()))
            if (t->phase() == TouchPhase::Began || t->phase() == TouchPhase::Ended)
                touches.push_back(std::string(touchPhaseName(t->phase())) + "@" + std::to_string(int(t->globalX())) + "," +
                                  std::to_string(int(t->globalY())));
    });
    std::vector<uint32_t> keys;
    stage().addEventListener(DisplayEvent::KEY_DOWN, [&](runtime::Event& e) {
        keys.push_back(static_cast<KeyboardEvent&>(e).keyCode());
    });

    ScriptPlayer::Hooks hooks;
    std::vector<std::string> located;
    hooks.onLocate = [&](const std::string& path, const Rectangle& r, Point tap) {
        located.push_back(path + " " + std::to_string(int(r.x)) + " " + std::to_string(int(r.y)) + " " +
                          std::to_string(int(r.width)) + " " + std::to_string(int(r.height)) + " tap " +
                          std::to_string(int(tap.x)) + " " + std::to_string(int(tap.y)));
    };
    // The path panel/ok finds the button through its parent. Its middle is 30 + 20 / 2 = 40 on
    // both axes, so the named tap lands at 40,40, while the tap at 35,45 keeps its own point
    // inside the same 30 to 50 square.
    ScriptPlayer player(*host(), parsed("locate ok\ntap-name panel/ok\nwait 2\ntap 35 45\nkey backquote\nkey escape\nkey a\n"),
                        hooks);
    play(*host(), player);
    EXPECT_TRUE(player.finished());
    EXPECT_FALSE(player.failed()) << player.error();
    EXPECT_EQ(touches, (std::vector<std::string>{"began@40,40", "ended@40,40", "began@35,45", "ended@35,45"}));
    // Keys arrive as the window maps them: escape is reported as BACK, and the letter a as the
    // code of capital A.
    EXPECT_EQ(keys, (std::vector<uint32_t>{Keyboard::BACKQUOTE, Keyboard::BACK, 'A'}));
    EXPECT_EQ(located, (std::vector<std::string>{"ok 30 30 20 20 tap 40 40"}));
    // The listener writes to the local `keys`, so it has to leave the stage before that vector is
    // destroyed.
    stage().removeEventListeners(DisplayEvent::KEY_DOWN);
}

// Where the game area is not the stage (scaled and moved), the point `locate`
// names is one `tap` takes: tapped, it hits the middle of what was located.
TEST_F(RenderTest, TheTapPointALocateNamesHitsWhatItLocated) {
    auto button = std::make_shared<Quad>(20, 20, 0xFFFFFF);
    button->setName("ok");
    button->setX(30);
    button->setY(30);
    stage().addChild(button);
    std::vector<Point> hits;
    button->addEventListener(TouchEvent::TOUCH, [&](runtime::Event& e) {
        if (auto t = static_cast<TouchEvent&>(e).getTouch(button.get(), TouchPhase::Ended))
            hits.push_back({t->globalX(), t->globalY()});
    });
    ScriptPlayer::Hooks hooks;
    // These two must be exact inverses. The button's middle at 40 on the stage becomes (40 - 10) /
    // 2 = 15 for the script, and a tap at 15 goes back to 15 * 2 + 10 = 40.
    hooks.gameToStage = [](Point p) { return Point{p.x * 2 + 10, p.y * 2 + 10}; };
    hooks.stageToGame = [](Point p) { return Point{(p.x - 10) / 2, (p.y - 10) / 2}; };
    // Starts outside the expected values, so a hook that is never called cannot pass for a located
    // point.
    Point named{-1, -1};
    hooks.onLocate = [&](const std::string&, const Rectangle&, Point tap) { named = tap; };
    ScriptPlayer locate(*host(), parsed("locate ok\n"), hooks);
    play(*host(), locate);
    // Stops here on failure, because the next script is built from the point this one reported.
    ASSERT_FALSE(locate.failed()) << locate.error();
    EXPECT_EQ(named.x, 15);
    EXPECT_EQ(named.y, 15);

    ScriptPlayer tap(*host(), parsed("tap " + std::to_string(int(named.x)) + " " + std::to_string(int(named.y)) + "\n"),
                     hooks);
    play(*host(), tap);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].x, 40);
    EXPECT_EQ(hits[0].y, 40);
    stage().removeChild(button);
}

// A wait lets exactly its frames pass; a tap takes two (press, then release).
TEST_F(RenderTest, ScriptFramesAreCountedAsWritten) {
    const struct {
        const char* script;
        // The number of beforeFrame() and step() pairs until finished() turns true. Commands add
        // up: 2 + 0 + 4 = 6, where wait 0 costs no frame, and a tap followed by wait 3 is 2 + 3 =
        // 5.
        int frames;
    } cases[] = {{"wait 1\n", 1}, {"wait 3\n", 3}, {"wait 2\nwait 0\nwait 4\n", 6}, {"tap 1 1\n", 2},
                 {"tap 1 1\nwait 3\n", 5}, {"shot /dev/null\n", 1}};
    for (const auto& c : cases) {
        ScriptPlayer player(*host(), parsed(c.script), {});
        int frames = 0;
        // The cap of 100 ends the loop if a script never finishes; the count then differs from the
        // expected one and the case fails.
        while (!player.finished() && frames < 100) {
            ASSERT_TRUE(player.beforeFrame()) << player.error();
            host()->step();
            ++frames;
        }
        EXPECT_EQ(frames, c.frames) << c.script;
    }
}

TEST_F(RenderTest, ScriptFailsOnWhatIsNotShownAndWaitsForWhatAppears) {
    auto late = std::make_shared<Quad>(4, 4, 0xFFFFFF);
    late->setName("late");
    late->setVisible(false);
    stage().addChild(late);

    // A hidden object counts as absent: the wait runs out and names its line.
    ScriptPlayer timedOut(*host(), parsed("wait 1\nwait-name late 5\n"), {});
    play(*host(), timedOut);
    EXPECT_TRUE(timedOut.failed());
    EXPECT_EQ(timedOut.error(), "line 2: nothing named \"late\" was shown to take a tap within 5 frames");

    ScriptPlayer waits(*host(), parsed("wait-name late 50\nexpect-name late\n"), {});
    // Three of the 50 frames pass while the quad is hidden, so the player must still be waiting.
    // The same player then goes on after the quad is made visible, which shows that a wait looks
    // again on later frames.
    for (int i = 0; i < 3; ++i) {
        waits.beforeFrame();
        host()->step();
    }
    EXPECT_FALSE(waits.finished());
    late->setVisible(true);
    play(*host(), waits);
    EXPECT_TRUE(waits.finished());
    EXPECT_FALSE(waits.failed()) << waits.error();

    ScriptPlayer missing(*host(), parsed("expect-name late\ntap-name nowhere\nwait 100\n"), {});
    play(*host(), missing);
    EXPECT_EQ(missing.error(), "line 2: nothing named \"nowhere\" is shown to tap");

    // A shown object that takes no touches (a disabled button) is waited for, not tapped.
    late->setTouchable(false);
    ScriptPlayer untouchable(*host(), parsed("expect-name late\nwait-shown late 3\ntap-name late\nwait-name late 3\n"), {});
    play(*host(), untouchable);
    EXPECT_EQ(untouchable.error(), "line 4: nothing named \"late\" was shown to take a tap within 3 frames");
    late->setTouchable(true);
}

// `tap-name-if` taps what comes within its frames and goes on without failing
// when nothing does: a message that shows on some runs only.
TEST_F(RenderTest, ATapIfShownTapsWhatComesAndGoesOnWithoutIt) {
    auto late = std::make_shared<Quad>(20, 20, 0xFFFFFF);
    late->setName("maybe");
    late->setX(30);
    late->setY(30);
    late->setVisible(false);
    stage().addChild(late);
    int taps = 0;
    // The handle is kept so that this listener can be removed at the end, before the `taps`
    // counter it refers to goes away.
    const auto listener = late->addEventListener(DisplayEvent::TOUCH, [&](runtime::Event& e) {
        if (static_cast<TouchEvent&>(e).getTouch(late.get(), TouchPhase::Ended)) ++taps;
    });

    // The 5 frames run out with the quad hidden, and the script must still carry on through wait 2
    // to its end.
    ScriptPlayer without(*host(), parsed("tap-name-if maybe 5\nwait 2\n"), {});
    play(*host(), without);
    EXPECT_TRUE(without.finished());
    EXPECT_FALSE(without.failed()) << without.error();
    EXPECT_EQ(taps, 0);

    // The quad appears after three frames, well within the 50. The wait that follows leaves extra
    // frames in which a repeated tap would raise the count above 1.
    ScriptPlayer with(*host(), parsed("tap-name-if maybe 50\nwait 3\nexpect-name maybe\n"), {});
    for (int i = 0; i < 3; ++i) {
        with.beforeFrame();
        host()->step();
    }
    late->setVisible(true);
    play(*host(), with);
    EXPECT_FALSE(with.failed()) << with.error();
    EXPECT_EQ(taps, 1) << "what came within the frames was tapped once";
    EXPECT_EQ(parsed("tap-name-if maybe\n")[0].frames, 60);
    late->removeEventListener(listener);
}

// A test that drives the real window from outside (a mouse or keyboard of the
// window system) lets the script go on with `wait-input`: the script's own taps
// and keys never end the wait, a release from outside does.
TEST_F(RenderTest, ScriptWaitsForAPressFromOutsideTheScript) {
    // Puts a release straight into SDL's queue, bypassing the player, which is what makes it count
    // as coming from outside. The ASSERT inside leaves just this lambda, not the test.
    const auto outside = [](Uint32 type) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEBUTTONUP) {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = SDL_RELEASED;
            e.button.x = e.button.y = 3;
        } else {
            e.key.state = SDL_RELEASED;
            e.key.keysym.sym = SDLK_a;
        }
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    };
    for (const Uint32 release : {Uint32(SDL_MOUSEBUTTONUP), Uint32(SDL_KEYUP)}) {
        ScriptPlayer player(*host(), parsed("tap 5 5\nkey escape\nwait-input 50\nwait 1\n"), {});
        // Ten frames are enough for the tap and the key to be sent and the wait to begin, and far
        // fewer than its limit of 50, so an unfinished player means that it is still waiting.
        for (int i = 0; i < 10; ++i) {
            ASSERT_TRUE(player.beforeFrame()) << player.error();
            host()->step();
        }
        EXPECT_FALSE(player.finished()) << "the script's own tap and key do not count";
        outside(release);
        // Lets the host take the queued release before the player is asked again.
        host()->step();
        play(*host(), player);
        EXPECT_TRUE(player.finished()) << release;
        EXPECT_FALSE(player.failed()) << player.error();
    }
    ScriptPlayer nobody(*host(), parsed("wait 1\nwait-input 4\n"), {});
    play(*host(), nobody);
    EXPECT_EQ(nobody.error(), "line 2: no click or key came from outside within 4 frames");
}
