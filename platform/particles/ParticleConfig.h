#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace particles {

// A configuration that cannot be read; the message names the file and what is wrong.
class ConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class EmitterType { Gravity = 0, Radial = 1 };

struct Color {
    double r = 1, g = 1, b = 1, a = 1;
};

// OpenGL blend factors as the configuration writes them.
enum BlendFactor : int {
    ZERO = 0,
    ONE = 1,
    SRC_COLOR = 0x300,
    ONE_MINUS_SRC_COLOR = 0x301,
    SRC_ALPHA = 0x302,
    ONE_MINUS_SRC_ALPHA = 0x303,
    DST_ALPHA = 0x304,
    ONE_MINUS_DST_ALPHA = 0x305,
    DST_COLOR = 0x306,
    ONE_MINUS_DST_COLOR = 0x307,
};

// An emitter configuration (".pex" XML). Angles are in degrees as written,
// times in seconds, distances in points; every value has a variance v: each
// particle takes value + v * r with r uniform in [-1, 1].
struct ParticleConfig {
    EmitterType emitterType = EmitterType::Gravity;
    int maxParticles = 100;
    double duration = -1;  // seconds the emitter runs when started without a duration; -1: without end

    double sourceX = 0, sourceY = 0, sourceVarianceX = 0, sourceVarianceY = 0;
    double lifespan = 1, lifespanVariance = 0;
    double angle = 0, angleVariance = 0;

    // gravity emitters
    double speed = 0, speedVariance = 0;
    double gravityX = 0, gravityY = 0;
    double radialAcceleration = 0, radialAccelerationVariance = 0;
    double tangentialAcceleration = 0, tangentialAccelerationVariance = 0;

    // radial emitters
    double maxRadius = 0, maxRadiusVariance = 0;
    double minRadius = 0, minRadiusVariance = 0;
    double rotatePerSecond = 0, rotatePerSecondVariance = 0;

    double startSize = 10, startSizeVariance = 0;
    double endSize = 10, endSizeVariance = 0;
    double rotationStart = 0, rotationStartVariance = 0;
    double rotationEnd = 0, rotationEndVariance = 0;

    Color startColor, startColorVariance{0, 0, 0, 0};
    Color endColor, endColorVariance{0, 0, 0, 0};

    int blendSource = ONE;
    int blendDestination = ONE_MINUS_SRC_ALPHA;

    // Parses the XML; `name` (the file's name) heads error messages.
    static ParticleConfig parse(std::string_view xml, const std::string& name = "particle configuration");
};

}  // namespace particles
