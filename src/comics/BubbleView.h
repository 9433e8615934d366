#pragma once

#include <functional>
#include <memory>
#include <string>

#include "anim/ClipParts.h"
#include "anim/MovieClip.h"
#include "display/DisplayObjectContainer.h"
#include "display/Mesh.h"
#include "tween/Tween.h"

namespace game {

// A bubble's tail, drawn pointing down-left (orientation 3) and mirrored for
// the other corners: 1 top right, 2 top left, 3 bottom left, 4 bottom right.
class BubbleTailView : public display::Sprite {
public:
    static constexpr const char* LINKAGE = "ComicsBubbleTail";

    BubbleTailView();
    int orientation() const { return orientation_; }
    void setOrientation(int value);

private:
    std::shared_ptr<anim::MovieClip> clip_;
    int orientation_ = 3;
};

// A speech bubble: a nine-sliced base that widens from a stub to its full width
// (to the right, or leftwards from its position), then shows its text and tail.
class BubbleView : public display::Sprite {
public:
    static constexpr const char* LINKAGE = "ComicsBubble";
    static constexpr double BASE_START_WIDTH = 46;
    static constexpr double TAIL_BASE_WIDTH = 91;
    static constexpr double GRID_X = 16, GRID_Y = 18, GRID_WIDTH = 30, GRID_HEIGHT = 29;
    static constexpr double TAIL_OFFSET_X = 20, TAIL_OFFSET_Y = 10;
    // The label's top below the bubble's; the text keeps this gutter (the
    // rim's width, the grid's x) from each edge of the bubble.
    static constexpr double LABEL_Y = 10;
    static constexpr double TEXT_GUTTER = GRID_X;

    BubbleView(double width, double height, bool expandLeft = false);
    ~BubbleView() override;

    void setTail(int value, bool reverse, double offset);
    // Widens to the full width in `time` seconds (at once when 0), then shows the text.
    void expand(double time, const std::string& text, std::function<void()> callback = {});
    void dispose() override;

    bool expanded() const { return expanded_; }
    const std::shared_ptr<display::Image>& base() const { return base_; }
    anim::ClipTextField* label() const { return label_; }
    const std::shared_ptr<BubbleTailView>& tail() const { return tail_; }

private:
    void finalise(const std::string& text, const std::function<void()>& callback);

    std::shared_ptr<anim::MovieClip> clip_;
    std::shared_ptr<display::Image> base_;
    anim::ClipTextField* label_ = nullptr;
    std::shared_ptr<BubbleTailView> tail_;
    double width_, height_;
    bool expandLeft_;
    bool expanded_ = false;
    tween::Tween baseTween_;
};

}  // namespace game
