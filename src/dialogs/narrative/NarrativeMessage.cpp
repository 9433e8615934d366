#include "dialogs/narrative/NarrativeMessage.h"

#include <stdexcept>

namespace game {

bool NarrativeMessage::isCharacter(const std::string& name) {
    for (const char* c : CHARACTERS)
        if (name == c) return true;
    return false;
}

NarrativeMessage::NarrativeMessage(std::string character, std::string text, bool left)
    : character_(std::move(character)), text_(std::move(text)), left_(left) {
    if (!isCharacter(character_)) throw std::invalid_argument("unknown character or emotion: " + character_);
}

std::string NarrativeMessage::pose() const {
    if (character_ == GIRL_HAPPY || character_ == GRANDPA_HAPPY) return character_ + "2";
    return character_;
}

}  // namespace game
