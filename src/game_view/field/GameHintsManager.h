#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/destroyer/IDestroyable.h"
#include "game_management/game/events/RoundEvents.h"
#include "game_management/game/model/GameModel.h"
#include "game_view/field/ViewComponentData.h"
#include "runtime/Event.h"
#include "runtime/Timers.h"

namespace game {

// Where the hints point: the field view's places of cards and of the deck.
class IHintsField {
public:
    virtual ~IHintsField() = default;
    // Field cards first (with their parallax layers), then the open pile when it is among the cards.
    virtual std::vector<ViewComponentData> cardsPositions(const CardList& cards) const = 0;
    virtual ViewComponentData deckOpenedCardPosition() const = 0;
    virtual ViewComponentData deckLastCardPosition() const = 0;
};

// What the hints are drawn from: the engine's hint sets and what is left of the round.
class IHintsModel {
public:
    virtual ~IHintsModel() = default;
    virtual HintsData getHints() const = 0;
    virtual uint32_t cardsInDeck() const = 0;
    virtual uint32_t cardsLeft() const = 0;
};

// The engine as the hints see it.
class GameModelHints : public IHintsModel {
public:
    explicit GameModelHints(const GameModel& model) : model_(model) {}
    HintsData getHints() const override { return model_.getHints(); }
    uint32_t cardsInDeck() const override { return model_.cardsInDeck(); }
    uint32_t cardsLeft() const override { return model_.cardsLeft(); }

private:
    const GameModel& model_;
};

// The payload of "GameOverlayEvent_SHOW_HINTS": the cards to play and the cards they go onto.
struct ShowHintsData {
    std::vector<ViewComponentData> targetCards;
    std::vector<ViewComponentData> baseCards;
};

// Decides when the hint markers show: after an idle time that depends on the
// deck and on the tutorial, at once under the magic-eye booster, and never
// while a restriction is in force. The overlay draws the markers on the events
// it sends.
class GameHintsManager : public IDestroyable {
public:
    static constexpr uint32_t DEFAULT_DELAY = 10000;
    static constexpr uint32_t LEARINGIN_DELAY = 5000;
    static constexpr uint32_t NO_TURNS_DELAY = 2000;

    using Dispatch = std::function<void(runtime::Event&)>;
    GameHintsManager(const IHintsField* field, const IHintsModel* model, Dispatch dispatch, runtime::Timers& timers);
    ~GameHintsManager() override;

    void restrict();
    void allow();
    void show();
    void hide();
    // After every replayed step.
    void onTrigger();
    void pause() {}
    void unpause();
    bool magicEye() const { return magicEye_; }
    void setMagicEye(bool value);
    bool learning() const { return learning_; }
    void setLearning(bool value) { learning_ = value; }
    void destroy() override;

    int restrictions() const { return restrictions_; }
    bool hintsActive() const { return hintsActive_; }

private:
    void showHints();
    void clearTimeout();
    template <typename Payload, typename... Rest>
    void send(const runtime::EventKey<Payload>& key, Rest&&... payload) {
        if (!dispatch_) return;
        GameOverlayEvent event(key, std::forward<Rest>(payload)...);
        dispatch_(event);
    }

    bool magicEye_ = false;
    int restrictions_ = 0;
    runtime::TimerId timeout_ = 0;
    bool hintsActive_ = true;
    bool learning_ = false;
    const IHintsField* field_;
    const IHintsModel* model_;
    Dispatch dispatch_;
    runtime::Timers& timers_;
};

}  // namespace game
