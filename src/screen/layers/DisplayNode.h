#pragma once

#include <any>
#include <memory>

#include "display/DisplayObject.h"
#include "vector/DisplayObject.h"

namespace game {

// One display object of either display tree, untyped so that one content list
// can be offered to the containers of both trees. A GPU object travels as a
// `std::shared_ptr<display::DisplayObject>`; each container takes only the
// objects of its own tree and ignores the rest.
using DisplayNode = std::any;

inline DisplayNode starlingNode(std::shared_ptr<display::DisplayObject> object) {
    return DisplayNode(std::move(object));
}

// The GPU object a node holds, or null for anything else.
inline std::shared_ptr<display::DisplayObject> asStarlingObject(const DisplayNode& node) {
    auto p = std::any_cast<std::shared_ptr<display::DisplayObject>>(&node);
    return p ? *p : nullptr;
}

inline DisplayNode classicNode(std::shared_ptr<vector::DisplayObject> object) { return DisplayNode(std::move(object)); }

// The classic object a node holds, or null for anything else.
inline std::shared_ptr<vector::DisplayObject> asClassicObject(const DisplayNode& node) {
    auto p = std::any_cast<std::shared_ptr<vector::DisplayObject>>(&node);
    return p ? *p : nullptr;
}

}  // namespace game
