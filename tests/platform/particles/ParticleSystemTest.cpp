/*
 * Steps a particle burst by hand from emission to the last particle's death, rendering it once on
 * the way through a recording backend so that draw calls can be counted. A separate test checks
 * how pairs of blend factors map to blend modes.
 */
#include <memory>

#include <gtest/gtest.h>

#include "display/Painter.h"
#include "display/RecordingBackend.h"
#include "display/Stage.h"
#include "display/Texture.h"
#include "particles/ParticleSystem.h"

namespace {

// The 1 s lifespan carries the timing of the batch test: the burst must still be alive after the
// half second stepped before drawing and gone after the two seconds stepped later. The two blend
// factors are the pair that maps to Add.
particles::ParticleConfig burst() {
    particles::ParticleConfig c;
    c.maxParticles = 200;
    c.lifespan = 1;
    c.speed = 50;
    c.angleVariance = 180;
    c.startSize = 8;
    c.endSize = 2;
    c.blendSource = particles::SRC_ALPHA;
    c.blendDestination = particles::ONE;
    return c;
}

}  // namespace

TEST(ParticleSystem, AllParticlesDrawInOneBatchAndCompleteIsDispatched) {
    auto backend = std::make_shared<display::RecordingBackend>();
    display::Painter painter(backend);
    display::Stage stage(320, 240);
    auto system = std::make_shared<particles::ParticleSystem>(burst(), display::Texture::fromColor(4, 4, 0xFFFFFFFF));
    stage.addChild(system);
    system->setEmitterX(160);
    system->setEmitterY(120);
    int completes = 0;
    system->addEventListener(particles::ParticleSystem::COMPLETE, [&](runtime::Event&) { ++completes; });
    system->start(0.5);
    for (int i = 0; i < 30; ++i) system->advanceTime(1.0 / 60);
    ASSERT_GT(system->numParticles(), 50u);
    // Four vertices for each live particle, with nothing left over from dead ones.
    EXPECT_EQ(system->vertices().size(), system->numParticles() * 4);
    EXPECT_EQ(system->blendMode(), display::BlendMode::Add);

    backend->reset();
    painter.beginFrame(320, 240, display::Rectangle(0, 0, 320, 240), 320, 240, 0xFF000000);
    stage.render(painter);
    painter.endFrame();
    EXPECT_EQ(painter.lastFrameStats().drawCalls, 1);

    // 120 steps of 1/60 s make 2 s, longer than the 1 s lifespan, so even the particles emitted
    // last have expired.
    for (int i = 0; i < 120; ++i) system->advanceTime(1.0 / 60);
    EXPECT_EQ(system->numParticles(), 0u);
    EXPECT_TRUE(system->vertices().empty());
    EXPECT_EQ(completes, 1);
    system->dispose();
    // Disposing a second time must be allowed.
    system->dispose();
}

TEST(ParticleSystem, BlendFactorsChooseTheBlendMode) {
    using particles::blendModeOf;
    EXPECT_EQ(blendModeOf(particles::ONE, particles::ONE_MINUS_SRC_ALPHA), display::BlendMode::Normal);
    EXPECT_EQ(blendModeOf(particles::SRC_ALPHA, particles::ONE), display::BlendMode::Add);
    EXPECT_EQ(blendModeOf(particles::DST_COLOR, particles::ONE_MINUS_SRC_ALPHA), display::BlendMode::Multiply);
    EXPECT_EQ(blendModeOf(particles::ONE, particles::ONE_MINUS_SRC_COLOR), display::BlendMode::Screen);
}
