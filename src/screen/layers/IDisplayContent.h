#pragma once

#include <vector>

#include "screen/layers/DisplayNode.h"

namespace game {

// Something shown on screen as a list of display objects of either tree, in
// the order in which they are added, removed and raised.
class IDisplayContent {
public:
    virtual ~IDisplayContent() = default;
    virtual std::vector<DisplayNode> contentList() = 0;
};

// Turns input on or off for a whole dialog or layer.
class IAbstractDisplayObject {
public:
    virtual ~IAbstractDisplayObject() = default;
    virtual void setInteractionEnabled(bool value) = 0;
};

}  // namespace game
