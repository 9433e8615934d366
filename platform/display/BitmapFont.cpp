/*
 * Builds a table of glyphs from an XML description and its page textures, and turns text into a
 * list of placed glyphs. The constructor runs parse; if that fails the table is emptied, and
 * arrange then returns nothing. arrange decodes the text, lets layoutLines break it in font units,
 * repeats this at smaller sizes while the text does not fit, and finally scales and aligns the
 * lines. The locations it returns point into the font's own table, so the font must outlive them.
 */
#include "display/BitmapFont.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <pugixml.hpp>

#include "display/DisplayErrors.h"
#include "display/TextureAtlas.h"

namespace display {

namespace {
// A function-local static is built on first use, so fonts can be registered even while other
// globals are being initialized.
std::map<std::string, std::shared_ptr<BitmapFont>>& registry() {
    static std::map<std::string, std::shared_ptr<BitmapFont>> fonts;
    return fonts;
}
bool isSpace(int c) { return c == ' ' || c == '\t'; }
}  // namespace

std::vector<int> decodeUtf8(const std::string& text) {
    std::vector<int> out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The leading bits give the sequence length: 0xC3 >> 5 is 6, so two bytes. Zero marks a
        // byte that cannot start a sequence, such as a stray continuation byte.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // This also catches a sequence cut off by the end of the text, before the loop below would
        // read past it.
        if (len == 0 || i + len > text.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload: 0x1F for two bytes, 0x0F for three, 0x07 for
        // four. For C3 A9 that leaves 3, and (3 << 6) | 0x29 gives 0xE9.
        int code = len == 1 ? c : c & (0x7F >> len);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            const auto cc = static_cast<unsigned char>(text[i + k]);
            if ((cc >> 6) != 2) ok = false;
            code = (code << 6) | (cc & 0x3F);
        }
        out.push_back(ok ? code : 0xFFFD);
        // After a bad sequence only the lead byte is skipped, so C3 41 yields U+FFFD and then "A"
        // instead of losing the letter.
        i += ok ? len : 1;
    }
    return out;
}

BitmapFont::BitmapFont(std::vector<std::shared_ptr<Texture>> pages, const std::string& xml,
                       const std::string& fileName)
    : pages_(std::move(pages)) {
    if (!parse(xml, fileName)) {
        // parse may have stored some characters before it met the error; they are dropped so that
        // a half-read font sets no text.
        chars_.clear();
        reportError(error_);
    }
}

bool BitmapFont::parse(const std::string& xml, const std::string& fileName) {
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_buffer(xml.data(), xml.size());
    if (!result) {
        error_ = fileName + ": " + result.description() + " at " + describeTextPosition(xml, result.offset);
        return false;
    }
    // A missing pugixml child is a null node whose own lookups give null nodes again, so all three
    // can be fetched before the check.
    const pugi::xml_node font = doc.child("font");
    const pugi::xml_node info = font.child("info");
    const pugi::xml_node common = font.child("common");
    if (!font || !info || !common) {
        error_ = fileName + ": " + (!font ? "no font element" : !info ? "no info element" : "no common element");
        return false;
    }
    name_ = info.attribute("face").as_string();
    // A negative size counts by its magnitude: -32 is read as 32.
    size_ = std::fabs(info.attribute("size").as_float());
    lineHeight_ = common.attribute("lineHeight").as_float();
    baseline_ = common.attribute("base").as_float();
    // The line height stands in for a missing size. The size must end up positive because arrange
    // divides by it.
    if (size_ <= 0) size_ = lineHeight_;
    if (size_ <= 0) {
        error_ = fileName + ": the font has no size at " + describeTextPosition(xml, info.offset_debug());
        return false;
    }
    for (pugi::xml_node node : font.child("chars").children("char")) {
        // Where the node stands is worked out only for an error: it scans the text.
        const auto where = [&] { return fileName + ": char at " + describeTextPosition(xml, node.offset_debug()); };
        if (!node.attribute("id")) {
            error_ = where() + " has no id";
            return false;
        }
        BitmapChar ch;
        ch.id = node.attribute("id").as_int();
        ch.region = Rectangle(node.attribute("x").as_float(), node.attribute("y").as_float(),
                              node.attribute("width").as_float(), node.attribute("height").as_float());
        ch.xOffset = node.attribute("xoffset").as_float();
        ch.yOffset = node.attribute("yoffset").as_float();
        ch.xAdvance = node.attribute("xadvance").as_float();
        ch.page = node.attribute("page").as_int();
        // The indexing of pages_ below relies on this check. A font without pages accepts page
        // numbers from zero up, and its characters get no texture.
        if (ch.page < 0 || (ch.page >= static_cast<int>(pages_.size()) && !pages_.empty())) {
            error_ = where() + " names page " + std::to_string(ch.page) + ", which the font does not have";
            return false;
        }
        if (ch.region.width < 0 || ch.region.height < 0) {
            error_ = where() + " has a negative size";
            return false;
        }
        if (!pages_.empty() && pages_[ch.page]) {
            // A page may be a region of a shared atlas: a glyph past its edge would
            // show the neighbouring art. Written so that NaN fails too.
            const Texture& page = *pages_[ch.page];
            const Rectangle& r = ch.region;
            if (!(r.x >= 0 && r.y >= 0 && r.x + r.width <= page.width() && r.y + r.height <= page.height())) {
                error_ = where() + " lies outside its page";
                return false;
            }
            // A glyph without area, such as a space, keeps a null texture, and arrange places
            // nothing for it.
            if (r.width > 0 && r.height > 0) ch.texture = Texture::fromTexture(pages_[ch.page], r);
        }
        // If an id occurs twice, the later entry replaces the earlier one.
        chars_[ch.id] = std::move(ch);
    }
    // Kernings are read after the characters because each is stored on the second of its pair:
    // first 65, second 86 goes into character 86 under key 65. Pairs whose second character is
    // absent are ignored.
    for (pugi::xml_node node : font.child("kernings").children("kerning")) {
        auto it = chars_.find(node.attribute("second").as_int());
        if (it != chars_.end()) it->second.kernings[node.attribute("first").as_int()] = node.attribute("amount").as_float();
    }
    if (chars_.empty()) {
        error_ = fileName + ": the font has no characters";
        return false;
    }
    return true;
}

const BitmapChar* BitmapFont::getChar(int id) const {
    auto it = chars_.find(id);
    return it == chars_.end() ? nullptr : &it->second;
}

std::vector<std::vector<CharLocation>> BitmapFont::layoutLines(const std::vector<int>& codes, float width,
                                                                float scale, const TextFormat& format,
                                                                bool wordWrap) const {
    // In font units; `limit` is the box width in them.
    const float limit = width > 0 ? width / scale : std::numeric_limits<float>::infinity();
    // Letter spacing is in points, so it is divided by the scale that arrange multiplies back in:
    // at scale 0.5 a spacing of 1 is 2 units here.
    const float spacing = format.letterSpacing / scale;
    std::vector<std::vector<CharLocation>> lines(1);
    float x = 0;
    int previous = -1;
    int lastSpace = -1;  // index in the current line after which it may break
    const BitmapChar* fallback = getChar('?');
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const int code = codes[i];
        // Dropped, so that "\r\n" makes one line break.
        if (code == '\r') continue;
        if (code == '\n') {
            lines.emplace_back();
            x = 0;
            previous = -1;
            lastSpace = -1;
            continue;
        }
        const BitmapChar* ch = getChar(code);
        if (!ch) ch = code == '\t' ? getChar(' ') : fallback;
        if (!ch) continue;
        if (format.kerning && previous >= 0) {
            auto k = ch->kernings.find(previous);
            if (k != ch->kernings.end()) x += k->second;
        }
        auto& line = lines.back();
        // A line breaks only at a space: a word wider than the box stays whole, and the
        // text is set smaller until it fits (`arrange`).
        if (wordWrap && !isSpace(code) && x + ch->xOffset + ch->region.width > limit && lastSpace >= 0) {
            // What follows the last space moves to the next line. In "ab cd" with the d too wide,
            // lastSpace is 2: c is carried over, the old line is cut back to "ab", and d then
            // follows c.
            std::vector<CharLocation> carried;
            carried.assign(line.begin() + lastSpace + 1, line.end());
            line.resize(lastSpace + 1);
            // Drop the spaces the line ended with.
            while (!line.empty() && isSpace(line.back().ch->id)) line.pop_back();
            std::vector<CharLocation> next;
            // Subtracting the first glyph's position moves the carried part to the line start and
            // keeps the distances within it.
            float shift = carried.empty() ? 0 : carried.front().x;
            for (auto& c : carried) {
                c.x -= shift;
                next.push_back(c);
            }
            x = carried.empty() ? 0 : carried.back().x + carried.back().ch->xAdvance + spacing;
            lines.push_back(std::move(next));
            lastSpace = -1;
        }
        // Fetched again because a wrap has appended a line, which may have moved the vector's
        // storage and left the earlier reference dangling.
        auto& current = lines.back();
        if (isSpace(code) || code == '\t') lastSpace = static_cast<int>(current.size());
        current.push_back({ch, x, 0, 1});
        x += ch->xAdvance + spacing;
        previous = ch->id;
    }
    return lines;
}

std::vector<CharLocation> BitmapFont::arrange(const std::string& text, float width, float height,
                                              const TextFormat& format, bool wordWrap, bool autoScale,
                                              float* usedSize) const {
    std::vector<CharLocation> out;
    if (chars_.empty()) return out;
    const std::vector<int> codes = decodeUtf8(text);
    float size = format.size > 0 ? format.size : size_;
    std::vector<std::vector<CharLocation>> lines;
    float scale = 1;
    // Measures to the right edge of the furthest glyph and skips spaces, so trailing ones affect
    // neither the fit nor the alignment.
    auto lineWidth = [](const std::vector<CharLocation>& line) {
        float w = 0;
        for (const auto& c : line)
            if (!isSpace(c.ch->id)) w = std::max(w, c.x + c.ch->xOffset + c.ch->region.width);
        return w;
    };
    for (;;) {
        scale = size / size_;
        lines = layoutLines(codes, width, scale, format, wordWrap);
        // Size 1 is the floor: its layout is accepted whether it fits or not, which also ends the
        // loop.
        if (size <= 1) break;
        bool wide = false;  // a line wider than the box: without auto-scale, only a wrapped word does that
        if (width > 0)
            for (const auto& line : lines)
                if (lineWidth(line) * scale > width + 0.01f) wide = true;
        // Without auto-scale the box height plays no part; only a wrapped text with a word wider
        // than the box goes on to a smaller size.
        if (!autoScale && !(wordWrap && wide)) break;
        // Leading is in points and is divided by the scale here because the sum is multiplied by
        // it below. layoutLines returns at least one line, so the count minus one cannot wrap.
        const float textHeight = lines.size() * lineHeight_ + (lines.size() - 1) * format.leading / scale;
        const bool fits = !wide && (!autoScale || height <= 0 || textHeight * scale <= height + 0.01f);
        if (fits) break;
        // Each round lays the text out anew, because a smaller scale fits more words on a line. A
        // size of 1.5 drops to 0.5 and is raised to 1.
        size -= 1;
        if (size < 1) size = 1;
    }
    if (usedSize) *usedSize = size;

    // With a line height of 38, a font size of 32, text at 16 and a leading of 2, lines are 38 *
    // 0.5 + 2 = 21 points apart.
    const float lineStep = lineHeight_ * scale + format.leading;
    const float textHeight = lines.size() * lineHeight_ * scale + (lines.size() - 1) * format.leading;
    float top = 0;
    // Without a box height the text starts at zero. If it is taller than the box, top turns
    // negative, so bottom alignment keeps the last lines inside and lets the first ones run out
    // above.
    if (height > 0) {
        if (format.verticalAlign == VAlign::Center) top = (height - textHeight) / 2;
        if (format.verticalAlign == VAlign::Bottom) top = height - textHeight;
    }
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const float w = lineWidth(lines[li]) * scale;
        // Stays zero when no width is given, as there is no box to align against.
        float left = 0;
        if (width > 0) {
            if (format.horizontalAlign == HAlign::Center) left = (width - w) / 2;
            if (format.horizontalAlign == HAlign::Right) left = width - w;
        }
        for (const CharLocation& c : lines[li]) {
            // This also passes over glyphs whose page texture is null, so their advance counts but
            // nothing is placed.
            if (!c.ch->texture) continue;  // spaces
            out.push_back({c.ch, left + (c.x + c.ch->xOffset) * scale, top + li * lineStep + c.ch->yOffset * scale,
                           scale});
        }
    }
    return out;
}

Rectangle BitmapFont::boundsOf(const std::vector<CharLocation>& chars) {
    if (chars.empty()) return {};
    float l = std::numeric_limits<float>::max(), t = l, r = -l, b = -l;
    for (const auto& c : chars) {
        l = std::min(l, c.x);
        t = std::min(t, c.y);
        r = std::max(r, c.x + c.ch->region.width * c.scale);
        b = std::max(b, c.y + c.ch->region.height * c.scale);
    }
    return {l, t, r - l, b - t};
}

void BitmapFont::registerFont(const std::string& name, std::shared_ptr<BitmapFont> font) {
    // A null font is ignored and leaves a font already registered under that name in place.
    if (font) registry()[name] = std::move(font);
}
void BitmapFont::unregisterFont(const std::string& name) { registry().erase(name); }
// The caller shares ownership, so a font in use survives being unregistered or replaced.
std::shared_ptr<BitmapFont> BitmapFont::get(const std::string& name) {
    auto it = registry().find(name);
    return it == registry().end() ? nullptr : it->second;
}

}  // namespace display
