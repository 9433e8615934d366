#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "core/destroyer/Destroyer.h"
#include "display/DisplayObjectContainer.h"
#include "game_view/field/ViewComponentData.h"

namespace game {

struct OverlayServices;

// The streak meter's effects outside the HUD: a trail of particles that
// carries each played card to the meter's next checkpoint, and the label that
// announces a streak bonus. It takes no touches. Everything it starts dies
// with it; after destroy no callback runs.
class StreakEffectOverlay : public display::Sprite {
public:
    static constexpr const char* PARTICLE_CARD_EFFECT = "StreakMeterCardParticle";
    static constexpr double CARD_EFFECT_SPEED = 1300;
    static constexpr int64_t PARTICLES_LIFE_MS = 1000;
    static constexpr double TITLE_WIDTH = 600;

    explicit StreakEffectOverlay(std::shared_ptr<const OverlayServices> services = {});
    ~StreakEffectOverlay() override;

    // The card's trail to the checkpoint; the callback when it arrives.
    void streakUpdate(const ViewComponentData& checkpoint, const ViewComponentData& card, uint32_t step,
                      std::function<void()> callback);
    // The bonus label, when the bonus is above 0.
    void checkpointAchieved(const ViewComponentData& card, uint32_t bonus);
    // The time a trail of that length takes.
    static double flightTime(double distance);
    void destroy();
    int flightsUnderWay() const { return flights_; }

private:
    std::shared_ptr<const OverlayServices> services_;
    std::shared_ptr<Destroyer> destroyer_ = std::make_shared<Destroyer>();
    int flights_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool destroyed_ = false;
};

}  // namespace game
