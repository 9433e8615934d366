#pragma once

#include <utility>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "game_management/game/core/ILearningController.h"
#include "game_management/game/core/boosters/Booster.h"
#include "game_management/game/core/cards/DeckBonusCards.h"
#include "game_management/game/events/IRoundBus.h"
#include "game_management/game/model/GameDeckModel.h"
#include "game_management/game/model/GameFieldModel.h"
#include "game_management/game/model/GamePlayerBudget.h"
#include "game_management/game/model/RoundComponents.h"
#include "game_management/game/model/StreakMeter.h"
#include "game_management/game/model/WildCardManager.h"
#include "game_management/levels/LevelData.h"
#include "game_management/levels/RoundSetup.h"
#include "model/LevelId.h"
#include "runtime/Timers.h"

namespace game {

class Player;

// The common HUD's coins plate, as the end of a round holds and frees it.
class ICoinsPlate {
public:
    virtual ~ICoinsPlate() = default;
    virtual void pauseCoinsChanging() = 0;
    virtual void resumeCoinsChanging() = 0;
};

// What one round needs from outside: time, timers and randomness (all injected,
// so a seed and a list of steps replay the same round), and the player's side.
struct RoundServices {
    const runtime::Clock& clock;
    runtime::Timers& timers;
    runtime::IRandomSource& random;
    Player* player = nullptr;
    IPausableSounds* sounds = nullptr;
    const ILearningController* learning = nullptr;
    IPaymentLog* paymentLog = nullptr;
    IWildCardStore* wildCardStore = nullptr;
    ICoinsPlate* coinsPlate = nullptr;
    bool coinsGame = true;
    bool purchaseOverlayAvailable = false;
};

// The moves the player has: field cards to play and the deck card they go onto.
class HintsData {
public:
    HintsData(std::vector<CardPtr> targets, std::vector<CardPtr> bases) : primary_(std::move(targets)), secondary_(std::move(bases)) {}
    std::vector<CardPtr> primary() const { return primary_; }
    std::vector<CardPtr> secondary() const { return secondary_; }
    std::vector<uint32_t> primaryIds() const { return ids(primary_); }
    std::vector<uint32_t> secondaryIds() const { return ids(secondary_); }

private:
    static std::vector<uint32_t> ids(const std::vector<CardPtr>& cards) {
        std::vector<uint32_t> out;
        for (const auto& c : cards) out.push_back(c->id());
        return out;
    }
    std::vector<CardPtr> primary_, secondary_;
};

// The rules engine of one round: turns every player step into action records,
// appends them to the game log and posts them on the round's bus.
class GameModel : public BaseActor {
public:
    GameModel(RoundServices services, IRoundBus* bus);
    ~GameModel() override;
    GameModel(const GameModel&) = delete;
    GameModel& operator=(const GameModel&) = delete;

    // Deals the round from its own copy of the level's cards; the level is left as it was parsed.
    void prepareLevel(const RoundSetup& setup);
    // The set-up of that level as the game plays it (RoundSetup::of).
    void prepareLevel(std::shared_ptr<const LevelData> level, const LevelId& levelId,
                      const GameFieldModel::DeckModifier& deckModifier = nullptr);
    void start(const std::function<void()>& callbackBeforeField = nullptr, bool freeAdditionalCardsAvailable = false);

    // Each step answers whether the model acted on it (false: refused, nothing changed).
    bool useCard(uint32_t cardId);
    bool openNextDeckCard();
    bool tryUseOpenedCard();
    bool takeStreakBonus();
    ActionList applyGameBonus(const GameBonusPtr& bonus, uint32_t from, std::optional<Price> price = std::nullopt,
                              ActionList* out = nullptr, bool autoUse = false);
    bool playOn();
    bool openWildCard(uint32_t price);
    void purchaseWildCard() { wildCards_->purchaseWildCard(); }
    void applyBooster(const BoosterPtr& booster, std::optional<Price> price = std::nullopt, uint32_t left = 0);
    void applyActiveBoosters(const std::vector<std::pair<BoosterPtr, uint32_t>>& boosters);
    HintsData getHints() const;
    bool onUndo();
    void freeUndo() { undo_.makeFree(); }
    void endGame(CardPtr bombCard = nullptr);
    void dispatchGameEnd();
    void dispatchGameWinLoose();
    void onValidate(bool valid);
    void updateSurplusesScoreCount();
    void updateUseCardScoreCount(uint32_t actionId);
    void updateGoodGameBonusCount();
    void pause();
    void unpause();
    void lockField(bool lock);
    void lockDeck(bool lock);
    void destroy();

    uint32_t timeLeft() { return time_.timeLeft(); }
    const CardList& cards() const { return field_.cards(); }
    uint32_t cardsInDeck() const { return deck_.cardsCount(); }
    const CardPtr& openedDeckCard() const { return deck_.openedCard(); }
    const Layers& cardLayers() const;
    CardPtr getCard(uint32_t id) const { return field_.getCardById(id); }
    bool isUndoAvailable() const { return undo_.isUndoAvailable(); }
    // What the next undo costs; nothing while there is nothing to undo, so a
    // command that pays before it undoes never charges for an empty stack.
    Price undoPrice() const { return undo_.isUndoAvailable() ? undo_.undoPrice() : Price(0); }
    std::optional<Price> wildCardPrice() const { return wildCards_->wildCardPrice(); }
    int32_t wildCardsAmount() const { return wildCards_->availableAmount(); }
    const std::vector<runtime::Json>& actionsLog() const { return actionsLog_; }
    std::vector<std::string> availableBoosters() const;
    uint32_t levelPrice() const;
    ScoresCounter* scoresCounter() const { return scores_.get(); }
    CoinsCounter* coinsCounter() const { return coins_.get(); }
    uint32_t cardsLeft() const { return field_.cardsLeft(); }
    std::vector<CardPtr> getAllOpenedCards() const;
    uint32_t currentStreak() const { return streak_ ? streak_->currentStreak() : 0; }
    uint32_t maxStreak() const { return streak_ ? streak_->maxStreak() : 0; }
    StreakMeter* streakMeter() const { return streak_.get(); }
    const StarMeter& starMeter() const { return starMeter_; }
    const LevelId& levelId() const { return levelId_; }
    bool won() const { return won_; }
    // The round's end report goes to the server once: true the first time it is asked for.
    bool beginValidation() { return !std::exchange(validationBegun_, true); }
    bool validationBegun() const { return validationBegun_; }
    bool isFinished() const { return gameEnd_ != nullptr; }
    PlayOnManager& playOnManager() { return *playOn_; }
    WildCardManager& wildCardManager() { return *wildCards_; }
    bool isPaused() const { return pauseCounter_ > 0; }
    GameFinishInfo gameFinishInfo() const;
    const GameDeckModel& deck() const { return deck_; }
    const GameFieldModel& field() const { return field_; }
    // The pack that field and deck share (none before the level is prepared).
    const CardsDeck* cardsDeck() const { return cardsDeck_.get(); }

    int32_t extraBonusCoins = 0;

private:
    uint32_t now() const { return uint32_t(services_.clock.monotonicMs()); }
    GameCardActionPtr onCardUsed(const CardPtr& card, bool removed);
    void boosterPass(ActionList& list);
    void addRemoverPenalties(const std::vector<uint32_t>& uncoveredIds, ActionList& list);
    void useFlowerCard();
    void useHurricaneCard(const std::shared_ptr<BonusHurricaneCard>& hurricane);
    std::vector<CardPtr> makeHelpfulCards(uint32_t count);
    CardPtr makeUsefulCard();
    void settleStep();
    bool hasNoTurns() const;
    void checkNoTurns();
    void checkWon();
    void onGameWon();
    void logActions(const ActionList& list);
    void postStreakUpdate(uint32_t streakBonus = 0);
    void postModelEvent(const char* type);
    void postCoins(const char* type, int64_t amount);
    void forward(runtime::EventDispatcher& source, const char* type);
    void activate(const BoosterPtr& booster);
    GameEndValues endValues(bool win);

    RoundServices services_;
    std::vector<runtime::Json> actionsLog_;
    GameTimeController time_;
    GameDeckModel deck_;
    GameFieldModel field_;
    std::vector<BoosterPtr> activeBoosters_;
    std::unique_ptr<WildCardManager> wildCards_;
    UndoManager undo_;
    std::unique_ptr<PlayOnManager> playOn_;
    StarMeter starMeter_;
    std::unique_ptr<CardsDeck> cardsDeck_;
    std::shared_ptr<const LevelData> level_;
    LevelId levelId_;
    std::unique_ptr<ScoresCounter> scores_;
    std::unique_ptr<StreakMeter> streak_;
    std::unique_ptr<CoinsCounter> coins_;
    std::vector<std::pair<runtime::EventDispatcher*, runtime::ListenerId>> listeners_;
    bool won_ = false;
    bool validationBegun_ = false;
    CardPtr bombCard_;
    std::shared_ptr<GameEndAction> gameEnd_;
    bool openWildCard_ = false;
    int32_t pauseCounter_ = 0;
    bool stopLogging_ = false;
    bool destroyed_ = false;
};

}  // namespace game
