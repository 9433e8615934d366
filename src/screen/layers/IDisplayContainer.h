#pragma once

#include "screen/layers/DisplayNode.h"

namespace game {

// One container of one display tree. Each operation acts only on objects of
// its own tree and ignores every other object without a message.
class IDisplayContainer {
public:
    virtual ~IDisplayContainer() = default;
    // Appends the object on top, or inserts it lowest with `toBottom`.
    virtual void addContent(const DisplayNode& object, bool toBottom = false) = 0;
    // Removes the object when it is a child of this container.
    virtual void removeContent(const DisplayNode& object) = 0;
    // Makes the object the topmost child when it is a child of this container.
    virtual void moveContentToTop(const DisplayNode& object) = 0;
};

}  // namespace game
