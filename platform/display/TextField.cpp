#include "display/TextField.h"

#include "display/Painter.h"

namespace display {

TextField::TextField(float width, float height, std::string text, TextFormat format)
    : text_(std::move(text)), format_(std::move(format)), boxWidth_(width), boxHeight_(height) {}

void TextField::setText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    dirty_ = true;
}

void TextField::setFormat(TextFormat format) {
    format_ = std::move(format);
    dirty_ = true;
}

std::shared_ptr<BitmapFont> TextField::font() const { return font_ ? font_ : BitmapFont::get(format_.font); }

void TextField::setFont(std::shared_ptr<BitmapFont> font) {
    font_ = std::move(font);
    dirty_ = true;
}

void TextField::setWordWrap(bool v) {
    wordWrap_ = v;
    dirty_ = true;
}
void TextField::setAutoScale(bool v) {
    autoScale_ = v;
    dirty_ = true;
}
void TextField::setAutoSize(AutoSize v) {
    autoSize_ = v;
    dirty_ = true;
}

void TextField::setBoxSize(float width, float height) {
    boxWidth_ = width;
    boxHeight_ = height;
    dirty_ = true;
}
void TextField::setWidth(float v) { setBoxSize(v / (scaleX() != 0 ? scaleX() : 1), boxHeight_); }
void TextField::setHeight(float v) { setBoxSize(boxWidth_, v / (scaleY() != 0 ? scaleY() : 1)); }

Rectangle TextField::textBounds() const {
    update();
    return textBounds_;
}

float TextField::usedSize() const {
    update();
    return usedSize_;
}

void TextField::update() const {
    const std::shared_ptr<BitmapFont> f = font();
    if (builtWith_.lock() != f) dirty_ = true;
    if (!dirty_) return;
    dirty_ = false;
    builtWith_ = f;
    parts_.clear();
    textBounds_ = Rectangle();
    shownWidth_ = boxWidth_;
    shownHeight_ = boxHeight_;
    usedSize_ = format_.size;
    if (!f) return;
    const bool growX = autoSize_ == AutoSize::Horizontal || autoSize_ == AutoSize::Both;
    const bool growY = autoSize_ == AutoSize::Vertical || autoSize_ == AutoSize::Both;
    const float w = growX ? 0 : boxWidth_;
    const float h = growY ? 0 : boxHeight_;
    std::vector<CharLocation> chars = f->arrange(text_, w, h, format_, wordWrap_ && !growX, autoScale_ && !growX && !growY, &usedSize_);
    textBounds_ = BitmapFont::boundsOf(chars);
    if (growX) shownWidth_ = textBounds_.right();
    if (growY) shownHeight_ = std::max(textBounds_.bottom(), f->lineHeight() * (usedSize_ / f->size()));
    for (const CharLocation& c : chars) {
        const std::shared_ptr<Texture>& page = f->pages()[c.ch->page];
        Part* part = nullptr;
        for (auto& p : parts_)
            if (p.page == page) part = &p;
        if (!part) {
            parts_.push_back({page, {}, {}});
            part = &parts_.back();
        }
        if (part->vertices.size() + 4 > 65535) continue;
        const auto base = static_cast<uint16_t>(part->vertices.size());
        const Rectangle& r = c.ch->region;
        const float pw = page->regionWidth(), ph = page->regionHeight();
        const float x1 = c.x + r.width * c.scale, y1 = c.y + r.height * c.scale;
        const float u0 = r.x / pw, v0 = r.y / ph, u1 = r.right() / pw, v1 = r.bottom() / ph;
        const float xs[2] = {c.x, x1}, ys[2] = {c.y, y1}, us[2] = {u0, u1}, vs[2] = {v0, v1};
        for (int i = 0; i < 4; ++i) {
            MeshVertex v;
            v.x = xs[i & 1];
            v.y = ys[i >> 1];
            v.u = us[i & 1];
            v.v = vs[i >> 1];
            v.color = format_.color;
            part->vertices.push_back(v);
        }
        part->indices.insert(part->indices.end(), {base, uint16_t(base + 1), uint16_t(base + 2), uint16_t(base + 1),
                                                   uint16_t(base + 3), uint16_t(base + 2)});
    }
}

Rectangle TextField::getBounds(const DisplayObject* targetSpace) const {
    update();
    return getTransformationMatrix(targetSpace).transformRect(Rectangle(0, 0, shownWidth_, shownHeight_));
}

DisplayObject* TextField::hitTest(const Point& p) {
    if (!visible() || !touchable() || isDisposed() || !hitTestMask(p)) return nullptr;
    update();
    return Rectangle(0, 0, shownWidth_, shownHeight_).contains(p) ? this : nullptr;
}

void TextField::render(Painter& painter) {
    update();
    for (const Part& part : parts_) painter.batchVertices(part.vertices, part.indices, part.page.get(), true);
}

}  // namespace display
