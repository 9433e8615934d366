// Frames that draw only what changed: after each kind of change the kept
// picture must equal a frame drawn whole, and the frame must have drawn only
// around the change.
#include "RenderFixture.h"

#include <cstring>
#include <functional>
#include <optional>
#include <string>

#include "display/ColorMatrixFilter.h"
#include "display/ForwardingBackend.h"
#include "display/GLBackend.h"
#include "display/KeptFrame.h"
#include "display/Mesh.h"
#include "display/RenderTexture.h"

using namespace display;
using display::testing::RenderTest;

namespace {

// A small scene: a backdrop, overlapping quads (one translucent), a picture
// drawn into a render texture, a clipped group, a masked group and a filtered one.
struct Scene {
    std::shared_ptr<Quad> backdrop, red, green, veil, maskShape, inMask, inFilter, inClip;
    std::shared_ptr<Sprite> clipped, masked, filtered;
    std::shared_ptr<RenderTexture> picture;
    std::shared_ptr<Image> pictureImage;

    explicit Scene(Stage& stage, const std::shared_ptr<Painter>& painter) {
        backdrop = std::make_shared<Quad>(64, 64, 0x203040);
        stage.addChild(backdrop);
        red = place(stage, std::make_shared<Quad>(10, 10, 0xFF0000), 4, 4);
        green = place(stage, std::make_shared<Quad>(10, 10, 0x00FF00), 10, 8);
        veil = place(stage, std::make_shared<Quad>(12, 6, 0xFFFFFF), 6, 10);
        veil->setAlpha(0.5f);
        picture = std::make_shared<RenderTexture>(painter, 8, 8);
        picture->clear(0xFF0000FF);
        pictureImage = place(stage, std::make_shared<Image>(picture), 40, 4);
        clipped = place(stage, std::make_shared<Sprite>(), 4, 40);
        clipped->setClipRect(Rectangle(0, 0, 12, 12));
        inClip = place(*clipped, std::make_shared<Quad>(10, 10, 0xFFFF00), 6, 6);
        masked = place(stage, std::make_shared<Sprite>(), 24, 40);
        inMask = place(*masked, std::make_shared<Quad>(16, 16, 0x00FFFF), 0, 0);
        maskShape = std::make_shared<Quad>(8, 8, 0xFFFFFF);
        masked->setMask(maskShape);
        filtered = place(stage, std::make_shared<Sprite>(), 44, 40);
        inFilter = place(*filtered, std::make_shared<Quad>(8, 8, 0xFF8000), 0, 0);
        auto filter = std::make_shared<ColorMatrixFilter>();
        filter->invert();
        filtered->setFilter(filter);
    }

    template <class T>
    static std::shared_ptr<T> place(DisplayObjectContainer& parent, std::shared_ptr<T> child, float x, float y) {
        child->setX(x);
        child->setY(y);
        parent.addChild(child);
        return child;
    }
};

long long areaOf(const std::vector<Rectangle>& rects) {
    long long total = 0;
    for (const Rectangle& r : rects) total += static_cast<long long>(r.width * r.height);
    return total;
}

// Whether the redrawn rectangles together cover `r` (stage points = pixels here).
bool covers(const std::vector<Rectangle>& rects, const Rectangle& r) {
    for (int y = static_cast<int>(r.y); y < r.bottom(); ++y)
        for (int x = static_cast<int>(r.x); x < r.right(); ++x) {
            bool in = false;
            for (const Rectangle& d : rects) in = in || d.contains(x + 0.5f, y + 0.5f);
            if (!in) return false;
        }
    return true;
}

int differing(const Bitmap& a, const Bitmap& b) {
    if (a.width != b.width || a.height != b.height) return -1;
    int n = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) n += a.getPixel(x, y) != b.getPixel(x, y);
    return n;
}

// A window whose back buffers take turns: `count` offscreen pictures stand
// for its framebuffer, and each swap moves the drawing on to the next one.
// A buffer is filled with a colour no scene uses when it is made, so a pixel
// a frame fails to put into its back buffer shows; its age is that of a real
// window's buffer: swaps since it was shown, 0 before it ever was.
class SwapChain : public ForwardingBackend {
public:
    SwapChain(std::shared_ptr<RenderBackend> gl, int count) : ForwardingBackend(std::move(gl)), count_(count) {}
    ~SwapChain() override { drop(); }

    void resize(int width, int height) {
        drop();
        width_ = width;
        height_ = height;
        for (int k = 0; k < count_; ++k) {
            Buffer b;
            b.texture = target_->createTexture(width, height, nullptr, false);
            b.framebuffer = target_->createRenderTarget(b.texture, width, height);
            target_->bindRenderTarget(b.framebuffer);
            target_->setScissor(false, 0, 0, 0, 0);
            target_->clear(1, 0, 1, 1);
            buffers_.push_back(b);
        }
        back_ = 0;
    }
    void swap() {
        buffers_[back_].shownAt = ++swaps_;
        back_ = (back_ + 1) % buffers_.size();
    }
    int age() const { return buffers_[back_].shownAt ? static_cast<int>(swaps_ - buffers_[back_].shownAt + 1) : 0; }
    // What the screen shows: the buffer swapped in last.
    std::vector<uint8_t> shown() {
        target_->bindRenderTarget(buffers_[(back_ + buffers_.size() - 1) % buffers_.size()].framebuffer);
        return target_->readPixels(0, 0, width_, height_);
    }
    void bindRenderTarget(RenderTargetHandle target) override {
        target_->bindRenderTarget(target == 0 ? buffers_[back_].framebuffer : target);
    }

private:
    struct Buffer {
        TextureHandle texture = 0;
        RenderTargetHandle framebuffer = 0;
        long shownAt = 0;
    };
    void drop() {
        for (const Buffer& b : buffers_) {
            target_->deleteRenderTarget(b.framebuffer);
            target_->deleteTexture(b.texture);
        }
        buffers_.clear();
    }
    int count_;
    int width_ = 0, height_ = 0;
    std::vector<Buffer> buffers_;
    std::size_t back_ = 0;
    long swaps_ = 0;
};

// A stage and its scene drawn through a painter of its own.
struct Drawn {
    std::shared_ptr<Painter> painter;
    std::shared_ptr<Stage> stage = std::make_shared<Stage>(64, 64, 0xFF000000);
    std::optional<Scene> scene;

    explicit Drawn(std::shared_ptr<RenderBackend> backend) : painter(std::make_shared<Painter>(std::move(backend))) {
        scene.emplace(*stage, painter);
    }
    ~Drawn() {
        scene.reset();
        stage->dispose();
    }
    void draw(int width, int height) {
        painter->beginFrame(width, height, Rectangle(0, 0, static_cast<float>(width), static_cast<float>(height)),
                            static_cast<float>(width), static_cast<float>(height), stage->color());
        stage->render(*painter);
        painter->endFrame();
    }
};

}  // namespace

class KeptFrameTest : public RenderTest {
protected:
    void TearDown() override {
        if (host()) host()->setDrawOnlyChanges(true);
    }
    // The picture a frame drawn whole shows, the kept picture left as it is.
    Bitmap wholeFrame() {
        host()->setDrawOnlyChanges(false);
        Bitmap b = shot();
        host()->setDrawOnlyChanges(true);
        host()->render();  // the kept picture again, drawn whole once after the switch
        return b;
    }
};

TEST_F(KeptFrameTest, AFrameWithoutChangesDrawsNothingAndKeepsThePicture) {
    Scene scene(stage(), host()->sharedPainter());
    host()->redrawAll();
    ASSERT_TRUE(host()->render());
    EXPECT_FALSE(host()->render());
    EXPECT_TRUE(host()->lastRedrawn().empty());
    host()->step();  // takes the window system's pending events (a first exposure redraws)
    const long drawn = host()->framesDrawn();
    host()->step();
    EXPECT_EQ(host()->framesDrawn(), drawn) << "an unchanged frame is not presented";
    EXPECT_EQ(differing(shot(), wholeFrame()), 0);
}

TEST_F(KeptFrameTest, EachChangeRedrawsAroundItselfAndEqualsAWholeFrame) {
    struct Case {
        const char* name;
        std::function<void(Scene&)> change;
        Rectangle mustCover;  // where the change shows (stage pixels)
    };
    const std::vector<Case> cases = {
        {"a quad moves", [](Scene& s) { s.red->setX(20); }, Rectangle(4, 4, 26, 10)},
        {"a quad under a translucent one moves",
         [](Scene& s) { s.green->setY(14); }, Rectangle(10, 8, 10, 16)},
        {"a translucent quad's alpha changes", [](Scene& s) { s.veil->setAlpha(0.9f); }, Rectangle(6, 10, 12, 6)},
        {"a quad is removed", [](Scene& s) { s.red->removeFromParent(); }, Rectangle(4, 4, 10, 10)},
        {"a quad is added",
         [](Scene& s) { Scene::place(*s.backdrop->parent(), std::make_shared<Quad>(6, 6, 0xFF00FF), 28, 20); },
         Rectangle(28, 20, 6, 6)},
        {"two quads swap their order",
         [](Scene& s) { s.backdrop->parent()->swapChildren(s.red.get(), s.green.get()); }, Rectangle(10, 8, 4, 6)},
        {"a quad's colour changes", [](Scene& s) { s.green->setColor(0x0000FF); }, Rectangle(10, 8, 10, 10)},
        {"a quad inside a clip moves", [](Scene& s) { s.inClip->setX(2); }, Rectangle(6, 46, 6, 6)},
        {"a mask moves", [](Scene& s) { s.maskShape->setX(6); }, Rectangle(24, 40, 14, 8)},
        {"a filtered object's content changes", [](Scene& s) { s.inFilter->setColor(0x0080FF); },
         Rectangle(44, 40, 8, 8)},
        {"a render texture's content changes, its image stays",
         [](Scene& s) { s.picture->clear(0xFF00FF00); }, Rectangle(40, 4, 8, 8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stage().removeChildren(0, -1, true);
        Scene scene(stage(), host()->sharedPainter());
        host()->redrawAll();
        host()->render();
        c.change(scene);
        ASSERT_TRUE(host()->render()) << "the change is drawn";
        const std::vector<Rectangle> redrawn = host()->lastRedrawn();
        EXPECT_TRUE(covers(redrawn, c.mustCover));
        EXPECT_LT(areaOf(redrawn), 64 * 64 / 2) << "only around the change";
        const Bitmap kept = shot();
        EXPECT_EQ(differing(kept, wholeFrame()), 0);
    }
}

TEST_F(KeptFrameTest, ManyChangesInARowKeepThePictureAWholeFrameWouldDraw) {
    Scene scene(stage(), host()->sharedPainter());
    host()->redrawAll();
    host()->render();
    for (int i = 0; i < 12; ++i) {
        scene.red->setX(4 + 3.5f * i);
        scene.veil->setAlpha(0.1f + 0.07f * i);
        scene.inMask->setY(-i * 0.75f);
        if (i == 5) scene.green->removeFromParent();
        if (i == 8) stage().addChildAt(scene.green, 1);
        host()->step();
    }
    // What the window was given, changes only where its buffer kept the last frame.
    const Bitmap window = host()->windowPixels();
    const Bitmap kept = shot();
    const Bitmap whole = wholeFrame();
    EXPECT_EQ(differing(window, whole), 0);
    EXPECT_EQ(differing(kept, whole), 0);
}

TEST_F(KeptFrameTest, AResizeRedrawsEverything) {
    Scene scene(stage(), host()->sharedPainter());
    host()->redrawAll();
    host()->render();
    InputEvent resize;
    resize.type = InputEvent::Type::Resized;
    host()->handleInput(resize);
    ASSERT_TRUE(host()->render());
    ASSERT_EQ(host()->lastRedrawn().size(), 1u);
    EXPECT_EQ(host()->lastRedrawn()[0], Rectangle(0, 0, 64, 64));
    EXPECT_EQ(differing(shot(), wholeFrame()), 0);
}

// Where the window's back buffer holds an earlier frame, only what changed
// since that frame is copied to it; what the screen shows after each swap must
// be the very picture a whole frame gives, for one, two and three buffers
// taking turns, through moves, a colour change, a removal and a resize (after
// which the new buffers hold nothing of the old frames).
TEST_F(KeptFrameTest, CopyingOnlyTheChangesToTheBackBufferShowsWhatAWholeFrameShows) {
    auto gl = std::make_shared<GLBackend>();
    // Each change, made a first time (k = 1) and a second (k = 2) after the resize.
    const std::vector<std::function<void(Scene&, int)>> changes = {
        [](Scene& s, int k) { s.red->setX(10.f + 10 * k); },
        [](Scene& s, int k) { s.veil->setX(6.f + 9 * k); },
        [](Scene& s, int k) { s.veil->setAlpha(0.3f * k); },
        [](Scene& s, int k) { s.inFilter->setColor(k == 1 ? 0x0080FF : 0x80FF00); },
        [](Scene& s, int k) { s.red->setX(2.5f * k); },
        [](Scene& s, int k) {
            if (k == 1)
                s.green->removeFromParent();
            else
                s.backdrop->parent()->addChildAt(s.green, 1);
        },
        [](Scene& s, int k) { s.inClip->setX(2.f * k); },
        [](Scene& s, int k) { s.red->setY(12.f * k); },
    };
    for (int buffers : {1, 2, 3}) {
        SCOPED_TRACE(std::to_string(buffers) + " buffers");
        auto chain = std::make_shared<SwapChain>(gl, buffers);
        auto kept = std::make_shared<KeptFrame>(chain);
        auto reference = std::make_shared<SwapChain>(gl, 1);
        {
            Drawn tested(kept), whole(reference);
            int width = 64, height = 64;
            chain->resize(width, height);
            reference->resize(width, height);
            long copiedArea = 0, frames = 0;
            for (std::size_t step = 0; step < 2 * changes.size(); ++step) {
                SCOPED_TRACE("step " + std::to_string(step));
                if (step == changes.size()) {
                    // A resize: new buffers, and the whole picture again.
                    width = 56;
                    height = 52;
                    chain->resize(width, height);
                    reference->resize(width, height);
                }
                const int k = step < changes.size() ? 1 : 2;
                changes[step % changes.size()](*tested.scene, k);
                changes[step % changes.size()](*whole.scene, k);
                kept->beginFrame(width, height, chain->age());
                tested.draw(width, height);
                ASSERT_TRUE(kept->endFrame());
                chain->swap();
                kept->swapped();
                whole.draw(width, height);
                const std::vector<uint8_t> shown = chain->shown(), expected = reference->shown();
                ASSERT_EQ(shown.size(), expected.size());
                int differing = 0;
                for (std::size_t i = 0; i < shown.size(); i += 4)
                    differing += std::memcmp(&shown[i], &expected[i], 4) != 0;
                EXPECT_EQ(differing, 0);
                // After the first frame on a size, while every buffer has been shown.
                if (step % changes.size() >= static_cast<std::size_t>(buffers)) {
                    for (const PixelRect& r : kept->lastPresented()) copiedArea += static_cast<long>(r.width) * r.height;
                    ++frames;
                }
            }
            EXPECT_LT(copiedArea, frames * 64 * 64 / 2) << "the frames copied only around their changes";
        }
        kept.reset();
    }
}

// A copy of an offscreen target holds what the target holds: a frame that
// draws a target and copies it again, the same drawing as before, changes
// nothing on screen and draws nothing (a filter's kept picture settled anew
// at rest); a different drawing copied shows, and so does a copy of the window.
TEST_F(KeptFrameTest, ACopyOfATargetsSameDrawingDrawsNothingAndADifferentOneShows) {
    auto kept = std::make_shared<KeptFrame>(std::make_shared<GLBackend>());
    const TextureHandle drawnInto = kept->createTexture(8, 8, nullptr, false);
    const RenderTargetHandle target = kept->createRenderTarget(drawnInto, 8, 8);
    const TextureHandle copy = kept->createTexture(8, 8, nullptr, false);
    ASSERT_TRUE(drawnInto && target && copy);
    const GpuVertex quad[4] = {{-0.5f, -0.5f, 0, 0, 255, 255, 255, 255},
                               {0.5f, -0.5f, 1, 0, 255, 255, 255, 255},
                               {-0.5f, 0.5f, 0, 1, 255, 255, 255, 255},
                               {0.5f, 0.5f, 1, 1, 255, 255, 255, 255}};
    const uint16_t indices[6] = {0, 1, 2, 1, 3, 2};
    // One frame: the target cleared to `colour` and copied, the copy drawn into the window.
    auto frame = [&](float red, bool copyTheWindow) {
        kept->beginFrame(64, 64);
        kept->bindRenderTarget(0);
        kept->setViewport(0, 0, 64, 64);
        kept->setProjection(1, 1, 0, 0);
        kept->clear(0, 0, 0, 1);
        kept->bindRenderTarget(target);
        kept->setViewport(0, 0, 8, 8);
        kept->clear(red, 0.5f, 0, 1);
        if (!copyTheWindow) kept->copyToTexture(copy, 0, 0, 8, 8);
        kept->bindRenderTarget(0);
        kept->setViewport(0, 0, 64, 64);
        if (copyTheWindow) kept->copyToTexture(copy, 0, 0, 8, 8);
        DrawCommand c;
        c.vertices = quad;
        c.vertexCount = 4;
        c.indices = indices;
        c.indexCount = 6;
        c.texture = copy;
        c.program = Program::Textured;
        kept->draw(c);
        return kept->endFrame();
    };
    ASSERT_TRUE(frame(1, false)) << "the first frame";
    EXPECT_FALSE(frame(1, false)) << "the same drawing copied again";
    EXPECT_TRUE(frame(0, false)) << "another drawing copied";
    EXPECT_TRUE(frame(0, true)) << "a copy of the window";
    kept->deleteTexture(copy);
    kept->deleteRenderTarget(target);
    kept->deleteTexture(drawnInto);
}
