#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "screen/graphics/TextureFactories.h"
#include "screen/resources/IResourceHolder.h"
#include "display/BitmapFont.h"

namespace game {

// The colour of a shadow or a stroke.
struct FilterDefinition {
    explicit FilterDefinition(uint32_t c = 0) : color(c) {}
    uint32_t color;
};

// What a text field of an animation asks for: its font, size, colour and
// alignment, and its blur-kind filters (blur, glow and drop shadow are all
// described by a colour and a strength; a plain blur has every colour bit set
// and strength 0).
struct TextFieldLook {
    struct Filter {
        uint32_t color = 0xFFFFFFFF;
        double strength = 0;
    };
    std::string font;
    double size = 0;
    uint32_t color = 0;
    display::HAlign align = display::HAlign::Left;
    std::vector<Filter> filters;
};

// A look: of a registered font (from its face name) or of a text field.
// Face names carry labelled colours: "_cl" the font's colour, "_sh" its
// shadow's, "_st" its stroke's, each as hexadecimal RGB up to the next "_".
struct FontDefinition {
    std::string name;
    double size = 0;
    uint32_t color = 0xFFFFFF;
    std::optional<FilterDefinition> shadow;
    std::optional<FilterDefinition> stroke;
    std::shared_ptr<display::BitmapFont> font;
    std::string registeredName;  // the name the font is registered under (its resource name)

    static FontDefinition ofFont(const display::BitmapFont& font, std::shared_ptr<display::BitmapFont> shared = nullptr);
    static FontDefinition ofFaceName(const std::string& faceName, double size);
    static FontDefinition ofTextField(const TextFieldLook& textField);
    double compareWith(const FontDefinition& def) const;
    std::string toString() const;
};

// The distance from a wanted look (a text field) to a candidate (a registered font).
class FontDefinitionComparator {
public:
    static double compare(const FontDefinition& def1, const FontDefinition& def2);
    struct RGB {
        int r, g, b;
    };
    static RGB getRGB(uint32_t c) { return {int(c >> 16 & 0xFF), int(c >> 8 & 0xFF), int(c & 0xFF)}; }
    static int colorDistance(uint32_t a, uint32_t b);
};

// Registers each bitmap font once both its image and its description have been
// processed, and picks for every text field the registered font closest to
// its own look.
class BitmapFontProvider : public IResourceHolder {
public:
    using FormatFactory = std::function<std::optional<display::TextFormat>(const TextFieldLook&)>;
    static constexpr const char* COMICS_FONT = "ComicSans_cl000000_46__0";

    void addImage(const std::string& name, std::shared_ptr<ICTextureFactory> textureFactory, double csf);
    void addXML(const std::string& name, const std::string& xml);
    // None when no font is registered (or no distance is finite).
    std::optional<display::TextFormat> getBitmapFontTextFormat(const TextFieldLook& textField) const;
    // Face names of the registered fonts, in order of registration.
    std::vector<std::string> resources() const;
    // The resource names of the registered fonts, in order of registration.
    std::vector<std::string> resourceNames() const;
    void releaseResource(const std::string& resourceName) override;

    // The comics speech bubbles' format factory: none until the comics font registers.
    static const FormatFactory& comicsFontReplacer() { return comicsFontReplacer_; }

private:
    struct Image {
        std::shared_ptr<ICTextureFactory> factory;
        double csf = 1;
    };
    void tryRegister(const std::string& name);

    std::map<std::string, Image> images_;
    std::map<std::string, std::string> xmls_;
    std::vector<FontDefinition> fontDefs_;
    static inline FormatFactory comicsFontReplacer_;
};

}  // namespace game
