/*
 * Plays a round directly on GameModel, without facade, server or views, and returns it as one JSON
 * object. playRound fills the global tables, parses the level, lets a ScriptedRound take the steps
 * and then gathers the dealt cards, the action log, the refusals and the result. ScriptedRound
 * owns the clock, timers, player and budget the model works with, and turns each step text into
 * model calls or a reason for refusal. checkMove and splitMoves work on the text alone, so a typo
 * can be found before a round exists. Tables, random source and log sink are global, so rounds
 * must run one after another.
 */
#include "RoundRunner.h"

#include <memory>

#include "core/utils/Random.h"
#include "configuration/Constants.h"
#include "configuration/GameType.h"
#include "configuration/PricesStorage.h"
#include "model/EngineLog.h"
#include "game_management/game/events/RoundEvents.h"
#include "game_management/game/model/GameModel.h"
#include "player/Player.h"
#include "runtime/Clock.h"
#include "runtime/Random.h"
#include "runtime/Timers.h"

namespace game {

namespace {

// Ends an automatic round that keeps taking or refusing steps without finishing.
constexpr int kAutoStepLimit = 10000;

// The round's commands, as far as a scripted round needs them: the budget pays
// for undo, play-on and bought wild cards; counted score reaches the budget.
class ScriptedRound {
public:
    explicit ScriptedRound(const RoundScript& script)
        : stepMs_(script.stepMs), random_(script.seed), timers_(clock_),
          budget_(GameType::isCoinsGame()) {
        // The global source is set before the model is made, so that whatever the model draws
        // comes from this round's seed.
        Random::setSource(&random_);
        GameCardAction::resetUidCounter();
        player_.updateProfile({{"coins", Constants::DEFAULT_COINS_COUNT}});
        budget_.setPlayer(&player_);
        RoundServices services{clock_, timers_, random_};
        services.player = &player_;
        services.coinsGame = GameType::isCoinsGame();
        model_ = std::make_unique<GameModel>(services, &bus_);
        auto& d = bus_.dispatcher;
        d.addEventListener(GameCoinsUpdateEvent::COINS_RECEIVED,
                           [this](runtime::Event& e) { budget_.addCoins(static_cast<GameCoinsUpdateEvent&>(e).amount); });
        // The counterpart of the listener above: without it, coins of a step taken back would stay
        // in the budget.
        d.addEventListener(GameCoinsUpdateEvent::COINS_REMOVED_BY_UNDO,
                           [this](runtime::Event& e) { budget_.removeCoins(static_cast<GameCoinsUpdateEvent&>(e).amount); });
        d.addEventListener(GameModelEvent::NO_TURNS, [this](runtime::Event&) { noTurns_ = true; });
    }
    // The source points at a member, so it is withdrawn before that member is gone.
    ~ScriptedRound() { Random::setSource(nullptr); }

    GameModel& model() { return *model_; }

    // Plays one step; answers why it was refused, or nothing when it was played.
    std::optional<std::string> step(const std::string& move) {
        // Time moves before the step is judged, so a refused step costs stepMs_ too. At 1000 ms
        // the third step is played at 3000. A timer falling due here may finish the round, and
        // then the step comes too late.
        clock_.advance(stepMs_);
        timers_.update();
        if (model_->isFinished()) return "the round is over";
        // An offer of play-on lasts for one step. It is withdrawn here and put back by refuse, so
        // a refused step does not lose it; the NO_TURNS listener may raise it again during the
        // step.
        const bool noTurnsBefore = noTurns_;
        noTurns_ = false;
        auto refuse = [&](std::string why) -> std::optional<std::string> {
            noTurns_ = noTurnsBefore;
            return why;
        };
        if (move.rfind("card:", 0) == 0) {
            const auto id = parseId(move.substr(5));
            if (!id) return refuse("not a card id");
            // The two tests before useCard only find a more exact reason; useCard itself has the
            // last word.
            const CardPtr card = model_->getCard(*id);
            if (!card) return refuse("no card with this id on the field");
            if (card->isLocked()) return refuse("the card is covered");
            if (!model_->useCard(*id)) return refuse("the card cannot be played");
        } else if (move == "deck") {
            if (!model_->openNextDeckCard()) return refuse("no closed deck card left");
        } else if (move == "open") {
            if (!model_->tryUseOpenedCard()) return refuse("the open deck card is not a flower or hurricane card");
        } else if (move == "undo") {
            // Coins are charged only when there is something to undo.
            if (!model_->isUndoAvailable()) return refuse("nothing to undo");
            bool paid = false;
            // The callback writes to a local, so it has to run before buyItem returns. If it does
            // not run, the step counts as unpaid.
            budget_.buyItem(UndoPurchase(model_->undoPrice()), [&](bool ok) { paid = ok; });
            if (!paid) return refuse("not enough coins for the undo");
            model_->onUndo();
        } else if (move.rfind("booster:", 0) == 0) {
            auto booster = BoostersFactory::createBooster(move.substr(8));
            // checkMove accepts any booster id that is not empty, so an unknown one is noticed
            // only here.
            if (!booster) return refuse("no booster with this id");
            model_->applyBooster(booster);
        } else if (move == "wild") {
            return wild(refuse);
        } else if (move == "streak") {
            if (!model_->takeStreakBonus()) return refuse("no streak bonus waiting");
        } else if (move == "playon") {
            // Asks the saved flag, because noTurns_ itself was cleared at the top of the step.
            if (!noTurnsBefore) return refuse("play-on is offered only when no turns are left");
            model_->playOnManager().calculateBonuses();
            bool paid = false;
            budget_.buyItem(AdditionalCardsPurchase(model_->playOnManager().getCurrentPrice()), [&](bool ok) { paid = ok; });
            if (!paid) return refuse("not enough coins for the play-on");
            model_->playOn();
        } else if (move == "end") {
            model_->endGame();
        } else {
            return refuse("unknown step");
        }
        return std::nullopt;
    }

    // Plays the first hint, else the deck, until the round is over.
    void autoPlay() {
        // Lets the trial tap below happen once; repeating it would only use up the step limit.
        bool tapped = false;
        for (int i = 0; i < kAutoStepLimit && !model_->isFinished(); ++i) {
            // The branches are in order of preference: hint, deck, end, one trial tap, give up.
            // What step answers is ignored, so a refused step is simply followed by a fresh look
            // at the hints.
            const auto hints = model_->getHints().primary();
            if (!hints.empty()) {
                if (hints.front() == model_->openedDeckCard()) step("open");
                else step("card:" + std::to_string(hints.front()->id()));
            } else if (model_->cardsInDeck() > 0) {
                step("deck");
            } else if (noTurns_ || model_->timeLeft() == 0) {
                step("end");  // what a player picks in the no-turns or time-up dialog
            } else if (!tapped && !model_->getAllOpenedCards().empty()) {
                // A round dealt without a move says so on the first tap, as a player finds out.
                tapped = true;
                step("card:" + std::to_string(model_->getAllOpenedCards().front()->id()));
            } else {
                return;  // stuck: the round did not say it is over; it stays unfinished
            }
        }
    }

private:
    template <typename Refuse>
    std::optional<std::string> wild(Refuse& refuse) {
        const auto& open = model_->openedDeckCard();
        // A wild card already open on the deck counts as in hand. With 0 in stock and one open
        // this gives 1, so the model is asked to open a card and no coins are spent on another.
        const int32_t inHand = model_->wildCardsAmount() + (open && open->kind() == CardKind::WildCard ? 1 : 0);
        if (inHand > 0) {
            if (!model_->openWildCard(0)) return refuse("a wild card is open already");
            return std::nullopt;
        }
        auto price = PricesStorage::getWildCardPrice();
        if (!price) return refuse("no wild card in stock and none for sale");
        bool paid = false;
        budget_.buyItem(WildCardPurchase(), [&](bool ok) { paid = ok; });
        if (!paid) return refuse("not enough coins for a wild card");
        // The new total is passed, not a difference: a stock of 0 becomes 1 before the card is
        // opened.
        player_.updateWildCards(player_.wildCardsCount() + 1);
        // The price goes along with a bought card, where one from stock passes 0. A negative
        // amount is raised to 0 first, since -1 would turn into 4294967295 as uint32_t.
        model_->openWildCard(uint32_t(std::max<int64_t>(0, price->amount)));
        return std::nullopt;
    }

    static std::optional<uint32_t> parseId(const std::string& text) {
        // Nine digits stay within uint32_t, so stoul cannot overflow. The digit test also keeps
        // out the signs and leading blanks that stoul would accept.
        if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
        return uint32_t(std::stoul(text));
    }

    int64_t stepMs_;
    // The order of these members matters: timers_ is built on clock_, and model_ stands after the
    // clock, timers, random source, player and bus it is given, so it is destroyed before them.
    runtime::ManualClock clock_{0};
    runtime::SeededRandom random_;
    runtime::Timers timers_;
    Player player_;
    GamePlayerBudget budget_;
    EventDispatcherBus bus_;
    std::unique_ptr<GameModel> model_;
    // True while the last step that was not refused left the round without turns. Play-on is
    // accepted only then, and autoPlay takes it as the sign to end.
    bool noTurns_ = false;
};

}  // namespace

// "7♥": the rank and the suit of a card as a player reads them.
std::string cardName(uint32_t value, uint32_t suit) {
    // The empty entry at index 0 lets the value serve as the index directly: 1 is "A", 7 is "7"
    // and 13 is "K".
    static const char* const ranks[] = {"", "A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    static const char* const suits[] = {"\u2665", "\u2660", "\u2666", "\u2663"};  // hearts, spades, diamonds, clubs
    // Tested before either table is read. Both numbers are unsigned, so suit needs no lower bound.
    if (value < 1 || value > 13 || suit > 3) return {};
    return std::string(ranks[value]) + suits[suit];
}

namespace {
// Every card object in the output (one with a numeric value and suit) gets its name beside the numbers.
void nameCards(runtime::Json& node) {
    if (node.is_array()) {
        for (auto& item : node) nameCards(item);
        return;
    }
    if (!node.is_object()) return;
    auto value = node.find("value"), suit = node.find("suit");
    // Both fields must be unsigned numbers and in range. An object with value 7 and suit 0 gets
    // the name "7♥"; one with value 0 stays as it is.
    if (value != node.end() && suit != node.end() && value->is_number_unsigned() && suit->is_number_unsigned()) {
        const std::string name = cardName(value->get<uint32_t>(), suit->get<uint32_t>());
        if (!name.empty()) node["name"] = name;
    }
    // The name is added before this loop starts, because a new key during the walk could disturb
    // the iteration.
    for (auto& [key, item] : node.items()) nameCards(item);
}
}  // namespace

std::optional<std::string> checkMove(const std::string& move) {
    static const char* const plain[] = {"deck", "open", "undo", "wild", "streak", "playon", "end"};
    for (const char* p : plain)
        if (move == p) return std::nullopt;
    if (move.rfind("card:", 0) == 0) {
        const std::string id = move.substr(5);
        // Has to accept the same ids as ScriptedRound::parseId, or a step passed here would be
        // refused in the round for its form.
        if (!id.empty() && id.size() <= 9 && id.find_first_not_of("0123456789") == std::string::npos) return std::nullopt;
        return "card:ID takes a whole number of up to 9 digits";
    }
    if (move.rfind("booster:", 0) == 0) {
        // The prefix is 8 characters long, so "booster:" alone fails and one more character is
        // enough.
        if (move.size() > 8) return std::nullopt;
        return "booster:ID needs a booster id";
    }
    return "not a step; steps are card:ID, deck, open, undo, booster:ID, wild, streak, playon, end";
}

std::vector<std::string> splitMoves(const std::string& list) {
    std::vector<std::string> moves;
    size_t start = 0;
    // The start may equal the size, after a trailing comma or for an empty list; that gives an
    // empty entry, which is dropped. For "deck,end" the starts are 0 and 5, and then 9, past the
    // size of 8, ends the loop.
    while (start <= list.size()) {
        size_t comma = list.find(',', start);
        if (comma == std::string::npos) comma = list.size();
        std::string move = list.substr(start, comma - start);
        while (!move.empty() && move.front() == ' ') move.erase(move.begin());
        while (!move.empty() && move.back() == ' ') move.pop_back();
        if (!move.empty()) moves.push_back(move);
        start = comma + 1;
    }
    return moves;
}

namespace {
// Adds the three marks as numbers: first and second without third give 2. The cast makes the sum
// unsigned.
uint32_t starsCount(const LevelStars& stars) { return uint32_t(stars.first()) + stars.second() + stars.third(); }
}  // namespace

runtime::Json playRound(const RoundScript& script) {
    runtime::Json warnings = runtime::Json::array();
    EngineLog::setSink([&](const std::string& text) {
        // Keeps only texts with this prefix and cuts off its nine characters.
        if (text.rfind("WARNING: ", 0) == 0) warnings.push_back(text.substr(9));
    });
    // All tables come before the round, because the ScriptedRound constructor already reads the
    // default number of coins.
    Constants::reset();
    Constants::init(script.constants);
    PricesStorage::init(script.prices);
    GameBonusStorage::reset();
    GameBonusStorage::init(script.bonuses);

    auto level = std::make_shared<LevelData>(LevelData::fromText(script.levelText));
    // A file can parse and still hold no field cards. The same exception type as for a broken file
    // lets main answer both with status 2.
    if (level->cards().empty()) throw LevelFileError("cards", "no field cards, nothing to play");
    for (const auto& w : level->warnings()) warnings.push_back(w);

    runtime::Json out;
    runtime::Json refused = runtime::Json::array();
    {
        ScriptedRound round(script);
        GameModel& model = round.model();
        model.prepareLevel(level, LevelId(0, 0));
        // Written down between prepareLevel and start, so "dealt" shows the field before the first
        // step changes it.
        runtime::Json dealt = runtime::Json::array();
        for (const auto& card : model.cards()) dealt.push_back(card->toFullObject());
        model.start();
        if (script.autoPlay) {
            round.autoPlay();
        } else {
            // Step numbers count from 0 here, while main counts from 1 in its messages about
            // --moves. A refusal does not stop the loop.
            for (size_t i = 0; i < script.moves.size(); ++i)
                if (auto why = round.step(script.moves[i]))
                    refused.push_back({{"step", i}, {"move", script.moves[i]}, {"reason", *why}});
        }
        out["dealt"] = dealt;
        out["actions"] = model.actionsLog();
        out["refused"] = refused;
        // The star meter follows the score in a lost round too, but a lost round earns no stars.
        const LevelStars stars = model.won() ? model.starMeter().currentStars() : LevelStars();
        // "coins" comes from the round's own counter, not from the budget that paid for undo,
        // play-on and wild cards.
        out["result"] = {{"won", model.won()},
                         {"score", model.scoresCounter()->totalScore()},
                         {"stars", starsCount(stars)},
                         {"stars_mask", stars.mask()},
                         {"coins", model.coinsCounter()->coinsTotal()},
                         {"cards_left", model.cardsLeft()},
                         {"deck_left", model.cardsInDeck()}};
    }
    // The sink refers to the local array, so it is removed before that goes. This stands after the
    // block, so warnings logged while the round is destroyed are still caught.
    EngineLog::setSink(nullptr);
    // Works on the copies in the output, so the names do not enter the model's own log.
    nameCards(out["dealt"]);
    nameCards(out["actions"]);
    out["warnings"] = warnings;
    return out;
}

}  // namespace game
