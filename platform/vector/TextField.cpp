/*
 * Turns a string into a textured triangle mesh, and does so lazily. The setters here only store a
 * value and mark the layout dirty; the measuring getters and render() call layout() first, which
 * rebuilds lines, box, bounds and mesh together so that they agree. A changed atlas generation
 * forces the same rebuild, because texture coordinates are baked into the vertices. layout() is
 * const and writes mutable members, and auto-size may even move the field.
 */
#include "vector/TextField.h"

#include <algorithm>
#include <cmath>

#include "display/BitmapFont.h"
#include "display/Painter.h"
#include "vector/GlyphAtlas.h"

namespace vector {

namespace {
// Taken from both sides: a box 100 wide leaves 96 for text.
constexpr float kGutter = 2;
}

TextField::TextField() = default;

void TextField::setText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    dirty_ = true;
}
void TextField::setDefaultTextFormat(const TextFormat& f) {
    format_ = f;
    dirty_ = true;
}
void TextField::setWordWrap(bool v) {
    wordWrap_ = v;
    dirty_ = true;
}
void TextField::setMultiline(bool v) {
    multiline_ = v;
    dirty_ = true;
}
void TextField::setAutoSize(AutoSize v) {
    autoSize_ = v;
    dirty_ = true;
}
void TextField::setWidth(float v) {
    // The width comes in scaled units while the box is kept unscaled: 200 at scaleX 2 stores 100.
    // A zero scale counts as 1 to avoid the division, and a negative result becomes 0.
    boxWidth_ = std::max(0.f, v / (scaleX() != 0 ? scaleX() : 1));
    dirty_ = true;
}
void TextField::setHeight(float v) {
    boxHeight_ = std::max(0.f, v / (scaleY() != 0 ? scaleY() : 1));
    dirty_ = true;
}

float TextField::boxWidth() const {
    layout();
    return boxWidth_;
}
float TextField::boxHeight() const {
    layout();
    return boxHeight_;
}
float TextField::textWidth() const {
    layout();
    return textWidth_;
}
float TextField::textHeight() const {
    layout();
    return textHeight_;
}
int TextField::numLines() const {
    layout();
    return lines_;
}

void TextField::layout() const {
    // A grown atlas has moved the glyphs this text was laid out with.
    if (!dirty_ && atlas_ && atlas_->generation() != atlasGeneration_) dirty_ = true;
    if (!dirty_) return;
    dirty_ = false;
    vertices_.clear();
    indices_.clear();
    const int pixelSize = std::max(1, static_cast<int>(std::lround(format_.size)));
    atlas_ = GlyphAtlas::get(format_.font, format_.bold, pixelSize);
    if (!atlas_) {
        textWidth_ = textHeight_ = 0;
        lines_ = 0;
        wordsBroken_ = 0;
        textBounds_ = Rectangle();
        return;
    }
    // Lines of (code point, x) with wrapping at spaces.
    struct Placed {
        int code;
        float x;
        const GlyphAtlas::Glyph* glyph;
    };
    std::vector<std::vector<Placed>> lines(1);
    const bool wrap = wordWrap_;
    const float limit = wrap ? boxWidth_ - 2 * kGutter : 1e9f;
    float x = 0;
    int previous = 0;
    int lastSpace = -1;
    wordsBroken_ = 0;
    for (int code : display::decodeUtf8(text_)) {
        if (code == '\r' || code == '\n') {
            if (!multiline_ && !wordWrap_) code = ' ';
            else {
                lines.emplace_back();
                x = 0;
                previous = 0;
                lastSpace = -1;
                continue;
            }
        }
        const GlyphAtlas::Glyph* g = atlas_->glyph(code);
        if (!g) g = atlas_->glyph('?');
        if (!g) continue;
        if (previous) x += atlas_->kerning(previous, code);
        auto& line = lines.back();
        // The test uses the right edge of the glyph's image, not its advance. Spaces never wrap,
        // and the line must already hold something, so a glyph wider than the box still gets
        // placed.
        if (wrap && code != ' ' && x + g->bearingX + g->region.width > limit && !line.empty()) {
            std::vector<Placed> carried;
            if (lastSpace >= 0) {
                // When e overflows after "ab cd", lastSpace is 2: c and d move to the new line,
                // the old one is cut to "ab" and the space is dropped. The moved glyphs then shift
                // so that c starts at 0.
                carried.assign(line.begin() + lastSpace + 1, line.end());
                line.resize(lastSpace);
            } else if (line.back().code != ' ') {
                ++wordsBroken_;
            }
            const float shift = carried.empty() ? 0 : carried.front().x;
            for (auto& c : carried) c.x -= shift;
            x = carried.empty() ? 0 : carried.back().x + carried.back().glyph->advance;
            lines.push_back(std::move(carried));
            lastSpace = -1;
        }
        // Fetched again, since the push_back above may reallocate and leave the earlier reference
        // dangling.
        auto& current = lines.back();
        if (code == ' ') lastSpace = static_cast<int>(current.size());
        current.push_back({code, x, g});
        x += g->advance;
        previous = code;
    }
    // Read after the glyph lookups, so that growth during them does not count as a later change
    // and cause another layout.
    atlasGeneration_ = atlas_->generation();
    const float lineStep = atlas_->lineHeight() + format_.leading;
    auto widthOf = [](const std::vector<Placed>& line) {
        float w = 0;
        for (const auto& p : line) w = std::max(w, p.x + p.glyph->advance);
        return w;
    };
    textWidth_ = 0;
    for (const auto& line : lines) textWidth_ = std::max(textWidth_, widthOf(line));
    lines_ = static_cast<int>(lines.size());
    // Leading goes between lines only: three lines of height 14 with leading 2 give 46.
    textHeight_ = lines.size() * atlas_->lineHeight() + (lines.size() - 1) * format_.leading;
    if (text_.empty()) textWidth_ = textHeight_ = 0;

    if (autoSize_ != AutoSize::None) {
        const float oldWidth = boxWidth_;
        if (!wordWrap_) boxWidth_ = std::ceil(textWidth_ + 2 * kGutter);
        boxHeight_ = std::ceil(textHeight_ + 2 * kGutter);
        auto* self = const_cast<TextField*>(this);
        // Going from 100 to 60 wide moves x by 20 for Center and by 40 for Right.
        if (autoSize_ == AutoSize::Center) self->setX(self->x() + (oldWidth - boxWidth_) / 2);
        if (autoSize_ == AutoSize::Right) self->setX(self->x() + (oldWidth - boxWidth_));
    }

    const float inner = boxWidth_ - 2 * kGutter;
    textBounds_ = Rectangle();
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const float w = widthOf(lines[li]);
        float left = kGutter;
        if (format_.align == TextFormat::Align::Center) left += (inner - w) / 2;
        if (format_.align == TextFormat::Align::Right) left += inner - w;
        if (w > 0) {
            const Rectangle line{left, kGutter + li * lineStep, w, atlas_->lineHeight()};
            textBounds_ = textBounds_.width > 0 ? textBounds_.unionWith(line) : line;
        }
        const float baseline = kGutter + atlas_->ascender() + li * lineStep;
        for (const Placed& p : lines[li]) {
            const auto& r = p.glyph->region;
            // Indices are 16-bit, so at most 16383 quads (65532 vertices) are built; further
            // glyphs are measured but not drawn. Glyphs without pixels need no quad.
            if (r.width <= 0 || r.height <= 0 || vertices_.size() + 4 > 65535) continue;
            const float gx = std::round(left + p.x + p.glyph->bearingX), gy = std::round(baseline - p.glyph->bearingY);
            const auto base = static_cast<uint16_t>(vertices_.size());
            const float xs[2] = {gx, gx + r.width}, ys[2] = {gy, gy + r.height};
            const float ku = 1.f / atlas_->width(), kv = 1.f / atlas_->height();
            const float us[2] = {r.x * ku, r.right() * ku}, vs[2] = {r.y * kv, r.bottom() * kv};
            // Bit 0 of i picks left or right and bit 1 top or bottom, giving corners 0 to 3 row by
            // row; the two triangles below share the edge from 1 to 2.
            for (int i = 0; i < 4; ++i) {
                display::MeshVertex v;
                v.x = xs[i & 1];
                v.y = ys[i >> 1];
                v.u = us[i & 1];
                v.v = vs[i >> 1];
                v.color = format_.color;
                vertices_.push_back(v);
            }
            indices_.insert(indices_.end(), {base, uint16_t(base + 1), uint16_t(base + 2), uint16_t(base + 1),
                                             uint16_t(base + 3), uint16_t(base + 2)});
        }
    }
}

Rectangle TextField::textBounds() const {
    layout();
    return textBounds_;
}

int TextField::wordsBroken() const {
    layout();
    return wordsBroken_;
}

Rectangle TextField::contentBounds() const {
    layout();
    // The whole box counts, gutter included, not just the glyphs; textBounds() gives those.
    return {0, 0, boxWidth_, boxHeight_};
}

void TextField::render(display::Painter& painter) {
    layout();
    if (vertices_.empty() || !atlas_) return;
    auto texture = atlas_->texture();
    painter.batchVertices(vertices_, indices_, texture.get(), true);
}

}  // namespace vector
