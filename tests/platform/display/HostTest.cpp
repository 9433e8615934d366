/*
 * Runs the host with a real window and checks what passes through it: window input becoming
 * events, container textures reaching the screen, the statistics overlay, and when frames are
 * drawn, skipped or slowed. The fixture supplies the host, the stage and a clock that the tests
 * advance by hand, so elapsed time is exact. Input goes in either through handleInput() or through
 * the window's own queue, and results are read from listeners, counters or the pixels of a shot.
 */
#include "RenderFixture.h"

#include <SDL.h>

#include "display/CompressedTexture.h"
#include "display/KeyboardEvent.h"
#include "display/Mesh.h"
#include "display/StatsDisplay.h"
#include "display/TouchEvent.h"

using namespace display;
using display::testing::pixelNear;
using display::testing::RenderTest;

TEST_F(RenderTest, WindowInputBecomesTouchAndKeyEvents) {
    auto quad = std::make_shared<Quad>(20, 20, 0xFFFFFF);
    stage().addChild(quad);
    std::vector<std::string> phases;
    quad->addEventListener(TouchEvent::TOUCH, [&](runtime::Event& e) {
        if (auto t = static_cast<TouchEvent&>(e).getTouch(quad.get())) phases.push_back(touchPhaseName(t->phase()));
    });
    std::vector<uint32_t> keys;
    quad->addEventListener(DisplayEvent::KEY_DOWN,
                           [&](runtime::Event& e) { keys.push_back(static_cast<KeyboardEvent&>(e).keyCode()); });
    int resized = 0;
    stage().addEventListener(DisplayEvent::RESIZE, [&](runtime::Event&) { ++resized; });

    // One event is reused, so each step keeps what the last one set. The first move has no button
    // pressed and gives a hover; with pressed set, the same type of event is a drag and gives
    // "moved".
    InputEvent in;
    in.type = InputEvent::Type::PointerMove;
    in.x = 5;
    in.y = 5;
    host()->handleInput(in);
    in.type = InputEvent::Type::PointerDown;
    host()->handleInput(in);
    in.type = InputEvent::Type::PointerMove;
    in.pressed = true;
    in.x = 8;
    host()->handleInput(in);
    in.type = InputEvent::Type::PointerUp;
    host()->handleInput(in);
    InputEvent key;
    key.type = InputEvent::Type::KeyDown;
    key.keyCode = Keyboard::BACK;
    host()->handleInput(key);
    InputEvent typed;
    typed.type = InputEvent::Type::TextInput;
    // The first two bytes are one character in UTF-8, so the text must arrive as two characters,
    // not three.
    typed.text = "\xC3\xA9!";
    std::vector<uint32_t> chars;
    // Typed characters come as KEY_DOWN with key code 0, which tells them from real keys. The
    // earlier listener hears them as well, hence the two zeros at the end of the expected keys.
    quad->addEventListener(DisplayEvent::KEY_DOWN, [&](runtime::Event& e) {
        auto& k = static_cast<KeyboardEvent&>(e);
        if (k.keyCode() == 0) chars.push_back(k.charCode());
    });
    host()->handleInput(typed);
    // This is checked before step(), so typed text has to reach the listeners within handleInput()
    // itself.
    EXPECT_EQ(chars, (std::vector<uint32_t>{0xE9u, '!'}));
    InputEvent resize;
    resize.type = InputEvent::Type::Resized;
    host()->handleInput(resize);
    host()->step();
    EXPECT_EQ(phases, (std::vector<std::string>{"hover", "began", "moved", "ended"}));
    EXPECT_EQ(keys, (std::vector<uint32_t>{16777238u, 0u, 0u}));
    EXPECT_EQ(resized, 1);
    // The listener refers to a local counter, so it must not stay on the stage after this test.
    stage().removeEventListeners(DisplayEvent::RESIZE);
}

TEST_F(RenderTest, ContainerTexturesUploadAsTheyAre) {
    // 2×2 RGB565: red, green / blue, white.
    CompressedTexture c;
    c.format = PixelFormat::RGB565;
    c.width = 2;
    c.height = 2;
    c.levels = {{0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0xFF, 0xFF}};
    auto tex = Texture::fromContainerBytes(CompressedTexture::encode(c), "tiles.gtx");
    ASSERT_TRUE(tex);
    auto img = std::make_shared<Image>(tex);
    // Without smoothing each texel is a flat 16×16 block at this scale, and the points checked
    // below are the blocks' centres. Blending would mix neighbouring colours.
    img->setSmoothing(false);
    img->setScale(16);
    stage().addChild(img);
    const Bitmap b = shot();
    EXPECT_TRUE(pixelNear(b, 8, 8, 0xFF0000));
    EXPECT_TRUE(pixelNear(b, 24, 8, 0x00FF00));
    EXPECT_TRUE(pixelNear(b, 8, 24, 0x0000FF));
    EXPECT_TRUE(pixelNear(b, 24, 24, 0xFFFFFF));
}

TEST_F(RenderTest, StatsOverlayShowsTheLastFrame) {
    stage().addChild(std::make_shared<Quad>(10, 10, 0xFF0000));
    host()->setShowStats(true);
    host()->step();
    clock().advance(16);
    host()->step();
    const Bitmap b = shot();
    host()->setShowStats(false);
    // White blocks of the text in the corner, over the dark panel.
    int white = 0;
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 64; ++x)
            if ((b.getPixel(x, y) & 0xFFFFFF) == 0xFFFFFF) ++white;
    // The quad in the same corner is red, so it adds nothing to the count. The threshold only asks
    // that text is there, not which glyphs.
    EXPECT_GT(white, 20);
    StatsDisplay standalone;
    RenderStats stats;
    stats.drawCalls = 3;
    stats.batches = 2;
    stats.vertices = 40;
    // One frame in one second gives FPS 1, while the other figures are copied from the stats as
    // they are.
    standalone.update(1.0, stats);
    EXPECT_EQ(standalone.text(), "FPS 1  DRW 3  BAT 2  VTX 40");
}

TEST_F(RenderTest, AHiddenWindowKeepsTheGamesTimeButDrawsNothing) {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    auto quad = std::make_shared<Quad>(20, 20, 0xFFFFFF);
    stage().addChild(quad);
    double passed = 0;
    quad->addEventListener(DisplayEvent::ENTER_FRAME,
                           [&](runtime::Event& e) { passed += static_cast<EnterFrameEvent&>(e).passedTime(); });
    // A first frame while the window still shows, so that the counts taken next have a settled
    // start.
    host()->runFrame();
    const long drawn = host()->framesDrawn();
    SDL_HideWindow(window);
    ASSERT_FALSE(host()->window().isShowing());
    const double before = passed;
    clock().advance(250);
    host()->runFrame();
    clock().advance(250);
    host()->runFrame();
    EXPECT_EQ(host()->framesDrawn(), drawn);
    // Two steps of 250 ms must both reach the listener, 0.5 s in all, though neither frame was
    // drawn.
    EXPECT_DOUBLE_EQ(passed - before, 0.5);
    SDL_ShowWindow(window);
    host()->runFrame();
    EXPECT_EQ(host()->framesDrawn(), drawn + 1);
    stage().removeChild(quad.get());
}

// The desktop's loop follows the host's one rule of rest (the browser's loop
// asks the same `nextFrameWait`): a window left alone with only a small clip
// moving rests once the quiet time has passed; the window's input, a frame that
// changes much of the picture, or a game that is loading keeps it awake.
TEST_F(RenderTest, TheDesktopLoopRestsByTheHostsRuleAndWakesOnInputALargeChangeOrLoading) {
    auto ground = std::make_shared<Quad>(64, 64, 0x204060);
    // The sparkle covers 16 of the ground's 4096 points, so its move is a small change, while
    // recolouring the ground changes nearly the whole picture.
    auto sparkle = std::make_shared<Quad>(4, 4, 0xFFFFFF);
    stage().addChild(ground);
    stage().addChild(sparkle);
    // Taken from the pacer's constant, so the waits below follow it if it is tuned.
    const auto quietMs = static_cast<int64_t>(FramePacer::kQuietSeconds * 1000);
    // One frame of the loop after `ms` of the host's clock, the sparkle a point on.
    const auto frameAfter = [&](int64_t ms) {
        clock().advance(ms);
        sparkle->setX(sparkle->x() < 50 ? sparkle->x() + 1 : 0);
        host()->runFrame();
        return host()->resting();
    };
    // A press and release before the first frame start the quiet time at a known moment, whatever
    // the fixture did before.
    host()->window().postPointer(true, 30, 30);
    host()->window().postPointer(false, 30, 30);
    EXPECT_FALSE(frameAfter(0)) << "input wakes the window";
    EXPECT_FALSE(frameAfter(quietMs / 2)) << "the quiet time has not passed";
    EXPECT_TRUE(frameAfter(quietMs / 2 + 100)) << "a small clip moving is rest";
    EXPECT_TRUE(frameAfter(100));

    ground->setColor(0x406080);
    EXPECT_FALSE(frameAfter(100)) << "a large change wakes it";
    // The waits add up from the frame that woke the loop: quietMs - 200 is still too early, and
    // 300 more makes quietMs + 100, just past the quiet time.
    EXPECT_FALSE(frameAfter(quietMs - 200));
    EXPECT_TRUE(frameAfter(300));

    host()->window().postPointer(true, 30, 30);
    host()->window().postPointer(false, 30, 30);
    EXPECT_FALSE(frameAfter(100)) << "the window's input wakes it";
    EXPECT_TRUE(frameAfter(quietMs + 100));

    // While the query answers false, even twice the quiet time brings no rest.
    host()->setRestQuery([] { return false; });
    EXPECT_FALSE(frameAfter(100)) << "a loading game is not at rest";
    EXPECT_FALSE(frameAfter(quietMs * 2));
    // Without a query the game counts as at rest, but the last loading frame was only 100 ms
    // before the next one, so a full quiet time has to pass first.
    host()->setRestQuery(nullptr);
    EXPECT_FALSE(frameAfter(100)) << "the quiet time starts when the loading ends";
    EXPECT_TRUE(frameAfter(quietMs + 100));
    stage().removeChildren(0, -1, true);
}
