#pragma once

#include "display/DisplayObject.h"
#include "runtime/Json.h"

namespace game {

class GameButton;

// Translates art of the GPU display list when a view has built it: a text
// field whose name contains "tf__" shows the localised string of the key that
// follows, a clip whose name contains "mc__" shows the frame labelled with the
// current language's code ("lang"), and game buttons get their labels as
// content properties, so that the texts survive the buttons' frame changes.
class LocalizationStarling {
public:
    static constexpr const char* TF_SPLITTER = "tf__";
    static constexpr const char* MC_SPLITTER = "mc__";
    // Clips with fewer frames are walked frame by frame inside game buttons.
    static constexpr int GAF_MC_MAX_FRAMES = 5;

    static void translateResources(display::DisplayObject* object);
    static void translateResources(GameButton* button);
    // The label map of a button's clip, as its content properties expect it.
    static runtime::Json buttonLabels(display::DisplayObject& target);
};

}  // namespace game
