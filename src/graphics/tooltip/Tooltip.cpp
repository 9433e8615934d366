/*
 * Lays out and fades one hover label around a fixed arrow point. The setters for text, direction
 * and position end in align(), which returns early while the tooltip is hidden, so they may be
 * called in any order before setTooltipVisible(true) does the real layout. The sprite itself sits
 * on the target point; the fade moves only the clip inside it, and keeping within the game area
 * moves only the label and background. The game size is shared by all tooltips.
 */
#include "graphics/tooltip/Tooltip.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "screen/stage3d/StarlingEnv.h"

namespace game {

namespace {
double gameWidth = 870;
double gameHeight = 670;
std::function<std::pair<double, double>()>& gameSizeSource() {
    static std::function<std::pair<double, double>()> source;
    return source;
}
}  // namespace

// From then on each alignment on a stage overwrites the size given to setGameSize. An empty
// function removes the source and leaves the last size in force.
void Tooltip::setGameSizeSource(std::function<std::pair<double, double>()> source) {
    gameSizeSource() = std::move(source);
}

void Tooltip::setGameSize(double width, double height) {
    gameWidth = width;
    gameHeight = height;
}

Tooltip::Tooltip(std::shared_ptr<vector::MovieClip> clip, const std::string& label, const std::string& name, int x,
                 int y, int arrowDirection)
    : clip_(std::move(clip)) {
    // Hidden first, so that the align() calls of the setters below return at once.
    setVisible(false);
    if (clip_) {
        addChild(clip_);
        // These pointers do not own the children. A child of another class gives null, and the
        // code using it then skips it.
        label_ = dynamic_cast<vector::TextField*>(clip_->getChildByName("label").get());
        arrow_ = dynamic_cast<vector::MovieClip*>(clip_->getChildByName("arrow").get());
        bg_ = clip_->getChildByName("bg").get();
        clip_->setMouseEnabled(false);
        clip_->setMouseChildren(false);
    }
    setName(name);
    setTooltipX(x);
    setTooltipY(y);
    setDirection(arrowDirection);
    setText(label);
    setMouseEnabled(false);
    setMouseChildren(false);
}

Tooltip::~Tooltip() {
    if (auto tweens = StarlingEnv::tweens(); tweens && clip_) tweens->killTweensOf(clip_.get());
}

void Tooltip::setText(const std::string& text) {
    if (label_) {
        label_->setText(text);
        // The size is measured from the new text, so the text must be set first: a text 50 wide
        // gives a field 58 wide.
        label_->setWidth(label_->textWidth() + 8);
        label_->setHeight(label_->textHeight() + 4);
    }
    align();
}

void Tooltip::setDirection(int direction) {
    direction_ = direction;
    if (arrow_) {
        // The direction constants double as quarter turns and frame numbers: DIRECTION_LEFT (3)
        // turns the arrow by 270 degrees and shows frame 4.
        arrow_->setRotation(90.0f * direction);
        arrow_->gotoAndStop(direction + 1);
    }
    align();
}

void Tooltip::setTooltipX(double x) {
    setX(static_cast<float>(std::trunc(x)));
    align();
}

void Tooltip::setTooltipY(double y) {
    setY(static_cast<float>(std::trunc(y)));
    align();
}

void Tooltip::setTooltipVisible(bool visible) {
    if (!visible) {
        setVisible(false);
        return;
    }
    setVisible(true);
    if (!clip_) return;
    auto tweens = StarlingEnv::tweens();
    // A fade still running from an earlier show would go on moving the clip against this one.
    if (tweens) tweens->killTweensOf(clip_.get());
    clip_->setX(0);
    clip_->setY(0);
    // Must run while the clip is at 0,0: align() converts through the clip's position, so a fade
    // offset would shift the limits.
    align();
    // Starts 12 px further from the target and slides onto it as it appears.
    fadeX_ = direction_ == DIRECTION_RIGHT ? -FADE_OFFSET : direction_ == DIRECTION_LEFT ? FADE_OFFSET : 0;
    // With DIRECTION_UP the box lies below the target, so the clip starts at y = 12 and rises to
    // 0.
    fadeY_ = direction_ == DIRECTION_UP ? FADE_OFFSET : direction_ == DIRECTION_DOWN ? -FADE_OFFSET : 0;
    clip_->setAlpha(0);
    clip_->setX(static_cast<float>(fadeX_));
    clip_->setY(static_cast<float>(fadeY_));
    if (!tweens) {
        clip_->setAlpha(1);
        clip_->setX(0);
        clip_->setY(0);
        return;
    }
    // The accessors hold a bare pointer that does not keep the clip alive; the destructor kills
    // these tweens before releasing clip_.
    vector::MovieClip* c = clip_.get();
    tweens->to(clip_, FADE_TIME)
        .delay(FADE_DELAY)
        .prop("alpha", [c] { return double(c->alpha()); }, [c](double v) { c->setAlpha(static_cast<float>(v)); }, 1)
        .prop("x", [c] { return double(c->x()); }, [c](double v) { c->setX(static_cast<float>(v)); }, 0)
        .prop("y", [c] { return double(c->y()); }, [c](double v) { c->setY(static_cast<float>(v)); }, 0);
}

void Tooltip::align() {
    if (!visible() || !label_ || !clip_) return;
    const double w = label_->width(), h = label_->height();
    // The label's corner from the box's origin, past the arrow on its side.
    vector::Point corner{0, 0};
    switch (direction_) {
        case DIRECTION_RIGHT: corner = {float(-w - 16), float(-h / 2)}; break;
        case DIRECTION_DOWN: corner = {float(-w / 2), float(-h - 13)}; break;
        case DIRECTION_LEFT: corner = {16, float(-h / 2)}; break;
        default: corner = {float(-w / 2), 12}; break;
    }
    // Inside the game area, in the overlay's units (the game's design units,
    // whatever the classic stage's scale); the lower bound first, so a too
    // small area keeps the upper one.
    vector::DisplayObjectContainer* area = parent();
    if (area && const_cast<Tooltip*>(this)->stage()) {
        if (gameSizeSource()) std::tie(gameWidth, gameHeight) = gameSizeSource()();
        vector::Point inArea = area->globalToLocal(clip_->localToGlobal(corner));
        double gx = std::max<double>(inArea.x, AREA_MARGIN);
        // With an area 870 wide and a label 100 wide, x ends between 16 and 754.
        gx = std::min(gx, gameWidth - AREA_MARGIN - w);
        double gy = std::max<double>(inArea.y, AREA_MARGIN);
        gy = std::min(gy, gameHeight - AREA_MARGIN - h);
        corner = clip_->globalToLocal(area->localToGlobal(vector::Point{float(gx), float(gy)}));
    }
    const double x = corner.x, y = corner.y;
    label_->setX(static_cast<float>(std::trunc(x)));
    label_->setY(static_cast<float>(std::trunc(y) + 1));
    if (bg_) {
        // Placed by the label's centre, so the extra 14 and 7 spread evenly around the label when
        // the art's origin is in its middle.
        bg_->setX(static_cast<float>(x + w / 2));
        bg_->setY(static_cast<float>(y + h / 2));
        bg_->setWidth(static_cast<float>(w + 14));
        bg_->setHeight(static_cast<float>(h + 7));
    }
}

}  // namespace game
