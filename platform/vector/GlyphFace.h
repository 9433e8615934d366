#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vector {

// One font face at one pixel size, as the glyph atlas asks it: FreeType on the
// desktop (GlyphFace.cpp), stb_truetype in the browser (GlyphFaceWeb.cpp).
class GlyphFace {
public:
    struct Rendered {
        int width = 0, height = 0;
        std::vector<uint8_t> coverage;  // width × height, row by row, 0…255
        float bearingX = 0, bearingY = 0, advance = 0;
    };

    // Null with `error` set when the file is no readable font.
    static std::unique_ptr<GlyphFace> open(const std::string& path, int pixelSize, std::string* error);
    virtual ~GlyphFace() = default;

    virtual float ascender() const = 0;
    virtual float lineHeight() const = 0;
    // False when the face lacks the code point (a space is always there).
    virtual bool render(int codePoint, Rendered& out) = 0;
    virtual float kerning(int left, int right) const = 0;
};

}  // namespace vector
