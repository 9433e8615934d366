/*
 * Checks the parsing of particle emitter files and the simulation driven by the result.
 * Configurations are built from XML text in memory, and time moves only through explicit
 * advanceTime calls, so counts and positions can be worked out by hand. Completion is observed
 * through a callback that counts its calls. Faulty input has to surface as a ConfigError that
 * names the file.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "particles/ParticleConfig.h"
#include "particles/ParticleSimulation.h"

namespace {

// Adds only the header and root element, so a test can list just the settings it is about and
// leave the others out.
std::string pex(const std::string& body) {
    return "<?xml version=\"1.0\"?>\n<particleEmitterConfig>\n" + body + "</particleEmitterConfig>\n";
}

// The listed variances are zero, which makes birth values predictable. Ten particles at most over
// a life of one second give a birth rate of 10 per second, or one per 0.1 s tick.
const char* SPARKLE = R"(
  <texture name="sparkle.png"/>
  <sourcePosition x="5" y="6"/>
  <sourcePositionVariance x="0" y="0"/>
  <speed value="100"/>
  <speedVariance value="0"/>
  <particleLifeSpan value="1"/>
  <particleLifespanVariance value="0"/>
  <angle value="0"/>
  <angleVariance value="0"/>
  <gravity x="0" y="50"/>
  <radialAcceleration value="0"/>
  <tangentialAcceleration value="0"/>
  <startColor red="1" green="0.5" blue="0" alpha="1"/>
  <finishColor red="1" green="0.5" blue="0" alpha="0"/>
  <maxParticles value="10"/>
  <startParticleSize value="20"/>
  <finishParticleSize value="4"/>
  <duration value="-1"/>
  <emitterType value="0"/>
  <blendFuncSource value="770"/>
  <blendFuncDestination value="1"/>
  <rotationStart value="0"/>
  <rotationEnd value="90"/>
)";

}  // namespace

TEST(ParticleConfig, ReadsTheEmitterSettings) {
    auto c = particles::ParticleConfig::parse(pex(SPARKLE), "sparkle.pex");
    EXPECT_EQ(c.emitterType, particles::EmitterType::Gravity);
    EXPECT_EQ(c.maxParticles, 10);
    EXPECT_EQ(c.sourceX, 5);
    EXPECT_EQ(c.gravityY, 50);
    EXPECT_EQ(c.startSize, 20);
    EXPECT_EQ(c.endSize, 4);
    EXPECT_EQ(c.endColor.a, 0);
    EXPECT_EQ(c.startColor.g, 0.5);
    EXPECT_EQ(c.blendSource, particles::SRC_ALPHA);
    EXPECT_EQ(c.blendDestination, particles::ONE);
    EXPECT_EQ(c.rotationEnd, 90);
}

TEST(ParticleConfig, BadFilesNameTheFileAndTheFault) {
    struct Case {
        std::string xml, expected;
    };
    // Each text has to appear somewhere in the message. The values 6e118 and 1e300 are valid
    // doubles far beyond the range of int, where a conversion before the range check would be
    // undefined behaviour; "nan" likewise is text that number parsers often accept.
    for (const auto& c : std::vector<Case>{
             {"not xml at all <", "burst.pex: "},
             {"<somethingElse/>", "burst.pex: no particleEmitterConfig element"},
             {pex("<speed value=\"fast\"/>"), "burst.pex: <speed> has a bad value \"fast\""},
             {pex("<emitterType value=\"3\"/>"), "emitterType must be 0 (gravity) or 1 (radial)"},
             {pex("<emitterType value=\"6e118\"/>"), "emitterType must be 0 (gravity) or 1 (radial)"},
             {pex("<blendFuncSource value=\"1e300\"/>"), "blendFuncSource must be a blend factor"},
             {pex("<blendFuncDestination value=\"-1\"/>"), "blendFuncDestination must be a blend factor"},
             {pex("<maxParticles value=\"-4\"/>"), "maxParticles"},
             {pex("<gravity x=\"1\" y=\"nan\"/>"), "<gravity> has a bad y"},
         }) {
        try {
            particles::ParticleConfig::parse(c.xml, "burst.pex");
            // Records the failure without leaving the function, so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.xml;
        } catch (const particles::ConfigError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

TEST(ParticleSimulation, CountsOverTimeOnManualTicks) {
    particles::ParticleSimulation sim(particles::ParticleConfig::parse(pex(SPARKLE)));
    int completes = 0;
    sim.onComplete = [&] { ++completes; };
    sim.start(2.0);
    EXPECT_TRUE(sim.isEmitting());
    // Ten a second with a one-second life: the count climbs to ten and holds there.
    std::vector<std::size_t> counts;
    // Forty ticks cover 4 s, and counts[i] is taken after (i + 1) * 0.1 s, so counts[9] is the
    // state at 1.0 s.
    for (int i = 0; i < 40; ++i) {
        sim.advanceTime(0.1);
        counts.push_back(sim.numParticles());
    }
    EXPECT_EQ(counts[0], 1u);
    EXPECT_EQ(counts[4], 5u);
    EXPECT_EQ(counts[9], 10u);
    EXPECT_EQ(counts[15], 10u);
    // Emission ends after 2 s; the last particle dies a second later.
    EXPECT_FALSE(sim.isEmitting());
    // At 2.6 s nothing has been born for 0.6 s while the older particles keep dying. Index 31 is
    // 3.2 s, a little past the last death at about 3 s, which leaves room for rounding in the
    // summed ticks.
    EXPECT_LT(counts[25], 10u);
    EXPECT_EQ(counts[31], 0u);
    // The ticks go on after the last particle has died, so this also shows that completion is not
    // reported again.
    EXPECT_EQ(completes, 1);
    for (std::size_t n : counts) EXPECT_LE(n, 10u);
}

TEST(ParticleSimulation, ParticlesMoveAgeAndFade) {
    particles::ParticleSimulation sim(particles::ParticleConfig::parse(pex(SPARKLE)));
    sim.emitterX = 100;
    sim.emitterY = 200;
    sim.start();
    sim.advanceTime(0.1);
    ASSERT_EQ(sim.numParticles(), 1u);
    // A copy, because the next tick may change or move the stored particles.
    const particles::Particle first = sim.particles()[0];
    // Emitter 100 plus source offset 5, and 200 plus 6 for y: a new particle does not move in the
    // tick of its birth.
    EXPECT_NEAR(first.x, 105, 1e-9);  // born this tick at the source offset
    EXPECT_NEAR(first.y, 206, 1e-9);
    sim.advanceTime(0.5);
    const particles::Particle* p = nullptr;
    // The long tick also creates younger particles, so the first one is picked by its age of about
    // 0.5 and not by its index.
    for (const auto& q : sim.particles())
        if (q.age > 0.45) p = &q;
    ASSERT_NE(p, nullptr);
    EXPECT_NEAR(p->x, 105 + 100 * 0.5, 1e-6);  // speed 100 along angle 0
    EXPECT_GT(p->y, 206);                        // gravity pulls down
    // Half of the one-second life has passed: size goes from 20 towards 4 and is 12, and alpha
    // goes from 1 towards 0 and is 0.5.
    EXPECT_NEAR(p->size, 20 - 16 * 0.5, 1e-6);
    EXPECT_NEAR(p->color.a, 0.5, 1e-6);
}

TEST(ParticleSimulation, StopWithClearEndsAtOnceAndCompletes) {
    particles::ParticleSimulation sim(particles::ParticleConfig::parse(pex(SPARKLE)));
    int completes = 0;
    sim.onComplete = [&] { ++completes; };
    sim.start();
    for (int i = 0; i < 5; ++i) sim.advanceTime(0.1);
    EXPECT_EQ(sim.numParticles(), 5u);
    // Without the clear argument, stop only ends the births; living particles age on and die
    // normally.
    sim.stop();
    EXPECT_FALSE(sim.isEmitting());
    sim.advanceTime(0.1);
    EXPECT_EQ(sim.numParticles(), 5u);  // none born
    sim.advanceTime(0.55);
    // The clock stands at 1.15 s. The particle born at 0.1 s is 1.05 s old and gone, while the one
    // born at 0.2 s is 0.95 s old and remains.
    EXPECT_EQ(sim.numParticles(), 4u);  // the oldest died
    sim.stop(true);
    EXPECT_EQ(sim.numParticles(), 0u);
    // Clearing does not call onComplete itself; the next tick reports it, once.
    EXPECT_EQ(completes, 0);
    sim.advanceTime(0.1);
    EXPECT_EQ(completes, 1);
    sim.advanceTime(0.1);
    EXPECT_EQ(completes, 1);
    sim.start();  // a new run completes again
    // Stopped before any tick, so this run has no particles at all and still completes.
    sim.stop(true);
    sim.advanceTime(0.1);
    EXPECT_EQ(completes, 2);
}

// Equal minimum and maximum radius keep the particle at distance 50 for its whole life, so the
// distance can be checked whatever its angle.
TEST(ParticleSimulation, RadialEmitterCirclesTheEmitter) {
    auto c = particles::ParticleConfig::parse(pex(R"(
      <emitterType value="1"/><maxParticles value="1"/><particleLifeSpan value="10"/>
      <maxRadius value="50"/><minRadius value="50"/><rotatePerSecond value="90"/><angle value="0"/>)"));
    particles::ParticleSimulation sim(c);
    sim.start();
    sim.advanceTime(10.0);  // one particle over a ten-second life: one born every 10 s
    ASSERT_EQ(sim.numParticles(), 1u);
    sim.advanceTime(1.0);
    const auto& p = sim.particles()[0];
    EXPECT_NEAR(std::hypot(p.x - sim.emitterX, p.y - sim.emitterY), 50, 1e-6);
}

// Cuts the file every 7 characters, starting with empty text. Each piece either parses and
// survives a short run, or throws a ConfigError starting with the file name; an exception of
// another type would fail the test.
TEST(ParticleConfig, TruncatedFilesNeverCrash) {
    const std::string full = pex(SPARKLE);
    int errors = 0;
    for (std::size_t cut = 0; cut < full.size(); cut += 7) {
        try {
            auto c = particles::ParticleConfig::parse(full.substr(0, cut), "cut.pex");
            particles::ParticleSimulation sim(c);
            sim.start(0.2);
            for (int i = 0; i < 5; ++i) sim.advanceTime(0.1);
        } catch (const particles::ConfigError& e) {
            ++errors;
            EXPECT_EQ(std::string(e.what()).rfind("cut.pex: ", 0), 0u) << e.what();
        }
    }
    // Guards against a parser that accepts every fragment, in which case the check in the handler
    // would never run.
    EXPECT_GT(errors, 0);
}
