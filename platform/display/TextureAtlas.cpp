/*
 * Turns an XML atlas description into named pieces of one shared texture and answers lookups by
 * exact name or by prefix. The constructor passes the text to `parse`, which checks the whole
 * description first and then hands each region to `addRegion`; a failure ends up in `error_` and
 * is reported. The pieces are made when a region is added, so a lookup just copies a pointer out
 * of the name-ordered map.
 */
#include "display/TextureAtlas.h"

#include <pugixml.hpp>

#include "display/DisplayErrors.h"

namespace display {

std::string describeTextPosition(const std::string& text, std::ptrdiff_t offset) {
    int line = 1, column = 1;
    for (std::ptrdiff_t i = 0; i < offset && i < static_cast<std::ptrdiff_t>(text.size()); ++i) {
        if (text[static_cast<std::size_t>(i)] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

TextureAtlas::TextureAtlas(std::shared_ptr<Texture> texture, const std::string& xml, const std::string& fileName)
    : texture_(std::move(texture)) {
    // `addRegion` is virtual, but during this constructor the call made from `parse` reaches this
    // class's version, not an override in a subclass.
    if (!parse(xml, fileName)) reportError(error_);
}

bool TextureAtlas::parse(const std::string& xml, const std::string& fileName) {
    pugi::xml_document doc;
    // pugixml parses its own copy here, so `xml` stays intact and its offsets can still be turned
    // into positions below.
    const pugi::xml_parse_result result = doc.load_buffer(xml.data(), xml.size());
    if (!result) {
        error_ = fileName + ": " + result.description() + " at " + describeTextPosition(xml, result.offset);
        return false;
    }
    const pugi::xml_node root = doc.child("TextureAtlas");
    if (!root) {
        error_ = fileName + ": no TextureAtlas element";
        return false;
    }
    imagePath_ = root.attribute("imagePath").as_string();
    // Check everything before adding anything: a bad description leaves the atlas empty.
    struct Parsed {
        std::string name;
        Rectangle region;
        std::optional<Rectangle> frame;
        bool rotated;
    };
    std::vector<Parsed> parsed;
    int index = 0;
    for (pugi::xml_node node : root.children("SubTexture")) {
        // Counted before any check, so a faulty node is reported by its own place, starting from
        // 1.
        ++index;
        const std::string name = node.attribute("name").as_string();
        // Where the node stands is worked out only for an error: it scans the text.
        const auto where = [&] {
            return fileName + ": SubTexture " + std::to_string(index) + (name.empty() ? "" : " \"" + name + "\"") +
                   " at " + describeTextPosition(xml, node.offset_debug());
        };
        if (name.empty()) {
            error_ = where() + " has no name";
            return false;
        }
        const char* required[] = {"x", "y", "width", "height"};
        // Absence is tested by itself because `as_float` gives 0 for a missing attribute, which is
        // also a valid coordinate.
        for (const char* attr : required)
            if (!node.attribute(attr)) {
                error_ = where() + " lacks " + attr;
                return false;
            }
        Parsed p{name,
                 Rectangle(node.attribute("x").as_float(), node.attribute("y").as_float(),
                           node.attribute("width").as_float(), node.attribute("height").as_float()),
                 std::nullopt, node.attribute("rotated").as_bool()};
        // A size of zero passes; a value below zero rejects the whole description.
        if (p.region.width < 0 || p.region.height < 0) {
            error_ = where() + " has a negative size";
            return false;
        }
        // A frame needs both sizes, each above zero; otherwise the region counts as untrimmed. A
        // missing frameX or frameY reads as 0.
        if (node.attribute("frameWidth") && node.attribute("frameHeight")) {
            const float fw = node.attribute("frameWidth").as_float(), fh = node.attribute("frameHeight").as_float();
            if (fw > 0 && fh > 0)
                p.frame = Rectangle(node.attribute("frameX").as_float(), node.attribute("frameY").as_float(), fw, fh);
        }
        parsed.push_back(std::move(p));
    }
    // Reached once every node has passed. When a name occurs twice, the later node replaces the
    // earlier one.
    for (const Parsed& p : parsed) addRegion(p.name, p.region, p.frame, p.rotated);
    return true;
}

std::shared_ptr<Texture> TextureAtlas::getTexture(const std::string& name) const {
    auto it = regions_.find(name);
    return it == regions_.end() ? nullptr : it->second.texture;
}

std::vector<std::shared_ptr<Texture>> TextureAtlas::getTextures(const std::string& prefix) const {
    std::vector<std::shared_ptr<Texture>> out;
    // The map is sorted, so matching names form one unbroken run. With "ace", "card1", "card2" and
    // "deck", the prefix "card" starts at "card1" and stops at "deck". An empty prefix matches
    // every name.
    for (auto it = regions_.lower_bound(prefix); it != regions_.end() && it->first.compare(0, prefix.size(), prefix) == 0;
         ++it)
        out.push_back(it->second.texture);
    return out;
}

std::vector<std::string> TextureAtlas::getNames(const std::string& prefix) const {
    std::vector<std::string> out;
    for (auto it = regions_.lower_bound(prefix); it != regions_.end() && it->first.compare(0, prefix.size(), prefix) == 0;
         ++it)
        out.push_back(it->first);
    return out;
}

std::optional<Rectangle> TextureAtlas::getRegion(const std::string& name) const {
    auto it = regions_.find(name);
    if (it == regions_.end()) return std::nullopt;
    return it->second.region;
}

std::optional<Rectangle> TextureAtlas::getFrame(const std::string& name) const {
    auto it = regions_.find(name);
    if (it == regions_.end()) return std::nullopt;
    // Empty for a region without a frame too, so this result alone does not tell whether the name
    // exists.
    return it->second.frame;
}

bool TextureAtlas::getRotation(const std::string& name) const {
    auto it = regions_.find(name);
    return it != regions_.end() && it->second.rotated;
}

void TextureAtlas::addRegion(const std::string& name, const Rectangle& region, std::optional<Rectangle> frame,
                             bool rotated) {
    // Without a texture the entry still records its rectangles, and `getTexture` then returns null
    // for a known name.
    Entry e{region, frame, rotated, texture_ ? Texture::fromTexture(texture_, region, frame, rotated) : nullptr};
    regions_[name] = std::move(e);
}

void TextureAtlas::removeRegion(const std::string& name) { regions_.erase(name); }

void TextureAtlas::dispose() {
    if (texture_) texture_->dispose();
}

}  // namespace display
