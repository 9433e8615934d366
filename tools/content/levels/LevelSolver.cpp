/*
 * Deals a level in the game engine, copies the dealt round into a compact RoundState, and searches
 * that state depth first for steps that clear the field. dealRound makes the state; solve,
 * solveWithRestarts, bestLine and randomPlayWins play on it without touching the engine.
 * replayInEngine and differenceFromEngine go back to the engine, to play a found line there or to
 * compare the two step by step. A line belongs to the level text and seed it was searched with, so
 * a replay needs the same ones. The search buffers are kept per thread and reused from call to
 * call.
 */
#include "levels/LevelSolver.h"

#include "model/EngineLog.h"
#include "game_management/game/core/cards/DeckBonusCards.h"
#include "game_management/game/core/cards/TimerCards.h"
#include "game_management/game/core/cards/UsualCards.h"
#include "game_management/game/model/GameModel.h"
#include "game_management/levels/LevelData.h"
#include "runtime/Clock.h"
#include "runtime/Random.h"
#include "runtime/Timers.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace content::levels {

namespace {

// One round of the engine, dealt afresh for a seed. Its clock stands still, so
// no bomb or remover clock runs out.
class EngineRound {
public:
    // The level is prepared before it is started, and the methods below count on a started round.
    // All chance in the round comes from `seed`, so two rounds made with the same arguments can be
    // played side by side.
    EngineRound(const std::string& levelJson, uint32_t island, uint32_t level, uint64_t seed)
        : timers_(clock_), random_(seed), model_(game::RoundServices{clock_, timers_, random_}, &bus_) {
        data_ = std::make_shared<game::LevelData>(game::LevelData::fromText(levelJson));
        model_.prepareLevel(data_, game::LevelId(island, level));
        model_.start();
    }

    game::GameModel& model() { return model_; }
    const runtime::SeededRandom& random() const { return random_; }
    const game::LevelData& data() const { return *data_; }

    // Asks whether the engine would take the step now, without changing the round. A finished
    // round offers nothing, even if cards are left in the deck.
    bool offered(const Move& m) {
        if (model_.isFinished()) return false;
        const game::CardPtr opened = model_.openedDeckCard();
        switch (m.kind) {
            case Move::Kind::OpenDeckCard: return model_.cardsInDeck() > 0;
            case Move::Kind::UseDeckCard:
                // The cast also accepts classes derived from BonusHurricaneCard, which a
                // comparison of kinds would miss.
                return opened && (opened->kind() == game::CardKind::BonusFlowerCard ||
                                  std::dynamic_pointer_cast<game::BonusHurricaneCard>(opened) != nullptr);
            case Move::Kind::PlayCard:
                // The hints may name the open deck card too. It is skipped here because using it
                // is a step of its own, UseDeckCard.
                for (const game::CardPtr& card : model_.getHints().primary())
                    if (card != opened && card->id() == m.cardId) return true;
                return false;
        }
        return false;
    }

    // Plays the step and returns the engine's own answer. It does not ask offered() first; callers
    // do that when they need to know.
    bool apply(const Move& m) {
        switch (m.kind) {
            case Move::Kind::PlayCard: return model_.useCard(m.cardId);
            case Move::Kind::UseDeckCard: return model_.tryUseOpenedCard();
            case Move::Kind::OpenDeckCard: return model_.openNextDeckCard();
        }
        return false;
    }

    // The time a step takes: bombs and removers whose clocks run out go off.
    void pass(int64_t ms) {
        // The clock moves first, then the timers are updated against the new time. Nothing else in
        // this class moves the clock.
        clock_.advance(ms);
        timers_.update();
    }

private:
    // The order of these members matters: model_ is built from the clock, timers, random source
    // and bus, so it stands after them and is destroyed before them.
    runtime::ManualClock clock_;
    runtime::Timers timers_;
    runtime::SeededRandom random_;
    game::EventDispatcherBus bus_;
    std::shared_ptr<game::LevelData> data_;
    game::GameModel model_;
};

// Kinds without a case here are searched as plain cards, so a new card kind with its own rule
// needs a case here as well as in the state.
FieldKind fieldKind(game::CardKind k) {
    switch (k) {
        case game::CardKind::SealedCard: return FieldKind::Sealed;
        case game::CardKind::LockedCard: return FieldKind::Locked;
        case game::CardKind::BombCard: return FieldKind::Bomb;
        case game::CardKind::RemoverCard: return FieldKind::Remover;
        case game::CardKind::BonusCoinsCard: return FieldKind::Coins;
        case game::CardKind::HunterCard: return FieldKind::Hunter;
        case game::CardKind::VictimCard: return FieldKind::Victim;
        default: return FieldKind::Plain;
    }
}

// Reduces an engine card to the form the state keeps. Bonus and key cards carry suit and value 0,
// so that two of the same kind compare equal in differenceFromEngine. The kinds are tested before
// the cast to UsualCard, so a special card is never reported as plain; no card, or one of a kind
// unknown here, gives the default DeckCard.
DeckCard deckCard(const game::CardPtr& card) {
    if (!card) return DeckCard{};
    switch (card->kind()) {
        case game::CardKind::BonusGoldenCard: return DeckCard{DeckKind::Golden, 0, 0};
        case game::CardKind::BonusFlowerCard: return DeckCard{DeckKind::Flower, 0, 0};
        case game::CardKind::BonusHurricaneCard: return DeckCard{DeckKind::Hurricane, 0, 0};
        case game::CardKind::BonusBlackHurricaneCard: return DeckCard{DeckKind::BlackHurricane, 0, 0};
        case game::CardKind::BonusRedHurricaneCard: return DeckCard{DeckKind::RedHurricane, 0, 0};
        case game::CardKind::KeyHurricaneCard: return DeckCard{DeckKind::Key, 0, 0};
        default: break;
    }
    if (auto usual = std::dynamic_pointer_cast<game::UsualCard>(card))
        return DeckCard{DeckKind::Plain, uint8_t(usual->suit()), uint8_t(usual->value())};
    return DeckCard{};
}

// A missing key, a value that is no number, or an `o` that is no object all give `def`, so a level
// without bonus data simply gets zero weights.
double numberOr(const runtime::Json& o, const char* key, double def) {
    if (!o.is_object()) return def;
    auto it = o.find(key);
    return it != o.end() && it->is_number() ? it->get<double>() : def;
}

// The field cards playable now, those lying on most cards first (ties keep the
// field order), or shuffled among themselves by `shuffle`; the deck steps follow.
void orderedMoves(const RoundState& state, std::vector<Move>& out, runtime::SeededRandom* shuffle) {
    state.moves(out);
    // The state offers its field cards first, then the deck steps.
    std::size_t plays = 0;
    while (plays < out.size() && out[plays].kind == Move::Kind::PlayCard) ++plays;
    // With fewer than two field cards there is nothing to order, and no random number is drawn.
    if (plays < 2) return;
    if (shuffle) {
        // Fisher-Yates over the field cards, draw for draw as runtime::shuffle.
        for (std::size_t i = plays; i > 1; --i) std::swap(out[i - 1], out[shuffle->below(uint32_t(i))]);
        return;
    }
    const auto& rules = state.rules();
    // 64 places are enough because dealRound refuses a larger field.
    int weights[64];
    for (std::size_t i = 0; i < plays; ++i) {
        const int slot = rules.slotOf(out[i].cardId);
        // Counts the cards under this one that are still on the field. With covers 0110 and alive
        // 0011 the weight is 1, as one of its two cards is already gone.
        weights[i] = __builtin_popcountll(rules.slots[size_t(slot)].covers & state.alive());
    }
    // A stable insertion sort: few cards are playable at once.
    for (std::size_t i = 1; i < plays; ++i) {
        const Move m = out[i];
        const int w = weights[i];
        std::size_t j = i;
        // The strict comparison keeps ties in field order: weights 1, 2, 2 end as second, third,
        // first card.
        for (; j > 0 && weights[j - 1] < w; --j) {
            out[j] = out[j - 1];
            weights[j] = weights[j - 1];
        }
        out[j] = m;
        weights[j] = w;
    }
}

// The positions a search has reached: an open-addressing set of 128-bit keys
// whose empty places are all-zero keys (an all-zero key is kept on the side).
// Each thread keeps one and empties only the places it filled, so a short search
// costs little and a long one allocates nothing new.
class SeenPositions {
public:
    void clear() {
        // filled_ must name every place in use, or a key from an earlier search would survive and
        // cut off a position this search has not visited.
        for (uint32_t at : filled_) table_[at] = PositionKey{};
        filled_.clear();
        zero_ = false;
    }
    // True when the key was not there before.
    bool insert(const PositionKey& k) {
        if (k.a == 0 && k.b == 0) return !std::exchange(zero_, true);
        // Keeps the table at most half full, so the probing in place() always meets an empty place
        // and ends. It also makes the first table: with size 0, 2 > 0 holds. A table of 65536
        // places takes 32768 keys and grows at the next insert.
        if ((filled_.size() + 1) * 2 > table_.size()) grow();
        return place(k);
    }

private:
    bool place(const PositionKey& k) {
        // The mask works as a remainder only because the table size is a power of two: it starts
        // at 65536 and only doubles.
        const std::size_t mask = table_.size() - 1;
        // Linear probing: from the key's home place, step on by one and wrap at the end until the
        // key or an empty place turns up. Keys are not removed one by one, so an empty place means
        // the key is not in the table.
        for (std::size_t at = std::size_t(k.a ^ (k.b >> 17)) & mask;; at = (at + 1) & mask) {
            PositionKey& there = table_[at];
            if (there == k) return false;
            if (there.a == 0 && there.b == 0) {
                there = k;
                filled_.push_back(uint32_t(at));
                return true;
            }
        }
    }
    void grow() {
        std::vector<PositionKey> old;
        old.swap(table_);
        table_.assign(old.empty() ? std::size_t(1) << 16 : old.size() * 2, PositionKey{});
        // A key's place depends on the table size, so the old list of places is worthless; place()
        // writes a new one as it puts the keys back.
        filled_.clear();
        for (const PositionKey& k : old)
            if (k.a != 0 || k.b != 0) place(k);
    }
    std::vector<PositionKey> table_;
    std::vector<uint32_t> filled_;
    bool zero_ = false;
};

}  // namespace

// Lets the engine deal the round and reads everything the search needs out of it, so the engine's
// round can be dropped on return. Throws for a field the state cannot represent.
RoundState dealRound(const std::string& levelJson, uint32_t island, uint32_t level, uint64_t seed, TimeModel time) {
    EngineRound round(levelJson, island, level, seed);
    game::GameModel& model = round.model();
    auto rules = std::make_shared<RoundRules>();
    const game::CardList& cards = model.cards();
    // Each slot is one bit in the 64-bit masks `alive`, `covers` and `coveredBy`.
    if (cards.size() > 64) throw std::runtime_error("a field of more than 64 cards cannot be searched");
    int timers = 0;
    for (const game::CardPtr& card : cards) {
        RoundRules::Slot s;
        s.id = card->id();
        s.kind = fieldKind(card->kind());
        if (auto usual = std::dynamic_pointer_cast<game::UsualCard>(card)) {
            s.suit = uint8_t(usual->suit());
            s.value = uint8_t(usual->value());
        }
        if (s.kind == FieldKind::Bomb || s.kind == FieldKind::Remover) {
            // Bombs and removers share one numbering, 0 to 15, in field order. The sixteenth is
            // still accepted; the next one throws.
            if (timers == 16) throw std::runtime_error("more than 16 bombs and removers cannot be searched");
            s.timer = int8_t(timers++);
        }
        rules->slots.push_back(s);
    }
    // Indexed once all slots are in. Covers are read in a second pass because a cover can stand
    // later in the list than the card under it.
    rules->indexSlots();
    rules->indexTimers();
    for (size_t i = 0; i < cards.size(); ++i)
        for (uint32_t cover : cards[i]->lockedBy()) {
            const int j = rules->slotOf(cover);
            if (j < 0) continue;  // a cover that is no card of the field never goes
            // The two masks mirror each other: if the card in slot 9 lies on the card in slot 5,
            // slot 5 gets bit 9 in coveredBy and slot 9 gets bit 5 in covers.
            rules->slots[i].coveredBy |= 1ULL << j;
            rules->slots[size_t(j)].covers |= 1ULL << i;
        }
    const game::LevelData& data = round.data();
    rules->price = data.price();
    rules->smBonus = data.smBonus();
    rules->goodGameBonus = data.goodGameBonus();
    const game::GameDeckModel& deck = model.deck();
    rules->bonusProbability = deck.bonusCardProbability();
    const runtime::Json& bonus = data.bonusCardsData();
    // The weights are told apart by position alone, so their order must stay: golden, flower,
    // hurricane, red, black.
    rules->bonusWeights = {numberOr(bonus, "golden_card", 0), numberOr(bonus, "flower_card", 0),
                           numberOr(bonus, "hurricane_card", 0), numberOr(bonus, "red_hurricane_card", 0),
                           numberOr(bonus, "black_hurricane_card", 0)};
    rules->bombSteps = time.bombSteps;
    rules->removerSteps = time.removerSteps;
    rules->bonusAtOnce = time.bonusAtOnce;
    // Covered cards with no card on them in the field would stay covered: the
    // state keeps the engine's own view of what is open.
    for (size_t i = 0; i < cards.size(); ++i)
        if (cards[i]->isLocked() && rules->slots[i].coveredBy == 0)
            throw std::runtime_error("card " + std::to_string(cards[i]->id()) + " is covered by no card of the field");
    // The random source is passed on as it stands after the deal, not freshly seeded, so that
    // later draws in the state carry on where the engine's would.
    return RoundState(rules, round.random(), model.cardsDeck()->cards(), deckCard(model.openedDeckCard()), model.cardsInDeck(),
                      deck.keyCardPosition());
}

// Depth-first search that stops at the first winning line, which need not be the best scoring one.
// Lost means every step was tried or cut off within the limit; GaveUp means the limit came first
// and says nothing about the level. An `orderSeed` of 0 tries the cards lying on most others
// first, any other value shuffles them.
Solution solve(const RoundState& start, std::size_t nodeLimit, uint64_t orderSeed) {
    Solution result;
    if (start.won()) {
        result.outcome = Solution::Outcome::Won;
        result.score = start.score();
        return result;
    }
    thread_local SeenPositions seen;
    seen.clear();
    std::unique_ptr<runtime::SeededRandom> shuffle;
    if (orderSeed != 0) shuffle = std::make_unique<runtime::SeededRandom>(orderSeed);
    // The line searched: a state per depth, and the steps still to try at each
    // depth, all kept in one list (the deepest depth's at its end).
    struct Frame {
        uint32_t begin = 0, end = 0, next = 0;
    };
    // Reused between calls on the same thread, so they must be emptied before each search; results
    // are copied into `result` and never point into them.
    thread_local std::vector<RoundState> states;
    thread_local std::vector<Frame> frames;
    thread_local std::vector<Move> steps, offered;
    states.clear();
    frames.clear();
    steps.clear();
    // Opens a new depth by putting its steps at the end of the list. If depth 0 holds steps 0 to 2
    // and the next depth has two, that one gets begin 3 and end 5, and leaving it cuts the list
    // back to 3.
    auto enter = [&](const RoundState& state) {
        orderedMoves(state, offered, shuffle.get());
        const uint32_t begin = uint32_t(steps.size());
        steps.insert(steps.end(), offered.begin(), offered.end());
        frames.push_back(Frame{begin, uint32_t(steps.size()), begin});
    };
    states.push_back(start);
    enter(states.back());
    // The start counts as seen, so a line that leads back to it is cut.
    seen.insert(start.key());
    while (!frames.empty()) {
        Frame& top = frames.back();
        // Every step at this depth has failed: drop its steps, frame and state together, which
        // keeps states and frames at equal length.
        if (top.next >= top.end) {
            steps.resize(top.begin);
            frames.pop_back();
            states.pop_back();
            continue;
        }
        // Counts steps tried, including those that lead to a position already seen. With a limit
        // of 100 the search gives up on the 101st, and nodes then reads 101.
        if (++result.nodes > nodeLimit) {
            result.outcome = Solution::Outcome::GaveUp;
            return result;
        }
        const Move move = steps[top.next++];
        // The next depth's state starts as a copy of this one's.
        states.push_back(states.back());
        RoundState& next = states.back();
        next.apply(move);
        if (next.won()) {
            result.outcome = Solution::Outcome::Won;
            // `next` has already moved past the step taken, so next - 1 at each depth spells out
            // the line from the start to the win.
            for (std::size_t d = 0; d < frames.size(); ++d) result.moves.push_back(steps[frames[d].next - 1]);
            result.score = next.score();
            result.deckCardsOpened = next.deckCardsOpened();
            return result;
        }
        // Only the state is taken back here, as this depth has no frame yet; the loop goes on with
        // the next step of the depth above.
        if (next.lost() || !seen.insert(next.key())) {
            states.pop_back();
            continue;
        }
        enter(next);
    }
    result.outcome = Solution::Outcome::Lost;
    return result;
}

// Tries again with shuffled orders only while the search gives up; a win or an exhausted search is
// final. Each try has the full node limit, so up to restarts + 1 times that may be spent.
Solution solveWithRestarts(const RoundState& start, std::size_t nodeLimit, int restarts) {
    Solution result = solve(start, nodeLimit, 0);
    for (int i = 1; i <= restarts && result.outcome == Solution::Outcome::GaveUp; ++i) {
        const std::size_t before = result.nodes;
        result = solve(start, nodeLimit, 0x7f4a7c15d1b54a32ULL + uint64_t(i) * 0x9e3779b97f4a7c15ULL);
        // The count covers all tries so far, not just the last.
        result.nodes += before;
    }
    return result;
}

// Searches up to `tries` orders and keeps the highest score among the wins; on equal scores the
// earlier line stays. If none wins, the first search's result is returned. Its nodes are those of
// the kept search alone.
Solution bestLine(const RoundState& start, int tries, std::size_t nodeLimit) {
    Solution best = solve(start, nodeLimit, 0);
    for (int i = 1; i < tries; ++i) {
        Solution s = solve(start, nodeLimit, 0x51ed270b27a3ULL + uint64_t(i) * 0x9e3779b97f4a7c15ULL);
        if (s.won() && (!best.won() || s.score > best.score)) best = std::move(s);
    }
    return best;
}

// Takes the state by value, since it is played to the end. No step left with the round unfinished
// counts as a loss.
bool randomPlayWins(RoundState state, uint64_t seed) {
    runtime::SeededRandom random(seed * 0x2545f4914f6cdd1dULL + 7);
    std::vector<Move> options;
    while (!state.finished()) {
        state.moves(options);
        if (options.empty()) return false;
        // The deck is offered last: it is opened only when nothing else is left.
        std::size_t plays = options.size();
        // With two field cards and the deck on offer, the draw is between the first two. With the
        // deck alone, plays stays 1 and it is opened.
        if (plays > 1 && options.back().kind == Move::Kind::OpenDeckCard) --plays;
        state.apply(options[random.below(uint32_t(plays))]);
    }
    return state.won();
}

// Plays the line in a fresh engine round, with `stepMs` passing after each step. Exceptions, such
// as those from a level that cannot be read, end up in `error` instead of reaching the caller.
Replay replayInEngine(const std::string& levelJson, uint32_t island, uint32_t level, uint64_t seed,
                      const std::vector<Move>& moves, int64_t stepMs) {
    Replay out;
    try {
        EngineRound round(levelJson, island, level, seed);
        for (size_t i = 0; i < moves.size(); ++i) {
            // offered() is asked first so that a step outside the rules is reported by its number,
            // counted from 1, before it can change the round.
            if (!round.offered(moves[i]) || !round.apply(moves[i])) {
                out.error = "step " + std::to_string(i + 1) + " (" + movesToText({moves[i]}) + ") is not offered";
                return out;
            }
            // No time passes once the round is over, so the result read below is the one the last
            // step left.
            if (!round.model().isFinished()) round.pass(stepMs);
        }
        game::GameModel& model = round.model();
        out.won = model.won();
        out.score = model.scoresCounter()->totalScore();
        out.stars = uint32_t(model.starMeter().currentStars().first()) + model.starMeter().currentStars().second() +
                    model.starMeter().currentStars().third();
        if (!out.won) out.error = "the field is not cleared after the last step";
    } catch (const std::exception& e) {
        out.error = e.what();
    }
    return out;
}

// Plays the same random steps in the engine and in the state and compares them before every step.
// Returns the first difference as text, or an empty string if they agree until the round ends or
// no step is left.
std::string differenceFromEngine(const std::string& levelJson, uint32_t island, uint32_t level, uint64_t seed,
                                 uint64_t playSeed, bool timed) {
    EngineRound engine(levelJson, island, level, seed);
    RoundState state = dealRound(levelJson, island, level, seed, timed ? kPlayerTime : TimeModel{});
    runtime::SeededRandom random(playSeed);
    std::vector<Move> options;
    for (int step = 0;; ++step) {
        const std::string at = "after " + std::to_string(step) + " steps: ";
        game::GameModel& model = engine.model();
        // A bomb can end the engine's round while time passes. The state must then be lost too,
        // and the remaining comparisons are skipped.
        if (model.isFinished() && !model.won())
            return state.lost() ? std::string() : at + "a bomb ended the engine's round, the state goes on";
        state.moves(options);
        for (const Move& m : options)
            if (!engine.offered(m)) return at + "the engine does not offer " + movesToText({m});
        // Everything the engine offers is offered here too.
        size_t engineCount = model.cardsInDeck() > 0 ? 1 : 0;
        const game::CardPtr opened = model.openedDeckCard();
        if (opened && (opened->kind() == game::CardKind::BonusFlowerCard || std::dynamic_pointer_cast<game::BonusHurricaneCard>(opened)))
            ++engineCount;
        for (const game::CardPtr& card : model.getHints().primary()) engineCount += card != opened ? 1 : 0;
        // Each of the state's steps was found in the engine above, so equal counts mean that
        // neither side offers a step the other lacks.
        if (engineCount != options.size())
            return at + "the engine offers " + std::to_string(engineCount) + " steps, the state " + std::to_string(options.size());
        if (model.cardsLeft() != state.fieldLeft()) return at + "cards left differ";
        for (const game::CardPtr& card : model.cards()) {
            const int slot = state.rules().slotOf(card->id());
            // The numbers of cards left already agree, so looking up the engine's cards in the
            // state is enough; the reverse need not be checked.
            if (slot < 0 || !(state.alive() >> slot & 1)) return at + "card " + std::to_string(card->id()) + " is gone in the state";
            if (auto hp = std::dynamic_pointer_cast<game::HPCard>(card); hp && int(hp->hp()) != state.hp(slot))
                return at + "card " + std::to_string(card->id()) + " has hp " + std::to_string(hp->hp());
        }
        if (!(deckCard(opened) == state.openedCard())) return at + "the open deck card differs";
        if (model.cardsInDeck() != state.closedCards()) return at + "the closed deck counts differ";
        if (model.deck().shownCardsCount() != state.shownCards().size()) return at + "the shown cards differ";
        if (int64_t(model.scoresCounter()->totalScore()) != state.score())
            return at + "the engine scores " + std::to_string(model.scoresCounter()->totalScore()) + ", the state " +
                   std::to_string(state.score());
        if (model.won() != state.won()) return at + "one of them is won";
        // Reached only after all comparisons for this position, so the final position is checked
        // as well.
        if (options.empty() || state.finished()) return {};
        if (model.isFinished()) return at + "the engine's round ended, the state goes on";
        const Move m = options[random.below(uint32_t(options.size()))];
        engine.apply(m);
        state.apply(m);
        // The engine needs its clock moved by hand, while the state counts its timers in steps as
        // part of apply().
        if (timed && !model.isFinished()) engine.pass(kStepMs);
    }
}

}  // namespace content::levels
