#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/destroyer/IDestroyable.h"
#include "vector/BitmapData.h"
#include "vector/MovieClip.h"

namespace game {

// One drawn frame of a classic clip: its bitmap and where the bitmap's top
// left lies in the clip's own coordinates.
class FrameData : public IDestroyable {
public:
    // Shared by every frame with nothing to draw: 1 by 1, fully transparent.
    static const std::shared_ptr<vector::BitmapData>& BLANK_FRAME_BMD();
    // The largest side a frame's bitmap may have.
    static constexpr int MAX_SIDE = 8192;
    // Draws `source` into `target` through `matrix` (the bitmap's own drawing by default).
    static inline std::function<void(vector::DisplayObject& source, vector::BitmapData& target, const vector::Matrix&)>
        drawer;

    // Draws the clip's current frame at its bounds for that frame.
    static std::shared_ptr<FrameData> createFromMC(vector::MovieClip& mc, int index);

    const std::shared_ptr<vector::BitmapData>& bmd() const { return bmd_; }
    int x() const { return x_; }
    int y() const { return y_; }
    int index() const { return index_; }
    const std::string& label() const { return label_; }
    bool blank() const { return bmd_ == BLANK_FRAME_BMD(); }
    // Disposes the bitmap (never the shared blank one).
    void destroy() override;

private:
    std::shared_ptr<vector::BitmapData> bmd_;
    int x_ = 0, y_ = 0, index_ = 0;
    std::string label_;
};

}  // namespace game
