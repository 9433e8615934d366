#pragma once

#include <string>

namespace vector {
class TextField;
}

namespace game {

// Name helpers for player and friend names, and the test for text that the
// embedded fonts can draw.
class TextFieldUtils {
public:
    // Moves the field down by round(field height − text height) when the text fits.
    static void verticalAlignBottom(vector::TextField& field);
    // Moves the field down by round((field height − text height) / 2) when the text
    // fits. The move is relative: a second call moves it again.
    static void verticalAlignCenter(vector::TextField& field);
    // When the text holds a character the embedded fonts lack, the whole field
    // switches to the bold device font "Arial" without embedded fonts, keeping the
    // rest of its format.
    static void setFontIfNotEmbedSymbols(vector::TextField& field);

    // The first word of the name (words are split at blanks); a name with no word
    // comes back as given.
    static std::string getFirstName(const std::string& fullName);
    // The first word whole, then a blank and the first letter of the second word,
    // with a "." when that word is longer than one letter ("Ab Cd Ef" gives "Ab C.").
    // A non-empty `lastName` is appended as a further word first.
    static std::string cropLastName(const std::string& name, const std::string& lastName = {});
    // True when every character is one the embedded fonts hold: digits, Latin and
    // Cyrillic letters (with ё and Ё), the blank and - + , . | & = \ ? ( ) * ^ % $ # ! [ ] / _ : ; " ' < > № { } @.
    // Text with any other character is shown in the device font instead.
    static bool hasOnlyEmbeddedSymbols(const std::string& text);
};

}  // namespace game
