#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "display/Bitmap.h"
#include "display/ColorMatrixFilter.h"
#include "display/DisplayObject.h"
#include "display/Painter.h"

namespace game {

// Pictures of the current screen, for the hosting page's pause overlay.
// `content` is what to draw: the whole stage (with dialogs) or only the shown
// layer; the hub chooses it. With no content the picture stays white.
class Screenshot {
public:
    static constexpr int GAME_WIDTH = 870;
    static constexpr int GAME_HEIGHT = 670;

    // A GAME_WIDTH × GAME_HEIGHT picture, white under the content.
    static display::Bitmap original(const std::shared_ptr<display::Painter>& painter, display::DisplayObject* content);
    // `original` scaled by `scale`, greyed and darkened by a colour adjustment,
    // blurred by trunc(blur × scale) over a frame of `frameColor` that reaches
    // the blur's width beyond each edge.
    static display::Bitmap blurred(const std::shared_ptr<display::Painter>& painter, display::DisplayObject* content,
                                   float scale = 1, float blur = 20, float brightness = -120, float contrast = -50,
                                   uint32_t frameColor = 0);
    // The quarter-size blurred picture as JPEG (quality 90) in Base64 text.
    static std::string jpgString(const std::shared_ptr<display::Painter>& painter, display::DisplayObject* content);

    // The colour adjustment in the classic units: brightness an offset on the
    // 0…255 scale, contrast −100…100 around mid grey, saturation −100 (grey) … 100
    // where 0 means grey as the pause overlay uses it, hue in degrees.
    static display::ColorMatrixFilter::Matrix20 adjustColor(float brightness, float contrast, float saturation = 0,
                                                            float hue = 0);
};

}  // namespace game
