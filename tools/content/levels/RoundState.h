#pragma once

#include "game_management/levels/CardsDeck.h"
#include "runtime/Random.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace content::levels {

// One step of the player: play a field card (by id), tap the open deck card (a
// hurricane or a flower), or open the next card of the deck.
struct Move {
    enum class Kind { PlayCard, UseDeckCard, OpenDeckCard };
    Kind kind = Kind::OpenDeckCard;
    uint32_t cardId = 0;
    bool operator==(const Move&) const = default;
};

// "c12" plays card 12, "u" taps the open deck card, "d" opens the next deck card;
// a sequence is written with single spaces between the steps.
std::string movesToText(const std::vector<Move>& moves);
// False when the text holds anything but such steps.
bool movesFromText(const std::string& text, std::vector<Move>& moves);

// The kinds a field slot can have and the kinds of an open deck card.
enum class FieldKind : uint8_t { Plain, Sealed, Locked, Bomb, Remover, Coins, Hunter, Victim };
enum class DeckKind : uint8_t { None, Plain, Golden, Flower, Hurricane, BlackHurricane, RedHurricane, Key };

struct DeckCard {
    DeckKind kind = DeckKind::None;
    uint8_t suit = 0, value = 0;
    bool operator==(const DeckCard&) const = default;
};

// The deck's shown cards, newest last, kept inside the state so copying a state
// for the search allocates nothing.
class ShownCards {
public:
    static constexpr std::size_t kCapacity = 160;
    void push_back(const DeckCard& c);
    void pop_back() {
        --size_;
        const uint64_t w = word(cards_[size_]);
        h1_ = (h1_ - w) * inverse(kP1);
        h2_ = (h2_ - w) * inverse(kP2);
    }
    // Two rolling hashes of the stack, kept up to date by every push and pop.
    uint64_t hash1() const { return h1_; }
    uint64_t hash2() const { return h2_; }
    const DeckCard& back() const { return cards_[size_ - 1]; }
    bool empty() const { return size_ == 0; }
    std::size_t size() const { return size_; }
    const DeckCard* begin() const { return cards_.data(); }
    const DeckCard* end() const { return cards_.data() + size_; }

private:
    static constexpr uint64_t kP1 = 0x9e3779b97f4a7c15ULL, kP2 = 0xc2b2ae3d27d4eb4fULL;  // odd, so invertible
    static constexpr uint64_t inverse(uint64_t p) {
        uint64_t x = p;
        for (int i = 0; i < 6; ++i) x *= 2 - p * x;
        return x;
    }
    static uint64_t word(const DeckCard& c) { return (uint64_t(c.kind) << 16 | uint64_t(c.suit) << 8 | c.value) + 1; }
    friend class RoundState;
    std::array<DeckCard, kCapacity> cards_{};
    std::size_t size_ = 0;
    uint64_t h1_ = 0, h2_ = 0;
};

// What a level and its deal fix for the whole round: the field's slots in the
// engine's field order with their covers, and the numbers play reads.
struct RoundRules {
    struct Slot {
        uint32_t id = 0;
        FieldKind kind = FieldKind::Plain;
        uint8_t suit = 0, value = 0;
        uint64_t coveredBy = 0;  // bits of the slots lying on this one
        uint64_t covers = 0;     // bits of the slots this one lies on
        int8_t timer = -1;       // index among the bombs and removers
    };
    std::vector<Slot> slots;
    uint32_t price = 100;
    int64_t smBonus = 1;
    int64_t goodGameBonus = 1;
    double bonusProbability = 0;
    std::array<double, 5> bonusWeights{};  // golden, flower, hurricane, red, black hurricane
    // Time counted in steps, since the search has no clock: a bomb must be
    // played within `bombSteps` steps of being uncovered (0: bombs never go off)
    // and an uncovered remover takes a closed deck card every `removerSteps` steps.
    int bombSteps = 0;
    int removerSteps = 0;
    // A flower, hurricane or key on the pile is the only step offered.
    bool bonusAtOnce = false;
    // The slot of a card id, -1 for none; looked up in `slotById` once
    // `indexSlots` has filled it after the last slot was added.
    int slotOf(uint32_t id) const {
        if (id < slotById.size()) return slotById[id];
        return slotById.empty() ? linearSlotOf(id) : -1;
    }
    void indexSlots();
    std::vector<int8_t> slotById;
    // The bits of the bombs' and removers' slots, set by `indexTimers`.
    void indexTimers();
    uint64_t timerSlots = 0;

private:
    int linearSlotOf(uint32_t id) const;
};

// The 128 bits that name a position for the search.
struct PositionKey {
    uint64_t a = 0, b = 0;
    bool operator==(const PositionKey&) const = default;
};
struct PositionKeyHash {
    std::size_t operator()(const PositionKey& k) const { return std::size_t(k.a ^ (k.b * 0x9e3779b97f4a7c15ULL)); }
};

// A round of a level as plain, copyable state, played by the engine's rules for
// every card kind a level file may hold and every deck card the deck makes
// (without undo, boosters, wild cards, purchases or bonus tables). It starts from
// a round the engine has dealt, and draws from a copy of that round's random
// source, draw for draw, so a sequence of steps ends exactly as in the engine.
class RoundState {
public:
    RoundState(std::shared_ptr<const RoundRules> rules, runtime::SeededRandom random, std::vector<game::SuitValue> pack,
               DeckCard opened, uint32_t closed, int64_t keyPosition);

    // The steps the engine offers now: playable field cards in field order, a tap
    // on a hurricane or flower deck card, and the deck while it has closed cards.
    void moves(std::vector<Move>& out) const;
    // Plays one step; false (nothing changed) when it is not offered.
    bool apply(const Move& move);

    bool won() const { return won_; }
    bool lost() const { return lost_; }
    bool finished() const { return won_ || lost_; }
    // The full score of the round so far (with the completion score once won).
    int64_t score() const { return score_; }
    uint32_t closedCards() const { return closed_; }
    uint32_t deckCardsOpened() const { return opened_count_; }
    uint64_t alive() const { return alive_; }
    int hp(int slot) const;
    const DeckCard& openedCard() const { return opened_; }
    const ShownCards& shownCards() const { return shown_; }
    uint32_t fieldLeft() const;
    const RoundRules& rules() const { return *rules_; }

    // Everything that decides what can still happen: the cards left and their
    // seals and locks, the timers, the open card and every shown card (which a
    // sealed, locked or bomb play can bring back to the top), the closed count,
    // the key card's place, and the random source's position (which fixes the
    // cards the deck will still make). The score is not part of it.
    PositionKey key() const;

private:
    bool uncovered(int slot) const { return (rules_->slots[size_t(slot)].coveredBy & alive_) == 0; }
    bool usualFamily(int slot) const;
    bool playableOnDeck(int slot) const;
    int pairPartner(int slot) const;
    bool hurricaneReaches(DeckKind hurricane, int slot) const;
    void scoreCard(int slot, bool removed);
    uint64_t removeSlot(int slot);  // answers the slots it uncovered
    void removerPenalties(uint64_t uncovered);
    void setOpened(const DeckCard& card);
    void showPrevious();  // the newest shown card returns, the open one is dropped
    void openCard(bool forcePlain);
    DeckCard generate(bool forcePlain);
    DeckCard plainFromPack();
    uint32_t scoreStep();
    double nextDouble();
    uint32_t below(uint32_t bound);
    void useHurricane();
    void afterStep(uint64_t uncoveredNow);
    void checkEnd();
    bool anyPlay() const;

    std::shared_ptr<const RoundRules> rules_;
    runtime::SeededRandom random_;
    uint32_t draws_ = 0;         // words drawn from the random source since the deal
    uint32_t refillDraws_ = 0;   // the draw count when the pack was last refilled
    std::shared_ptr<const std::vector<game::SuitValue>> pack_;
    uint32_t packLeft_ = 0;
    uint64_t alive_ = 0;
    uint64_t wounded_ = 0;       // sealed and locked cards down to one seal or lock
    std::array<uint8_t, 16> timers_{};  // steps left of each uncovered bomb or remover; 0 = not running
    DeckCard opened_;
    ShownCards shown_;
    uint32_t closed_ = 0;
    int64_t keyPosition_ = -1;
    uint32_t opened_count_ = 0;
    // Score and streak.
    uint32_t runLength_ = 0, runTotal_ = 0, streak_ = 0;
    int64_t score_ = 0;
    bool won_ = false, lost_ = false;
    uint64_t afterStepUncovered_ = 0;  // the cards the current step uncovered
};

}  // namespace content::levels
