#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "display/Mesh.h"
#include "display/Texture.h"

namespace display {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

// How a text is set: font by registered name, size in points (0: the font's own), colour 0xRRGGBB.
struct TextFormat {
    std::string font;
    float size = 0;
    uint32_t color = 0xFFFFFF;
    HAlign horizontalAlign = HAlign::Left;
    VAlign verticalAlign = VAlign::Top;
    bool kerning = true;
    float leading = 0;        // extra points between lines
    float letterSpacing = 0;  // extra points between characters
};

struct BitmapChar {
    int id = 0;
    Rectangle region;  // in the page texture, points
    float xOffset = 0, yOffset = 0, xAdvance = 0;
    int page = 0;
    std::map<int, float> kernings;  // previous char id → extra advance
    std::shared_ptr<Texture> texture;
};

// Where one character of a laid-out text goes (text space, points).
struct CharLocation {
    const BitmapChar* ch = nullptr;
    float x = 0, y = 0, scale = 1;
};

// A font of pictures, read from the XML form of a glyph description:
//
//   <font>
//     <info face="Title_clffffff" size="32"/>
//     <common lineHeight="38" base="30" scaleW="256" scaleH="256" pages="1"/>
//     <pages><page id="0" file="title.png"/></pages>
//     <chars count="1"><char id="65" x="0" y="0" width="20" height="24" xoffset="1" yoffset="6"
//                            xadvance="22" page="0"/></chars>
//     <kernings count="1"><kerning first="65" second="86" amount="-2"/></kernings>
//   </font>
//
// A description that does not parse leaves the font without characters, with
// `error()` naming the file and the position.
class BitmapFont {
public:
    BitmapFont(std::vector<std::shared_ptr<Texture>> pages, const std::string& xml,
               const std::string& fileName = "font");
    BitmapFont(std::shared_ptr<Texture> texture, const std::string& xml, const std::string& fileName = "font")
        : BitmapFont(std::vector<std::shared_ptr<Texture>>{std::move(texture)}, xml, fileName) {}

    const std::string& name() const { return name_; }
    float size() const { return size_; }
    float lineHeight() const { return lineHeight_; }
    float baseline() const { return baseline_; }
    const std::string& error() const { return error_; }
    bool valid() const { return error_.empty(); }
    const BitmapChar* getChar(int id) const;
    std::size_t numChars() const { return chars_.size(); }
    const std::vector<std::shared_ptr<Texture>>& pages() const { return pages_; }

    // Lays `text` (UTF-8; "\n" starts a line) out in a box of `width` × `height`
    // points. Word wrap breaks at spaces (inside a word only when it alone is too
    // wide). Auto-scale shrinks the size until the text fits the box. `usedSize`
    // receives the size finally used.
    std::vector<CharLocation> arrange(const std::string& text, float width, float height, const TextFormat& format,
                                      bool wordWrap, bool autoScale, float* usedSize = nullptr) const;
    // The bounds of the laid-out characters (text space).
    static Rectangle boundsOf(const std::vector<CharLocation>& chars);

    // Fonts by name, for text fields.
    static void registerFont(const std::string& name, std::shared_ptr<BitmapFont> font);
    static void unregisterFont(const std::string& name);
    static std::shared_ptr<BitmapFont> get(const std::string& name);

private:
    bool parse(const std::string& xml, const std::string& fileName);
    std::vector<std::vector<CharLocation>> layoutLines(const std::vector<int>& codes, float width, float scale,
                                                       const TextFormat& format, bool wordWrap) const;

    std::string name_;
    float size_ = 0;
    float lineHeight_ = 0;
    float baseline_ = 0;
    std::string error_;
    std::vector<std::shared_ptr<Texture>> pages_;
    std::map<int, BitmapChar> chars_;
};

// Decodes UTF-8; a malformed byte reads as U+FFFD.
std::vector<int> decodeUtf8(const std::string& text);

}  // namespace display
