#pragma once

#include <memory>

#include "display/DisplayObjectContainer.h"
#include "display/Mesh.h"

namespace game {

// An overlay page's frame: the page is seen only to the right of a slanted line
// from (xTop, 0) to (xBottom, height), and a white divider runs along that line.
// The divider grows along the line with the track (0: a point at the top, 1: the
// whole edge and a divider's width beyond each end).
class OverlayView : public display::Sprite {
public:
    static constexpr double DIVIDER_WIDTH = 13.3;

    OverlayView(double xTop, double xBottom, double width, double height);

    // Puts the page under the divider.
    void addView(const std::shared_ptr<display::DisplayObject>& view);
    double barTrack() const { return barTrack_; }
    void setBarTrack(double value);

    const std::shared_ptr<display::Quad>& pageMask() const { return mask_; }
    const std::shared_ptr<display::Quad>& divider() const { return divider_; }

private:
    double xTop_, xBottom_, height_;
    double barTrack_ = 0;
    std::shared_ptr<display::Sprite> pages_;
    std::shared_ptr<display::Quad> mask_;
    std::shared_ptr<display::Quad> divider_;
};

}  // namespace game
