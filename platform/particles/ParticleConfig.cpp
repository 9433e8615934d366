/*
 * Turns an emitter's XML into a ParticleConfig. parse loads the document, finds the root element
 * and asks a Reader for one setting after another, handing it the value to keep when the XML has
 * none. Malformed XML, an unreadable number or a value outside a checked range ends in a
 * ConfigError that starts with the given name.
 */
#include "particles/ParticleConfig.h"

#include <cmath>
#include <cstdlib>
#include <strings.h>

#include <pugixml.hpp>

namespace particles {
namespace {

// Looks settings up among the root's direct children. It keeps a reference to the name, so it must
// not outlive that string.
class Reader {
public:
    Reader(pugi::xml_node root, const std::string& name) : root_(root), name_(name) {}

    // An absent attribute gives the default, but text left over after the number is an error: "12
    // " gives 12, while "12px" throws.
    double attr(pugi::xml_node n, const char* element, const char* key, double dflt) const {
        pugi::xml_attribute a = n.attribute(key);
        if (!a) return dflt;
        std::string s = a.as_string();
        char* end = nullptr;
        double d = std::strtod(s.c_str(), &end);
        while (end && (*end == ' ' || *end == '\t')) ++end;
        // The empty string needs its own test because strtod stops at its terminator, just as it
        // does after a complete number. isfinite turns away "nan" and "inf", which strtod accepts.
        if (s.empty() || *end != '\0' || !std::isfinite(d))
            throw ConfigError(name_ + ": <" + element + "> has a bad " + key + " \"" + s + "\"");
        return d;
    }
    // Element names are matched without regard to case: tools differ in how they spell some.
    pugi::xml_node find(const char* element) const {
        // The first match wins; a repeated element is ignored.
        for (pugi::xml_node n : root_.children())
            if (strcasecmp(n.name(), element) == 0) return n;
        return {};
    }
    double value(const char* element, double dflt) const {
        pugi::xml_node n = find(element);
        return n ? attr(n, element, "value", dflt) : dflt;
    }
    // x and y come in holding their defaults, and each keeps its own if its attribute is absent:
    // gravity with only y="98" leaves gravityX at 0.
    void point(const char* element, double& x, double& y) const {
        if (pugi::xml_node n = find(element)) {
            x = attr(n, element, "x", x);
            y = attr(n, element, "y", y);
        }
    }
    // Channels fall back one by one: a startColor with only red="0.5" becomes 0.5, 1, 1, 1.
    void color(const char* element, Color& c) const {
        if (pugi::xml_node n = find(element)) {
            c.r = attr(n, element, "red", c.r);
            c.g = attr(n, element, "green", c.g);
            c.b = attr(n, element, "blue", c.b);
            c.a = attr(n, element, "alpha", c.a);
        }
    }

private:
    pugi::xml_node root_;
    const std::string& name_;
};

}  // namespace

ParticleConfig ParticleConfig::parse(std::string_view xml, const std::string& name) {
    pugi::xml_document doc;
    // The size goes along because a string_view need not end in a zero byte.
    pugi::xml_parse_result r = doc.load_buffer(xml.data(), xml.size());
    if (!r) throw ConfigError(name + ": " + r.description() + " at offset " + std::to_string(r.offset));
    pugi::xml_node root = doc.child("particleEmitterConfig");
    if (!root) throw ConfigError(name + ": no particleEmitterConfig element");
    Reader in(root, name);
    ParticleConfig c;
    // Whole numbers are checked while still doubles: a cast of one past int's range is undefined.
    const double type = in.value("emitterType", 0);
    // This also refuses fractions such as 0.5, so the cast below loses nothing.
    if (type != 0 && type != 1) throw ConfigError(name + ": emitterType must be 0 (gravity) or 1 (radial)");
    c.emitterType = static_cast<EmitterType>(static_cast<int>(type));
    double max = in.value("maxParticles", c.maxParticles);
    // The upper limit also bounds the memory ParticleSimulation reserves up front. Zero is
    // allowed.
    if (max < 0 || max > 100000) throw ConfigError(name + ": maxParticles must be 0 to 100000");
    // The cast drops a fraction: 99.9 gives 99.
    c.maxParticles = static_cast<int>(max);
    c.duration = in.value("duration", c.duration);
    in.point("sourcePosition", c.sourceX, c.sourceY);
    in.point("sourcePositionVariance", c.sourceVarianceX, c.sourceVarianceY);
    c.lifespan = in.value("particleLifeSpan", c.lifespan);
    c.lifespanVariance = in.value("particleLifespanVariance", c.lifespanVariance);
    c.angle = in.value("angle", c.angle);
    c.angleVariance = in.value("angleVariance", c.angleVariance);
    c.speed = in.value("speed", c.speed);
    c.speedVariance = in.value("speedVariance", c.speedVariance);
    in.point("gravity", c.gravityX, c.gravityY);
    c.radialAcceleration = in.value("radialAcceleration", c.radialAcceleration);
    // The XML shortens this name to "Accel", unlike the element above. An unmatched name is not
    // reported and just leaves the default, so a misspelling here would go unnoticed.
    c.radialAccelerationVariance = in.value("radialAccelVariance", c.radialAccelerationVariance);
    c.tangentialAcceleration = in.value("tangentialAcceleration", c.tangentialAcceleration);
    c.tangentialAccelerationVariance = in.value("tangentialAccelVariance", c.tangentialAccelerationVariance);
    c.maxRadius = in.value("maxRadius", c.maxRadius);
    c.maxRadiusVariance = in.value("maxRadiusVariance", c.maxRadiusVariance);
    c.minRadius = in.value("minRadius", c.minRadius);
    c.minRadiusVariance = in.value("minRadiusVariance", c.minRadiusVariance);
    c.rotatePerSecond = in.value("rotatePerSecond", c.rotatePerSecond);
    c.rotatePerSecondVariance = in.value("rotatePerSecondVariance", c.rotatePerSecondVariance);
    c.startSize = in.value("startParticleSize", c.startSize);
    c.startSizeVariance = in.value("startParticleSizeVariance", c.startSizeVariance);
    // What the XML calls "finish" is "end" in the struct.
    c.endSize = in.value("finishParticleSize", c.endSize);
    c.endSizeVariance = in.value("finishParticleSizeVariance", c.endSizeVariance);
    c.rotationStart = in.value("rotationStart", c.rotationStart);
    c.rotationStartVariance = in.value("rotationStartVariance", c.rotationStartVariance);
    c.rotationEnd = in.value("rotationEnd", c.rotationEnd);
    c.rotationEndVariance = in.value("rotationEndVariance", c.rotationEndVariance);
    in.color("startColor", c.startColor);
    in.color("startColorVariance", c.startColorVariance);
    in.color("finishColor", c.endColor);
    in.color("finishColorVariance", c.endColorVariance);
    auto blendFactor = [&](const char* element, int dflt) {
        const double f = in.value(element, dflt);
        // The range tests must come first, so that the cast only sees values an int can hold. 770
        // passes; 770.5 is cut to 770, differs and throws.
        if (f < 0 || f > 65535 || f != static_cast<double>(static_cast<int>(f)))
            throw ConfigError(name + ": " + element + " must be a blend factor (a whole number 0 to 65535)");
        return static_cast<int>(f);
    };
    c.blendSource = blendFactor("blendFuncSource", c.blendSource);
    c.blendDestination = blendFactor("blendFuncDestination", c.blendDestination);
    // Zero passes: ParticleSimulation then has an emission rate of 0 and emits nothing.
    if (c.lifespan < 0) throw ConfigError(name + ": particleLifeSpan must not be negative");
    return c;
}

}  // namespace particles
