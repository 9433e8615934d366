#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/destroyer/IDestroyable.h"
#include "graphics/vector/FrameData.h"
#include "vector/BitmapData.h"
#include "vector/Sprite.h"

namespace game {

// Plays rasterized frames of a classic clip: one bitmap child shows the
// current frame at its offset. The frames belong to the rasterizer's cache.
class RasterAnimation : public vector::Sprite, public IDestroyable {
public:
    RasterAnimation(std::vector<std::shared_ptr<FrameData>> frames, std::string animationName, bool useEnterFrame = false);

    // One frame further on every frame of the stage.
    void play() { playing_ = true; }
    // Plays and stops after the last frame, then calls `onComplete`.
    void playOnce(std::function<void()> onComplete = nullptr);
    void pause() { playing_ = false; }
    void nextFrame() { showFrame(currentFrame_ + 1); }
    void previousFrame() { showFrame(currentFrame_ - 1); }
    void gotoFrame(int frame) { showFrame(frame); }
    // Wrapping goes to the first frame carrying `label` (1 when none does).
    void loopByLabel(const std::string& label);

    int totalFrames() const { return static_cast<int>(frames_.size()); }
    int currentFrame() const { return currentFrame_; }
    bool isPlaying() const { return playing_; }
    const std::string& animationName() const { return animationName_; }
    int loopFrame() const { return loopFrame_; }
    std::shared_ptr<FrameData> currentFrameData() const;
    std::string currentLabel() const;
    const std::shared_ptr<vector::Bitmap>& bitmap() const { return bitmap_; }

    void advanceFrame() override;
    void destroy() override;

private:
    void showFrame(int i);
    std::vector<std::shared_ptr<FrameData>> frames_;
    std::string animationName_;
    std::shared_ptr<vector::Bitmap> bitmap_;
    int currentFrame_ = 0;
    bool playing_ = false;
    bool once_ = false;
    std::function<void()> onComplete_;
    int loopFrame_ = 1;
    std::map<std::string, int> labels_;
};

}  // namespace game
