#pragma once

#include "screen/layers/DisplayManagerLayer.h"
#include "display/Point.h"
#include "display/Rectangle.h"
#include "display/Stage.h"

namespace game {

// Owns the five display layers that span both trees, the content scale and
// the game position. The application's display manager builds `layers`,
// `dialogs` and `overlay` from one container per tree, so that within each
// tree screens lie below dialogs and dialogs below the overlay.
class IDisplayManager {
public:
    virtual ~IDisplayManager() = default;

    // Told once with the design size; nothing needs to happen on mobile.
    virtual void setStageSize(double width, double height) = 0;
    // Scales the roots of both trees by `scale` and makes the GPU stage and
    // its view port the screen's size; called on every size change.
    virtual void setContentSize(double scale, double screenWidth, double screenHeight) = 0;
    // Places the game area inside a larger browser window (web only).
    virtual void setGamePosition(double x, double y) = 0;
    virtual display::Point getGamePosition() const = 0;
    virtual void setGameMask(const display::Rectangle& rect) = 0;
    virtual void clearGameMask() = 0;

    // The native stage: its view port is the screen in pixels and it
    // dispatches the resize event and the key events.
    virtual display::Stage* originStage() const = 0;
    virtual DisplayManagerLayer& layers() = 0;
    virtual DisplayManagerLayer& dialogs() = 0;
    virtual DisplayManagerLayer& components() = 0;
    virtual DisplayManagerLayer& overlay() = 0;
    virtual DisplayManagerLayer& background() = 0;
};

}  // namespace game
