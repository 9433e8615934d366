/*
 * Renders small display trees into a backend that records draw calls, then checks how the painter
 * grouped, transformed, clipped and masked them. The fixture ties one backend, one painter and one
 * stage together; a test fills the stage, runs a frame, and reads the statistics or the recorded
 * draws. Two tests stay outside this path: one reads an image's vertices directly, the other steps
 * a movie clip with a juggler.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "display/DisplayObjectContainer.h"
#include "display/Mesh.h"
#include "display/MovieClip.h"
#include "display/Painter.h"
#include "display/RecordingBackend.h"
#include "display/Stage.h"
#include "display/TextureAtlas.h"

using namespace display;

namespace {
// The backend is declared before the painter because members are built in that order and the
// painter is given the backend. Both share it, so what the painter submits can be read here.
struct Fixture {
    std::shared_ptr<RecordingBackend> backend = std::make_shared<RecordingBackend>();
    Painter painter{backend};
    Stage stage{320, 240};

    // Both regions lie on one texture, so images of "a" and "b" can share a batch. A second call
    // makes a new texture, which is what forces a break between two atlases.
    std::shared_ptr<TextureAtlas> atlas(uint32_t color) {
        auto tex = Texture::fromColor(64, 64, color);
        auto a = std::make_shared<TextureAtlas>(tex);
        a->addRegion("a", Rectangle(0, 0, 32, 32));
        a->addRegion("b", Rectangle(32, 0, 32, 32));
        return a;
    }
    const RenderStats& frame() {
        // Empties the recorded draws and counters first, so that afterwards they describe this
        // frame alone.
        backend->reset();
        painter.beginFrame(320, 240, Rectangle(0, 0, 320, 240), 320, 240, 0xFF000000);
        stage.render(painter);
        painter.endFrame();
        return painter.lastFrameStats();
    }
};
}  // namespace

TEST(Batching, ThousandImagesOfOneAtlasAreOneDrawCall) {
    Fixture f;
    auto atlas = f.atlas(0xFFFF0000);
    auto layer = std::make_shared<Sprite>();
    f.stage.addChild(layer);
    // Position and rotation differ from image to image, but they go into the vertices and don't
    // break the batch. The totals are 1000 × 4 = 4000 vertices and 1000 × 6 = 6000 indices.
    for (int i = 0; i < 1000; ++i) {
        auto img = std::make_shared<Image>(atlas->getTexture(i % 2 ? "a" : "b"));
        img->setX(static_cast<float>(i % 300));
        img->setRotation(i * 0.01f);
        img->setAlpha(0.5f);
        layer->addChild(img);
    }
    const RenderStats& stats = f.frame();
    EXPECT_EQ(stats.drawCalls, 1);
    EXPECT_EQ(stats.batches, 1);
    EXPECT_EQ(stats.vertices, 4000);
    ASSERT_EQ(f.backend->draws.size(), 1u);
    EXPECT_EQ(f.backend->draws[0].indexCount, 6000u);
}

TEST(Batching, BreaksOnTextureBlendAndProgram) {
    Fixture f;
    auto red = f.atlas(0xFFFF0000), blue = f.atlas(0xFF0000FF);
    // red, red, blue, red | add-blended red | untextured quad | red
    f.stage.addChild(std::make_shared<Image>(red->getTexture("a")));
    f.stage.addChild(std::make_shared<Image>(red->getTexture("b")));
    f.stage.addChild(std::make_shared<Image>(blue->getTexture("a")));
    f.stage.addChild(std::make_shared<Image>(red->getTexture("a")));
    auto added = std::make_shared<Image>(red->getTexture("a"));
    added->setBlendMode(BlendMode::Add);
    f.stage.addChild(added);
    f.stage.addChild(std::make_shared<Quad>(10, 10, 0x00FF00));
    f.stage.addChild(std::make_shared<Image>(red->getTexture("b")));
    const RenderStats& stats = f.frame();
    // The two leading reds merge into 8 vertices; blue, red, the added red, the plain quad and the
    // last red stand alone, which makes 6. A red image after the blue one can't join the earlier
    // reds, as that would change the drawing order.
    EXPECT_EQ(stats.batches, 6);
    std::vector<std::size_t> sizes;
    for (auto& d : f.backend->draws) sizes.push_back(d.vertexCount);
    EXPECT_EQ(sizes, (std::vector<std::size_t>{8, 4, 4, 4, 4, 4}));
    EXPECT_EQ(f.backend->draws[3].blendMode, BlendMode::Add);
    EXPECT_EQ(f.backend->draws[4].program, Program::Colored);
}

TEST(Batching, AlternatingAtlasesBreakEveryTime) {
    Fixture f;
    auto one = f.atlas(0xFFFF0000), two = f.atlas(0xFF00FF00);
    // No two neighbours share a texture, so nothing can merge although there are just two atlases.
    for (int i = 0; i < 10; ++i) f.stage.addChild(std::make_shared<Image>((i % 2 ? one : two)->getTexture("a")));
    EXPECT_EQ(f.frame().drawCalls, 10);
}

TEST(Batching, QuadsNeedNoIndicesAndOtherShapesFlushBeforeSixteenBitIndicesOverflow) {
    Fixture f;
    auto atlas = f.atlas(0xFFFFFFFF);
    for (int i = 0; i < 20000; ++i) f.stage.addChild(std::make_shared<Image>(atlas->getTexture("a")));
    const RenderStats& stats = f.frame();
    EXPECT_EQ(stats.vertices, 80000);
    // A long run of quads goes in pieces of 16,384 quads, what 16-bit quad
    // indices reach in one draw; the frame goes to the GPU whole, at its end,
    // not handed over piece by piece.
    std::vector<std::size_t> sizes;
    for (auto& d : f.backend->draws) {
        EXPECT_TRUE(d.quads);
        EXPECT_EQ(d.indexCount, d.vertexCount / 4 * 6);
        sizes.push_back(d.vertexCount);
    }
    // The first piece holds 16,384 × 4 = 65,536 vertices, and the remaining 3,616 quads give
    // 14,464.
    EXPECT_EQ(sizes, (std::vector<std::size_t>{65536, 14464}));
    EXPECT_EQ(f.backend->submits, 0);

    // A mesh of another shape needs real indices: the quads before it are flushed,
    // and no indexed batch passes what 16-bit indices reach.
    std::vector<MeshVertex> fan(3);
    fan[1].x = 10;
    fan[2].y = 10;
    auto atlasTexture = atlas->getTexture("a");
    f.stage.addChild(std::make_shared<Mesh>(fan, std::vector<uint16_t>{0, 1, 2}, atlasTexture));
    // The first 20,000 images are still on the stage, so the next frame holds 80,000 + 3 + 80,000
    // = 160,003 vertices.
    for (int i = 0; i < 20000; ++i) f.stage.addChild(std::make_shared<Image>(atlas->getTexture("a")));
    f.frame();
    EXPECT_EQ(f.painter.lastFrameStats().vertices, 160003);
    // Remembers that an indexed draw was seen; without it, the loop would pass without checking
    // anything if all draws were plain quads.
    bool indexed = false;
    for (auto& d : f.backend->draws) {
        if (d.quads) continue;
        indexed = true;
        EXPECT_LE(d.vertexCount, 65535u);
        // Indices count from the start of their own draw, so each must stay below that draw's
        // vertex count.
        for (uint16_t i : d.indices) EXPECT_LT(i, d.vertexCount);
    }
    EXPECT_TRUE(indexed);
}

TEST(Batching, QuadsBeforeAnotherShapeGetTheirIndicesWrittenOut) {
    Fixture f;
    auto atlas = f.atlas(0xFFFFFFFF);
    auto texture = atlas->getTexture("a");
    // Two images, a triangle, then an image again: one batch, indexed from the triangle on.
    f.stage.addChild(std::make_shared<Image>(texture));
    f.stage.addChild(std::make_shared<Image>(texture));
    std::vector<MeshVertex> tri(3);
    tri[1].x = 10;
    tri[2].y = 10;
    f.stage.addChild(std::make_shared<Mesh>(tri, std::vector<uint16_t>{2, 1, 0}, texture));
    f.stage.addChild(std::make_shared<Image>(texture));
    f.frame();
    ASSERT_EQ(f.backend->draws.size(), 1u);
    const auto& d = f.backend->draws[0];
    EXPECT_FALSE(d.quads);
    EXPECT_EQ(d.vertexCount, 15u);
    // A quad is written as 0, 1, 2, 1, 3, 2 plus the number of its first vertex, here 0, 4 and 11.
    // The triangle's own order 2, 1, 0 starts at vertex 8 and becomes 10, 9, 8.
    EXPECT_EQ(d.indices, (std::vector<uint16_t>{0, 1, 2, 1, 3, 2, 4, 5, 6, 5, 7, 6, 10, 9, 8, 11, 12, 13, 12, 14, 13}));

    // A mesh of quads whose triangles run otherwise keeps its own indices.
    f.stage.removeChildren(0, -1, true);
    std::vector<MeshVertex> corners(4);
    // Corners run top left, top right, bottom left, bottom right. The indices below split the
    // square from corner 0 to 3, where a plain quad is split from 1 to 2.
    corners[1].x = corners[3].x = 10;
    corners[2].y = corners[3].y = 10;
    f.stage.addChild(std::make_shared<Image>(texture));
    f.stage.addChild(std::make_shared<Mesh>(corners, std::vector<uint16_t>{0, 1, 3, 0, 3, 2}, texture));
    f.frame();
    ASSERT_EQ(f.backend->draws.size(), 1u);
    // The image takes vertices 0 to 3, so the mesh's 0, 1, 3, 0, 3, 2 is shifted by 4.
    EXPECT_EQ(f.backend->draws[0].indices, (std::vector<uint16_t>{0, 1, 2, 1, 3, 2, 4, 5, 7, 4, 7, 6}));

    // So does a quad given a shape of its own, until it is sized as a quad again.
    f.stage.removeChildren(0, -1, true);
    auto quad = std::make_shared<Quad>(10, 10);
    // The corners are those of a 10 × 10 rectangle, so the order of the indices is what sets this
    // apart from a plain quad.
    quad->setGeometry(corners, {0, 1, 3, 0, 3, 2});
    f.stage.addChild(quad);
    f.frame();
    ASSERT_EQ(f.backend->draws.size(), 1u);
    EXPECT_EQ(f.backend->draws[0].indices, (std::vector<uint16_t>{0, 1, 3, 0, 3, 2}));
    quad->setSize(10, 10);
    f.frame();
    ASSERT_EQ(f.backend->draws.size(), 1u);
    EXPECT_TRUE(f.backend->draws[0].quads);
}

TEST(Batching, StencilIsClearedOnlyInFramesThatMask) {
    Fixture f;
    auto content = std::make_shared<Sprite>();
    content->addChild(std::make_shared<Quad>(100, 100));
    f.stage.addChild(content);
    f.frame();
    EXPECT_EQ(f.backend->stencilClears, 0);

    // Two masked objects, one under a clip: one clear, of the whole target (no
    // scissor), before the first mask draws into the stencil.
    content->setMask(std::make_shared<Quad>(50, 50));
    auto clipped = std::make_shared<Sprite>();
    clipped->setClipRect(Rectangle(0, 0, 20, 20));
    auto inner = std::make_shared<Sprite>();
    inner->addChild(std::make_shared<Quad>(30, 30));
    inner->setMask(std::make_shared<Quad>(10, 10));
    clipped->addChild(inner);
    f.stage.addChild(clipped);
    f.frame();
    EXPECT_EQ(f.backend->stencilClears, 1);
    EXPECT_EQ(f.backend->scissoredStencilClears, 0);
    for (const auto& d : f.backend->draws) {
        if (d.stencil != StencilMode::Off) {
            // Every draw that touches the stencil must come after the clear, or it would work with
            // what an earlier frame left there.
            EXPECT_EQ(d.stencilClearsBefore, 1);
        }
    }
    // A second masked frame clears once again; the count is still 1 because the fixture resets it
    // for each frame.
    f.frame();
    EXPECT_EQ(f.backend->stencilClears, 1);
}

TEST(Batching, VerticesCarryTransformPremultipliedAlphaAndTint) {
    Fixture f;
    auto parent = std::make_shared<Sprite>();
    auto quad = std::make_shared<Quad>(10, 20, 0xFF8000);
    parent->setX(100);
    parent->setAlpha(0.5f);
    quad->setY(5);
    parent->addChild(quad);
    f.stage.addChild(parent);
    f.frame();
    ASSERT_EQ(f.backend->draws.size(), 1u);
    const auto& v = f.backend->draws[0].vertices;
    // Vertex 3 is the bottom right corner: x is the parent's 100 plus the width 10, y is the
    // quad's own 5 plus the height 20.
    EXPECT_FLOAT_EQ(v[3].x, 110);
    EXPECT_FLOAT_EQ(v[3].y, 25);
    // Half of 255 is 127.5, which is rounded up to 128.
    EXPECT_EQ(v[0].a, 128);
    EXPECT_EQ(v[0].r, 128);  // 255 × 0.5
    // Green is 0x80, or 128, and is halved by the parent's alpha, since colours are stored already
    // multiplied by it.
    EXPECT_EQ(v[0].g, 64);
    EXPECT_EQ(v[0].b, 0);
}

TEST(Batching, InvisibleTransparentAndDisposedDrawNothing) {
    Fixture f;
    auto atlas = f.atlas(0xFFFFFFFF);
    auto hidden = std::make_shared<Quad>(10, 10);
    hidden->setVisible(false);
    auto clear = std::make_shared<Quad>(10, 10);
    clear->setAlpha(0);
    auto gone = std::make_shared<Image>(atlas->getTexture("a"));
    f.stage.addChild(hidden);
    f.stage.addChild(clear);
    f.stage.addChild(gone);
    // Disposed after the image was built and added, so the image is still on the stage when the
    // frame is drawn but has no live texture.
    atlas->dispose();
    EXPECT_EQ(f.frame().drawCalls, 0);
}

TEST(Batching, MaskUsesStencilAroundTheContent) {
    Fixture f;
    auto content = std::make_shared<Sprite>();
    content->addChild(std::make_shared<Quad>(100, 100));
    content->setMask(std::make_shared<Quad>(50, 50));
    f.stage.addChild(std::make_shared<Quad>(10, 10));
    f.stage.addChild(content);
    f.stage.addChild(std::make_shared<Quad>(10, 10));
    f.frame();
    const auto& d = f.backend->draws;
    // The mask is drawn twice around the content, once to raise the stencil and once to lower it
    // again, which makes three draws between the two plain quads.
    ASSERT_EQ(d.size(), 5u);
    EXPECT_EQ(d[0].stencil, StencilMode::Off);
    EXPECT_EQ(d[1].stencil, StencilMode::Increment);
    // The alpha test drops the mask's transparent pixels, which would otherwise raise the stencil
    // as well.
    EXPECT_TRUE(d[1].alphaTest);
    EXPECT_EQ(d[2].stencil, StencilMode::Equal);
    EXPECT_EQ(d[2].stencilRef, 1);
    EXPECT_EQ(d[3].stencil, StencilMode::Decrement);
    EXPECT_EQ(d[4].stencil, StencilMode::Off);

    // Inverted: the content draws where the mask did not.
    content->setMaskInverted(true);
    f.frame();
    // A reference of 0 matches the pixels that the mask didn't raise.
    EXPECT_EQ(f.backend->draws[2].stencilRef, 0);
}

TEST(Batching, ClipRectBecomesScissorInPixels) {
    Fixture f;
    auto clipped = std::make_shared<Sprite>();
    clipped->setX(10);
    clipped->setY(20);
    clipped->setClipRect(Rectangle(0, 0, 40, 30));
    clipped->addChild(std::make_shared<Quad>(100, 100));
    f.stage.addChild(clipped);
    f.stage.addChild(std::make_shared<Quad>(5, 5));
    // Stage of 320×240 points on a 640×480 framebuffer: scale 2.
    f.backend->reset();
    f.painter.beginFrame(640, 480, Rectangle(0, 0, 640, 480), 320, 240, 0xFF000000);
    f.stage.render(f.painter);
    f.painter.endFrame();
    const auto& d = f.backend->draws;
    // The two quads have no texture and use the same blending, so the clip alone keeps them from
    // sharing a draw.
    ASSERT_EQ(d.size(), 2u);
    EXPECT_TRUE(d[0].scissor);
    // GL counts from the bottom: y = 480 − (40 + 60).
    EXPECT_EQ(std::vector<int>(d[0].scissorRect, d[0].scissorRect + 4), (std::vector<int>{20, 380, 80, 60}));
    EXPECT_FALSE(d[1].scissor);
}

TEST(Batching, NineSliceKeepsCornersAndTilesRepeat) {
    auto tex = Texture::fromColor(30, 30, 0xFFFFFFFF);
    Image img(tex);
    // A 30 × 30 texture with this centre leaves a border of 10 on every side.
    img.setScale9Grid(Rectangle(10, 10, 10, 10));
    img.setSize(90, 60);
    const auto& v = img.vertices();
    EXPECT_EQ(v.size(), 36u);  // nine quads
    float maxX = 0;
    for (auto& p : v) maxX = std::max(maxX, p.x);
    EXPECT_FLOAT_EQ(maxX, 90);
    EXPECT_FLOAT_EQ(v[1].x, 10);  // first corner keeps its 10 points
    EXPECT_NEAR(img.width(), 90, 1e-4);

    // Scaling the image keeps the corners' size on screen.
    img.setScale(2);
    // Vertices are in the image's own coordinates: a corner of 5 at scale 2 is still 10 on screen.
    EXPECT_FLOAT_EQ(img.vertices()[1].x, 5);

    Image tiled(tex);
    tiled.setTileGrid(Rectangle(0, 0, 30, 30));
    tiled.setSize(75, 30);
    EXPECT_EQ(tiled.vertices().size(), 12u);  // 2 full tiles and a half one
    // 75 / 30 is two and a half tiles, so the third quad is cut to 15 points and its texture
    // coordinate ends at half.
    EXPECT_FLOAT_EQ(tiled.vertices().back().u, 0.5f);
}

TEST(MovieClip, FlipsFramesWithTheJugglerAndCompletes) {
    std::vector<std::shared_ptr<Texture>> frames;
    // The widths 4, 5 and 6 differ, so the clip's width tells which frame's texture is in use.
    for (int i = 0; i < 3; ++i) frames.push_back(Texture::fromColor(4 + i, 4, 0xFFFFFFFF));
    auto clip = std::make_shared<MovieClip>(frames, 10);
    runtime::Juggler juggler;
    juggler.add(clip);
    int completes = 0, actions = 0;
    clip->addEventListener(MovieClip::COMPLETE, [&](runtime::Event&) { ++completes; });
    clip->setFrameAction(2, [&] { ++actions; });
    juggler.advanceTime(0.05);
    EXPECT_EQ(clip->currentFrame(), 0);
    // The time adds up to 0.11 s, just past the 0.1 s that a frame lasts at 10 frames a second.
    juggler.advanceTime(0.06);
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_FLOAT_EQ(clip->width(), 5);  // the frame's texture
    // From 0.11 s to 0.36 s: frame 2 starts at 0.2 and runs its action, the end comes at 0.3, and
    // looping leaves the clip on frame 0.
    juggler.advanceTime(0.25);  // through the end: loops
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(clip->currentFrame(), 0);
    clip->setLoop(false);
    // Without looping, the rest of a long tick is dropped at the last frame, and the clip
    // completes once more.
    juggler.advanceTime(1.0);
    EXPECT_EQ(completes, 2);
    EXPECT_EQ(clip->currentFrame(), 2);
    EXPECT_TRUE(clip->isComplete());
    // A finished clip ignores further time, so the count of completions stays at 2.
    juggler.advanceTime(1.0);
    EXPECT_EQ(completes, 2);
    // stop() also rewinds, where running to the end leaves the clip on its last frame.
    clip->stop();
    EXPECT_EQ(clip->currentFrame(), 0);
    EXPECT_THROW(MovieClip({}, 10), std::invalid_argument);
}

// A plain image or quad is drawn from its rectangle, without reading its stored
// vertices; whatever was done to it, it must draw exactly what those vertices say.
TEST(Batching, RectanglesDrawExactlyTheVerticesTheirMeshHolds) {
    Fixture f;
    auto atlas = f.atlas(0xFFFFFFFF);
    atlas->addRegion("trimmed", Rectangle(0, 32, 20, 16), Rectangle(-3, -5, 30, 24));
    atlas->addRegion("turned", Rectangle(40, 32, 16, 24), std::nullopt, true);
    struct Case {
        const char* name;
        // A factory rather than a finished mesh, so each case builds its own inside the loop,
        // under its trace name.
        std::function<std::shared_ptr<Mesh>()> make;
    };
    const Case cases[] = {
        {"image", [&] { return std::make_shared<Image>(atlas->getTexture("a")); }},
        {"trimmed, tinted image",
         [&] {
             auto img = std::make_shared<Image>(atlas->getTexture("trimmed"));
             img->setColor(0x40C0FF);
             return img;
         }},
        {"turned region", [&] { return std::make_shared<Image>(atlas->getTexture("turned")); }},
        {"another texture after drawing",
         [&] {
             auto img = std::make_shared<Image>(atlas->getTexture("a"));
             // Asking for the vertices before the change means that vertices already built must be
             // brought up to date by setTexture.
             img->vertices();
             img->setTexture(atlas->getTexture("trimmed"));
             return img;
         }},
        {"nine-slice taken off again",
         [&] {
             auto img = std::make_shared<Image>(atlas->getTexture("a"));
             img->setScale9Grid(Rectangle(4, 4, 24, 24));
             img->setSize(80, 50);
             img->vertices();
             // With the grid the image has nine quads; once it is off, both ways of drawing must
             // agree on a single rectangle again, at the new size.
             img->setScale9Grid(std::nullopt);
             return img;
         }},
        {"tinted after drawing",
         [&] {
             auto img = std::make_shared<Image>(atlas->getTexture("a"));
             img->vertices();
             img->setColor(0x00FF00);
             return img;
         }},
        {"quad", [] { return std::make_shared<Quad>(30, 12, 0xFF8000); }},
        {"quad at even alpha",
         [] {
             auto q = std::make_shared<Quad>(30, 12, 0xFF8000);
             // All four corners get the same alpha, unlike the next case, where one corner differs
             // and a single colour can't describe the quad.
             for (int corner = 0; corner < 4; ++corner) q->setVertexAlpha(corner, 0.25f);
             return q;
         }},
        {"quad with one corner coloured",
         [] {
             auto q = std::make_shared<Quad>(30, 12, 0xFF8000);
             q->setVertexColor(3, 0x0000FF);
             return q;
         }},
        {"quad resized after a corner's alpha",
         [] {
             auto q = std::make_shared<Quad>(30, 12);
             q->setVertexAlpha(0, 0.5f);
             q->setSize(8, 8);
             return q;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f.stage.removeChildren(0, -1, true);
        auto mesh = c.make();
        // Fractions, a rotation and an uneven scale make differences in arithmetic or rounding
        // between the two paths show up.
        mesh->setX(12.5f);
        mesh->setY(7.25f);
        mesh->setRotation(0.3f);
        mesh->setScaleX(1.5f);
        mesh->setAlpha(0.6f);
        f.stage.addChild(mesh);
        f.frame();
        ASSERT_EQ(f.backend->draws.size(), 1u);
        // A copy, because the reset below empties the recorded draws for the second pass.
        const std::vector<GpuVertex> drawn = f.backend->draws[0].vertices;

        f.backend->reset();
        f.painter.beginFrame(320, 240, Rectangle(0, 0, 320, 240), 320, 240, 0xFF000000);
        // The mesh sits directly on the stage, so its own matrix and alpha are the whole state to
        // push; under another parent they would have to be combined first.
        f.painter.pushState(mesh->transformationMatrix(), mesh->alpha(), BlendMode::Auto);
        f.painter.batchVertices(mesh->vertices(), mesh->indices(), mesh->texture().get(), mesh->smoothing());
        f.painter.popState();
        f.painter.endFrame();
        ASSERT_EQ(f.backend->draws.size(), 1u);
        const std::vector<GpuVertex>& stored = f.backend->draws[0].vertices;
        // Both lists are indexed together below, so unequal sizes must end the test here.
        ASSERT_EQ(drawn.size(), stored.size());
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            SCOPED_TRACE(i);
            // Compared exactly and without a tolerance: both paths have to arrive at the same
            // floating-point values.
            EXPECT_EQ(drawn[i].x, stored[i].x);
            EXPECT_EQ(drawn[i].y, stored[i].y);
            EXPECT_EQ(drawn[i].u, stored[i].u);
            EXPECT_EQ(drawn[i].v, stored[i].v);
            EXPECT_EQ(drawn[i].r, stored[i].r);
            EXPECT_EQ(drawn[i].g, stored[i].g);
            EXPECT_EQ(drawn[i].b, stored[i].b);
            EXPECT_EQ(drawn[i].a, stored[i].a);
        }
    }
}
