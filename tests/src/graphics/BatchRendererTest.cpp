#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "display/GLBackend.h"
#include "display/RecordingBackend.h"
#include "display/Window.h"
#include "graphics/batch/Atlas.h"
#include "graphics/batch/RenderBatch.h"
#include "graphics/batch/S3DDisplayObject.h"
#include "graphics/batch/Stage3DService.h"

using game::S3DImage;
using game::S3DSprite;

namespace {

constexpr double PI = 3.141592653589793;

// The service on a 64 by 64 stage, with an atlas of four 16 by 16 squares:
// red, green, blue and white, side by side.
struct BatchFixture : ::testing::Test {
    std::shared_ptr<display::RecordingBackend> recording = std::make_shared<display::RecordingBackend>();
    game::Stage3DService* service = nullptr;
    std::shared_ptr<game::Atlas> atlas;

    void start(std::shared_ptr<display::RenderBackend> backend, double pixelsPerPoint = 1) {
        game::Stage3DStage stage;
        stage.width = 64;
        stage.height = 64;
        stage.contentsScaleFactor = pixelsPerPoint;
        service = &game::Stage3DService::init(stage);
        service->contextCreated(std::move(backend), "OpenGL ES");
        auto bitmap = std::make_shared<display::Bitmap>(64, 16, 0);
        const uint32_t colors[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
        for (int i = 0; i < 4; ++i)
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x) bitmap->setPixel(i * 16 + x, y, colors[i]);
        atlas = std::make_shared<game::Atlas>("squares");
        atlas->setBmd(bitmap);
        const char* names[] = {"red", "green", "blue", "white"};
        for (int i = 0; i < 4; ++i) atlas->registerTexture(names[i], display::Rectangle(float(i * 16), 0, 16, 16));
    }
    ~BatchFixture() override {
        atlas.reset();
        game::Stage3DService::shutdown();
    }
    // An image of a region placed at (x, −y): points from the top left, y down the screen.
    std::shared_ptr<S3DImage> image(const std::string& region, float x, float y, float size = 16) {
        auto i = std::make_shared<S3DImage>(atlas->getElement(region), size, size);
        i->setX(x);
        i->setY(-y);
        return i;
    }
};

}  // namespace

TEST_F(BatchFixture, ServiceMustBeInitedOnce) {
    try {
        game::Stage3DService::instance();
        FAIL();
    } catch (const game::Stage3DError& e) {
        EXPECT_STREQ(e.what(), "Stage3DService not inited");
        EXPECT_EQ(e.code(), 11111);
    }
    start(recording);
    try {
        game::Stage3DService::init({});
        FAIL();
    } catch (const game::Stage3DError& e) {
        EXPECT_EQ(e.code(), 11112);
    }
}

TEST_F(BatchFixture, BatchesBreakOnAlphaKindMaskAndTexture) {
    start(recording);
    auto& root = service->root();
    auto a = image("red", 0, 0), b = image("green", 16, 0), c = image("blue", 32, 0);
    a->setAlpha(0.3f);
    b->setAlpha(0.8f);
    root.addChild(a);
    root.addChild(b);
    root.addChild(c);  // alpha 1: a new batch
    auto masked1 = image("red", 0, 20), masked2 = image("red", 16, 20);
    masked1->setMask(image("white", 0, 0, 8));
    masked2->setMask(image("white", 0, 0, 8));
    root.addChild(masked1);
    root.addChild(masked2);  // another mask quad: another batch
    service->render();
    EXPECT_EQ(service->lastFrameBatches(), (std::vector<unsigned>{2, 1, 1, 1}));
    EXPECT_EQ(service->presentedFrames(), 1);

    // Masked batches raise the stencil with the mask, draw, and lower it again.
    std::vector<display::StencilMode> modes;
    for (const auto& d : recording->draws) modes.push_back(d.stencil);
    const std::vector<display::StencilMode> expected = {
        display::StencilMode::Off,       display::StencilMode::Off,   display::StencilMode::Increment,
        display::StencilMode::Equal,     display::StencilMode::Decrement, display::StencilMode::Increment,
        display::StencilMode::Equal,     display::StencilMode::Decrement};
    EXPECT_EQ(modes, expected);
    // Alpha below 1 goes into the vertex colour, premultiplied.
    EXPECT_EQ(recording->draws[0].vertices[0].a, 77);
    EXPECT_EQ(recording->draws[0].vertices[4].r, 204);
    EXPECT_EQ(recording->draws[1].vertices[0].a, 255);
}

TEST_F(BatchFixture, OneBatchIndicesProgramsAndBuffers) {
    start(recording);
    game::RenderBatch batch;
    for (int i = 0; i < 3; ++i) {
        auto q = std::make_shared<game::ImageRenderData>(atlas->getElement("red"));
        EXPECT_TRUE(batch.add(q));
    }
    const auto& idx = batch.indicies();
    EXPECT_EQ(std::vector<uint16_t>(idx.begin() + 12, idx.begin() + 18), (std::vector<uint16_t>{8, 9, 11, 11, 10, 8}));
    auto other = std::make_shared<game::ImageRenderData>(atlas->getElement("red"));
    other->setBlending("add");
    EXPECT_FALSE(batch.add(other));

    struct Glow : game::S3DFilter {
        std::string id() const override { return "glow"; }
    };
    EXPECT_EQ(service->getProgram(1)->key, "p");
    EXPECT_EQ(service->getProgram(1, true)->key, "pa");
    EXPECT_EQ(service->getProgram(1, true, std::make_shared<Glow>())->key, "pfglow");
    EXPECT_EQ(service->programCount(), 3u);

    auto& root = service->root();
    root.addChild(image("red", 0, 0));
    root.addChild(image("red", 16, 0));
    service->render();
    const int made = service->batches()[0]->vertexBuffersMade();
    root.addChild(image("red", 32, 0));
    service->render();
    EXPECT_EQ(service->batches()[0]->vertexBuffersMade(), made + 1);
    EXPECT_EQ(service->batches()[0]->indexBuffersMade(), 2);
    service->render();  // nothing changed: nothing drawn or presented
    EXPECT_EQ(service->presentedFrames(), 2);
    display::Bitmap asked(64, 64);
    service->render(true, &asked);  // unless a picture is asked for
    EXPECT_EQ(service->presentedFrames(), 3);
}

TEST_F(BatchFixture, TreeDirtinessBlendModesAndVisibility) {
    start(recording);
    auto& root = service->root();
    auto group = std::make_shared<S3DSprite>();
    auto child = image("red", 0, 0);
    auto hidden = image("green", 0, 0);
    auto faded = image("blue", 0, 0);
    hidden->setVisible(false);
    faded->setAlpha(0);
    group->addChild(child);
    group->addChild(hidden);
    group->addChild(faded);
    group->addChild(child);  // twice: no change
    EXPECT_EQ(group->childrenCount(), 3u);
    EXPECT_FLOAT_EQ(faded->z(), 2);
    root.addChild(group);
    group->setBlending("add");
    service->render();
    ASSERT_EQ(recording->draws.size(), 1u);
    EXPECT_EQ(recording->draws[0].blendMode, display::BlendMode::Add);
    EXPECT_EQ(recording->draws[0].vertexCount, 4u);

    // Only the child's blend mode: the ancestors stay clean, nothing is drawn.
    group->setBlending("normal");
    child->setBlending("multiply");
    EXPECT_FALSE(root.dirty());
    service->render();
    EXPECT_EQ(recording->draws.size(), 1u);
    child->setX(1);  // any other change reaches the root
    EXPECT_TRUE(root.dirty());
    service->render();
    EXPECT_EQ(recording->draws.back().blendMode, display::BlendMode::Multiply);

    // Moving a child to another parent; removing a stranger does nothing.
    auto other = std::make_shared<S3DSprite>();
    other->addChild(child);
    EXPECT_EQ(child->parent(), other.get());
    EXPECT_EQ(group->childrenCount(), 2u);
    group->removeChild(child);
    EXPECT_EQ(group->childrenCount(), 2u);

    group->removeChildren();
    service->render();  // no quads: nothing presented
    EXPECT_EQ(service->presentedFrames(), 2);
}

TEST_F(BatchFixture, TransformsAndMirroredQuads) {
    start(recording);
    S3DSprite node;
    node.setTransform(2, 0, 0, 2, 10, 20);
    EXPECT_FLOAT_EQ(node.scaleX(), 2);
    EXPECT_FLOAT_EQ(node.scaleY(), 2);
    EXPECT_FLOAT_EQ(node.rotation(), 0);
    EXPECT_FLOAT_EQ(node.x(), 10);
    EXPECT_FLOAT_EQ(node.y(), 20);
    node.setTransform(0, 1, -1, 0, 0, 0);
    EXPECT_NEAR(node.rotation(), PI / 2, 1e-6);
    EXPECT_NEAR(node.scaleX(), 1, 1e-6);
    EXPECT_NEAR(node.scaleY(), 1, 1e-6);

    game::VerticesData quad(0, 0, 10, 5, {0, 0}, {1, 1});
    game::VerticesData out;
    const display::Matrix mirror(-1, 0, 0, 1, 50, 0);
    quad.copyTransformedTo(out, &mirror);
    EXPECT_FLOAT_EQ(out.value(0, 0), 40);  // vertex 0 stays at the left…
    EXPECT_FLOAT_EQ(out.value(1, 0), 50);
    EXPECT_FLOAT_EQ(out.value(0, 3), 1);   // …with the right edge's texture coordinate
    const display::Matrix flip(1, 0, 0, -1, 0, 0);
    quad.copyTransformedTo(out, &flip);
    EXPECT_FLOAT_EQ(out.value(0, 1), 5);  // and at the top
    EXPECT_FLOAT_EQ(out.value(2, 1), 0);
}

TEST_F(BatchFixture, AtlasRegionsTexturesAndTheirRoundTrip) {
    start(recording);
    auto big = std::make_shared<game::Atlas>("big");
    big->setBmd(std::make_shared<display::Bitmap>(256, 100, 0xFF336699));
    EXPECT_DOUBLE_EQ(big->texture3DSize().width(), 256);
    EXPECT_DOUBLE_EQ(big->texture3DSize().height(), 128);
    big->registerTexture("part", display::Rectangle(64, 32, 64, 32));
    auto part = big->getElement("part");
    EXPECT_FLOAT_EQ(part->uvTopLeft().x, 0.25f);
    EXPECT_FLOAT_EQ(part->uvTopLeft().y, 0.25f);
    EXPECT_FLOAT_EQ(part->uvBottomRight().x, 0.5f);
    EXPECT_FLOAT_EQ(part->uvBottomRight().y, 0.5f);
    EXPECT_EQ(big->getTexture("part").width, 64);
    EXPECT_EQ(big->getTexture("part").getPixel(3, 3), 0xFF336699u);
    const display::Bitmap none = big->getTexture("none");
    EXPECT_EQ(none.width, 1);
    EXPECT_EQ(none.getPixel(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(big->getElement("none"), nullptr);

    EXPECT_NE(part->baseTexture(), 0u);
    const std::size_t kept = service->textureCount();
    big->unload();
    EXPECT_EQ(part->baseTexture(), 0u);
    EXPECT_EQ(service->textureCount(), kept - 1);
    big->reload();
    EXPECT_NE(part->baseTexture(), 0u);

    std::shared_ptr<game::Atlas> copy;
    game::Atlas::decode(big->encode(), [&](std::shared_ptr<game::Atlas> a) { copy = std::move(a); });
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "big");
    EXPECT_EQ(copy->bmd()->width, 256);
    EXPECT_EQ(copy->bmd()->height, 100);
    ASSERT_NE(copy->getElement("part"), nullptr);
    EXPECT_FLOAT_EQ(copy->getElement("part")->rect().x, 64);
    EXPECT_FLOAT_EQ(copy->getElement("part")->rect().height, 32);

    // A new context gives every kept texture a new GPU texture.
    const int uploads = big->baseTexture()->uploads();
    service->contextCreated(std::make_shared<display::RecordingBackend>(), "Software Adapter");
    EXPECT_GT(big->baseTexture()->uploads(), uploads);
    EXPECT_TRUE(service->hardwareAccelerationDisabled());
}

namespace {

// One offscreen GL window for the pixel tests.
std::shared_ptr<display::GLBackend> glBackend() {
    static std::unique_ptr<display::Window> window;
    static std::shared_ptr<display::GLBackend> backend;
    if (!window) {
        display::WindowOptions options;
        options.width = 64;
        options.height = 64;
        options.highDpi = false;
        options.vsync = false;
        window = display::Window::create(options);
        if (window) backend = std::make_shared<display::GLBackend>();
    }
    return backend;
}

::testing::AssertionResult near(const display::Bitmap& b, int x, int y, uint32_t rgb, int tolerance = 6) {
    const uint32_t got = b.getPixel(x, y);
    for (int shift : {16, 8, 0}) {
        const int g = (got >> shift) & 255, e = (rgb >> shift) & 255;
        if (std::abs(g - e) > tolerance) {
            char text[80];
            std::snprintf(text, sizeof text, "pixel (%d,%d) is %08X, expected %06X", x, y, got, rgb);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST_F(BatchFixture, DrawsBlendModesAndMasksOnTheGpu) {
    auto gl = glBackend();
    if (!gl) GTEST_SKIP() << "no OpenGL ES context";
    start(gl);
    auto& root = service->root();
    root.addChild(image("red", 0, 0));  // top left
    auto half = image("blue", 16, 0);
    half->setAlpha(0.5f);
    root.addChild(half);
    auto base = image("red", 32, 0);
    auto added = image("green", 32, 0);
    added->setBlending("add");
    root.addChild(base);
    root.addChild(added);
    auto masked = image("blue", 0, 32, 32);
    masked->setMask(image("white", 0, 0, 8));  // only its top-left 8 by 8
    root.addChild(masked);
    auto mirrored = image("green", 0, 0);
    mirrored->setTransform(-1, 0, 0, 1, 64, -32);  // 48 … 64 across
    root.addChild(mirrored);

    const display::Bitmap shot = service->screenshot();
    ASSERT_EQ(shot.width, 64);
    EXPECT_TRUE(near(shot, 8, 8, 0xFF0000));
    EXPECT_TRUE(near(shot, 24, 8, 0x7F7FFF));  // half blue over white
    EXPECT_TRUE(near(shot, 40, 8, 0xFFFF00));  // green added to red
    EXPECT_TRUE(near(shot, 4, 36, 0x0000FF));  // inside the mask
    EXPECT_TRUE(near(shot, 20, 50, 0xFFFFFF)); // outside it
    EXPECT_TRUE(near(shot, 56, 40, 0x00FF00));
    EXPECT_TRUE(near(shot, 40, 40, 0xFFFFFF));
    EXPECT_TRUE(near(shot, 60, 60, 0xFFFFFF));  // cleared to white
}

TEST_F(BatchFixture, ScreenshotAtTwoPixelsPerPointHasTheStagesSize) {
    start(recording, 2);
    const display::Bitmap shot = service->screenshot();
    EXPECT_EQ(shot.width, 64);
    EXPECT_EQ(shot.height, 64);
}
