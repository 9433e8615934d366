#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game_management/module/outside/OutsideServices.h"
#include "model/LevelId.h"
#include "model/learning/LearningStates.h"

namespace game {

class GameFacade;
class Player;
class PlayerProgress;
struct GameModuleServices;

// The one place that knows how far the player is through the tutorials:
// whether the two scripted levels (1-1 and 1-2) are passed and which facade a
// level start therefore gets, whether each one-time lesson (special card, wild
// card, undo, booster, bonus card, totem) is still due, which special card a
// level introduces, and the tutorial's analytics steps.
//
// The two level flags are never stored: `fetch` derives them from the player's
// current level at every login and `onLevelPassed` moves them forward. Every
// other flag is a client value, so it lasts across restarts and devices.
class LearningController : public IRoundLearning {
public:
    // Reads a packed tutorial level document by name ("learning_1_1"); none when missing.
    using LevelDocuments = std::function<std::optional<std::string>(const std::string& name)>;
    // Sends one analytics step (session number, step, milliseconds, try).
    using StepSink = std::function<void(uint32_t sessionId, const std::string& step, uint32_t time, uint32_t tryId)>;

    struct Env {
        Player* player = nullptr;  // owned wild cards and boosters, the session number
        StepSink steps;            // none: the analytics hub
        LevelDocuments levelDocuments;
        // Hides the common HUD while a tutorial script runs (may be empty).
        std::function<void()> hideCommonHUD;
    };

    // Card kinds that have a special-card lesson, in order.
    static const std::vector<std::string>& specialCardKinds();

    explicit LearningController(Env env);

    // Every login answer, after the client values and the progress are applied.
    void fetch(const PlayerProgress& progress);
    // The round for a level: the tutorial's facade while that level's script is due, else the ordinary one.
    std::shared_ptr<GameFacade> createGameFacade(const LevelId& levelId, GameModuleServices& services);
    void onLevelPassed(const LevelId& levelId) override;
    void sessionStarted();
    void comicsActionPerformed(const std::string& action);

    bool isFirstLevelPassed() const { return firstLevelPassed_; }
    bool isSecondLevelPassed() const override { return secondLevelPassed_; }
    bool isLearningPassed() const { return firstLevelPassed_ && secondLevelPassed_; }
    // Whether the level is played as a tutorial level now (the offline server then charges no life for it).
    bool hasActiveLearning(const LevelId& levelId) const;

    // Special cards.
    bool isSkipAvailable(const std::string& cardType) const override;
    std::optional<std::string> specialCardLearningInLevel(const LevelId& levelId,
                                                          const std::vector<std::string>& availableBoosters) override;
    void specialCardLearningShown(const std::string& cardType) override;

    // Wild card and undo.
    bool needWildCardLearning(const LevelId& levelId) const;
    void wildCardLearningShown();
    bool isWildCardLearningPassed() const override;
    bool needUndoLearning(const LevelId& levelId) const;
    void undoLearningShown();

    // Boosters of the start-level dialog.
    bool needBoosterLearning(const std::string& boosterId) const;
    void boosterLearningComplete(const std::string& boosterId);

    // Bonus cards of the deck.
    bool isBonusCardLearningPassed(const std::string& cardType) const;
    void bonusCardLearningShown(const std::string& cardType);
    int bonusCardSelectionShownCount(const std::string& cardType) const;
    void bonusCardSelectionShown(const std::string& cardType);

    // The totem round.
    bool isTotemLearningPassed() const { return LearningStates::isTotemLearningPassed(); }
    void totemLearningPassed() { LearningStates::totemLearningPassed(); }

    // Sends a step of a level script with its time and try.
    void logStep(const std::string& step, uint32_t time, uint32_t tryId) const;

    const std::vector<std::string>& shownSpecialCards() const { return shownSpecialCards_; }

private:
    bool contains(const std::string& kind) const;

    Env env_;
    bool firstLevelPassed_ = false;
    bool secondLevelPassed_ = false;
    std::vector<std::string> shownSpecialCards_;
};

}  // namespace game
