#pragma once

#include <array>
#include <string>

namespace game {

// One line of a story conversation: who speaks (a character in a mood), the
// localisation key of what they say, and the side of the dialog they stand on.
class NarrativeMessage {
public:
    static constexpr const char* GIRL_NEUTRAL = "girl_neutral";
    static constexpr const char* GIRL_HAPPY = "girl_happy";
    static constexpr const char* GIRL_PURPOSEFUL = "girl_purposeful";
    static constexpr const char* GIRL_WORRIED = "girl_worried";
    static constexpr const char* GRANDPA_NEUTRAL = "grandpa_neutral";
    static constexpr const char* GRANDPA_HAPPY = "grandpa_happy";
    static constexpr const char* GRANDPA_THOUGHTFUL = "grandpa_thoughtful";
    static constexpr const char* GRANDPA_SURPRISED = "grandpa_surprised";
    static constexpr std::array<const char*, 8> CHARACTERS = {GIRL_NEUTRAL,    GIRL_HAPPY,         GIRL_PURPOSEFUL,
                                                              GIRL_WORRIED,    GRANDPA_NEUTRAL,    GRANDPA_HAPPY,
                                                              GRANDPA_THOUGHTFUL, GRANDPA_SURPRISED};

    static bool isCharacter(const std::string& name);

    // Throws std::invalid_argument "unknown character or emotion: <name>" for
    // a name outside CHARACTERS.
    NarrativeMessage(std::string character, std::string text, bool left);

    const std::string& character() const { return character_; }
    const std::string& text() const { return text_; }
    bool left() const { return left_; }
    // The frame of the character view's poses: the happy moods have their own.
    std::string pose() const;

private:
    std::string character_;
    std::string text_;
    bool left_;
};

}  // namespace game
