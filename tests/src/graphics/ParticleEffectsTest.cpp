/*
 * Runs a configured particle effect from its XML to its end. The configuration is looked up by
 * name, the renderer builds a system from it with the holder's image, and the juggler drives both
 * emission and completion. The renderer takes its provider and juggler from static members, so
 * these are set before it is built.
 */
#include <memory>

#include <gtest/gtest.h>

#include "screen/graphics/PexParticleProvider.h"
#include "display/Mesh.h"
#include "display/Texture.h"
#include "graphics/particles/DisplayParticleProvider.h"
#include "graphics/particles/ParticleRenderer.h"
#include "particles/ParticleSystem.h"

// The application's configurations end to end: a renderer emits real
// particles until stopped, and leaves the juggler once the last one died.
TEST(ParticleEffects, ConfiguredSystemsRunAndCompleteOnTheJuggler) {
    game::PexParticleProvider configurations;
    configurations.addBehaviour(
        "sparkle", R"(<particleEmitterConfig><maxParticles value="5"/><particleLifeSpan value="1"/></particleEmitterConfig>)");
    game::DisplayParticleProvider provider(configurations);
    auto juggler = std::make_shared<runtime::Juggler>();
    // Keeps the address of a local, so it has to be cleared before the test returns.
    game::ParticleRenderer::particleProvider = &provider;
    game::ParticleRenderer::juggler = juggler;

    auto holder = std::make_shared<display::Sprite>();
    holder->addChild(std::make_shared<display::Image>(display::Texture::fromColor(8, 8, 0xFFFFFFFF)));
    auto renderer = std::make_shared<game::ParticleRenderer>("sparkle", holder);
    auto* system = dynamic_cast<particles::ParticleSystem*>(renderer->system()->getDisplayObject().get());
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->parent(), renderer.get());

    renderer->play();
    // Thirty steps make one second, the life span of a particle.
    for (int i = 0; i < 30; ++i) juggler->advanceTime(1.0 / 30);
    EXPECT_GT(system->numParticles(), 0u);
    renderer->stop();
    // Stopping ends emission, but living particles run out first. Sixty steps, two seconds, cover
    // that, and the limit keeps a failure from looping forever.
    for (int i = 0; i < 60 && renderer->isPlaying(); ++i) juggler->advanceTime(1.0 / 30);
    EXPECT_FALSE(renderer->isPlaying());
    EXPECT_EQ(system->numParticles(), 0u);
    EXPECT_THROW(game::ParticleRenderer("unknown", holder), std::runtime_error);

    // The renderer is disposed before the statics it was built from are cleared.
    renderer->dispose();
    game::ParticleRenderer::particleProvider = nullptr;
    game::ParticleRenderer::juggler.reset();
}
