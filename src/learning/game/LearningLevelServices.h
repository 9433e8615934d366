#pragma once

#include <cstdint>
#include <vector>

#include "learning/game/BaseLearningService.h"

namespace game {

// The script of level 1-1: the cards, the score and the deck, one text after
// another, the deck locked until its text.
class LearningFirstLevelService : public BaseLearningService {
public:
    // In this order: the script compares states by their order.
    enum State {
        STATE_INIT,
        STATE_GREETING,
        STATE_CARDS_DESCRIPTION,
        STATE_CARDS_DESCRIPTION_HIDING,
        STATE_SCORE_DESCRIPTION,
        STATE_SCORE_DESCRIPTION_HIDING,
        STATE_DECK_DESCRIPTION,
        STATE_DECK_DESCRIPTION_HIDING,
        STATE_LAST_WORDS,
        STATE_FINISH,
    };

    using BaseLearningService::BaseLearningService;
    void onGameStarted() override;
    void learningTextHidden() override;
    void onCardUsed(const std::vector<uint32_t>& cards) override;
    void onDeckListed() override;
    void onGameEnd(bool win) override;

    State state() const { return state_; }
    // Starts of this level in the run (the first is try 1).
    static uint32_t& tries();

protected:
    uint32_t tryId() const override { return tries(); }

private:
    State state_ = STATE_INIT;
};

// The script of level 1-2: the streak meter and its bonuses, with the mascot
// that leaves 2000 ms after a text hides unless another text comes first; the
// deck locked until the fifteenth used card.
class LearningSecondLevelService : public BaseLearningService {
public:
    static constexpr int64_t AUTO_HIDE_CHAMELEON_TIMEOUT = 2000;
    static constexpr uint32_t FIRST_BONUS_CARDS = 5;
    static constexpr uint32_t SECOND_BONUS_CARDS = 10;
    static constexpr uint32_t DECK_UNLOCK_CARDS = 15;

    enum State {
        STATE_INIT,
        STATE_STREAKS_DESCRIPTION,
        STATE_BONUSES_DESCRIPTION,
        STATE_BONUSES_DESCRIPTION_HIDING,
        STATE_WAITING_SECOND_BONUS,
        STATE_SECOND_BONUS_CELEBRATING,
        STATE_SECOND_BONUS_CELEBRATING_HIDING,
        STATE_FINISH,
    };

    using BaseLearningService::BaseLearningService;
    ~LearningSecondLevelService() override;
    void onGameStarted() override;
    void learningTextHidden() override;
    void onCardUsed(const std::vector<uint32_t>& cards) override;
    void onUndoCardUsed() override;
    void onGameBonusTook() override;
    void onGameEnd(bool win) override;
    void destroy() override;

    State state() const { return state_; }
    uint32_t usedCards() const { return usedCards_; }
    static uint32_t& tries();

protected:
    uint32_t tryId() const override { return tries(); }

private:
    void showLevelText(const char* key);
    void hideLevelText();
    void showMascot(runtime::Json data);
    void hideMascot();
    void cancelMascotHide();

    State state_ = STATE_INIT;
    uint32_t usedCards_ = 0;
    bool mascotHidden_ = true;
    bool firstShowing_ = true;
    runtime::TimerId mascotHide_ = 0;
};

}  // namespace game
