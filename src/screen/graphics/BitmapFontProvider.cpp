/*
 * Pairs font images with their XML descriptions by name, registers the resulting bitmap fonts and
 * answers a text field's look with the nearest of them. addImage and addXML may come in either
 * order, since both end in tryRegister, which goes on only when the two halves are there. Fonts
 * and text fields are both turned into a FontDefinition, so that the comparator can measure one
 * against the other. The comics replacer is static and so shared by all providers.
 */
#include "screen/graphics/BitmapFontProvider.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdlib>

#include "core/logger/Log.h"

namespace game {
namespace {

// The last value of `label` in a face name, up to the next "_"; none without the label.
std::optional<uint32_t> labelled(const std::string& name, const std::string& label) {
    std::optional<std::string> value;
    // For "Font_clFF0000_sh00FF00" and "_cl" the label is found at 4, the value starts at 7 and
    // ends before the "_" at 13, giving 0xFF0000.
    for (std::size_t at = name.find(label); at != std::string::npos; at = name.find(label, at + 1)) {
        const std::size_t start = at + label.size();
        const std::size_t end = name.find('_', start);
        value = name.substr(start, end == std::string::npos ? std::string::npos : end - start);
    }
    if (!value) return std::nullopt;
    // An empty or non-hexadecimal value counts as 0 (black), while a missing label gives none and
    // lets the caller choose a default.
    if (value->empty() || !std::all_of(value->begin(), value->end(), [](char c) { return std::isxdigit((unsigned char)c); }))
        return 0u;
    return static_cast<uint32_t>(std::strtoul(value->c_str(), nullptr, 16) & 0xFFFFFFFFu);
}

std::string nameKey(std::string name) {
    // Only the first underscore becomes a space: "Comic_Sans_cl0" turns into "comic sans_cl0".
    const std::size_t underscore = name.find('_');
    if (underscore != std::string::npos) name[underscore] = ' ';
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return name;
}

std::string channels(const std::optional<FilterDefinition>& f) {
    if (!f) return "-1,-1,-1";
    auto c = FontDefinitionComparator::getRGB(f->color);
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

std::string number(double v) {
    // Whole values print without decimals (12 gives "12", 12.5 gives "12.500000"); the 1e15 limit
    // keeps the cast within the range of long long.
    if (v == std::floor(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    return std::to_string(v);
}

}  // namespace

FontDefinition FontDefinition::ofFaceName(const std::string& faceName, double size) {
    FontDefinition d;
    d.name = faceName;
    d.size = size;
    // Font and shadow colours fall back to white, but a missing stroke stays unset, and compare()
    // then adds no stroke distance.
    d.color = labelled(faceName, "_cl").value_or(0xFFFFFF);
    d.shadow = FilterDefinition(labelled(faceName, "_sh").value_or(0xFFFFFF));
    if (auto stroke = labelled(faceName, "_st")) d.stroke = FilterDefinition(*stroke);
    return d;
}

FontDefinition FontDefinition::ofFont(const display::BitmapFont& font, std::shared_ptr<display::BitmapFont> shared) {
    FontDefinition d = ofFaceName(font.name(), font.size());
    d.font = std::move(shared);
    return d;
}

FontDefinition FontDefinition::ofTextField(const TextFieldLook& textField) {
    FontDefinition d;
    d.name = textField.font;
    d.size = textField.size;
    d.color = textField.color;
    for (const TextFieldLook::Filter& f : textField.filters) {
        // The first filter stronger than 4 becomes the stroke; the rest go to the shadow, where
        // the last one wins. Strengths 6, 2, 8 give the stroke the first colour and the shadow the
        // third.
        if (f.strength > 4 && !d.stroke)
            d.stroke = FilterDefinition(f.color);
        else
            d.shadow = FilterDefinition(f.color);
    }
    if (!d.shadow) d.shadow = FilterDefinition(0xFFFFFF);
    return d;
}

double FontDefinition::compareWith(const FontDefinition& def) const { return FontDefinitionComparator::compare(*this, def); }

std::string FontDefinition::toString() const {
    auto c = FontDefinitionComparator::getRGB(color);
    return "N:" + name + ", S:" + number(size) + ", CL:{ " + std::to_string(c.r) + "," + std::to_string(c.g) + "," +
           std::to_string(c.b) + " }, SH:{ " + channels(shadow) + " }, ST:{ " + channels(stroke) + " }";
}

int FontDefinitionComparator::colorDistance(uint32_t a, uint32_t b) {
    const RGB x = getRGB(a), y = getRGB(b);
    // Scales a channel difference of 0..255 to 0..15 and cuts the fraction: 128 apart gives 7.
    // Black against white is 45 over three channels.
    auto term = [](int p, int q) { return int(std::abs(p - q) / 255.0 * 15.0); };
    return term(x.r, y.r) + term(x.g, y.g) + term(x.b, y.b);
}

double FontDefinitionComparator::compare(const FontDefinition& def1, const FontDefinition& def2) {
    const double s1 = def1.size, s2 = def2.size;
    // A candidate smaller than wanted costs a flat 15000, a larger one its relative excess: 30 for
    // a wanted 20 costs 15 * 10 / 20 = 7.5. A wanted size of 0 gives infinity, or NaN against
    // another 0, and getBitmapFontTextFormat picks neither.
    const double size = s1 > s2 ? 15.0 * 1000 : 15.0 * (s2 - s1) / s1;
    const std::string n1 = nameKey(def1.name), n2 = nameKey(def2.name);
    // Containment in either direction counts as the same family, so the colour labels at the end
    // of a face name don't spoil the match.
    const double name = (n1.find(n2) != std::string::npos || n2.find(n1) != std::string::npos) ? 0 : 100;
    // A white candidate costs nothing here because it can take on the wanted colour.
    const double color = (def2.color & 0xFFFFFF) == 0xFFFFFF ? 0 : colorDistance(def1.color, def2.color);
    const double shadow = def1.shadow && def2.shadow ? colorDistance(def1.shadow->color, def2.shadow->color) : 0;
    const double stroke = def1.stroke && def2.stroke ? colorDistance(def1.stroke->color, def2.stroke->color) : 0;
    return size + name + color + shadow + stroke;
}

void BitmapFontProvider::addImage(const std::string& name, std::shared_ptr<ICTextureFactory> textureFactory, double csf) {
    images_[name] = Image{std::move(textureFactory), csf};
    tryRegister(name);
}

void BitmapFontProvider::addXML(const std::string& name, const std::string& xml) {
    xmls_[name] = xml;
    tryRegister(name);
}

void BitmapFontProvider::tryRegister(const std::string& name) {
    auto image = images_.find(name);
    auto xml = xmls_.find(name);
    if (image == images_.end() || xml == xmls_.end()) return;
    // Copied out because the erase ends the entry. The image is used up even if the steps below
    // fail, while the XML stays and can pair with a later image of that name.
    Image img = image->second;
    images_.erase(image);
    std::shared_ptr<display::Texture> texture = img.factory ? img.factory->create(img.csf) : nullptr;
    if (!texture) {
        Log::w("BitmapFontProvider", "The image of the font " + name + " makes no texture");
        return;
    }
    auto font = std::make_shared<display::BitmapFont>(texture, xml->second, name);
    if (!font->valid()) {
        Log::w("BitmapFontProvider", "The font " + name + " does not parse: " + font->error());
        // No font will be registered to use the texture made above, so it is let go here.
        texture->dispose();
        return;
    }
    display::BitmapFont::registerFont(name, font);
    FontDefinition def = FontDefinition::ofFont(*font, font);
    def.registeredName = name;
    fontDefs_.push_back(def);
    // Tests the face name, not the name the font is registered under. The replacer captures copies
    // of the name and size, so it doesn't depend on this provider, and it always answers the
    // font's own size rather than the field's.
    if (def.name == COMICS_FONT) {
        const std::string registered = name;
        const double size = def.size;
        comicsFontReplacer_ = [registered, size](const TextFieldLook& field) {
            display::TextFormat format;
            format.font = registered;
            format.size = float(size);
            format.color = 0xFFFFFF;
            format.horizontalAlign = field.align;
            return std::optional<display::TextFormat>(format);
        };
    }
}

std::optional<display::TextFormat> BitmapFontProvider::getBitmapFontTextFormat(const TextFieldLook& textField) const {
    const FontDefinition wanted = FontDefinition::ofTextField(textField);
    const FontDefinition* choice = nullptr;
    double best = DBL_MAX;
    for (const FontDefinition& def : fontDefs_) {
        const double distance = FontDefinitionComparator::compare(wanted, def);
        if (distance < best) {  // ties go to the earlier font; NaN is never below
            best = distance;
            choice = &def;
        }
    }
    if (!choice) return std::nullopt;
    display::TextFormat format;
    format.font = choice->registeredName;
    format.size = float(wanted.size);
    // A white font is tinted with the field's colour; others keep their own colours.
    format.color = (choice->color & 0xFFFFFF) == 0xFFFFFF ? wanted.color : 0xFFFFFF;
    format.horizontalAlign = textField.align;
    return format;
}

std::vector<std::string> BitmapFontProvider::resources() const {
    std::vector<std::string> names;
    for (const FontDefinition& def : fontDefs_) names.push_back(def.name);
    return names;
}

std::vector<std::string> BitmapFontProvider::resourceNames() const {
    std::vector<std::string> names;
    for (const FontDefinition& def : fontDefs_) names.push_back(def.registeredName);
    return names;
}

// Drops the waiting image, whose factory is disposed, and the kept XML. Entries in fontDefs_ are
// not touched, so a font that is already registered can still be chosen.
void BitmapFontProvider::releaseResource(const std::string& resourceName) {
    auto image = images_.find(resourceName);
    if (image != images_.end()) {
        if (image->second.factory) image->second.factory->dispose();
        images_.erase(image);
    }
    xmls_.erase(resourceName);
}

}  // namespace game
