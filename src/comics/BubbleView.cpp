/*
 * Builds a speech bubble from a clip: a stretchable base, a label and an optional tail. The base
 * picture is taken out of the clip and replaced by a nine-sliced image that can widen without
 * distorting its rim. Label and tail stay hidden while `expand` widens the base; `finalise` then
 * sets the final geometry, shows the text and runs the callback. `setTail` comes before `expand`,
 * since `finalise` is what makes the tail visible. With `expandLeft_` the bubble covers x from
 * -width to 0, otherwise from 0 to width.
 */
#include "comics/BubbleView.h"

#include <algorithm>

#include "anim/FrameFilters.h"
#include "core/localization/Localization.h"
#include "display/TextField.h"
#include "screen/graphics/BitmapFontProvider.h"
#include "screen/stage3d/SMovieClip.h"
#include "screen/stage3d/StarlingEnv.h"

namespace game {

namespace {

// The bubbles' texts: in every language but English in the comics font, which
// has the letters of all of them, in its own size and colours (the label's
// alignments and leading stay). In every language the text is set inside the
// bubble's rim: the label's field is the whole bubble, the drawn text keeps a
// gutter of the rim's width on each side and shrinks when it would not fit.
void setBubbleText(anim::ClipTextField& label, double labelY) {
    const BitmapFontProvider::FormatFactory& replacer = BitmapFontProvider::comicsFontReplacer();
    // Decided when the bubble is built; the factory below keeps the choice by value.
    const bool comicsFont = replacer && Localization::locale().code() != VLocale::EN.code();
    label.setOwnRendererFactory([replacer, comicsFont, labelY](
                                    anim::ClipTextField& field) -> std::shared_ptr<display::DisplayObject> {
        std::shared_ptr<display::DisplayObject> drawn;
        if (comicsFont) {
            auto text = anim::makeBitmapText(field);
            TextFieldLook look;
            look.align = text->format().horizontalAlign;
            // When the replacer offers no format, the text keeps the one it was made with.
            if (std::optional<display::TextFormat> chosen = replacer(look)) {
                display::TextFormat format = *chosen;
                format.horizontalAlign = text->format().horizontalAlign;
                format.verticalAlign = text->format().verticalAlign;
                format.leading = text->format().leading;
                text->setFormat(format);
            }
            drawn = text;
        } else if (anim::ClipTextField::rendererFactory) {
            drawn = anim::ClipTextField::rendererFactory(field);  // the label's own font
        }
        if (auto* text = dynamic_cast<display::TextField*>(drawn.get())) {
            // The field starts `labelY` below the bubble's top and is as tall as the bubble.
            const double gutter = BubbleView::TEXT_GUTTER;
            // With a gutter of 10, a field of 200 by 80 leaves a text box of 180 by 60. The floor
            // of 1 keeps the box positive in very small bubbles.
            const double innerWidth = std::max(1.0, field.fieldWidth() - 2 * gutter);
            const double innerHeight = std::max(1.0, field.fieldHeight() - 2 * gutter);
            text->setBoxSize(float(innerWidth), float(innerHeight));
            text->setX(float(gutter));
            // The label already sits `labelY` below the bubble's top, so that is subtracted: the
            // text box starts exactly one gutter below the top.
            text->setY(float(gutter - labelY));
            text->setAutoScale(true);
        }
        return drawn;
    });
}

}  // namespace

BubbleTailView::BubbleTailView() {
    clip_ = SMovieClip::create(LINKAGE, false);
    if (clip_) {
        clip_->stop(true);
        addChild(clip_);
    }
    setTouchable(false);
}

void BubbleTailView::setOrientation(int value) {
    orientation_ = value;
    // The tail art is mirrored to fit the corner: 3 is drawn as it is, 2 is flipped vertically, 4
    // horizontally and 1 both ways.
    setScaleX(value == 2 || value == 3 ? 1.f : -1.f);
    setScaleY(value == 3 || value == 4 ? 1.f : -1.f);
}

BubbleView::BubbleView(double width, double height, bool expandLeft)
    : width_(width), height_(height), expandLeft_(expandLeft) {
    setTouchable(false);
    clip_ = SMovieClip::create(LINKAGE, false);
    std::shared_ptr<display::Texture> texture;
    if (clip_) {
        clip_->stop(true);
        addChild(clip_);
        label_ = clip_->textField("label");
        if (auto* image = clip_->image("bubble")) {
            // The texture is kept before the part is removed, because the base image is made from
            // it.
            texture = image->texture();
            clip_->removePart(image);
        }
    }
    // The base goes under the label as a nine-sliced picture of the clip's own texture.
    if (texture) {
        base_ = std::make_shared<display::Image>(texture);
        base_->setScale9Grid(display::Rectangle(float(GRID_X), float(GRID_Y), float(GRID_WIDTH), float(GRID_HEIGHT)));
        // Index 0 puts the base behind the clip, which still holds the label.
        addChildAt(base_, 0);
        base_->setSize(float(BASE_START_WIDTH), float(height_));
        base_->setX(expandLeft_ ? float(-BASE_START_WIDTH) : 0.f);
    }
    if (label_) {
        label_->setY(float(LABEL_Y));
        setBubbleText(*label_, LABEL_Y);
        label_->setVisible(false);
    }
}

BubbleView::~BubbleView() { baseTween_.kill(); }

void BubbleView::setTail(int value, bool reverse, double offset) {
    // 0 means no tail; `tail_` stays null and `finalise` skips it.
    if (value == 0) return;
    tail_ = std::make_shared<BubbleTailView>();
    tail_->setOrientation(value);
    const bool leftCorner = value == 2 || value == 3;
    // Corners 2 and 3 are measured from the left edge, the others from the right, and a positive
    // offset moves the tail inwards. For a width of 200 and an offset of 10, a right corner is at
    // 190 - TAIL_OFFSET_X; expanding left shifts that by -200, to -10 - TAIL_OFFSET_X.
    double x = 0;
    if (!expandLeft_)
        x = leftCorner ? TAIL_OFFSET_X + offset : width_ - TAIL_OFFSET_X - offset;
    else
        x = leftCorner ? TAIL_OFFSET_X + offset - width_ : -TAIL_OFFSET_X - offset;
    // Mirroring turns the tail about its own origin, so x also moves by the base width towards the
    // bubble's middle.
    if (reverse) {
        tail_->setScaleX(-tail_->scaleX());
        x += leftCorner ? TAIL_BASE_WIDTH : -TAIL_BASE_WIDTH;
    }
    tail_->setX(float(x));
    // Corners 1 and 2 hang on the top edge, the others on the bottom one.
    tail_->setY(float(value == 1 || value == 2 ? TAIL_OFFSET_Y : height_ - TAIL_OFFSET_Y));
    tail_->setVisible(false);
    addChild(tail_);
}

void BubbleView::expand(double time, const std::string& text, std::function<void()> callback) {
    auto tweens = StarlingEnv::tweens();
    // Without a positive time, tweens or a base there is nothing to animate, and `callback` runs
    // before this method returns.
    if (time > 0 && tweens && base_) {
        baseTween_.kill();
        std::weak_ptr<display::Image> base = base_;
        auto* self = this;
        baseTween_ = tweens->to(base_, time)
                         .ease(tween::Ease::linear())
                         .prop("width", [base] { auto b = base.lock(); return b ? double(b->width()) : 0.0; },
                               [base](double v) {
                                   if (auto b = base.lock()) b->setSize(float(v), b->height());
                               },
                               width_);
        // x and width change linearly over the same time, so the right edge stays at 0 while the
        // bubble grows to the left.
        if (expandLeft_)
            baseTween_.prop("x", [base] { auto b = base.lock(); return b ? double(b->x()) : 0.0; },
                            [base](double v) {
                                if (auto b = base.lock()) b->setX(float(v));
                            },
                            -width_);
        // `self` is a raw pointer, which is why the destructor and `dispose` both kill this tween.
        baseTween_.onComplete([self, text, callback] { self->finalise(text, callback); });
        return;
    }
    // Stops a widening already under way, so it cannot go on resizing the finished base.
    baseTween_.kill();
    finalise(text, callback);
}

void BubbleView::finalise(const std::string& text, const std::function<void()>& callback) {
    if (base_) {
        // Sets the exact end size, so a skipped animation ends in the same state as a played one.
        base_->setSize(float(width_), float(height_));
        base_->setX(expandLeft_ ? float(-width_) : 0.f);
    }
    if (label_) {
        if (expandLeft_) label_->setX(float(-width_));
        // The field covers the whole bubble; the renderer set in the constructor insets the drawn
        // text from the rim.
        label_->setFieldSize(width_, height_);
        label_->setVerticalAlign("middle");
        label_->setText(text);
        label_->setVisible(true);
    }
    if (tail_) tail_->setVisible(true);
    expanded_ = true;
    // Runs last, when the bubble is fully shown and `expanded_` is already true.
    if (callback) callback();
}

void BubbleView::dispose() {
    baseTween_.kill();
    display::Sprite::dispose();
}

}  // namespace game
