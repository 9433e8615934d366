/*
 * Draws small scenes through the shared host and checks the result at chosen pixels, placed where
 * a wrong order, edge, orientation or mask would show a different colour. Most tests fill the
 * stage, take a screenshot and probe it; some also check draw call counts, to see that batching
 * holds, or hit tests against the same shapes. Render textures and saved PNG files are read back
 * as bitmaps and probed the same way. The last test leaves the stage alone and calls the shader
 * builder directly, which needs the GL context the host provides.
 */
#include "RenderFixture.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <string>
#include <vector>

#include "display/DisplayErrors.h"
#include "display/DisplayObjectContainer.h"
#include "display/GLBackend.h"
#include "display/Painter.h"
#include "display/Mesh.h"
#include "display/RenderTexture.h"
#include "display/TextureAtlas.h"
#include "platform/runtime/TempFolder.h"

using namespace display;
using display::testing::pixelNear;
using display::testing::RenderTest;

namespace {
// A 16×16 picture in four 8×8 quadrants: red, green / blue, white.
std::shared_ptr<Texture> quadrants() {
    Bitmap b(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            b.setPixel(x, y, y < 8 ? (x < 8 ? 0xFFFF0000 : 0xFF00FF00) : (x < 8 ? 0xFF0000FF : 0xFFFFFFFF));
    return Texture::fromBitmap(b);
}

// The colour is plain RGB; opacity is set apart from it, through setAlpha.
std::shared_ptr<Quad> quad(float x, float y, float w, float h, uint32_t color) {
    auto q = std::make_shared<Quad>(w, h, color);
    q->setX(x);
    q->setY(y);
    return q;
}
}  // namespace

TEST_F(RenderTest, QuadColoursAndCornerColours) {
    stage().addChild(quad(0, 0, 32, 32, 0xFF0000));
    stage().addChild(quad(32, 0, 32, 32, 0x00FF00));
    auto gradient = quad(0, 32, 64, 32, 0x000000);
    // Corners 1 and 3 are the right-hand ones, so the quad runs from black at the left to white at
    // the right. The centre of pixel 1 is at 1.5 of 64, which gives about 6 of 255; that is why
    // these probes need a tolerance of 8.
    gradient->setVertexColor(1, 0xFFFFFF);
    gradient->setVertexColor(3, 0xFFFFFF);
    stage().addChild(gradient);
    const Bitmap b = shot();
    ASSERT_EQ(b.width, 64);
    EXPECT_TRUE(pixelNear(b, 5, 5, 0xFF0000));
    EXPECT_TRUE(pixelNear(b, 40, 20, 0x00FF00));
    EXPECT_TRUE(pixelNear(b, 1, 48, 0x000000, 8));
    EXPECT_TRUE(pixelNear(b, 62, 48, 0xFFFFFF, 8));
    EXPECT_TRUE(pixelNear(b, 32, 48, 0x808080, 8));
    // Three quads, one of them with corner colours, still go out as a single batch.
    EXPECT_EQ(host()->lastFrameStats().drawCalls, 1);
}

TEST_F(RenderTest, TextureRegionsRotatedAndScaled) {
    auto tex = quadrants();
    TextureAtlas atlas(tex);
    atlas.addRegion("green", Rectangle(8, 0, 8, 8));
    atlas.addRegion("bottom", Rectangle(0, 8, 16, 8));
    atlas.addRegion("bottomTurned", Rectangle(0, 8, 16, 8), std::nullopt, true);
    auto whole = std::make_shared<Image>(tex);
    // Shown at 32×32, so a quadrant covers 16×16 and the probes at 4 and 28 fall well inside.
    whole->setScale(2);
    auto green = std::make_shared<Image>(atlas.getTexture("green"));
    green->setX(40);
    auto bottom = std::make_shared<Image>(atlas.getTexture("bottom"));
    bottom->setY(40);
    auto turned = std::make_shared<Image>(atlas.getTexture("bottomTurned"));  // 8 wide, 16 high
    turned->setX(40);
    turned->setY(40);
    // The list needs one element type, so the pointers are cast to the common base.
    for (auto& o : {std::static_pointer_cast<DisplayObject>(whole), std::static_pointer_cast<DisplayObject>(green),
                    std::static_pointer_cast<DisplayObject>(bottom), std::static_pointer_cast<DisplayObject>(turned)})
        stage().addChild(o);
    const Bitmap b = shot();
    EXPECT_TRUE(pixelNear(b, 4, 4, 0xFF0000));
    EXPECT_TRUE(pixelNear(b, 28, 4, 0x00FF00));
    EXPECT_TRUE(pixelNear(b, 4, 28, 0x0000FF));
    EXPECT_TRUE(pixelNear(b, 28, 28, 0xFFFFFF));
    EXPECT_TRUE(pixelNear(b, 44, 4, 0x00FF00));
    EXPECT_TRUE(pixelNear(b, 2, 44, 0x0000FF));
    EXPECT_TRUE(pixelNear(b, 14, 44, 0xFFFFFF));
    // Stored turned clockwise: the shown top row is the stored right column (white), the bottom the left (blue).
    EXPECT_TRUE(pixelNear(b, 44, 42, 0xFFFFFF));
    EXPECT_TRUE(pixelNear(b, 44, 54, 0x0000FF));
    // The regions share the root texture of the whole image, so turning and scaling them must not
    // split the batch.
    EXPECT_EQ(host()->lastFrameStats().drawCalls, 1);
}

TEST_F(RenderTest, AlphaAndBlendModes) {
    // One blend of orange over an opaque background. Multiply gives 0x80·0x80/0xFF = 0x40 for
    // green, and Add stops at 0xFF where 0x80 + 0x80 would pass it. Overlay on 0xC0 takes the
    // screen branch: blue is 255 − 2·255·63/255 = 129, hence the 0x81.
    struct Case {
        BlendMode mode;
        uint32_t background, expected;
    } cases[] = {
        // Orange 0xFF8000 at full alpha over grey.
        {BlendMode::Normal, 0x808080, 0xFF8000},
        {BlendMode::Add, 0x808080, 0xFFFF80},
        {BlendMode::Multiply, 0x808080, 0x804000},
        {BlendMode::Screen, 0x808080, 0xFFC080},
        // Overlay: a dark background multiplies (2·s·b), a light one screens.
        {BlendMode::Overlay, 0x404040, 0x804000},
        {BlendMode::Overlay, 0xC0C0C0, 0xFFC081},
    };
    for (const Case& c : cases) {
        stage().removeChildren(0, -1, true);
        stage().addChild(quad(0, 0, 64, 64, c.background));
        auto top = quad(16, 16, 32, 32, 0xFF8000);
        top->setBlendMode(c.mode);
        top->setRotation(0.2f);  // the overlay pass also covers the corners of its bounds
        stage().addChild(top);
        const Bitmap b = shot();
        EXPECT_TRUE(pixelNear(b, 30, 32, c.expected, 4)) << blendModeName(c.mode);
        EXPECT_TRUE(pixelNear(b, 4, 4, c.background)) << blendModeName(c.mode);
        // Inside the turned quad's bounds but off the quad itself: a blend spread over the whole
        // bounds would change this pixel.
        EXPECT_TRUE(pixelNear(b, 45, 17, c.background)) << blendModeName(c.mode);  // outside the turned quad
    }
    // Half-transparent white over black.
    stage().removeChildren(0, -1, true);
    auto half = quad(0, 0, 64, 64, 0xFFFFFF);
    half->setAlpha(0.5f);
    stage().addChild(half);
    // Half of 255 is 127.5, so either rounding is within the tolerance.
    EXPECT_TRUE(pixelNear(shot(), 10, 10, 0x808080, 2));
}

TEST_F(RenderTest, MasksClipsAndInvertedMasks) {
    auto content = std::make_shared<Sprite>();
    content->addChild(quad(0, 0, 64, 64, 0xFF0000));
    // The mask is a 20×20 square from (10, 10) to (30, 30). It is not added to the stage; it just
    // limits where the content shows.
    auto circle = std::make_shared<Quad>(20, 20);
    circle->setX(10);
    circle->setY(10);
    content->setMask(circle);
    stage().addChild(content);
    Bitmap b = shot();
    EXPECT_TRUE(pixelNear(b, 20, 20, 0xFF0000));
    EXPECT_TRUE(pixelNear(b, 40, 40, 0x000000));
    // Same mask, opposite result: the two probes trade colours.
    content->setMaskInverted(true);
    b = shot();
    EXPECT_TRUE(pixelNear(b, 20, 20, 0x000000));
    EXPECT_TRUE(pixelNear(b, 40, 40, 0xFF0000));
    // A textured mask cuts along its picture's alpha.
    Bitmap halfClear(16, 16, 0xFFFFFFFF);
    for (int y = 0; y < 16; ++y)
        for (int x = 8; x < 16; ++x) halfClear.setPixel(x, y, 0x00000000);
    auto shaped = std::make_shared<Image>(Texture::fromBitmap(halfClear));
    // Sixteen pixels times 4 cover the whole stage, and the change from opaque to clear falls at x
    // = 32.
    shaped->setScale(4);
    // Nothing here turns the inversion off, yet the pixels expected below are those of a plain
    // mask, so the test also relies on setMask giving the new mask a plain start.
    content->setMask(shaped);
    b = shot();
    EXPECT_TRUE(pixelNear(b, 10, 30, 0xFF0000));
    EXPECT_TRUE(pixelNear(b, 50, 30, 0x000000));
    // A rectangle clip.
    content->setMask(nullptr);
    // The clip covers 8 up to 24 on both axes; the probes at x = 9 and x = 7 sit on either side of
    // its left edge.
    content->setClipRect(Rectangle(8, 8, 16, 16));
    b = shot();
    EXPECT_TRUE(pixelNear(b, 9, 9, 0xFF0000));
    EXPECT_TRUE(pixelNear(b, 30, 30, 0x000000));
    EXPECT_TRUE(pixelNear(b, 7, 9, 0x000000));
}

TEST_F(RenderTest, NineSliceKeepsCornerColours) {
    // 12×12 picture of nine 4×4 cells, each its own colour.
    const uint32_t colors[9] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFFFFFF, 0x00FFFF,
                                0xFF00FF, 0x808080, 0x800000};
    Bitmap b(12, 12);
    // The cell index counts row by row: (9, 5) lies in row 1, column 2, so it takes colors[5].
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) b.setPixel(x, y, 0xFF000000 | colors[(y / 4) * 3 + x / 4]);
    auto img = std::make_shared<Image>(Texture::fromBitmap(b));
    // Without smoothing the stretched cells keep hard borders, so neighbouring colours do not
    // bleed into the probes.
    img->setSmoothing(false);
    img->setScale9Grid(Rectangle(4, 4, 4, 4));
    // The corners stay 4×4 while the middle cell grows from 4×4 to 52×32. Plain scaling would make
    // a corner 20 pixels wide, and (30, 1) would still be green, so the small corners are what the
    // probes near the edges rely on.
    img->setSize(60, 40);
    stage().addChild(img);
    const Bitmap s = shot();
    EXPECT_TRUE(pixelNear(s, 1, 1, colors[0]));
    EXPECT_TRUE(pixelNear(s, 30, 1, colors[1]));
    EXPECT_TRUE(pixelNear(s, 58, 2, colors[2]));
    EXPECT_TRUE(pixelNear(s, 30, 20, colors[4]));
    EXPECT_TRUE(pixelNear(s, 2, 38, colors[6]));
    EXPECT_TRUE(pixelNear(s, 58, 38, colors[8]));
    EXPECT_TRUE(pixelNear(s, 61, 20, 0x000000));  // the image ends at 60
}

TEST_F(RenderTest, RenderTextureHoldsWhatWasDrawn) {
    auto rt = std::make_shared<RenderTexture>(host()->sharedPainter(), 32, 32);
    // This colour carries its alpha: opaque blue, unlike the RGB colours given to quads.
    rt->clear(0xFF0000FF);
    Quad red(16, 16, 0xFF0000);
    rt->draw(red);
    Matrix moved = Matrix::translation(16, 16);
    // The second draw must add to the first: the red at (4, 4) has to survive it. The two squares
    // lie on the diagonal, so a picture turned upside down would put blue at (4, 4) and fail.
    rt->draw(red, moved);
    const Bitmap pixels = rt->toBitmap();
    EXPECT_TRUE(pixelNear(pixels, 4, 4, 0xFF0000));
    EXPECT_TRUE(pixelNear(pixels, 20, 4, 0x0000FF));
    EXPECT_TRUE(pixelNear(pixels, 20, 20, 0xFF0000));
    // Shown on the stage the right way up.
    auto img = std::make_shared<Image>(rt);
    stage().addChild(img);
    const Bitmap b = shot();
    // Probed again through the stage because reading the texture back and sampling it in a draw
    // are separate paths, and either could flip the rows.
    EXPECT_TRUE(pixelNear(b, 4, 4, 0xFF0000));
    EXPECT_TRUE(pixelNear(b, 20, 4, 0x0000FF));
    EXPECT_TRUE(pixelNear(b, 4, 20, 0x0000FF));
}

TEST_F(RenderTest, ScreenshotWritesAPng) {
    stage().addChild(quad(8, 8, 48, 48, 0x3366CC));
    // A folder of its own: other runs of the suite on this machine write screenshots too.
    TempFolder tmp;
    const std::string path = (tmp.path() / "display_screenshot.png").string();
    ASSERT_TRUE(host()->saveScreenshot(path));
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_TRUE(f);
    std::vector<uint8_t> bytes(1 << 16);
    // The buffer holds 64 KiB, far more than the 16 KiB of raw pixels in a 64×64 picture. The read
    // finishes before the resize cuts the buffer to the bytes received.
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
    std::fclose(f);
    Bitmap back;
    std::string error;
    ASSERT_TRUE(PngCodec::decode(bytes.data(), bytes.size(), path, back, error)) << error;
    EXPECT_TRUE(pixelNear(back, 30, 30, 0x3366CC));
    EXPECT_TRUE(pixelNear(back, 2, 2, 0x000000));
}

TEST_F(RenderTest, MeshDrawsItsTrianglesOnly) {
    // A quarter pie: centre (0, 0), then the arc from (40, 0) to (0, 40) in a fan.
    std::vector<MeshVertex> v(1);
    std::vector<uint16_t> idx;
    for (int i = 0; i <= 8; ++i) {
        MeshVertex p;
        const float a = i * 3.14159265f / 16;
        p.x = 40 * std::cos(a);
        p.y = 40 * std::sin(a);
        v.push_back(p);
        // The first arc point has no neighbour yet. From i = 1 on, a triangle joins the centre,
        // the former point and the one just pushed: {0, 1, 2} up to {0, 8, 9}.
        if (i > 0) idx.insert(idx.end(), {0, static_cast<uint16_t>(i), static_cast<uint16_t>(i + 1)});
    }
    idx.insert(idx.end(), {0, 99, 1});  // names a missing vertex: dropped
    auto mesh = std::make_shared<Mesh>(v, idx);
    mesh->setColor(0xFFFF00);
    mesh->setX(10);
    mesh->setY(10);
    stage().addChild(mesh);
    // Eight triangles of three indices remain out of the 27 passed in.
    EXPECT_EQ(mesh->indices().size(), 24u);
    const Bitmap b = shot();
    EXPECT_TRUE(pixelNear(b, 20, 20, 0xFFFF00));
    EXPECT_TRUE(pixelNear(b, 45, 45, 0x000000));  // outside the arc, inside the bounds
    EXPECT_EQ(stage().hitTest({20, 20}), mesh.get());
    // From the mesh's centre this point is (35, 35), about 49.5 away and past the radius of 40.
    // The hit test must follow the triangles, not the bounds, and so fall through to the stage.
    EXPECT_EQ(stage().hitTest({45, 45}), &stage());
}

TEST_F(RenderTest, TwentyThousandQuadsInOneRunReachTheLast) {
    // Past one piece of a batch: 20,000 red dots, then green squares at the
    // end of the run, which is drawn in pieces of 16,384 quads.
    auto white = Texture::fromColor(4, 4, 0xFFFFFFFF);
    for (int i = 0; i < 20000; ++i) {
        auto dot = std::make_shared<Image>(white);
        // A 4×4 texture at a quarter scale is one pixel; all the dots lie on pixel (0, 0).
        dot->setScale(0.25f);
        dot->setColor(0xFF0000);
        stage().addChild(dot);
    }
    for (int i = 0; i < 4; ++i) {
        auto square = std::make_shared<Image>(white);
        // The squares are 8×8 and start at x = 8, 22, 36 and 50; the probes below hit their
        // centres.
        square->setX(8.f + 14 * i);
        square->setY(40);
        square->setScale(2);
        square->setColor(0x00FF00);
        stage().addChild(square);
    }
    const Bitmap b = shot();
    // 20,004 quads make one piece of 16,384 and one of 3,620. The green squares are the last four,
    // so they show only if the second piece is drawn with the right vertices.
    EXPECT_EQ(host()->painter().lastFrameStats().drawCalls, 2);
    EXPECT_TRUE(pixelNear(b, 0, 0, 0xFF0000));
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(pixelNear(b, 12 + 14 * i, 44, 0x00FF00)) << i;
    EXPECT_TRUE(pixelNear(b, 30, 20, 0x000000));
}

TEST_F(RenderTest, MasksStayRightFrameAfterFrameAndUnderClips) {
    // A masked square under a clip, then one outside it: each shows only inside its
    // mask, in every frame (the stencil is cleared on the first mask of a frame).
    auto clipped = std::make_shared<Sprite>();
    // In OpenGL ES a clear is limited by the scissor box. A stencil cleared only within this clip
    // would leave old marks in the right half, which is where the second mask is tested.
    clipped->setClipRect(Rectangle(0, 0, 32, 64));
    auto left = std::make_shared<Sprite>();
    left->addChild(quad(0, 0, 32, 64, 0xFF0000));
    left->setMask(quad(4, 4, 8, 8, 0xFFFFFF));
    clipped->addChild(left);
    stage().addChild(clipped);
    auto right = std::make_shared<Sprite>();
    right->addChild(quad(32, 0, 32, 64, 0x0000FF));
    right->setMask(quad(40, 40, 8, 8, 0xFFFFFF));
    stage().addChild(right);
    // The tree does not change between frames, so any difference would come from state left by the
    // frame before.
    for (int frame = 0; frame < 3; ++frame) {
        const Bitmap b = shot();
        EXPECT_TRUE(pixelNear(b, 8, 8, 0xFF0000)) << frame;
        EXPECT_TRUE(pixelNear(b, 20, 20, 0x000000)) << frame;
        EXPECT_TRUE(pixelNear(b, 44, 44, 0x0000FF)) << frame;
        EXPECT_TRUE(pixelNear(b, 44, 8, 0x000000)) << frame;
    }
    // Without masks the same tree draws whole.
    left->setMask(nullptr);
    right->setMask(nullptr);
    const Bitmap b = shot();
    EXPECT_TRUE(pixelNear(b, 20, 20, 0xFF0000));
    EXPECT_TRUE(pixelNear(b, 44, 8, 0x0000FF));
}

// A program is asked once whether it linked; only one that did not has its
// shaders asked why, and each failure is said in the words the log has always had.
TEST_F(RenderTest, ShaderProgramsLinkOrSayWhichShaderDidNot) {
    const std::string vertex = "#version 100\n"
                               "attribute vec2 aPos;\n"
                               "void main() { gl_Position = vec4(aPos, 0.0, 1.0); }\n";
    const std::string fragment = "#version 100\n"
                                 "precision mediump float;\n"
                                 "void main() { gl_FragColor = vec4(1.0); }\n";
    const std::string broken = "#version 100\n"
                               "precision mediump float;\n"
                               "void main() { gl_FragColor = noSuchColour; }\n";
    // One pair of sources and the errors it must cause; an empty list means the program must link.
    struct Case {
        const char* what;
        std::string vertex, fragment;
        std::vector<std::string> said;  // the starts of the errors reported, in order
    };
    const Case cases[] = {
        {"both compile", vertex, fragment, {}},
        {"the fragment shader does not compile", vertex, broken,
         {"shader does not compile: ", "shader program does not link: "}},
        {"the vertex shader does not compile", "#version 100\nvoid main() { gl_Position = nowhere; }\n", fragment,
         {"shader does not compile: ", "shader program does not link: "}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> said;
        // The handler writes to this case's local list, so it is removed again before the list
        // goes out of scope.
        setErrorHandler([&](const std::string& m) { said.push_back(m); });
        const unsigned program = buildShaderProgram(c.vertex, c.fragment);
        setErrorHandler(nullptr);
        // Starts at 0 because glGetProgramiv writes nothing for a name that is not a program; such
        // a result then counts as not linked.
        GLint linked = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        glDeleteProgram(program);
        EXPECT_EQ(linked != 0, c.said.empty()) << c.what;
        // Stops on a wrong count, since the loop below indexes both lists together.
        ASSERT_EQ(said.size(), c.said.size()) << c.what;
        for (std::size_t i = 0; i < said.size(); ++i) {
            // With a start position of 0, rfind matches at the very beginning or not at all, so
            // this is a prefix check.
            EXPECT_EQ(said[i].rfind(c.said[i], 0), 0u) << c.what << ": " << said[i];
            // The compiler's log follows, naming what it could not take.
            if (i == 0) {
                EXPECT_GT(said[i].size(), c.said[i].size()) << c.what;
            }
        }
    }
}
