/*
 * Turns timeline data into display-list objects: a list of filter entries becomes one display
 * filter, and a clip's text-field part becomes a bitmap text field. Both functions build a new
 * object on each call and keep no state between calls, so a caller that wants to reuse a result
 * has to hold on to it.
 */
#include "anim/FrameFilters.h"

#include <cmath>

#include "anim/ClipParts.h"
#include "display/BlurFilter.h"
#include "display/ColorMatrixFilter.h"
#include "display/TextField.h"

namespace anim {

std::shared_ptr<display::FragmentFilter> makeFrameFilter(const std::vector<FilterEntry>& entries, double scale) {
    std::vector<std::shared_ptr<display::FragmentFilter>> filters;
    // A scale of zero or below counts as 1. Only lengths (blur radii and distance) are multiplied
    // by it; alpha, strength and angle are not.
    const float s = static_cast<float>(scale > 0 ? scale : 1);
    for (const FilterEntry& e : entries) {
        switch (e.type) {
            case FilterType::Blur:
                // A blur with no extent adds nothing, so a list holding only such an entry ends up
                // as null.
                if (e.blurX > 0 || e.blurY > 0)
                    filters.push_back(std::make_shared<display::BlurFilter>(static_cast<float>(e.blurX) * s,
                                                                            static_cast<float>(e.blurY) * s));
                break;
            case FilterType::Glow:
                // The glow takes a single radius, so the larger of the two blurs is used: 4 and 6
                // at scale 2 give 12.
                filters.push_back(std::make_shared<display::GlowFilter>(
                    e.color & 0xFFFFFF, static_cast<float>(e.alpha),
                    static_cast<float>(std::max(e.blurX, e.blurY)) * s, static_cast<float>(e.strength)));
                break;
            case FilterType::DropShadow:
                // The entry's angle is in degrees and is passed on in radians: 45 becomes about
                // 0.785.
                filters.push_back(std::make_shared<display::DropShadowFilter>(
                    static_cast<float>(e.distance) * s, static_cast<float>(e.angle * 3.14159265358979 / 180.0),
                    e.color & 0xFFFFFF, static_cast<float>(e.alpha), static_cast<float>(std::max(e.blurX, e.blurY)) * s,
                    static_cast<float>(e.strength)));
                break;
            case FilterType::ColorMatrix: {
                display::ColorMatrixFilter::Matrix20 m{};
                for (std::size_t i = 0; i < 20; ++i) m[i] = static_cast<float>(e.matrix[i]);
                filters.push_back(std::make_shared<display::ColorMatrixFilter>(m));
                break;
            }
        }
    }
    if (filters.empty()) return nullptr;
    if (filters.size() == 1) return filters.front();
    return std::make_shared<display::FilterChain>(std::move(filters));
}

std::shared_ptr<display::TextField> makeBitmapText(ClipTextField& field) {
    const TextFormatSettings& f = field.getTextFormat();
    display::TextFormat format;
    format.font = f.font;
    format.size = static_cast<float>(f.size);
    format.color = f.color & 0xFFFFFF;
    format.leading = static_cast<float>(f.leading);
    // An alignment that is not recognised falls back to left here, and to top for the vertical one
    // below.
    format.horizontalAlign = f.align == "center"  ? display::HAlign::Center
                             : f.align == "right" ? display::HAlign::Right
                                                  : display::HAlign::Left;
    const std::string& v = field.verticalAlign();
    format.verticalAlign = v == "middle" || v == "center" ? display::VAlign::Center
                           : v == "bottom"                ? display::VAlign::Bottom
                                                          : display::VAlign::Top;
    std::string text;
    if (field.settings().displayAsPassword) {
        // In UTF-8 a byte of the form 10xxxxxx continues a character, so only the other bytes add
        // a star: a two-byte letter gives one star, not two.
        for (char c : field.text())
            if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) text += "*";  // one per character
    } else {
        text = field.text();
    }
    auto tf = std::make_shared<display::TextField>(static_cast<float>(field.fieldWidth()),
                                                   static_cast<float>(field.fieldHeight()), text, format);
    tf->setWordWrap(field.settings().wordWrap);
    tf->setTouchable(false);
    return tf;
}

}  // namespace anim
