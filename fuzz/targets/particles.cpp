// Particle files: a configuration, or a ConfigError.
#include "particles/ParticleConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        (void)particles::ParticleConfig::parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.pex");
    } catch (const particles::ConfigError&) {
    }
    return 0;
}
