#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/utils/CryptInt.h"
#include "game_management/levels/GenerationRules.h"
#include "runtime/Json.h"

namespace game {

// A level file that cannot be used: `key` names where, `what()` says what was wrong.
class LevelFileError : public std::runtime_error {
public:
    LevelFileError(std::string key, const std::string& problem)
        : std::runtime_error(key + ": " + problem), key_(std::move(key)) {}
    const std::string& key() const { return key_; }

private:
    std::string key_;
};

// One parsed level file: the field's card slots and layers, the deal rules, the
// deck settings, the boosters offered and the numbers behind score and stars.
class LevelData {
public:
    // The largest draw deck a level may ask for; a win scores every closed card
    // left, so a larger figure (a typo, a damaged file) would stall the round.
    static constexpr uint32_t MAX_DECK_CARDS = 1000;
    // The key card's position counts generated deck cards; a larger one is refused.
    static constexpr uint32_t MAX_KEY_CARD_POSITION = 2147483647u;
    // A key-card position written as whole digits, or nothing when it is not one
    // or lies past MAX_KEY_CARD_POSITION.
    static std::optional<uint32_t> positionNumber(const std::string& text);
    // Cards on the field beyond this are dropped with a warning (the round's
    // automatic player is quadratic in them).
    static constexpr std::size_t MAX_FIELD_CARDS = 1000;
    // The bytes a level file may hold, checked before it is read. A card's
    // record (its id, place, turn and covering list) or its deal rule takes
    // well under MAX_BYTES_PER_CARD even indented, so the largest field and
    // deck fit with MAX_HEAD_BYTES for the rest of the file.
    static constexpr std::size_t MAX_BYTES_PER_CARD = 1024;
    static constexpr std::size_t MAX_HEAD_BYTES = 64 * 1024;
    static constexpr std::size_t MAX_FILE_BYTES = (MAX_FIELD_CARDS + MAX_DECK_CARDS) * MAX_BYTES_PER_CARD + MAX_HEAD_BYTES;
    // `warnings()` holds at most this many texts, each cut short and none twice.
    static constexpr std::size_t MAX_WARNINGS = 100;

    // Parses the level file object. Throws LevelFileError when a key has a form the
    // round cannot use (a list that is not a list, a card without an id, ...); smaller
    // faults (duplicate ids, covers naming no card, negative counts, a bad key-card
    // position, unknown rules) are mended and listed in `warnings()`.
    explicit LevelData(const runtime::Json& file);
    // Parses text; non-JSON text is a LevelFileError on the key "(file)".
    static LevelData fromText(const std::string& text);

    uint32_t time() const { return time_; }
    uint32_t price() const { return uint32_t(price_.value()); }
    uint32_t maxScore() const { return uint32_t(maxScore_.value()); }
    bool isHard() const { return isHard_; }
    uint32_t deckCardsCount() const { return uint32_t(deckCardsCount_.value()); }
    int32_t goodGameBonus() const { return goodGameBonus_.value(); }
    uint32_t cardsPriceOnFinish() const { return cardsPriceOnFinish_; }
    int32_t smBonus() const { return smBonus_.value(); }
    CardList& cards() { return cards_; }
    const CardList& cards() const { return cards_; }
    const Layers& layers() const { return layers_; }
    const std::vector<GenerationRulePtr>& generationRules() const { return generationRules_; }
    const runtime::Json& bonusCardsData() const { return bonusCardsData_; }
    const std::vector<std::string>& availableBoosters() const { return availableBoosters_; }
    const std::vector<std::string>& keyCardPositionInDeck() const { return keyCardPosition_; }
    void setKeyCardPositionInDeck(std::vector<std::string> v) { keyCardPosition_ = std::move(v); }
    // Preset deck values, served before generated cards (set by code, never in the file).
    const std::vector<uint32_t>& deck() const { return deck_; }
    void setDeck(std::vector<uint32_t> values) { deck_ = std::move(values); }
    const LevelWarnings& warnings() const { return warnings_; }

    CardPtr getCardById(uint32_t id) const;
    int getCardIndexById(uint32_t id) const;
    runtime::Json toObject() const;
    LevelData clone() const { return LevelData(toObject()); }

    static runtime::Json defaultBonusCardsData();

private:
    // Price, maximum score, deck size, good-game bonus and score scale are kept masked.
    uint32_t time_ = 60;
    CryptInt price_{100}, maxScore_{1000};
    bool isHard_ = false;
    CryptInt deckCardsCount_{1};
    CryptInt goodGameBonus_{1};
    uint32_t cardsPriceOnFinish_ = 1;
    CryptInt smBonus_{1};
    CardList cards_;
    Layers layers_;
    std::vector<GenerationRulePtr> generationRules_;
    runtime::Json bonusCardsData_;
    std::vector<std::string> availableBoosters_;
    std::vector<std::string> keyCardPosition_;
    std::vector<uint32_t> deck_;
    LevelWarnings warnings_;
};

}  // namespace game
