#pragma once

#include "game_management/module/standin/StandInViews.h"

namespace game {

// The HUD's part of a won round's end while the level HUD does not exist: it
// turns the coins record the round's command made into the record the
// victory sequence reads, with a star meter that draws nothing (its stars and
// score stand at the top of the screen), and passes it on to the overlay.
class StandInHUDRelayMediator : public StandInHUDMediator {
public:
    explicit StandInHUDRelayMediator(mvc::Injector& injector) : StandInHUDMediator(injector) {}
    void initialize() override;
};

}  // namespace game
