#include "RenderFixture.h"
#include "TestFont.h"

#include <functional>
#include <set>
#include <vector>

#include "display/BlurFilter.h"
#include "display/ColorMatrixFilter.h"
#include "display/DisplayObjectContainer.h"
#include "display/ForwardingBackend.h"
#include "display/Painter.h"
#include "display/Mesh.h"
#include "display/TextField.h"

using namespace display;
using display::testing::pixelNear;
using display::testing::RenderTest;

TEST(ColorMatrix, AdjustmentsOnOneColour) {
    struct Case {
        const char* name;
        void (*adjust)(ColorMatrixFilter&);
        uint32_t in, out;
    } cases[] = {
        {"identity", [](ColorMatrixFilter&) {}, 0xFF336699, 0xFF336699},
        {"brightness +0.2", [](ColorMatrixFilter& f) { f.adjustBrightness(0.2f); }, 0xFF336699, 0xFF6699CC},
        {"contrast +1", [](ColorMatrixFilter& f) { f.adjustContrast(1); }, 0xFF4080C0, 0xFF0080FF},
        {"saturation −1", [](ColorMatrixFilter& f) { f.adjustSaturation(-1); }, 0xFFFF0000, 0xFF4C4C4C},
        {"hue ±180° twice", [](ColorMatrixFilter& f) { f.adjustHue(1); f.adjustHue(-1); }, 0xFF336699, 0xFF336699},
        {"invert", [](ColorMatrixFilter& f) { f.invert(); }, 0xFF336699, 0xFFCC9966},
        {"full tint keeps lightness", [](ColorMatrixFilter& f) { f.tint(0xFF0000); }, 0xFFFFFFFF, 0xFFFF0000},
        {"alpha untouched", [](ColorMatrixFilter& f) { f.adjustBrightness(1); }, 0x80000000, 0x80FFFFFF},
    };
    for (const Case& c : cases) {
        ColorMatrixFilter f;
        c.adjust(f);
        const uint32_t got = f.apply(c.in);
        for (int shift : {24, 16, 8, 0})
            EXPECT_NEAR(static_cast<int>((got >> shift) & 255), static_cast<int>((c.out >> shift) & 255), 2)
                << c.name << " got " << std::hex << got;
    }
    // Adjustments apply in the order they were made.
    ColorMatrixFilter a, b;
    a.adjustBrightness(0.25f);
    a.adjustContrast(1);
    b.adjustContrast(1);
    b.adjustBrightness(0.25f);
    EXPECT_NEAR(static_cast<int>(a.apply(0xFF404040) & 255), 0x80, 1);
    EXPECT_NEAR(static_cast<int>(b.apply(0xFF404040) & 255), 0x40, 1);
}

TEST_F(RenderTest, ColorMatrixFilterRecoloursTheObject) {
    auto quad = std::make_shared<Quad>(32, 32, 0xFF0000);
    auto filter = std::make_shared<ColorMatrixFilter>();
    filter->adjustSaturation(-1);
    quad->setFilter(filter);
    quad->setX(16);
    quad->setY(16);
    stage().addChild(quad);
    const Bitmap b = shot();
    EXPECT_TRUE(pixelNear(b, 30, 30, 0x4C4C4C, 3));
    EXPECT_TRUE(pixelNear(b, 4, 4, 0x000000));
    // Half transparent: the filter output carries the alpha.
    quad->setAlpha(0.5f);
    EXPECT_TRUE(pixelNear(shot(), 30, 30, 0x262626, 3));
}

TEST_F(RenderTest, BlurGlowAndShadowSpreadBeyondTheObject) {
    stage().setColor(0xFF000000);
    auto quad = std::make_shared<Quad>(20, 20, 0xFFFFFF);
    quad->setX(22);
    quad->setY(22);
    stage().addChild(quad);

    quad->setFilter(std::make_shared<BlurFilter>(4, 4));
    Bitmap b = shot();
    const uint32_t edgeOut = b.getPixel(20, 32) & 0xFF, centre = b.getPixel(32, 32) & 0xFF;
    EXPECT_GT(centre, 230u);
    EXPECT_GT(edgeOut, 20u);  // blurred past the left edge
    EXPECT_LT(edgeOut, 200u);
    EXPECT_TRUE(pixelNear(b, 2, 2, 0x000000));

    quad->setFilter(std::make_shared<GlowFilter>(0xFF0000, 1, 4, 3));
    b = shot();
    EXPECT_TRUE(pixelNear(b, 32, 32, 0xFFFFFF));
    const uint32_t glow = b.getPixel(20, 32);
    EXPECT_GT((glow >> 16) & 255, 30u);
    EXPECT_LT(glow & 255, 10u);

    stage().setColor(0xFF808080);
    quad->setFilter(std::make_shared<DropShadowFilter>(6, 0.785f, 0x000000, 1, 1, 1));
    b = shot();
    EXPECT_TRUE(pixelNear(b, 32, 32, 0xFFFFFF));
    EXPECT_LT(b.getPixel(45, 45) & 255, 60u);   // shadow down and right
    EXPECT_TRUE(pixelNear(b, 19, 19, 0x808080, 6));  // nothing up and left
}

TEST_F(RenderTest, TextShowsInItsColour) {
    BitmapFont::registerFont("blocks", display::testing::testFont());
    TextFormat format;
    format.font = "blocks";
    format.size = 20;
    format.color = 0x00FF00;
    auto field = std::make_shared<TextField>(64, 30, "AB", format);
    field->setY(10);
    stage().addChild(field);
    const Bitmap b = shot();
    EXPECT_TRUE(pixelNear(b, 5, 20, 0x00FF00));   // inside the A
    EXPECT_TRUE(pixelNear(b, 17, 20, 0x00FF00));  // the kerned B overlaps from 16
    EXPECT_TRUE(pixelNear(b, 40, 20, 0x000000));  // after the text
    EXPECT_TRUE(pixelNear(b, 5, 5, 0x000000));    // above it
    BitmapFont::unregisterFont("blocks");
}

namespace {
// A 16×16 picture in four 8×8 quadrants: red, green / blue, white.
std::shared_ptr<Texture> fourColours() {
    Bitmap b(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            b.setPixel(x, y, y < 8 ? (x < 8 ? 0xFFFF0000 : 0xFF00FF00) : (x < 8 ? 0xFF0000FF : 0xFFFFFFFF));
    return Texture::fromBitmap(b);
}

const ColorMatrixFilter::Matrix20 kSepia = {0.4f, 0.4f, 0.4f, 0, 0, 0.35f, 0.35f, 0.35f, 0, 0,
                                            0.3f, 0.3f, 0.3f, 0, 0, 0,     0,     0,     1, 0};

int differingPixels(const Bitmap& a, const Bitmap& b) {
    if (a.width != b.width || a.height != b.height) return a.width * a.height + 1;
    int n = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) n += a.getPixel(x, y) != b.getPixel(x, y);
    return n;
}
}  // namespace

// A filtered group keeps its filtered picture between frames: after each change
// below, the frame shows exactly what a filter drawing the group for the first
// time shows, and it draws the group's content again only when that content
// changed (a move of the whole group by whole pixels or a fade reuses it).
TEST_F(RenderTest, AFiltersKeptPictureIsWhatAFreshDrawingShowsAndIsRedrawnWhenItsContentChanges) {
    auto group = std::make_shared<Sprite>();
    auto picture = std::make_shared<Image>(fourColours());
    picture->setX(4);
    picture->setY(4);
    auto square = std::make_shared<Quad>(10, 10, 0x00FFFF);
    square->setX(20);
    square->setY(12);
    square->setAlpha(0.5f);
    group->addChild(picture);
    group->addChild(square);
    group->setX(6);
    group->setY(6);
    stage().addChild(std::make_shared<Quad>(64, 64, 0x203040));
    stage().addChild(group);
    auto kept = std::make_shared<ColorMatrixFilter>(kSepia);
    group->setFilter(kept);
    shot();

    struct Step {
        const char* what;
        std::function<void()> change;
        bool redrawn;  // the content is drawn again
    };
    const std::vector<Step> steps = {
        {"nothing changes", [] {}, false},
        {"the group moves by whole pixels", [&] { group->setX(group->x() + 3); group->setY(group->y() - 2); }, false},
        {"the group fades", [&] { group->setAlpha(0.6f); }, false},
        {"a child changes colour", [&] { square->setColor(0xFFFFFF); }, true},
        {"a child moves", [&] { picture->setX(picture->x() + 2); }, true},
        {"a child is added", [&] { group->addChild(std::make_shared<Quad>(4, 4, 0xFFFFFF)); }, true},
        {"a child is hidden", [&] { square->setVisible(false); }, true},
        {"a child's picture changes", [&] { picture->setTexture(Texture::fromColor(16, 16, 0xFF00FF00)); }, true},
    };
    // The frame after the last step drew the kept picture, as the next step finds it.
    Bitmap before = shot();
    for (const Step& step : steps) {
        step.change();
        const Bitmap shown = shot();
        const int draws = host()->painter().lastFrameStats().drawCalls;
        // A filter that keeps nothing yet draws the same group anew.
        group->setFilter(std::make_shared<ColorMatrixFilter>(kSepia));
        const Bitmap fresh = shot();
        const int freshDraws = host()->painter().lastFrameStats().drawCalls;
        group->setFilter(kept);
        EXPECT_EQ(differingPixels(shown, fresh), 0) << step.what;
        if (step.redrawn) {
            EXPECT_EQ(draws, freshDraws) << step.what;
            EXPECT_GT(differingPixels(shown, before), 0) << step.what << ": the change shows";
        } else {
            EXPECT_LT(draws, freshDraws) << step.what << ": the kept picture is shown";
        }
        before = shot();
    }
}

// Moved by a fraction of a pixel, the kept picture is shown while the group
// moves and in its first frame at rest there (a scroll that pauses a frame),
// and drawn anew in the second: a still group shows what a fresh drawing shows.
TEST_F(RenderTest, AFiltersKeptPictureIsDrawnAnewWhenTheGroupRestsBetweenPixels) {
    auto group = std::make_shared<Sprite>();
    group->addChild(std::make_shared<Image>(fourColours()));
    group->setX(10);
    group->setY(10);
    stage().addChild(group);
    auto kept = std::make_shared<ColorMatrixFilter>(kSepia);
    group->setFilter(kept);
    shot();
    group->setX(10.5f);
    shot();
    const int moving = host()->painter().lastFrameStats().drawCalls;
    shot();
    EXPECT_EQ(moving, host()->painter().lastFrameStats().drawCalls) << "its first frame at rest";
    const Bitmap resting = shot();
    const int rested = host()->painter().lastFrameStats().drawCalls;
    group->setFilter(std::make_shared<ColorMatrixFilter>(kSepia));
    const Bitmap fresh = shot();
    EXPECT_LT(moving, host()->painter().lastFrameStats().drawCalls);
    EXPECT_EQ(rested, host()->painter().lastFrameStats().drawCalls);
    EXPECT_EQ(differingPixels(resting, fresh), 0);
}

// Content that changes frame after frame (an animation) shows each frame what a
// fresh drawing shows, and once it holds still its picture is kept again.
TEST_F(RenderTest, AnAnimatedFilteredGroupShowsEachFrameAndIsKeptOnceStill) {
    auto group = std::make_shared<Sprite>();
    auto square = std::make_shared<Quad>(12, 12, 0xFF0000);
    group->addChild(std::make_shared<Image>(fourColours()));
    group->addChild(square);
    group->setX(8);
    group->setY(8);
    stage().addChild(group);
    auto kept = std::make_shared<ColorMatrixFilter>(kSepia);
    group->setFilter(kept);
    auto freshPicture = [&] {
        group->setFilter(std::make_shared<ColorMatrixFilter>(kSepia));
        const Bitmap fresh = shot();
        group->setFilter(kept);
        return fresh;
    };
    shot();
    for (int frame = 0; frame < 4; ++frame) {
        square->setX(float(frame * 3));
        square->setColor(frame % 2 ? 0xFFFFFF : 0x404040);
        const Bitmap shown = shot();
        square->setX(float(frame * 3 + 1));  // moves on at once, as an animation does
        const Bitmap next = shot();
        const Bitmap fresh = freshPicture();
        EXPECT_EQ(differingPixels(next, fresh), 0) << "frame " << frame;
        EXPECT_GT(differingPixels(shown, next), 0) << "frame " << frame;
    }
    shot();
    const Bitmap still = shot();
    const int draws = host()->painter().lastFrameStats().drawCalls;
    const Bitmap fresh = freshPicture();
    EXPECT_EQ(differingPixels(still, fresh), 0);
    EXPECT_LT(draws, host()->painter().lastFrameStats().drawCalls);
}

namespace {
// Passes everything on, noting the textures drawn into through a render
// target (until they are deleted) and the textures the window's draws sample.
class TargetSpy : public ForwardingBackend {
public:
    using ForwardingBackend::ForwardingBackend;
    RenderTargetHandle createRenderTarget(TextureHandle texture, int width, int height) override {
        const RenderTargetHandle t = ForwardingBackend::createRenderTarget(texture, width, height);
        if (t) drawnInto.insert(texture);
        return t;
    }
    void deleteTexture(TextureHandle texture) override {
        drawnInto.erase(texture);
        ForwardingBackend::deleteTexture(texture);
    }
    void bindRenderTarget(RenderTargetHandle target) override {
        bound = target;
        ForwardingBackend::bindRenderTarget(target);
    }
    void draw(const DrawCommand& c) override {
        if (bound == 0 && c.texture) sampledInWindow.push_back(c.texture);
        ForwardingBackend::draw(c);
    }
    std::set<TextureHandle> drawnInto;
    std::vector<TextureHandle> sampledInWindow;
    RenderTargetHandle bound = 0;
};
}  // namespace

// Some drivers make a draw that samples a texture once drawn into wait for
// every drawing before it, so a kept picture shown from its render target
// would make each frame wait for the frame so far. Once kept, a filter's
// picture (the locked islands' grey) is shown from a texture no target draws
// into; that it shows what a fresh drawing shows, the tests above check.
TEST_F(RenderTest, AKeptPictureIsShownFromATextureNoTargetDrawsInto) {
    auto group = std::make_shared<Sprite>();
    group->addChild(std::make_shared<Image>(fourColours()));
    group->setX(12);
    group->setY(12);
    stage().addChild(group);
    group->setFilter(std::make_shared<ColorMatrixFilter>(kSepia));
    auto spy = std::make_shared<TargetSpy>(host()->painter().backend());
    Painter painter(spy);
    auto frame = [&] {
        spy->sampledInWindow.clear();
        painter.beginFrame(64, 64, stage().viewPort(), stage().stageWidth(), stage().stageHeight(), stage().color());
        stage().render(painter);
        painter.endFrame();
    };
    frame();  // draws the picture
    ASSERT_FALSE(spy->drawnInto.empty()) << "the picture is drawn through a target";
    for (int shown = 0; shown < 2; ++shown) {
        frame();
        ASSERT_EQ(spy->sampledInWindow.size(), 1u) << "the kept picture alone is drawn";
        EXPECT_EQ(spy->drawnInto.count(spy->sampledInWindow.front()), 0u)
            << "the window samples a texture a target draws into";
    }
}
