/*
 * Plays a round as plain state: slots are bits in 64-bit masks, the deck is a pack plus a stack of
 * shown cards, and draws go through a counter. A step enters through `apply`, which changes field,
 * deck and score, works off a key card that shows, and ends in `afterStep`, where winning, timers
 * and losing are settled. `moves` and `apply` share the same tests for what is playable. The
 * number and order of random draws are part of the result, so moving a draw changes the later
 * cards and scores. `key` condenses what decides the rest of the round.
 */
#include "levels/RoundState.h"

#include "game_management/game/core/cards/Card.h"
#include "game_management/game/model/ScoresCounter.h"
#include "game_management/levels/LevelData.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace content::levels {

namespace {

bool isRed(uint8_t suit) { return suit == 0 || suit == 2; }

bool neighbours(uint8_t a, uint8_t b) { return game::CardValue::areNeighbours(a, b); }

// The count is undefined for zero, so callers loop while bits remain. With `bits &= bits - 1`
// clearing the lowest bit each time, 0b1100 gives slot 2, then slot 3, so slots come in field
// order.
int lowestBit(uint64_t bits) { return __builtin_ctzll(bits); }

// Counts the words a draw takes, so the search knows where the source stands.
class CountingRandom final : public runtime::IRandomSource {
public:
    // Holds references into one state, so it is built afresh for each draw; kept as a member, it
    // would still point at the old state after a copy.
    CountingRandom(runtime::SeededRandom& random, uint32_t& draws) : random_(random), draws_(draws) {}
    uint32_t nextU32() override {
        ++draws_;
        return random_.nextU32();
    }

private:
    runtime::SeededRandom& random_;
    uint32_t& draws_;
};

// Two 64-bit lanes take in the same values through different mixing and together form the
// position's name. Each addition depends on those before it, so the order of the `add` calls is
// part of the name.
struct Mixer {
    uint64_t a = 0x243f6a8885a308d3ULL, b = 0x13198a2e03707344ULL;
    static uint64_t mix(uint64_t x) {
        x ^= x >> 33;
        x *= 0xff51afd7ed558ccdULL;
        x ^= x >> 33;
        x *= 0xc4ceb9fe1a85ec53ULL;
        x ^= x >> 33;
        return x;
    }
    void add(uint64_t v) {
        a = mix(a ^ v) + 0x9e3779b97f4a7c15ULL;
        b = mix(b + v * 0x2545f4914f6cdd1dULL) ^ 0x632be59bd9b4e019ULL;
    }
};

// Kind, suit and value get separate bits so that no two cards share a word: a plain card (kind 1)
// of suit 2 and value 5 gives 65536 + 512 + 5 = 66053.
uint64_t cardWord(const DeckCard& c) { return uint64_t(c.kind) << 16 | uint64_t(c.suit) << 8 | c.value; }

}  // namespace

// A space goes before each step but the first, so an empty list gives an empty text. `cardId` is
// written for field plays only.
std::string movesToText(const std::vector<Move>& moves) {
    std::string out;
    for (const Move& m : moves) {
        if (!out.empty()) out += ' ';
        switch (m.kind) {
            case Move::Kind::PlayCard:
                out += 'c';
                out += std::to_string(m.cardId);
                break;
            case Move::Kind::UseDeckCard: out += "u"; break;
            case Move::Kind::OpenDeckCard: out += "d"; break;
        }
    }
    return out;
}

// Empty text is a valid, empty sequence. On false, `moves` still holds the steps read before the
// bad word, so a caller must not use it as a whole line.
bool movesFromText(const std::string& text, std::vector<Move>& moves) {
    moves.clear();
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
        if (word == "u") moves.push_back(Move{Move::Kind::UseDeckCard, 0});
        else if (word == "d") moves.push_back(Move{Move::Kind::OpenDeckCard, 0});
        else if (word.size() >= 2 && word.size() <= 10 && word[0] == 'c' &&
                 std::all_of(word.begin() + 1, word.end(), [](char c) { return c >= '0' && c <= '9'; }))
            moves.push_back(Move{Move::Kind::PlayCard, uint32_t(std::stoul(word.substr(1)))});
        else
            return false;
    }
    return true;
}

// Each hash is multiplied before the new card's word is added, which makes it depend on the order
// of the cards and lets `pop_back` undo it exactly. The capacity is checked first, so a throw
// leaves stack and hashes as they were.
void ShownCards::push_back(const DeckCard& c) {
    if (size_ == kCapacity) throw std::length_error("more shown deck cards than a searchable round holds");
    cards_[size_++] = c;
    h1_ = h1_ * kP1 + word(c);
    h2_ = h2_ * kP2 + word(c);
}

int RoundRules::linearSlotOf(uint32_t id) const {
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].id == id) return int(i);
    return -1;
}

// Must run again whenever slots change. When it gives up, `slotById` stays empty, which is the
// sign for `slotOf` to scan the slots instead.
void RoundRules::indexSlots() {
    slotById.clear();
    uint32_t top = 0;
    for (const Slot& s : slots) top = std::max(top, s.id);
    // Ids far beyond the field's size keep the plain search.
    if (slots.size() > 64 || top > 4096) return;
    slotById.assign(size_t(top) + 1, int8_t(-1));
    // A repeated id keeps its first slot, the same answer the linear scan gives. Indexes go up to
    // 63 and fit in `int8_t`.
    for (size_t i = 0; i < slots.size(); ++i)
        if (slotById[slots[i].id] < 0) slotById[slots[i].id] = int8_t(i);
}

void RoundRules::indexTimers() {
    timerSlots = 0;
    for (size_t i = 0; i < slots.size() && i < 64; ++i)
        if (slots[i].timer >= 0) timerSlots |= 1ULL << i;
}

// The rules must be complete by now, since they are shared and read-only from here on. Copies of a
// state also share the pack: drawing only lowers `packLeft_`, and a refill puts a new vector in
// place of the old one.
RoundState::RoundState(std::shared_ptr<const RoundRules> rules, runtime::SeededRandom random, std::vector<game::SuitValue> pack,
                       DeckCard opened, uint32_t closed, int64_t keyPosition)
    : rules_(std::move(rules)), random_(random), opened_(opened), closed_(closed), keyPosition_(keyPosition) {
    packLeft_ = uint32_t(pack.size());
    pack_ = std::make_shared<const std::vector<game::SuitValue>>(std::move(pack));
    const size_t n = rules_->slots.size();
    // Shifting a 64-bit value by 64 is undefined, so a full field gets its mask directly. The mask
    // must be set before the loop below, because `uncovered` reads it.
    alive_ = n >= 64 ? ~0ULL : ((1ULL << n) - 1);
    for (size_t i = 0; i < n; ++i) {
        const auto& s = rules_->slots[i];
        // Timers under cover stay at 0 until `afterStep` sees their card uncovered.
        if (s.timer < 0 || !uncovered(int(i))) continue;
        timers_[size_t(s.timer)] = uint8_t(s.kind == FieldKind::Bomb ? rules_->bombSteps : rules_->removerSteps);
    }
}

// Answers 2 for a card of any kind that has not been hit, not only for sealed and locked ones; 1
// means one seal or lock is left, 0 that the card is gone.
int RoundState::hp(int slot) const {
    if (!(alive_ >> slot & 1)) return 0;
    return wounded_ >> slot & 1 ? 1 : 2;
}

uint32_t RoundState::fieldLeft() const { return uint32_t(__builtin_popcountll(alive_)); }

double RoundState::nextDouble() {
    CountingRandom r(random_, draws_);
    return r.nextDouble();
}

uint32_t RoundState::below(uint32_t bound) {
    CountingRandom r(random_, draws_);
    return r.below(bound);
}

bool RoundState::usualFamily(int slot) const {
    const FieldKind k = rules_->slots[size_t(slot)].kind;
    return k != FieldKind::Hunter && k != FieldKind::Victim;
}

// Whether a field card may be played onto the open deck card (never onto a
// hurricane, a flower or the key card).
bool RoundState::playableOnDeck(int slot) const {
    const auto& s = rules_->slots[size_t(slot)];
    if (!usualFamily(slot)) return false;
    const bool lockedShut = s.kind == FieldKind::Locked && hp(slot) > 1;
    switch (opened_.kind) {
        case DeckKind::Plain: return !lockedShut && neighbours(s.value, opened_.value);
        case DeckKind::Golden: return true;
        default: return false;
    }
}

// Gives the first uncovered card of the opposite kind in field order, or -1, also for kinds that
// have no partner. Whether `slot` itself is uncovered is for the caller to check.
int RoundState::pairPartner(int slot) const {
    const FieldKind k = rules_->slots[size_t(slot)].kind;
    const FieldKind want = k == FieldKind::Hunter ? FieldKind::Victim : k == FieldKind::Victim ? FieldKind::Hunter : k;
    if (want == k) return -1;
    for (uint64_t bits = alive_; bits; bits &= bits - 1) {
        const int j = lowestBit(bits);
        if (rules_->slots[size_t(j)].kind == want && uncovered(j)) return j;
    }
    return -1;
}

// Tests kind and colour only; callers check that the card is uncovered. A key reaches only cards
// with both locks on, so it never takes one off the field.
bool RoundState::hurricaneReaches(DeckKind hurricane, int slot) const {
    const auto& s = rules_->slots[size_t(slot)];
    if (!usualFamily(slot)) return false;
    switch (hurricane) {
        case DeckKind::Hurricane: return true;
        case DeckKind::BlackHurricane: return !isRed(s.suit);
        case DeckKind::RedHurricane: return isRed(s.suit);
        case DeckKind::Key: return s.kind == FieldKind::Locked && hp(slot) > 1;
        default: return false;
    }
}

// Must accept the same plays as `moves`, apart from opening the deck, because `afterStep` declares
// a loss on its answer once no closed cards are left.
bool RoundState::anyPlay() const {
    for (uint64_t bits = alive_; bits; bits &= bits - 1) {
        const int i = lowestBit(bits);
        if (!uncovered(i)) continue;
        if (playableOnDeck(i) || pairPartner(i) >= 0) return true;
    }
    const DeckKind k = opened_.kind;
    return k == DeckKind::Flower || k == DeckKind::Hurricane || k == DeckKind::BlackHurricane ||
           k == DeckKind::RedHurricane || k == DeckKind::Key;
}

void RoundState::moves(std::vector<Move>& out) const {
    out.clear();
    if (finished()) return;
    const DeckKind open = opened_.kind;
    if (rules_->bonusAtOnce && (open == DeckKind::Flower || open == DeckKind::Hurricane || open == DeckKind::BlackHurricane ||
                                open == DeckKind::RedHurricane || open == DeckKind::Key)) {
        out.push_back(Move{Move::Kind::UseDeckCard, 0});
        return;
    }
    for (uint64_t bits = alive_; bits; bits &= bits - 1) {
        const int i = lowestBit(bits);
        if (!uncovered(i)) continue;
        if (playableOnDeck(i) || pairPartner(i) >= 0) out.push_back(Move{Move::Kind::PlayCard, rules_->slots[size_t(i)].id});
    }
    const DeckKind k = opened_.kind;
    if (k == DeckKind::Flower || k == DeckKind::Hurricane || k == DeckKind::BlackHurricane || k == DeckKind::RedHurricane ||
        k == DeckKind::Key)
        out.push_back(Move{Move::Kind::UseDeckCard, 0});
    if (closed_ > 0) out.push_back(Move{Move::Kind::OpenDeckCard, 0});
}

// Scores the growth of the curve since the run's last step, and at least 1. With `runTotal_` 10, a
// curve value of 14 scores 4, while 10 or 9 scores 1; the comparison also keeps the unsigned
// subtraction from wrapping. One random number is drawn whatever the run holds, to add 0 or 1.
uint32_t RoundState::scoreStep() {
    ++runLength_;
    const double v = game::ScoresCounter::curve(runLength_);
    const double unit = nextDouble() >= 0.5 ? 1.0 : 0.0;
    const double t = std::floor(v * double(rules_->smBonus) / 100.0) + unit;
    const uint32_t curveValue = static_cast<uint32_t>(std::clamp(t, 0.0, 2147483647.0));
    const uint32_t result = curveValue > runTotal_ + 1 ? curveValue - runTotal_ : 1;
    runTotal_ = curveValue;
    return result;
}

// The coins' draw comes before the one in `scoreStep`, and swapping them would change both
// amounts. A hit that only breaks a seal or lock passes `removed` false, yet still counts for run
// and streak.
void RoundState::scoreCard(int slot, bool removed) {
    int64_t coins = 0;
    if (removed && rules_->slots[size_t(slot)].kind == FieldKind::Coins)
        coins = int64_t(uint32_t(rules_->price * (0.5 + nextDouble() * 0.5)));
    static const double shares[] = {0.05, 0.15, 0.30};
    int64_t streakBonus = 0;
    ++streak_;
    // Only the 5th, 10th and 15th card of a streak pay: at price 100 they add 5, 15 and 30, and
    // the 20th adds nothing.
    if (streak_ % 5 == 0 && streak_ / 5 <= 3) streakBonus = int64_t(std::floor(shares[streak_ / 5 - 1] * rules_->price + 0.5));
    score_ += int64_t(scoreStep()) + streakBonus + coins;
}

// The card leaves `alive_` first, since `uncovered` tests against that mask. A card still under
// another one is not in the answer.
uint64_t RoundState::removeSlot(int slot) {
    alive_ &= ~(1ULL << slot);
    wounded_ &= ~(1ULL << slot);
    uint64_t uncoveredNow = 0;
    for (uint64_t bits = rules_->slots[size_t(slot)].covers & alive_; bits; bits &= bits - 1) {
        const int j = lowestBit(bits);
        if (uncovered(j)) uncoveredNow |= 1ULL << j;
    }
    return uncoveredNow;
}

// Each remover takes one closed card at the moment it is uncovered, apart from what its timer
// takes later in `afterStep`.
void RoundState::removerPenalties(uint64_t uncoveredNow) {
    for (uint64_t bits = uncoveredNow; bits; bits &= bits - 1)
        if (rules_->slots[size_t(lowestBit(bits))].kind == FieldKind::Remover && closed_ > 0) --closed_;
}

// The open card moves onto the shown stack. A caller that wants it gone instead empties `opened_`
// first, as an empty card is not pushed.
void RoundState::setOpened(const DeckCard& card) {
    if (opened_.kind != DeckKind::None) shown_.push_back(opened_);
    opened_ = card;
}

void RoundState::showPrevious() {
    opened_ = DeckCard{};
    if (!shown_.empty()) {
        opened_ = shown_.back();
        shown_.pop_back();
    }
}

DeckCard RoundState::plainFromPack() {
    // Never empty: a pack is refilled as its last card goes.
    const game::SuitValue sv = (*pack_)[packLeft_ - 1];
    --packLeft_;
    if (packLeft_ == 0) {
        std::vector<game::SuitValue> fresh;
        fresh.reserve(52);
        for (uint32_t suit : game::CardSuit::values())
            for (uint32_t value : game::CardValue::VALUES()) fresh.push_back({suit, value});
        // Noted before the shuffle draws anything: within one deal this count fixes the order of
        // the new pack, so `key` can name the pack without hashing its cards.
        refillDraws_ = draws_;
        CountingRandom r(random_, draws_);
        runtime::shuffle(fresh, r);
        packLeft_ = uint32_t(fresh.size());
        pack_ = std::make_shared<const std::vector<game::SuitValue>>(std::move(fresh));
    }
    return DeckCard{DeckKind::Plain, uint8_t(sv.suit), uint8_t(sv.value)};
}

// A forced plain card neither moves the key closer nor draws for a bonus.
DeckCard RoundState::generate(bool forcePlain) {
    if (forcePlain) return plainFromPack();
    // Tested before the count goes down, so a position of 2 gives two other cards and then the
    // key; -1 afterwards means no key is to come.
    if (keyPosition_ == 0) {
        keyPosition_ = -1;
        return DeckCard{DeckKind::Key, 0, 0};
    }
    if (keyPosition_ > 0) --keyPosition_;
    // `openCard` has already lowered `closed_`, so the last closed card is never a bonus card, and
    // no random number is drawn for it.
    if (closed_ != 0 && nextDouble() < rules_->bonusProbability) {
        static const DeckKind kinds[] = {DeckKind::Golden, DeckKind::Flower, DeckKind::Hurricane, DeckKind::RedHurricane,
                                         DeckKind::BlackHurricane};
        double r = nextDouble();
        // Walks the weights by subtraction: with weights 0.4 and 0.3 first, a draw of 0.6 passes
        // golden, leaves 0.2 and picks the flower. The kinds must stand in the order of
        // `bonusWeights`. A draw beyond their sum ends in a plain card.
        for (size_t i = 0; i < 5; ++i) {
            if (r < rules_->bonusWeights[i]) return DeckCard{kinds[i], 0, 0};
            r -= rules_->bonusWeights[i];
        }
    }
    return plainFromPack();
}

void RoundState::openCard(bool forcePlain) {
    if (closed_ > 0) --closed_;
    if (opened_.kind != DeckKind::None) shown_.push_back(opened_);
    opened_ = generate(forcePlain);
    ++opened_count_;
}

// Serves all three hurricanes and the key. The kind is saved first, because the first card that
// lands on the pile replaces the open card.
void RoundState::useHurricane() {
    const DeckKind hurricane = opened_.kind;
    bool stillOpen = true;
    auto hit = [&](int slot) {
        const auto& s = rules_->slots[size_t(slot)];
        bool removed = false, toDeck = false;
        switch (s.kind) {
            case FieldKind::Plain:
            case FieldKind::Coins: removed = toDeck = true; break;
            case FieldKind::Sealed:
            case FieldKind::Locked:
                if (wounded_ >> slot & 1) removed = toDeck = true;
                else wounded_ |= 1ULL << slot;
                break;
            case FieldKind::Bomb: removed = true; break;
            case FieldKind::Remover: removed = toDeck = true; break;
            default: return;
        }
        scoreCard(slot, removed);
        uint64_t uncoveredNow = removed ? removeSlot(slot) : 0;
        if (toDeck) {
            // The first card to land uses up the hurricane, so it does not go onto the shown
            // stack; cards landing later cover one another there.
            if (stillOpen) {
                opened_ = DeckCard{};
                stillOpen = false;
            }
            setOpened(DeckCard{DeckKind::Plain, s.suit, s.value});
        }
        removerPenalties(uncoveredNow);
        afterStepUncovered_ |= uncoveredNow;
    };
    if (hurricane == DeckKind::Hurricane) {
        // Up to four hits, with the candidates gathered anew each time: a card uncovered by one
        // hit can take the next, and a sealed card can be hit twice.
        for (int i = 0; i < 4; ++i) {
            std::vector<int> candidates;
            for (uint64_t bits = alive_; bits; bits &= bits - 1) {
                const int j = lowestBit(bits);
                if (uncovered(j) && hurricaneReaches(hurricane, j)) candidates.push_back(j);
            }
            if (candidates.empty()) break;
            hit(candidates[below(uint32_t(candidates.size()))]);
            if (alive_ == 0) break;
        }
    } else {
        // The targets are fixed before the first hit, so cards uncovered on the way are spared and
        // each target is hit once.
        std::vector<int> targets;
        for (uint64_t bits = alive_; bits; bits &= bits - 1) {
            const int j = lowestBit(bits);
            if (uncovered(j) && hurricaneReaches(hurricane, j)) targets.push_back(j);
        }
        for (int j : targets) {
            if (alive_ == 0) break;
            if (alive_ >> j & 1) hit(j);
        }
    }
    // Nothing landed on the pile, as when a key only opens locks. The card is used up and the
    // previous one returns, or a new one is opened, which may again be a bonus card.
    if (stillOpen) {
        opened_ = DeckCard{};
        if (!shown_.empty()) showPrevious();
        else if (closed_ > 0) openCard(false);
    }
}

bool RoundState::apply(const Move& move) {
    if (finished()) return false;
    afterStepUncovered_ = 0;
    if (move.kind == Move::Kind::OpenDeckCard) {
        if (closed_ == 0) return false;
        openCard(false);
        // Opening a card ends the run and streak, except when a flower shows. Cards opened by
        // `useHurricane` or after a sealed or bomb play do not pass here and leave the run going.
        if (opened_.kind != DeckKind::Flower) {
            runLength_ = 0;
            runTotal_ = 0;
            streak_ = 0;
        }
    } else if (move.kind == Move::Kind::UseDeckCard) {
        switch (opened_.kind) {
            case DeckKind::Flower:
                closed_ = std::min<uint32_t>(closed_ + 3, game::LevelData::MAX_DECK_CARDS);
                showPrevious();
                break;
            case DeckKind::Hurricane:
            case DeckKind::BlackHurricane:
            case DeckKind::RedHurricane:
            case DeckKind::Key: useHurricane(); break;
            default: return false;
        }
    } else {
        const int slot = rules_->slotOf(move.cardId);
        if (slot < 0 || !(alive_ >> slot & 1) || !uncovered(slot)) return false;
        const auto s = rules_->slots[size_t(slot)];
        if (s.kind == FieldKind::Hunter || s.kind == FieldKind::Victim) {
            const int partner = pairPartner(slot);
            if (partner < 0) return false;
            // A pair leaves the pile alone. Both cards are removed before the penalties, and each
            // removal reports only what it uncovered itself, so no remover is charged twice.
            scoreCard(slot, true);
            const uint64_t first = removeSlot(slot);
            scoreCard(partner, true);
            const uint64_t second = removeSlot(partner);
            removerPenalties(first);
            removerPenalties(second);
            afterStepUncovered_ = first | second;
        } else {
            if (!playableOnDeck(slot)) return false;
            const bool golden = opened_.kind == DeckKind::Golden;
            // `removed1` takes the field card away, `removed2` uses up the open deck card, and
            // `toDeck` lays the field card on the pile. With `toDeck` alone of the last two, the
            // old open card goes onto the shown stack.
            bool removed1 = false, removed2 = false, toDeck = false;
            switch (s.kind) {
                case FieldKind::Plain:
                case FieldKind::Coins: removed1 = toDeck = true; break;
                case FieldKind::Sealed:
                case FieldKind::Locked:
                    // A golden card opens both locks at once and takes the card, but breaks only
                    // one seal of a sealed card.
                    if ((wounded_ >> slot & 1) || (golden && s.kind == FieldKind::Locked)) removed1 = toDeck = true;
                    else {
                        wounded_ |= 1ULL << slot;
                        removed2 = true;
                    }
                    break;
                case FieldKind::Bomb: removed1 = removed2 = true; break;
                case FieldKind::Remover: removed1 = removed2 = toDeck = true; break;
                default: return false;
            }
            scoreCard(slot, removed1);
            const uint64_t uncoveredNow = removed1 ? removeSlot(slot) : 0;
            if (removed2) opened_ = DeckCard{};
            if (toDeck) setOpened(DeckCard{DeckKind::Plain, s.suit, s.value});
            else if (!shown_.empty()) showPrevious();
            else if (closed_ > 0) openCard(true);
            // Comes after the replacement card is opened: with one closed card left, that card
            // still reaches the pile and an uncovered remover finds none to take.
            removerPenalties(uncoveredNow);
            afterStepUncovered_ = uncoveredNow;
        }
    }
    // A key card does its work as soon as it shows; nobody taps it.
    while (alive_ != 0 && opened_.kind == DeckKind::Key) useHurricane();
    afterStep(afterStepUncovered_);
    return true;
}

// Winning is settled first, then timers, then the loss for want of moves, which must see the
// closed cards that removers have just taken.
void RoundState::afterStep(uint64_t uncoveredNow) {
    if (alive_ == 0) {
        // Won: every closed card left scores one more step of the run, and the
        // level's good-game bonus is added.
        for (uint32_t i = 0; i < closed_; ++i) score_ += scoreStep();
        score_ += rules_->goodGameBonus;
        won_ = true;
        return;
    }
    for (uint64_t bits = rules_->timerSlots & alive_; bits; bits &= bits - 1) {
        const int i = lowestBit(bits);
        const auto& s = rules_->slots[size_t(i)];
        if (!uncovered(i)) continue;
        uint8_t& t = timers_[size_t(s.timer)];
        const bool bomb = s.kind == FieldKind::Bomb;
        const int period = bomb ? rules_->bombSteps : rules_->removerSteps;
        if (period <= 0) continue;
        // A clock uncovered during this step has run for the step's time already.
        if (uncoveredNow >> i & 1) t = uint8_t(period);
        // With a period of 14, a bomb uncovered during a step ends that step at 13, so the 13th
        // step after it is the last that can play it. One uncovered from the deal has 14 steps.
        if (t > 0) --t;
        if (t == 0) {
            if (bomb) {
                lost_ = true;
                return;
            }
            // A remover starts over after each card it takes, and keeps running when no closed
            // card is left.
            if (closed_ > 0) --closed_;
            t = uint8_t(period);
        }
    }
    if (closed_ == 0 && !anyPlay()) lost_ = true;
}

// Names are comparable only between states of the same deal, as neither the rules nor the seed
// goes in. Run and streak are left out because they change only amounts of score, not what is
// drawn or offered.
PositionKey RoundState::key() const {
    Mixer m;
    m.add(alive_);
    m.add(wounded_);
    uint64_t t0 = 0, t1 = 0;
    // Packs the sixteen one-byte timers into two words, eight to each.
    for (size_t i = 0; i < 8; ++i) t0 |= uint64_t(timers_[i]) << (8 * i);
    for (size_t i = 0; i < 8; ++i) t1 |= uint64_t(timers_[8 + i]) << (8 * i);
    m.add(t0);
    m.add(t1);
    m.add(uint64_t(closed_) << 32 | packLeft_);
    m.add(uint64_t(draws_) << 32 | refillDraws_);
    m.add(uint64_t(keyPosition_));
    m.add(cardWord(opened_));
    m.add(shown_.size());
    m.add(shown_.hash1());
    m.add(shown_.hash2());
    return PositionKey{m.a, m.b};
}

}  // namespace content::levels
