/*
 * Supplies a tiny font for text tests, made in memory from an XML description and a plain white
 * texture, so that no font file is needed and positions can be worked out by hand.
 */
#pragma once

#include <memory>
#include <string>

#include "display/BitmapFont.h"

namespace display::testing {

// A font of solid blocks: 'A' and 'B' 8×10 (advance 10), '?' 6×10, space advance 5;
// size 10, line height 12; kerning A→B −2.
inline std::string testFontXml(const std::string& face = "Blocks_clffffff") {
    // The yoffset of 1 puts the letters one unit below the top of their line, which is why
    // expected y values start at 1 and not 0.
    return "<font><info face=\"" + face +
           "\" size=\"10\"/><common lineHeight=\"12\" base=\"10\" scaleW=\"32\" scaleH=\"16\" pages=\"1\"/>"
           "<pages><page id=\"0\" file=\"blocks.png\"/></pages><chars count=\"4\">"
           "<char id=\"65\" x=\"0\" y=\"0\" width=\"8\" height=\"10\" xoffset=\"0\" yoffset=\"1\" xadvance=\"10\" page=\"0\"/>"
           "<char id=\"66\" x=\"10\" y=\"0\" width=\"8\" height=\"10\" xoffset=\"0\" yoffset=\"1\" xadvance=\"10\" page=\"0\"/>"
           "<char id=\"63\" x=\"20\" y=\"0\" width=\"6\" height=\"10\" xoffset=\"0\" yoffset=\"1\" xadvance=\"8\" page=\"0\"/>"
           "<char id=\"32\" x=\"0\" y=\"0\" width=\"0\" height=\"0\" xoffset=\"0\" yoffset=\"0\" xadvance=\"5\" page=\"0\"/>"
           "</chars><kernings count=\"1\"><kerning first=\"65\" second=\"66\" amount=\"-2\"/></kernings></font>";
}

inline std::shared_ptr<BitmapFont> testFont() {
    // The 32×16 texture matches scaleW and scaleH, and the character rectangles lie inside it. The
    // last argument is the name that error texts use.
    return std::make_shared<BitmapFont>(Texture::fromColor(32, 16, 0xFFFFFFFF), testFontXml(), "blocks.fnt");
}

}  // namespace display::testing
