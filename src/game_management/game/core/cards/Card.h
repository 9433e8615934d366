#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Json.h"

namespace game {

class Booster;

// What a play did: whether the played card (card 1) left the field, whether its
// partner (card 2) was used up, and whether card 1 became the open deck card.
class CardsInteractionResult {
public:
    CardsInteractionResult(bool card1Removed = false, bool card2Removed = false, bool card1ToDeck = false)
        : card1Removed_(card1Removed), card2Removed_(card2Removed), card1ToDeck_(card1ToDeck) {}
    bool doesCard1Removed() const { return card1Removed_; }
    bool doesCard2Removed() const { return card2Removed_; }
    bool shouldCard1MovedToDeck() const { return card1ToDeck_; }
    bool operator==(const CardsInteractionResult&) const = default;

private:
    bool card1Removed_, card2Removed_, card1ToDeck_;
};

struct CardSuit {
    static constexpr uint32_t HEARTS = 0, SPADES = 1, DIAMONDS = 2, CLUBS = 3;
    static bool isRed(uint32_t suit) { return suit == HEARTS || suit == DIAMONDS; }
    // "Hearts", "Spades", "Diamonds", "Clubs"; empty for any other number.
    static std::string getName(uint32_t suit);
    // The order in which a fresh 52-card pack is built.
    static const std::vector<uint32_t>& values();
};

struct CardValue {
    static constexpr uint32_t ACE = 1, JACK = 11, QUEEN = 12, KING = 13;
    static const std::vector<uint32_t>& VALUES();
    static std::string getName(uint32_t value);
    // One apart, Ace and King touching.
    static bool areNeighbours(uint32_t a, uint32_t b);
    static std::vector<uint32_t> getNeighbours(uint32_t value);
};

// The exact class of a card, for the few places that must tell a kind from the
// kinds derived from it (a plain usual card from a coins card, say).
enum class CardKind {
    Card, UsualCard, HPCard, SealedCard, LockedCard, TimerCard, BombCard, RemoverCard, BonusCoinsCard,
    LuckyCard, PairedCard, HunterCard, VictimCard, WildCard, BonusGoldenCard, BonusFlowerCard,
    BonusHurricaneCard, BonusBlackHurricaneCard, BonusRedHurricaneCard, KeyHurricaneCard
};

class Card;
using CardPtr = std::shared_ptr<Card>;

// The root of the card tree: a slot of the level with its position and the ids
// of the cards lying on it. Kinds below decide how they are played.
class Card {
public:
    Card() = default;  // a card without a level record: zeros, never covered
    // From a level card record ("id", "x", "y", "rotate", "locked_by").
    explicit Card(const runtime::Json& record);
    Card(uint32_t id, int32_t x, int32_t y, int32_t rotate, std::vector<uint32_t> lockedBy);
    virtual ~Card() = default;
    Card(const Card&) = default;

    virtual CardKind kind() const { return CardKind::Card; }
    // The class name written as "type" in the log.
    virtual const char* typeName() const { return "Card"; }

    bool isLockedBy(uint32_t cardId) const;
    virtual void removeLockBy(uint32_t cardId);
    bool wasLockedBy(uint32_t cardId) const;
    void addLockBy(uint32_t cardId);

    runtime::Json toObject() const;
    runtime::Json toFullObject() const;
    CardPtr clone() const;

    virtual CardsInteractionResult interactWithCard(Card& card);
    virtual bool couldInteractWithCard(const Card& card) const;
    virtual bool interactWithBooster(const Booster& booster);
    virtual void prepareForBooster(const Booster& booster);
    virtual void onUndo() {}
    virtual bool isSpecial() const { return false; }
    virtual bool isBonus() const { return false; }
    virtual void pause() {}
    virtual void unpause() {}
    virtual void onFinish() {}
    virtual void destroy();
    virtual std::string toString() const { return typeName(); }

    uint32_t id() const { return id_; }
    int32_t x() const { return x_; }
    int32_t y() const { return y_; }
    int32_t rotate() const { return rotate_; }
    void setX(int32_t v) { x_ = v; }
    void setY(int32_t v) { y_ = v; }
    void setRotate(int32_t v) { rotate_ = v; }
    bool isLocked() const { return lockedBy_ && !lockedBy_->empty(); }
    std::vector<uint32_t> lockedBy() const { return lockedBy_ ? *lockedBy_ : std::vector<uint32_t>{}; }
    void setLockedBy(std::vector<uint32_t> ids) { lockedBy_ = std::move(ids); }
    bool hasRecord() const { return lockedBy_.has_value(); }

protected:
    // Kinds add their own keys to the full object.
    virtual void writeFullFields(runtime::Json&) const {}
    // Copies identity, position and covers from another card (the re-typing of the deal).
    void copyBaseFrom(const Card* base);

private:
    uint32_t id_ = 0;
    int32_t x_ = 0, y_ = 0, rotate_ = 0;
    std::optional<std::vector<uint32_t>> lockedBy_;
    std::optional<std::vector<uint32_t>> removedLocks_;
};

// True when the card is the given class or derives from it.
template <typename T>
bool isA(const Card* card) {
    return dynamic_cast<const T*>(card) != nullptr;
}
template <typename T>
bool isA(const CardPtr& card) {
    return dynamic_cast<const T*>(card.get()) != nullptr;
}

}  // namespace game
