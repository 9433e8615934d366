#pragma once

#include "app/ILevelRoadWorld.h"

namespace game {

// A level road's world with nothing behind it: no map and no dialog, the
// tutorial counts as passed, and every step the road waits for ends at once.
// The road's tests and the hub's world build on it; the hub's world answers
// every step it has a screen or service for and keeps these answers only
// where the run has nothing to do (and while no map exists yet).
class StandInLevelRoadWorld : public ILevelRoadWorld {
public:
    bool hasMainLayer() const override { return false; }
    void showMainLayer() override {}
    void mainLayerInputEnabled(bool) override {}
    std::optional<uint32_t> mainLayerShownIsland() const override { return std::nullopt; }
    void mainLayerShowIsland(uint32_t, Done done) override { finish(done); }
    void mainLayerShowPassedLevelStars(const LevelId&, const LevelStars&, Done done) override { finish(done); }
    void mainLayerShowLastLevelPassed(Done done) override { finish(done); }
    void mainLayerUnlockLevel(const LevelId&, Done done) override { finish(done); }
    void mainLayerStartTotemAnimation(const LevelId&, Done done) override { finish(done); }
    void mainLayerHideTotem() override {}

    void frameRateMainLayerShown() override {}
    void frameRateReset() override {}

    void commonHUDVisible(bool) override {}
    void commonHUDUnattachView() override {}
    void commonHUDShowPlayerCoins() override {}
    void commonHUDMoveViewOn(const ILayer*) override {}

    void destroyLevelBackgroundData() override {}

    bool isTutorialPassed() const override { return true; }
    bool isFirstLevelPassed() const override { return true; }
    std::shared_ptr<ILevelRound> createTutorialGameFacade(const LevelId&) override { return nullptr; }
    void storyLevelPassed(const LevelId&, Done done) override { finish(done); }

    void showStartLevelDialog(const LevelPreviewPtr&, const LevelStars&, const LevelId&, bool) override {}
    bool isStartLevelDialogCurrent() const override { return false; }
    void showMoreLivesDialog(bool) override {}
    void showMoreCoinsControllerDialog() override {}
    void openCoinShop() override {}
    void showBgLoadingDialog() override {}
    void showBgLoadingDialogFirstTime(Done done) override { finish(done); }
    void showTotemDialog() override {}
    void showInfiniteLivesDialog(uint32_t) override {}

    void showExpertLevelsDialog(bool, Done callback) override { finish(callback); }
    void showExpertProgressText() override {}
    bool isExpertLevelNewlyUnlocked(const LevelId&) const override { return false; }
    void showExpertLevelsUnlockedDialog() override {}
    void showExpertLevelsOffer(const LevelId&) override {}

    void luckyCardCheckActivation(Done done) override { finish(done); }
    bool isSaleRunning() const override { return false; }
    void saleLevelPassed(const LevelId&, Done done) override { finish(done); }
    void rateUsTrigger(Done done) override { finish(done); }
    void updateInbox() override {}

    void loadTotemBackground(const LevelId&) override {}
    std::shared_ptr<ITotemRound> createTotemGameFacade() override { return nullptr; }

private:
    static void finish(const Done& done) {
        if (done) done();
    }
};

}  // namespace game
