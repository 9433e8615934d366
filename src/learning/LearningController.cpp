/*
 * Decides which tutorials are still due and records those that were shown. fetch sets the starting
 * state from the player's progress, onLevelPassed advances it during the session, and
 * createGameFacade picks the scripted or the ordinary round from it. The one-time lessons come in
 * pairs: a query that reads a stored flag and a "shown" or "complete" method that sets it.
 * Tutorial steps leave through logStep.
 */
#include "learning/LearningController.h"

#include <algorithm>
#include <utility>

#include "configuration/IslandsStorage.h"
#include "core/save/ClientValuesStorage.h"
#include "game_management/module/GameFacade.h"
#include "learning/game/LearningGameFacade.h"
#include "model/analytics/Analytics.h"
#include "player/Player.h"
#include "player/PlayerProgress.h"

namespace game {

namespace {

// Main levels that introduce a special card.
struct LevelLesson {
    uint32_t island, level;
    const char* kind;
};
// The kinds here must be spelled as in specialCardKinds and kBoosterLessons, because lessons are
// matched by these strings.
constexpr LevelLesson kLevelLessons[] = {
    {1, 10, "SealedCard"}, {2, 1, "HunterCard"}, {2, 9, "TimerCard"}, {6, 1, "RemoverCard"}, {9, 1, "LockedCard"},
};

// Boosters that have a lesson, in order, with the card kind each removes.
struct BoosterLesson {
    const char* booster;
    const char* kind;
};
constexpr BoosterLesson kBoosterLessons[] = {
    {"SealedCardRemover", "SealedCard"},   {"HunterVictimCardRemover", "HunterCard"},
    {"TimerCardRemover", "TimerCard"},     {"RemoverCardRemover", "RemoverCard"},
    {"LockedCardRemover", "LockedCard"},
};

// These parts form the keys of stored values: "TimerCard" gives
// "TimerCardSpecialCardLearningShown". Changing one loses the stored answer, and its lesson
// becomes due again.
constexpr const char* kSpecialCardSuffix = "SpecialCardLearningShown";
constexpr const char* kWildCard = "WildCardLearningShown";
constexpr const char* kUndo = "UndoTutorialShown";
constexpr const char* kBoosterSuffix = "BoosterLearning";
constexpr const char* kBonusCardPrefix = "bonus_card_tutorial_shown_";
constexpr const char* kBonusSelectionPrefix = "bonus_card_selection_shown_count_";

bool flag(const std::string& key) { return LearningStates::flag(key.c_str()); }
void setFlag(const std::string& key) { ClientValuesStorage::setValue(key, true); }

}  // namespace

const std::vector<std::string>& LearningController::specialCardKinds() {
    static const std::vector<std::string> kinds{"SealedCard", "HunterCard", "TimerCard", "RemoverCard", "LockedCard"};
    return kinds;
}

LearningController::LearningController(Env env) : env_(std::move(env)) {}

void LearningController::fetch(const PlayerProgress& progress) {
    const LevelId& current = progress.currentLevel();
    // The current level is the one still to be played: at 1-2 only the first level counts as
    // passed, at 1-3 both do, and so at 2-1 because of the island.
    firstLevelPassed_ = current.island() > 1 || current.level() > 1;
    secondLevelPassed_ = current.island() > 1 || current.level() > 2;
    for (const std::string& kind : specialCardKinds())
        if (flag(kind + kSpecialCardSuffix)) shownSpecialCards_.push_back(kind);
    // A level passed on another device counts as introduced.
    for (const LevelLesson& lesson : kLevelLessons)
        if (progress.levelScore(LevelId(lesson.island, lesson.level)) > 0) specialCardLearningShown(lesson.kind);
    // From 1-4 on, a login marks the wild card lesson as shown even if the player never saw it. A
    // player who logs in at 1-3 can still get it later in that session.
    if (!isWildCardLearningPassed() && (current.island() > 1 || current.level() > 3)) wildCardLearningShown();
}

std::shared_ptr<GameFacade> LearningController::createGameFacade(const LevelId& levelId, GameModuleServices& services) {
    // A passed tutorial level is replayed as an ordinary round even while the other one is still
    // due.
    const bool ordinary = isLearningPassed() || (levelId.level() == 1 && firstLevelPassed_) ||
                          (levelId.level() == 2 && secondLevelPassed_);
    if (ordinary) return std::make_shared<GameFacade>(services);
    LearningRoundEnv round;
    round.levelDocuments = env_.levelDocuments;
    // The callback holds this controller by bare pointer, so the controller must outlive the
    // round. The other callbacks are copied, as env_ is needed again for later rounds.
    round.logStep = [this](const std::string& step, uint32_t time, uint32_t tryId) { logStep(step, time, tryId); };
    round.hideCommonHUD = env_.hideCommonHUD;
    return std::make_shared<LearningGameFacade>(services, std::move(round));
}

void LearningController::onLevelPassed(const LevelId& levelId) {
    // Once both flags are set, replaying 1-2 returns here and doesn't log the completion again.
    if (isLearningPassed() || levelId.island() != 1) return;
    if (levelId.level() == 1) firstLevelPassed_ = true;
    if (levelId.level() == 2) {
        secondLevelPassed_ = true;
        logStep(LearningStates::LEARNING_COMPLETE, 0, 0);
    }
}

void LearningController::sessionStarted() {
    if (!isLearningPassed()) logStep(LearningStates::LEARNING_SESSION_STARTED, 0, 0);
}

void LearningController::comicsActionPerformed(const std::string& action) { logStep(action, 0, 0); }

bool LearningController::hasActiveLearning(const LevelId& levelId) const {
    if (levelId.island() != 1 || levelId.expert()) return false;
    return (levelId.level() == 1 && !firstLevelPassed_) || (levelId.level() == 2 && !secondLevelPassed_);
}

bool LearningController::contains(const std::string& kind) const {
    return std::find(shownSpecialCards_.begin(), shownSpecialCards_.end(), kind) != shownSpecialCards_.end();
}

// The lesson can be skipped once it has been shown; an empty kind never can.
bool LearningController::isSkipAvailable(const std::string& cardType) const { return !cardType.empty() && contains(cardType); }

// An ordinary level names its card kind even if the lesson was already shown, and isSkipAvailable
// tells the two cases apart. An expert level instead gives the first lesson not yet shown, in the
// order of the boosters passed in: with TimerCardRemover and SealedCardRemover, and TimerCard
// already shown, the result is "SealedCard".
std::optional<std::string> LearningController::specialCardLearningInLevel(const LevelId& levelId,
                                                                          const std::vector<std::string>& boosters) {
    if (!levelId.expert()) {
        for (const LevelLesson& lesson : kLevelLessons)
            if (lesson.island == levelId.island() && lesson.level == levelId.level()) return std::string(lesson.kind);
        return std::nullopt;
    }
    for (const std::string& booster : boosters)
        for (const BoosterLesson& lesson : kBoosterLessons)
            if (booster == lesson.booster && !isSkipAvailable(lesson.kind)) return std::string(lesson.kind);
    return std::nullopt;
}

void LearningController::specialCardLearningShown(const std::string& cardType) {
    // Returning early keeps the list free of a second entry and avoids storing the flag again;
    // fetch relies on this when it marks kinds already known.
    if (contains(cardType)) return;
    setFlag(cardType + kSpecialCardSuffix);
    shownSpecialCards_.push_back(cardType);
}

// Due from the third level on, and only while the player owns a wild card to try; without a player
// it is never due.
bool LearningController::needWildCardLearning(const LevelId& levelId) const {
    return IslandsStorage::getLevelOrdinalLevelId(levelId) >= 3 && !isWildCardLearningPassed() && env_.player &&
           env_.player->wildCardsCount() >= 1;
}

void LearningController::wildCardLearningShown() { setFlag(kWildCard); }
bool LearningController::isWildCardLearningPassed() const { return flag(kWildCard); }

bool LearningController::needUndoLearning(const LevelId& levelId) const {
    return IslandsStorage::getLevelOrdinalLevelId(levelId) > 2 && !flag(kUndo);
}

void LearningController::undoLearningShown() { setFlag(kUndo); }

bool LearningController::needBoosterLearning(const std::string& boosterId) const {
    // A booster without an entry in kBoosterLessons has no lesson, so it is never due, whatever
    // amount the player owns.
    const bool taught = std::any_of(std::begin(kBoosterLessons), std::end(kBoosterLessons),
                                    [&](const BoosterLesson& lesson) { return boosterId == lesson.booster; });
    return taught && env_.player && env_.player->getBoosterAmount(boosterId) > 0 && !flag(boosterId + kBoosterSuffix);
}

void LearningController::boosterLearningComplete(const std::string& boosterId) { setFlag(boosterId + kBoosterSuffix); }

bool LearningController::isBonusCardLearningPassed(const std::string& cardType) const {
    return flag(kBonusCardPrefix + cardType);
}

void LearningController::bonusCardLearningShown(const std::string& cardType) { setFlag(kBonusCardPrefix + cardType); }

int LearningController::bonusCardSelectionShownCount(const std::string& cardType) const {
    if (!ClientValuesStorage::isInitialized()) return 0;
    const std::optional<runtime::Json> value = ClientValuesStorage::getValue(kBonusSelectionPrefix + cardType);
    // A missing value or one that isn't an integer counts as 0.
    return value && value->is_number_integer() ? value->get<int>() : 0;
}

void LearningController::bonusCardSelectionShown(const std::string& cardType) {
    // Reads the old count and stores it plus one, so the first showing stores 1.
    ClientValuesStorage::setValue(kBonusSelectionPrefix + cardType, bonusCardSelectionShownCount(cardType) + 1);
}

void LearningController::logStep(const std::string& step, uint32_t time, uint32_t tryId) const {
    // Without a player the step is still sent, with session number 0.
    const uint32_t session = env_.player ? env_.player->sessionIdx() : 0;
    if (env_.steps)
        env_.steps(session, step, time, tryId);
    else
        Analytics::instance().onLearningAction(session, step, time, tryId);
}

}  // namespace game
