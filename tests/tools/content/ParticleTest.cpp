// Particle configurations: each generated ".pex" resource reads as an emitter.
#include "GeneratedContent.h"

#include "particles/ParticleConfig.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

using namespace content;

// Finds the configurations through the resource list, so a ".pex" file the list does not name goes
// unchecked.
TEST(GeneratedParticles, EveryConfigurationReadsAsAnEmitterThatShowsSomething) {
    pugi::xml_document list;
    ASSERT_TRUE(list.load_file((fixture::builtContent() / "resources.xml").c_str()));
    int count = 0;
    for (pugi::xml_node res : list.child("resources").children("res")) {
        std::string path = res.attribute("path").value();
        // The length test must come first: for a shorter path, such as the empty one pugixml gives
        // for a missing attribute, size() - 4 would wrap around and substr would throw.
        if (path.size() < 4 || path.substr(path.size() - 4) != ".pex") continue;
        ++count;
        Bytes bytes = fixture::readFile(fixture::builtContent() / path);
        particles::ParticleConfig config;
        ASSERT_NO_THROW(config = particles::ParticleConfig::parse(std::string(bytes.begin(), bytes.end()), path)) << path;
        EXPECT_GT(config.maxParticles, 0) << path;
        EXPECT_GT(config.lifespan, 0) << path;
        EXPECT_GT(config.startColor.a, 0) << path;
        EXPECT_GT(config.startSize, 0) << path;
    }
    // Without this floor the test would pass even if the loop matched no path.
    EXPECT_GE(count, 3);
}
