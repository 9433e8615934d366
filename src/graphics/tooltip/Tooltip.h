#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <string>

#include "vector/MovieClip.h"
#include "vector/Sprite.h"
#include "vector/TextField.h"

namespace game {

// The one hover box on the classic display list: a label on a background with
// an arrow at the box's origin, which is the point it points at. It fades in
// after a short delay each time it is shown, and keeps its label inside the
// game area while the arrow stays at the target.
class Tooltip : public vector::Sprite {
public:
    // The way the arrow points; the box lies on the other side of the target.
    static constexpr int DIRECTION_UP = 0;
    static constexpr int DIRECTION_RIGHT = 1;
    static constexpr int DIRECTION_DOWN = 2;
    static constexpr int DIRECTION_LEFT = 3;
    static constexpr const char* CLIP_NAME = "Tooltip";
    static constexpr double FADE_DELAY = 0.3;
    static constexpr double FADE_TIME = 0.25;
    static constexpr double FADE_OFFSET = 12;
    // The label keeps this far inside the game area.
    static constexpr double AREA_MARGIN = 16;

    // `clip` is the box's art (children `label`, `arrow` and `bg`); null leaves the box empty.
    Tooltip(std::shared_ptr<vector::MovieClip> clip, const std::string& label, const std::string& name, int x, int y,
            int arrowDirection = DIRECTION_UP);
    ~Tooltip() override;

    void setText(const std::string& text);
    void setDirection(int direction);
    void setTooltipX(double x);
    void setTooltipY(double y);
    // Shown: aligned, then faded in from 12 px away after the delay (again on
    // every show); hidden at once.
    void setTooltipVisible(bool visible);

    // The game area the label is kept in: its width and height in stage units
    // (870 x 670 until set; a source, when set, is asked at each alignment).
    static void setGameSize(double width, double height);
    static void setGameSizeSource(std::function<std::pair<double, double>()> source);

    vector::MovieClip* clip() const { return clip_.get(); }
    vector::TextField* label() const { return label_; }
    vector::MovieClip* arrow() const { return arrow_; }
    vector::DisplayObject* bg() const { return bg_; }
    int direction() const { return direction_; }

private:
    void align();

    std::shared_ptr<vector::MovieClip> clip_;
    vector::TextField* label_ = nullptr;
    vector::MovieClip* arrow_ = nullptr;
    vector::DisplayObject* bg_ = nullptr;
    int direction_ = DIRECTION_UP;
    // The clip's offset during the fade, which tweens back to 0.
    double fadeX_ = 0, fadeY_ = 0;
};

}  // namespace game
