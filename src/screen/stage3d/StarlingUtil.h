#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/DisplayObjectContainer.h"
#include "display/Point.h"

namespace game {

// Small helpers of the GPU display list.
class StarlingUtil {
public:
    // Moves a child that has a parent into `container` without moving it on
    // screen; added at `index` when given, else on top.
    static void addInSamePlace(const std::shared_ptr<display::DisplayObject>& child,
                               display::DisplayObjectContainer& container, std::optional<int> index = std::nullopt);
    // The named part of the parent (animation parts take their place from each drawn frame).
    static display::DisplayObject* getChildAndUpdate(display::DisplayObject& parent, const std::string& childName);
    // Listens for touches on the object: `click` when a touch on it ended, then
    // `rollOver` when the pointer came over it, or `rollOut` on every event
    // without a hovering touch. Answers a function that removes the listener.
    static std::function<void()> rollAndClickHandler(const std::shared_ptr<display::DisplayObject>& object,
                                                     std::function<void()> rollOver, std::function<void()> rollOut,
                                                     std::function<void()> click);
    // A three-frame clip as a bare button: hand cursor, frame 1; a hover shows
    // frame 2 (hover sound), an ended touch frame 1, a began touch frame 3 (click sound).
    static void createButton(const std::shared_ptr<display::DisplayObject>& target);
    // Moves an animation text field's pivot to the middle of its text, keeping it in place.
    static void centerTextPivotPoint(display::DisplayObject& textField);
    // Every object below the container whose hit test at the global point succeeds, depth first.
    static std::vector<display::DisplayObject*> getObjectsUnderPoint(display::DisplayObjectContainer& container,
                                                                     const display::Point& globalPoint);
    // "left", "center", "right" and "justify" as they are; anything else none.
    static std::optional<std::string> flashTFAlignToStarling(const std::string& align);
};

// Vertical centring of animation text fields.
class GAFTextFieldUtils {
public:
    // Moves the field down by half its free height (rounded, halves up) when the text fits.
    static void verticalAlignCenter(display::DisplayObject& textField);
};

}  // namespace game
