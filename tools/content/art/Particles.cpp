// Particle effects as emitter configurations (".pex" XML): sparkles round stars
// and coins, the trail behind a flying card and a firework burst. The particle
// picture itself comes from the clip that shows the effect.
#include "art/Art.h"

#include <cstdio>
#include <sstream>
#include <string>

namespace content::art {

namespace {

struct Emitter {
    const char* name;
    int type;  // 0 gravity, 1 radial
    int maxParticles;
    double duration, lifespan, lifespanVariance;
    double angle, angleVariance, speed, speedVariance;
    double gravityY, radialAcceleration, tangentialAcceleration;
    double sourceVariance;
    double startSize, startSizeVariance, endSize;
    double maxRadius, minRadius, rotatePerSecond;
    double startColor[4], endColor[4];
    int blendDestination;
};

std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4g", v);
    return buf;
}

std::string pex(const Emitter& e) {
    std::ostringstream x;
    auto value = [&](const char* element, double v) { x << "  <" << element << " value=\"" << number(v) << "\"/>\n"; };
    auto point = [&](const char* element, double px, double py) {
        x << "  <" << element << " x=\"" << number(px) << "\" y=\"" << number(py) << "\"/>\n";
    };
    auto color = [&](const char* element, const double* c) {
        x << "  <" << element << " red=\"" << number(c[0]) << "\" green=\"" << number(c[1]) << "\" blue=\""
          << number(c[2]) << "\" alpha=\"" << number(c[3]) << "\"/>\n";
    };
    const double none[4] = {0, 0, 0, 0};
    x << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<particleEmitterConfig>\n";
    value("emitterType", e.type);
    value("maxParticles", e.maxParticles);
    value("duration", e.duration);
    point("sourcePosition", 0, 0);
    point("sourcePositionVariance", e.sourceVariance, e.sourceVariance);
    value("particleLifeSpan", e.lifespan);
    value("particleLifespanVariance", e.lifespanVariance);
    value("angle", e.angle);
    value("angleVariance", e.angleVariance);
    value("speed", e.speed);
    value("speedVariance", e.speedVariance);
    point("gravity", 0, e.gravityY);
    value("radialAcceleration", e.radialAcceleration);
    value("radialAccelVariance", 0);
    value("tangentialAcceleration", e.tangentialAcceleration);
    value("tangentialAccelVariance", 0);
    value("maxRadius", e.maxRadius);
    value("maxRadiusVariance", e.maxRadius * 0.2);
    value("minRadius", e.minRadius);
    value("minRadiusVariance", 0);
    value("rotatePerSecond", e.rotatePerSecond);
    value("rotatePerSecondVariance", e.rotatePerSecond * 0.3);
    value("startParticleSize", e.startSize);
    value("startParticleSizeVariance", e.startSizeVariance);
    value("finishParticleSize", e.endSize);
    value("finishParticleSizeVariance", 0);
    value("rotationStart", 0);
    value("rotationStartVariance", 180);
    value("rotationEnd", 0);
    value("rotationEndVariance", 180);
    color("startColor", e.startColor);
    color("startColorVariance", none);
    color("finishColor", e.endColor);
    color("finishColorVariance", none);
    value("blendFuncSource", 1);
    value("blendFuncDestination", e.blendDestination);
    x << "</particleEmitterConfig>\n";
    return x.str();
}

}  // namespace

void makeParticles(Output& out) {
    const int additive = 1, normal = 0x303;
    const Emitter emitters[] = {
        // name, type, max, duration, life, lifeVar, angle, angleVar, speed, speedVar, gravityY, radial, tangential,
        // sourceVar, startSize, startSizeVar, endSize, maxRadius, minRadius, rotatePerSecond, start, end, blend
        {"sparkles", 0, 60, 0.6, 0.8, 0.3, 270, 180, 90, 40, 120, 0, 0, 12, 18, 6, 2, 0, 0, 0,
         {1, 0.9, 0.45, 1}, {1, 0.7, 0.2, 0}, additive},
        {"card_trail", 0, 80, -1, 0.5, 0.15, 0, 180, 20, 10, 0, 0, 0, 10, 22, 6, 4, 0, 0, 0,
         {1, 1, 0.85, 0.8}, {1, 0.85, 0.4, 0}, additive},
        {"firework", 1, 120, 0.25, 1.1, 0.3, 0, 180, 0, 0, 0, 0, 0, 0, 16, 6, 3, 180, 0, 40,
         {1, 0.55, 0.25, 1}, {1, 0.95, 0.5, 0}, additive},
        // The trail behind the last of a flight of coins.
        {"winPopupCoins", 0, 70, -1, 0.55, 0.2, 0, 180, 25, 15, 40, 0, 0, 6, 18, 6, 3, 0, 0, 0,
         {1, 0.92, 0.5, 1}, {1, 0.75, 0.2, 0}, additive},
        // The level HUD: a star's or the score's blink, the streak meter's
        // cool-down, the wild-card button's explosion and the flying wild card's trail.
        {"starMeterBlink", 1, 60, 0.35, 0.9, 0.3, 0, 180, 0, 0, 0, 0, 0, 0, 22, 6, 4, 70, 0, 90,
         {1, 0.95, 0.55, 1}, {1, 0.8, 0.3, 0}, additive},
        {"StreakMeterExplosion", 0, 70, 0.3, 0.8, 0.25, 270, 180, 160, 60, 200, 0, 0, 10, 20, 6, 4, 0, 0, 0,
         {1, 0.6, 0.2, 1}, {0.9, 0.2, 0.6, 0}, additive},
        {"wildCardExplode", 0, 60, 0.25, 0.7, 0.2, 270, 180, 220, 60, 150, 0, 0, 12, 18, 6, 3, 0, 0, 0,
         {0.7, 1, 1, 1}, {0.4, 0.6, 1, 0}, additive},
        {"wildCardFly", 0, 90, -1, 0.45, 0.15, 0, 180, 25, 10, 0, 0, 0, 8, 20, 6, 3, 0, 0, 0,
         {0.75, 1, 1, 0.9}, {0.5, 0.7, 1, 0}, additive},
        // The victory character's two bursts of sparks.
        {"winAnimation1", 0, 90, -1, 1.2, 0.4, 270, 70, 260, 90, 220, 0, 0, 30, 26, 10, 6, 0, 0, 0,
         {1, 0.9, 0.4, 1}, {1, 0.5, 0.6, 0}, additive},
        {"winAnimation2", 0, 60, -1, 1.4, 0.4, 270, 180, 120, 60, 60, 0, 0, 60, 20, 8, 4, 0, 0, 0,
         {0.6, 0.9, 1, 1}, {1, 1, 1, 0}, additive},
        // The trail of a played card flying to the streak meter.
        {"StreakMeterCardParticle", 0, 80, -1, 0.45, 0.15, 0, 180, 30, 15, 0, 0, 0, 8, 22, 8, 3, 0, 0, 0,
         {1, 0.85, 0.4, 1}, {1, 0.45, 0.15, 0}, additive},
        // The map: the glow round the current level, the burst as a level opens
        // and the sparks of the totem rising.
        {"currentLevelIdle", 0, 24, -1, 1.2, 0.4, 270, 40, 18, 8, -10, 0, 0, 14, 12, 4, 2, 0, 0, 0,
         {1, 0.95, 0.6, 0.9}, {1, 0.85, 0.3, 0}, additive},
        {"levelOpeningExplosion", 1, 50, 0.3, 0.8, 0.2, 0, 180, 0, 0, 0, 0, 0, 0, 16, 6, 3, 60, 0, 80,
         {1, 0.9, 0.5, 1}, {1, 0.6, 0.2, 0}, additive},
        {"mapTotem", 0, 40, 0.5, 0.9, 0.3, 270, 60, 120, 40, 160, 0, 0, 10, 16, 6, 3, 0, 0, 0,
         {0.8, 1, 0.6, 1}, {1, 0.8, 0.3, 0}, additive},
        {"coins_burst", 0, 40, 0.3, 0.9, 0.2, 270, 60, 260, 80, 600, 0, 0, 4, 20, 4, 12, 0, 0, 0,
         {1, 0.85, 0.3, 1}, {0.9, 0.6, 0.1, 0.2}, normal},
    };
    for (const Emitter& e : emitters) out.addResource(e.name, {out.addFile(e.name, "pex", pex(e))});
}

}  // namespace content::art
