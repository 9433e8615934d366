#pragma once

#include <memory>
#include <vector>

#include "game_management/module/outside/IGameHUDView.h"
#include "game_management/module/standin/StandInGameLayer.h"
#include "game_management/module/standin/StandInViews.h"
#include "mvc/IView.h"

namespace mvc {
class MediatorMap;
}

namespace game::totem {

// Stand-ins for the totem round's views, for tools and the module's tests: a
// field whose slots are touched by `click`, and a background, HUD and overlay
// that draw nothing. Their mediators answer on the next frame with what the
// real views post once their animations have run, so a round plays to its end
// through the context alone.
class StandInTotemFieldView : public mvc::IView {
public:
    // Touches a face-down slot (as the card sprite's click would).
    void click(int32_t slot);
    std::function<void(int32_t)> onClick;
    bool locked = true;
    // The cards shown, slot by slot, in the order they were opened.
    std::vector<std::pair<int32_t, std::string>> opened;
};
class StandInTotemBackgroundView : public mvc::IView {};
class StandInTotemOverlayView : public mvc::IView {};
class StandInTotemHUDView : public mvc::IView, public IGameHUDView {
public:
    bool isVisible() const override { return visible; }
    bool visible = false;
};

// The layer with the four stand-in views: background, field, HUD, overlay.
std::shared_ptr<StandInGameLayer> makeStandInTotemLayer();
void mapStandInTotemMediators(mvc::MediatorMap& map);

}  // namespace game::totem
