#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game_management/game/events/RoundEvents.h"
#include "game_management/game/model/GameModel.h"
#include "game_management/game/model/actions/GameActions.h"
#include "game_view/FieldSounds.h"
#include "game_view/field/GameHintsManager.h"
#include "mvc/Injector.h"
#include "mvc/Mediator.h"
#include "runtime/EventDispatcher.h"
#include "runtime/Timers.h"

namespace game {

class FunctionsSequence;
class FunctionsSequenceManager;
class GameExternalWorldService;
class GameFieldView;
class ICardsParallax;
class IRoundBus;
class ViewComponentData;

// What the field's replay reads of the engine: its present state, never what a
// record held.
class IGameFieldModel : public IHintsModel {
public:
    virtual const CardList& cards() const = 0;
    virtual const Layers& cardLayers() const = 0;
    virtual CardPtr openedDeckCard() const = 0;
    virtual CardPtr getCard(uint32_t id) const = 0;
};

// The round's engine as the field sees it.
class GameModelField : public IGameFieldModel {
public:
    explicit GameModelField(std::shared_ptr<GameModel> model) : model_(std::move(model)) {}
    HintsData getHints() const override { return model_->getHints(); }
    uint32_t cardsInDeck() const override { return model_->cardsInDeck(); }
    uint32_t cardsLeft() const override { return model_->cardsLeft(); }
    const CardList& cards() const override { return model_->cards(); }
    const Layers& cardLayers() const override { return model_->cardLayers(); }
    CardPtr openedDeckCard() const override { return model_->openedDeckCard(); }
    CardPtr getCard(uint32_t id) const override { return model_->getCard(id); }

private:
    std::shared_ptr<GameModel> model_;
};

// The tutorial's records the field keeps per card type name: whether a bonus
// card's lesson has been shown, how often its spotlight was shown, and the
// undo lesson's flag.
class IFieldLearning {
public:
    virtual ~IFieldLearning() = default;
    virtual bool isBonusCardLearningPassed(const std::string& type) const = 0;
    virtual void bonusCardLearningShown(const std::string& type) = 0;
    virtual int bonusCardSelectionShownCount(const std::string& type) const = 0;
    virtual void bonusCardSelectionShown(const std::string& type) = 0;
    virtual void undoLearningShown() = 0;
};

// The records kept in memory for the run, where no tutorial bookkeeping is given.
class MemoryFieldLearning : public IFieldLearning {
public:
    bool isBonusCardLearningPassed(const std::string& type) const override { return shown_.count(type) > 0; }
    void bonusCardLearningShown(const std::string& type) override { shown_[type] = true; }
    int bonusCardSelectionShownCount(const std::string& type) const override {
        auto it = selections_.find(type);
        return it == selections_.end() ? 0 : it->second;
    }
    void bonusCardSelectionShown(const std::string& type) override { ++selections_[type]; }
    void undoLearningShown() override { undoShown = true; }
    bool undoShown = false;

private:
    std::map<std::string, bool> shown_;
    std::map<std::string, int> selections_;
};

// The device-motion parallax of the card layers, started when the deal ends and
// held still while the round is paused.
class IFieldParallax {
public:
    virtual ~IFieldParallax() = default;
    virtual std::shared_ptr<class LayersParallax> layers() const = 0;
    virtual void start() = 0;
    virtual void stop() = 0;
};

// The field view's partner in the round: plays each list of the engine's
// records back on the field as one timed sequence (records 500 ms apart, lists
// strictly one after another), with their sounds, and turns touches on the
// field into the round's bus events. It never changes the engine's state.
class GameFieldMediator : public mvc::Mediator {
public:
    static constexpr int64_t ACTIONS_GAP_MS = 500;
    static constexpr int64_t HURRICANE_START_MS = 150;
    static constexpr int64_t HURRICANE_GAP_MS = 650;
    static constexpr int64_t KEY_HURRICANE_GAP_MS = 100;

    explicit GameFieldMediator(mvc::Injector& injector);
    ~GameFieldMediator() override;

    void initialize() override;
    void destroy() override;

    void onLevelPrepared();
    void onGameStarted();
    void onWildLock();
    void onWildUnlock();
    void onShowHints();

    GameHintsManager* hintsManager() const { return hints_.get(); }
    FunctionsSequenceManager* sequenceManager() const { return sequences_.get(); }
    int parallaxLockCounter() const { return parallaxLockCounter_; }

private:
    using Done = std::function<void()>;
    enum class DeckSound { None, Start, Loop };

    void listenBus(const std::string& type, std::function<void(runtime::Event&)> handler, runtime::ListenerId* keep = nullptr);
    void listenView(const std::string& type, std::function<void(runtime::Event&)> handler, runtime::ListenerId* keep = nullptr);
    void unlistenBus(runtime::ListenerId& id);
    void unlistenView(runtime::ListenerId& id);
    void forward(const std::string& type);
    void send(runtime::Event& event);
    // The round's events of the field, built from a key and the payload it declares.
    template <typename Payload, typename... Rest>
    void sendView(const runtime::EventKey<Payload>& key, Rest&&... payload) {
        GameViewEvent event(key, std::forward<Rest>(payload)...);
        send(event);
    }
    template <typename Payload, typename... Rest>
    void sendOverlay(const runtime::EventKey<Payload>& key, Rest&&... payload) {
        GameOverlayEvent event(key, std::forward<Rest>(payload)...);
        send(event);
    }
    void play(const std::string& name);

    void showStartAnimation();
    void onStartAnimationFinished();
    void onActionsPerformed(const ActionList& actions);
    void performAction(const ActionPtr& action, Done done);
    void performUseCardAction(const UseCardAction& action);
    void onCardOpened(const std::vector<CardPtr>& missed);
    void performOpenWildCard(OpenWildCardAction& action);
    void performUndoUseCard(const UndoUseCardAction& action);
    void performAddCards(const AddCardsAction& action);
    void onPause();
    void onUnPause();
    void onDeckAddClosed();
    void onDeckAddClosedComplete();
    void onCardsViewOpened(runtime::Event& event);

    void playGameBonusAnimation(const ApplyGameBonusAction& action);
    void applyBooster(const UseBoosterAction& action);
    void applyBoosterOnCard(const GameCardAction& step, const std::shared_ptr<const ViewComponentData>& position);
    void performUseHurricaneCardAction(const UseHurricaneCardAction& action, Done done);
    void performLuckyCardAction(const UseLuckyCardAction& action, Done done);
    void onGameWonLoose(runtime::Event& event);
    void streakUpdate(const GameCardAction& step, const std::shared_ptr<const ViewComponentData>& position);
    void setExitAvailable(bool value);
    void startParallax();
    void stopParallax();

    std::shared_ptr<GameFieldView> view_;
    std::shared_ptr<IGameFieldModel> model_;
    std::shared_ptr<runtime::EventDispatcher> dispatcher_;
    std::shared_ptr<IRoundBus> bus_;
    std::shared_ptr<IFieldParallax> parallax_;
    std::shared_ptr<GameExternalWorldService> world_;
    std::shared_ptr<IFieldLearning> learning_;
    runtime::Timers* timers_ = nullptr;
    bool installedTimers_ = false;
    bool purchaseOverlay_ = false;

    std::unique_ptr<FunctionsSequenceManager> sequences_;
    std::unique_ptr<GameHintsManager> hints_;
    std::map<CardKind, std::string> hurricaneCardSounds_;
    IFieldSounds::Channel deckSoundLoop_ = 0;
    DeckSound deckSound_ = DeckSound::None;
    IFieldSounds::Channel hurricaneSoundLoop_ = 0;
    int parallaxLockCounter_ = 0;

    std::vector<runtime::ListenerId> busListeners_, viewListeners_;
    runtime::ListenerId levelPrepared_ = 0, startGame_ = 0, gameStarted_ = 0, startFinished_ = 0;
    // Hurricane sequences running or waiting for their start, by their start timer.
    std::vector<std::shared_ptr<FunctionsSequence>> hurricanes_;
    std::vector<runtime::TimerId> hurricaneStarts_;
    bool destroyed_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game

namespace mvc {
class MediatorMap;
}

namespace game {

// Pairs the field view with its mediator in a round's mediator map; the round's
// view set calls it with the other views' mappings.
void mapFieldMediators(mvc::MediatorMap& map);

}  // namespace game
