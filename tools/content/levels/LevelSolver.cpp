#include "levels/LevelSolver.h"

#include "model/EngineLog.h"
#include "game_management/game/core/cards/UsualCards.h"
#include "game_management/game/m/GameModel.h"
#include "game_management/levels/LevelData.h"
#include "runtime/Clock.h"
#include "runtime/Random.h"
#include "runtime/Timers.h"

#include <algorithm>
#include <memory>
#include <unordered_set>

namespace content::levels {

namespace {

// One round of the engine, dealt afresh for a seed.
class Round {
public:
    Round(const std::string& levelJson, uint32_t island, uint32_t level, uint64_t seed)
        : timers_(clock_), random_(seed), model_(game::RoundServices{clock_, timers_, random_}, &bus_) {
        auto data = std::make_shared<game::LevelData>(game::LevelData::fromText(levelJson));
        model_.prepareLevel(data, game::LevelId(island, level));
        model_.start();
    }

    game::GameModel& model() { return model_; }

    bool apply(const Move& m) {
        switch (m.kind) {
            case Move::Kind::PlayCard: return model_.useCard(m.cardId);
            case Move::Kind::UseDeckCard: return model_.tryUseOpenedCard();
            case Move::Kind::OpenDeckCard: return model_.openNextDeckCard();
        }
        return false;
    }

    // The moves the engine offers now: its playable cards first, those that lie
    // on most cards before the others, then a tap on a bonus deck card, the deck last.
    std::vector<Move> moves() {
        std::vector<Move> out;
        if (model_.isFinished()) return out;
        const game::CardPtr opened = model_.openedDeckCard();
        std::vector<std::pair<int, uint32_t>> plays;
        bool useDeck = false;
        for (const game::CardPtr& card : model_.getHints().primary()) {
            if (card == opened) {
                useDeck = true;
                continue;
            }
            int covering = 0;
            for (const game::CardPtr& other : model_.cards()) covering += other->isLockedBy(card->id()) ? 1 : 0;
            plays.emplace_back(-covering, card->id());
        }
        std::stable_sort(plays.begin(), plays.end());
        for (const auto& [rank, id] : plays) out.push_back(Move{Move::Kind::PlayCard, id});
        if (useDeck) out.push_back(Move{Move::Kind::UseDeckCard, 0});
        if (model_.cardsInDeck() > 0) out.push_back(Move{Move::Kind::OpenDeckCard, 0});
        return out;
    }

    // What decides the rest of the round: the cards left with their state and the
    // deck. (The streak only earns bonuses from the server's tables, which a
    // round without a server does not have.)
    std::string signature() {
        std::string s;
        for (const game::CardPtr& card : model_.cards()) {
            s += std::to_string(card->id());
            if (auto hp = std::dynamic_pointer_cast<game::HPCard>(card)) s += "h" + std::to_string(hp->hp());
            s += card->isLocked() ? "c," : ",";
        }
        s += "|";
        if (const game::CardPtr& opened = model_.openedDeckCard()) s += opened->toFullObject().dump();
        s += "|" + std::to_string(model_.cardsInDeck()) + "|" + std::to_string(model_.deck().shownCardsCount());
        return s;
    }

private:
    runtime::ManualClock clock_;
    runtime::Timers timers_;
    runtime::SeededRandom random_;
    game::EventDispatcherBus bus_;
    game::GameModel model_;
};

}  // namespace

Solution solveLevel(const std::string& levelJson, uint32_t island, uint32_t level, uint64_t seed, std::size_t nodeLimit) {
    // The engine's warnings (a streak bonus table the server has not sent) would
    // repeat at every replay.
    game::EngineLog::setSink([](const std::string&) {});
    Solution solution;
    std::unordered_set<std::string> seen;
    // The search keeps one live round and walks it forward; to try a sibling it
    // deals a fresh round and replays the path, since plays cannot be taken back exactly.
    struct Frame {
        std::vector<Move> options;
        std::size_t next = 0;
    };
    std::vector<Frame> stack;
    std::vector<Move> path;
    auto round = std::make_unique<Round>(levelJson, island, level, seed);
    if (round->model().won()) return Solution{true, {}, 1, false};
    seen.insert(round->signature());
    stack.push_back(Frame{round->moves(), 0});
    bool live = true;  // the live round stands at the end of `path`
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next >= top.options.size()) {
            stack.pop_back();
            if (!path.empty()) path.pop_back();
            live = false;
            continue;
        }
        if (++solution.nodes > nodeLimit) {
            solution.exhausted = true;
            return solution;
        }
        Move move = top.options[top.next++];
        if (!live) {
            round = std::make_unique<Round>(levelJson, island, level, seed);
            for (const Move& m : path) round->apply(m);
            live = true;
        }
        round->apply(move);
        path.push_back(move);
        if (round->model().won()) {
            solution.won = true;
            solution.moves = path;
            return solution;
        }
        std::string key = round->signature();
        if (round->model().isFinished() || !seen.insert(key).second) {
            path.pop_back();
            live = false;
            continue;
        }
        stack.push_back(Frame{round->moves(), 0});
    }
    return solution;
}

bool replayWins(const std::string& levelJson, uint32_t island, uint32_t level, uint64_t seed, const std::vector<Move>& moves) {
    Round round(levelJson, island, level, seed);
    for (const Move& m : moves) {
        if (round.model().isFinished()) return false;
        bool offered = false;
        for (const Move& option : round.moves()) offered = offered || option == m;
        if (!offered || !round.apply(m)) return false;
    }
    return round.model().won();
}

}  // namespace content::levels
