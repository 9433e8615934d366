/*
 * Turns the current frame of a vector clip into a bitmap plus the offset where that bitmap
 * belongs, and releases it again. A frame that is empty or too large keeps the shared blank
 * bitmap, which is assigned before any size check so that a new frame has a bitmap in every case.
 */
#include "graphics/vector/FrameData.h"

#include <cmath>

#include "core/logger/Log.h"

namespace game {

const std::shared_ptr<vector::BitmapData>& FrameData::BLANK_FRAME_BMD() {
    static const auto blank = std::make_shared<vector::BitmapData>(1, 1, true, 0);
    return blank;
}

std::shared_ptr<FrameData> FrameData::createFromMC(vector::MovieClip& mc, int index) {
    auto frame = std::make_shared<FrameData>();
    const vector::Rectangle bounds = mc.getBounds(&mc);
    const int w = static_cast<int>(std::ceil(bounds.width)), h = static_cast<int>(std::ceil(bounds.height));
    frame->x_ = static_cast<int>(std::floor(bounds.x));
    frame->y_ = static_cast<int>(std::floor(bounds.y));
    frame->index_ = index;
    frame->label_ = mc.currentLabel();
    frame->bmd_ = BLANK_FRAME_BMD();
    if (w > 0 && h > 0) {
        if (w > MAX_SIDE || h > MAX_SIDE) {
            Log::w("FrameData", "2015 Invalid BitmapData: " + std::to_string(w) + " x " + std::to_string(h));
        } else {
            auto bmd = std::make_shared<vector::BitmapData>(w, h, true, 0);
            // With bounds.x = -3.4 the offset is -4, so the drawing moves by +4 and its left edge
            // lands at 0.6, inside the bitmap.
            const vector::Matrix m = vector::Matrix::translation(-float(frame->x_), -float(frame->y_));
            if (drawer) drawer(mc, *bmd, m);
            else bmd->draw(mc, m);
            frame->bmd_ = bmd;
        }
    }
    return frame;
}

void FrameData::destroy() {
    if (bmd_ && bmd_ != BLANK_FRAME_BMD()) bmd_->dispose();
    bmd_.reset();
    label_.clear();
}

}  // namespace game
