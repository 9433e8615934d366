#pragma once

#include <optional>

#include "backend/mobile/save/BackendProperty.h"
#include "model/LevelId.h"

namespace game {

// The level being played, so that a round left running when the application
// ended can be settled at the next login. Only a round whose play began (its
// start was reported) is: one whose level could not be loaded, or that was
// left before its cards were dealt, costs nothing.
class ServerEmulatorGameData {
public:
    explicit ServerEmulatorGameData(ISaveManager& save)
        : level_("current_game_level", save, nullptr),
          learning_("is_current_game_level_learning", save, false),
          // A save from before this record was kept counts its round as begun.
          started_("is_current_game_level_started", save, true) {}

    void setCurrentLevel(const LevelId& levelId, bool isLearning) {
        level_.setValue(levelId.toObject());
        learning_.setValue(isLearning);
        undos = 0;
        paidBonuses = 0;
        started_.setValue(false);
    }
    void resetCurrent() {
        level_.setValue(nullptr);
        learning_.setValue(false);
        undos = 0;
        paidBonuses = 0;
        started_.setValue(false);
    }
    void clear() { resetCurrent(); }
    std::optional<LevelId> currentLevelId() const;
    bool isLearning() const { return learning_.getValue().is_boolean() && learning_.getValue().get<bool>(); }
    void start(double) { started_.setValue(true); }
    bool started() const { return !started_.getValue().is_boolean() || started_.getValue().get<bool>(); }
    // Every round is accepted.
    runtime::Json end(const runtime::Json&) const { return {{"valid", true}}; }

    // What the round handed out has used so far, for the price of the next
    // use (kept in memory: a round cut by a restart is settled as abandoned).
    uint32_t undos = 0;
    uint32_t paidBonuses = 0;
    uint32_t levelPrice = 0;

private:
    BackendProperty level_, learning_, started_;
};

}  // namespace game
