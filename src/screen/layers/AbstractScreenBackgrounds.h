#pragma once

#include "screen/layers/IDisplayContent.h"
#include "vector/Sprite.h"

namespace game {

// Backgrounds the web build can draw around the game area in a large browser
// window; `update` gets the window's size and the game's position.
class AbstractWidescreenBg : public vector::Sprite, public IDisplayContent {
public:
    std::vector<DisplayNode> contentList() override { return {classicNode(sharedSelf())}; }
    virtual void update(double windowWidth, double windowHeight, double gameX, double gameY) {}
};

// The same in fullscreen, with the game's scale and height.
class AbstractFullscreenBg : public vector::Sprite, public IDisplayContent {
public:
    std::vector<DisplayNode> contentList() override { return {classicNode(sharedSelf())}; }
    virtual void update(double fullWidth, double fullHeight, double gameX, double gameY, double gameScale,
                        double gameHeight) {}
};

}  // namespace game
