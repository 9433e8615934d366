/*
 * Implements the shared base of all cards: reading a level record, tracking which cards lie on
 * top, and writing the state back as JSON. Covers move between two lists, the current ones and the
 * removed ones, so that an uncovering can be reversed later. Play and booster hooks do nothing
 * here and are left to derived kinds. Suit and value helpers supply names, pack order and the
 * circular neighbour rule.
 */
#include "game_management/game/core/cards/Card.h"

#include <algorithm>
#include <cmath>

namespace game {

// The array is indexed by the suit constants, so its order must follow their numbers: 2 gives
// "Diamonds".
std::string CardSuit::getName(uint32_t suit) {
    static const char* names[] = {"Hearts", "Spades", "Diamonds", "Clubs"};
    return suit < 4 ? names[suit] : std::string();
}

const std::vector<uint32_t>& CardSuit::values() {
    static const std::vector<uint32_t> order{DIAMONDS, SPADES, HEARTS, CLUBS};
    return order;
}

const std::vector<uint32_t>& CardValue::VALUES() {
    static const std::vector<uint32_t> all{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    return all;
}

std::string CardValue::getName(uint32_t value) {
    switch (value) {
        case ACE: return "Ace";
        case JACK: return "Jack";
        case QUEEN: return "Queen";
        case KING: return "King";
        default: return std::to_string(value);
    }
}

// Equal values are not neighbours. The two last tests close the circle: 13 and 1 touch, while 13
// and 2 do not.
bool CardValue::areNeighbours(uint32_t a, uint32_t b) {
    return a == b + 1 || b == a + 1 || (a == ACE && b == KING) || (a == KING && b == ACE);
}

// Expects a value from 1 to 13 and returns the lower neighbour first: 1 gives {13, 2}, 13 gives
// {12, 1}.
std::vector<uint32_t> CardValue::getNeighbours(uint32_t v) {
    return {v == ACE ? KING : v - 1, v == KING ? ACE : v + 1};
}

namespace {
// Drops the fraction towards zero, so 2.9 becomes 2 and -2.9 becomes -2. Clamping comes before the
// cast because converting an out-of-range double to an integer is undefined; 5e9 ends as
// 2147483647. Non-numbers and non-finite values give 0.
int32_t cutToInt(const runtime::Json& v) {
    if (!v.is_number()) return 0;
    const double d = v.get<double>();
    if (!std::isfinite(d)) return 0;
    return static_cast<int32_t>(std::clamp(std::trunc(d), -2147483648.0, 2147483647.0));
}
}  // namespace

// Both lists exist before the record is looked at, so hasRecord() is true even for an empty or
// malformed record. Missing fields stay 0, negative ids become 0, and non-numeric cover ids are
// skipped.
Card::Card(const runtime::Json& record) : lockedBy_(std::vector<uint32_t>{}), removedLocks_(std::vector<uint32_t>{}) {
    if (!record.is_object()) return;
    if (auto it = record.find("id"); it != record.end() && it->is_number()) id_ = static_cast<uint32_t>(std::max(0, cutToInt(*it)));
    if (auto it = record.find("x"); it != record.end()) x_ = cutToInt(*it);
    if (auto it = record.find("y"); it != record.end()) y_ = cutToInt(*it);
    if (auto it = record.find("rotate"); it != record.end()) rotate_ = cutToInt(*it);
    if (auto it = record.find("locked_by"); it != record.end() && it->is_array())
        for (const auto& id : *it)
            if (id.is_number()) lockedBy_->push_back(static_cast<uint32_t>(std::max(0, cutToInt(id))));
}

Card::Card(uint32_t id, int32_t x, int32_t y, int32_t rotate, std::vector<uint32_t> lockedBy)
    : id_(id), x_(x), y_(y), rotate_(rotate), lockedBy_(std::move(lockedBy)), removedLocks_(std::vector<uint32_t>{}) {}

void Card::copyBaseFrom(const Card* base) {
    if (!base) return;
    id_ = base->id_;
    x_ = base->x_;
    y_ = base->y_;
    rotate_ = base->rotate_;
    // Made from the base's object form: the current covers, a fresh removed list.
    lockedBy_ = base->lockedBy();
    // Starting afresh means addLockBy cannot bring back covers that were taken off the source
    // card.
    removedLocks_ = std::vector<uint32_t>{};
}

bool Card::isLockedBy(uint32_t cardId) const {
    return lockedBy_ && std::find(lockedBy_->begin(), lockedBy_->end(), cardId) != lockedBy_->end();
}

// Moves one occurrence of the id to the removed list; an id that is not a current cover changes
// nothing. With covers {4, 7}, removing 4 leaves {7} and records {4}.
void Card::removeLockBy(uint32_t cardId) {
    if (!lockedBy_) return;
    auto it = std::find(lockedBy_->begin(), lockedBy_->end(), cardId);
    if (it == lockedBy_->end()) return;
    lockedBy_->erase(it);
    if (!removedLocks_) removedLocks_.emplace();
    removedLocks_->push_back(cardId);
}

bool Card::wasLockedBy(uint32_t cardId) const {
    return removedLocks_ && std::find(removedLocks_->begin(), removedLocks_->end(), cardId) != removedLocks_->end();
}

// Reverses removeLockBy and accepts just ids found in the removed list. The id returns at the end,
// so {4, 7} becomes {7, 4} after removing and restoring 4.
void Card::addLockBy(uint32_t cardId) {
    if (!removedLocks_) return;
    auto it = std::find(removedLocks_->begin(), removedLocks_->end(), cardId);
    if (it == removedLocks_->end()) return;
    removedLocks_->erase(it);
    if (!lockedBy_) lockedBy_.emplace();
    lockedBy_->push_back(cardId);
}

runtime::Json Card::toObject() const {
    return {{"id", id_}, {"x", x_}, {"y", y_}, {"rotate", rotate_}, {"locked_by", lockedBy()}};
}

runtime::Json Card::toFullObject() const {
    runtime::Json o = toObject();
    o["type"] = typeName();
    writeFullFields(o);
    return o;
}

// Yields a plain Card whatever the derived kind, and the removed-cover history is not carried
// over.
CardPtr Card::clone() const { return std::make_shared<Card>(toObject()); }

CardsInteractionResult Card::interactWithCard(Card&) { return {}; }
bool Card::couldInteractWithCard(const Card&) const { return false; }
bool Card::interactWithBooster(const Booster&) { return false; }
void Card::prepareForBooster(const Booster&) {}

// Dropping the list makes hasRecord() and isLocked() false, and later removeLockBy calls return
// early.
void Card::destroy() {
    lockedBy_.reset();
}

}  // namespace game
