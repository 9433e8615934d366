/*
 * Drives the particle renderer and the placeholder lookup with fake particle systems, so a test
 * decides when an effect ends and can read back what it was asked to do. The fixture puts one
 * provider and one juggler into the renderer's static fields before a test and takes them out
 * afterwards. A renderer asks the provider for a factory by effect name, gets a FakeSystem from it
 * and passes on the time the juggler hands out. Calling complete() on the fake stands for the
 * death of the last particle, which lets a stopped renderer leave the juggler.
 */
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "display/Mesh.h"
#include "display/Stage.h"
#include "display/Texture.h"
#include "graphics/particles/ParticleRenderer.h"
#include "graphics/particles/ParticlesLookup.h"

namespace {

// A particle system that records what it is asked and completes on demand.
struct FakeSystem : game::IParticleSystem {
    // Serves both as the display object and as the event dispatcher: listeners added through the
    // system land on this sprite, so complete() reaches them.
    std::shared_ptr<display::Sprite> view = std::make_shared<display::Sprite>();
    std::shared_ptr<display::Texture> texture;
    int starts = 0, stops = 0;
    bool emitting = false, lastClear = false, disposed = false;
    // advanced sums the seconds received, so an unchanged value shows that a system is paused.
    double advanced = 0, ex = 0, ey = 0;

    std::shared_ptr<display::DisplayObject> getDisplayObject() override { return view; }
    void start(double) override {
        ++starts;
        emitting = true;
    }
    bool isEmitting() const override { return emitting; }
    // Ends the emission without sending COMPLETE, so a test can look at the time between the stop
    // and the last particle.
    void stop(bool clear) override {
        ++stops;
        emitting = false;
        lastClear = clear;
    }
    void clear() override {}
    runtime::ListenerId addEventListener(const std::string& t, runtime::EventDispatcher::Listener l) override {
        return view->addEventListener(t, std::move(l));
    }
    void removeEventListener(runtime::ListenerId id) override { view->removeEventListener(id); }
    void dispose() override { disposed = true; }
    double emitterX() const override { return ex; }
    void setEmitterX(double x) override { ex = x; }
    double emitterY() const override { return ey; }
    void setEmitterY(double y) override { ey = y; }
    void advanceTime(double s) override { advanced += s; }
    void complete() { view->dispatchEventWith(COMPLETE); }
};

struct FakeProvider : game::IParticleProvider, game::IParticleFactory {
    std::vector<std::shared_ptr<FakeSystem>> made;
    std::vector<std::string> asked;
    std::shared_ptr<game::IParticleFactory> getParticleFactory(const std::string& name) override {
        asked.push_back(name);
        // The aliasing constructor with an empty owner gives a pointer that owns nothing.
        // Releasing it does not delete the provider, which is a plain member of the fixture and
        // has to outlive its users.
        return {std::shared_ptr<game::IParticleFactory>{}, this};
    }
    std::shared_ptr<game::IParticleSystem> createParticles(std::shared_ptr<display::Texture> texture) override {
        auto s = std::make_shared<FakeSystem>();
        s->texture = std::move(texture);
        // Kept here as well, so a test can still read a system after its renderer has disposed of
        // it.
        made.push_back(s);
        return s;
    }
};

// A holder with a 20 by 10 placeholder image at (4, 6).
std::shared_ptr<display::Sprite> placeholder(const std::string& name = "") {
    auto holder = std::make_shared<display::Sprite>();
    holder->setName(name);
    // The quad comes first so that the image is child 1 and has to be searched for among children
    // of other types.
    holder->addChild(std::make_shared<display::Quad>(5.f, 5.f));
    auto image = std::make_shared<display::Image>(display::Texture::fromColor(20, 10, 0xFFFFFFFF));
    image->setX(4);
    image->setY(6);
    holder->addChild(image);
    return holder;
}

struct ParticlesFixture : ::testing::Test {
    FakeProvider provider;
    std::shared_ptr<runtime::Juggler> juggler = std::make_shared<runtime::Juggler>();
    ParticlesFixture() {
        // The static field holds a raw pointer into this fixture, so the destructor must clear it
        // before the member goes away.
        game::ParticleRenderer::particleProvider = &provider;
        game::ParticleRenderer::juggler = juggler;
    }
    ~ParticlesFixture() override {
        game::ParticleRenderer::particleProvider = nullptr;
        game::ParticleRenderer::juggler.reset();
    }
};

}  // namespace

TEST_F(ParticlesFixture, RendererRunsOnTheJugglerUntilTheSystemCompletes) {
    auto holder = placeholder();
    auto renderer = std::make_shared<game::ParticleRenderer>("sparkle", holder);
    ASSERT_EQ(provider.made.size(), 1u);
    FakeSystem& system = *provider.made[0];
    EXPECT_EQ(provider.asked, std::vector<std::string>{"sparkle"});
    EXPECT_EQ(system.texture, static_cast<display::Image*>(holder->getChildAt(1).get())->texture());
    // The zero point is the middle of the image in the holder's coordinates: 4 + 20 / 2 = 14 and 6
    // + 10 / 2 = 11.
    EXPECT_FLOAT_EQ(renderer->zeroPoint().x, 14);
    EXPECT_FLOAT_EQ(renderer->zeroPoint().y, 11);
    for (const auto& child : holder->children()) EXPECT_FALSE(child->visible());

    renderer->play();
    // A second play while running must not restart the system, hence one start below.
    renderer->play();
    EXPECT_EQ(system.starts, 1);
    EXPECT_TRUE(renderer->isPlaying());
    juggler->advanceTime(0.5);
    EXPECT_DOUBLE_EQ(system.advanced, 0.5);

    renderer->pause();
    juggler->advanceTime(0.5);
    EXPECT_DOUBLE_EQ(system.advanced, 0.5);
    renderer->resume();
    EXPECT_TRUE(renderer->isPlaying());

    renderer->stop();
    EXPECT_TRUE(renderer->isPlaying());  // until the last particle died
    // Resuming while the last particles are still in the air does not undo the stop: the
    // completion still takes the renderer off the juggler.
    renderer->resume();
    system.complete();
    EXPECT_FALSE(renderer->isPlaying());
    EXPECT_EQ(juggler->size(), 0u);
    renderer->resume();  // no longer emitting: stays off
    EXPECT_FALSE(renderer->isPlaying());
    renderer->play();  // a completed renderer starts again
    EXPECT_EQ(system.starts, 2);

    renderer->dispose();
    // Disposing twice has to be harmless.
    renderer->dispose();
    EXPECT_TRUE(system.disposed);
    EXPECT_EQ(juggler->size(), 0u);
}

TEST_F(ParticlesFixture, RendererNeedsAnImageAndTracksThePlaceholderOnTheStage) {
    auto empty = std::make_shared<display::Sprite>();
    empty->addChild(std::make_shared<display::Quad>(5.f, 5.f));
    // Without an image there is neither a texture nor a middle to place the emitter at, so the
    // constructor refuses the holder.
    EXPECT_THROW(game::ParticleRenderer("sparkle", empty), std::runtime_error);

    auto stage = std::make_shared<display::Stage>(200.f, 200.f);
    auto holder = placeholder();
    holder->setX(50);
    // With the third argument set, the renderer follows a placeholder that sits in another branch
    // of the stage.
    auto renderer = std::make_shared<game::ParticleRenderer>("sparkle", holder, true);
    auto layer = std::make_shared<display::Sprite>();
    layer->setX(10);
    layer->addChild(renderer);
    FakeSystem& system = *provider.made.back();

    renderer->updateEmitterPosition();  // off the stage: nothing
    EXPECT_DOUBLE_EQ(system.ex, 0);
    stage->addChild(holder);
    stage->addChild(layer);
    renderer->play();
    juggler->advanceTime(0.1);
    // The placeholder's middle is at 50 + 14 = 64 on the stage; in the layer, which is moved by
    // 10, that is 54. Moving the holder to 80 gives 80 + 14 - 10 = 84.
    EXPECT_DOUBLE_EQ(system.ex, 54);
    EXPECT_DOUBLE_EQ(system.ey, 11);
    holder->setX(80);  // moved, by a tween say
    juggler->advanceTime(0.1);
    EXPECT_DOUBLE_EQ(system.ex, 84);
    renderer->dispose();
}

TEST_F(ParticlesFixture, LookupFollowsThePlaceholdersAlpha) {
    auto clip = std::make_shared<display::Sprite>();
    auto a = placeholder("particles_a");
    auto b = placeholder("glow");
    clip->addChild(a);
    clip->addChild(b);
    a->setAlpha(0);
    b->setAlpha(1);
    game::ParticlesLookup lookup(clip, "sparkle");

    lookup.update();
    EXPECT_TRUE(provider.made.empty());  // faded out; "glow" lacks the prefix

    a->setAlpha(0.5f);
    lookup.update();
    ASSERT_EQ(provider.made.size(), 1u);
    auto* first = lookup.rendererOf("particles_a");
    ASSERT_NE(first, nullptr);
    // The renderer becomes the last child of its placeholder, so it is drawn above the other
    // children.
    EXPECT_EQ(a->getChildAt(a->numChildren() - 1).get(), first);
    EXPECT_EQ(provider.made[0]->starts, 1);
    lookup.update();  // running: left alone
    EXPECT_EQ(provider.made.size(), 1u);

    // An alpha this small already counts as faded out; it need not reach zero.
    a->setAlpha(0.01f);
    lookup.update();
    EXPECT_EQ(provider.made[0]->stops, 1);
    // Stopped without clearing, so particles already in the air may finish.
    EXPECT_FALSE(provider.made[0]->lastClear);
    EXPECT_TRUE(lookup.isStopped("particles_a"));

    a->setAlpha(1);
    lookup.update();
    // A placeholder that comes back gets a new system, and the stopped one is disposed of instead
    // of being started again.
    ASSERT_EQ(provider.made.size(), 2u);
    EXPECT_TRUE(provider.made[0]->disposed);
    EXPECT_FALSE(lookup.isStopped("particles_a"));
    EXPECT_EQ(provider.made[1]->starts, 1);

    // Auto-tracking updates on every frame of the juggler.
    lookup.setAutoTracking(true);
    a->setAlpha(0);
    // No update() here: the juggler's frame alone has to notice the fade.
    juggler->advanceTime(0.1);
    EXPECT_EQ(provider.made[1]->stops, 1);
    lookup.destroy();
    EXPECT_TRUE(provider.made[1]->disposed);
    // Destroying the lookup takes both the tracking and the renderer off the juggler.
    EXPECT_EQ(juggler->size(), 0u);
}
