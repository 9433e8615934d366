#pragma once

#include <memory>

#include "screen/layers/IDisplayContent.h"

namespace game {

// What the layer manager is built with. The application answers the design
// size 870 x 670 and false, false, false, 0, none, none for the rest.
class ILayerManagerConfig {
public:
    virtual ~ILayerManagerConfig() = default;
    virtual double GAME_WIDTH() const = 0;
    virtual double GAME_HEIGHT() const = 0;
    // Answered to the hosting page (web).
    virtual bool isWidescreenGame() const = 0;
    virtual bool isWidescreenIframe() const = 0;
    // Masks the game area in fullscreen (web).
    virtual bool isFullscreenMaskRect() const = 0;
    virtual double resizeOffsetX() const = 0;
    // Backgrounds drawn around the game area in a large window or in fullscreen (web); none here.
    virtual std::shared_ptr<IDisplayContent> fullscreenBg() const { return nullptr; }
    virtual std::shared_ptr<IDisplayContent> widescreenBg() const { return nullptr; }
};

}  // namespace game
