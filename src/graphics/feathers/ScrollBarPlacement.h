#pragma once

#include <string>

#include "ui/ScrollContainer.h"

namespace game {

// The game's placement of a scroll container's bars: centred beside (or
// under) the visible area, inside or outside its edges, optionally sized to it.
struct ScrollBarPlacement {
    bool scaleScrollBars = false;
    bool scrollBarInside = true;
    // Where the vertical bar stands: "right" or "left".
    std::string verticalScrollBarPosition = "right";
    // Space left free at each end of a sized bar.
    float scrollBarPadding = 0;
    // Bars whose own length is not set are sized too.
    bool sizeUnsetBars = false;

    // Lays out the container's children: background, touch blocker, view
    // port (at its offsets less the scroll positions), then the bars.
    void layout(ui::ScrollContainer& container, display::DisplayObject* viewPort, display::Quad* blocker,
                ui::ScrollBar* horizontal, ui::ScrollBar* vertical, const std::string& displayMode) const;
};

}  // namespace game
