#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "configuration/IslandsStorage.h"
#include "dialogs/expert_levels/ExpertItems.h"
#include "dialogs/expert_levels/ExpertLevelsDialog.h"
#include "dialogs/expert_levels/ExpertLevelsInfoDialog.h"
#include "model/LevelId.h"
#include "screen/layers/IDialog.h"

namespace game {

class BackendExpertLevelsProxy;
class LayerManager;
class Player;
class PlayerProgress;

// Decides which expert-levels dialog a player sees (the locked message, the
// expert levels themselves, the unlocked and offer messages), fetches the
// expert packs and the expert progress from the server the first time they
// are needed, and turns a chosen level into a level start
// ("MainLayerNotifications_START_LEVEL_CLICKED" with its expert `LevelId`).
// It keeps at most one expert-levels dialog and forgets it once hidden.
//
// The expert levels open once the last main level has been won: the
// threshold is that level's ordinal, read from the islands (the fixed
// `MIN_LEVEL_NUM_FOR_EXPERT_LEVELS` only while no islands are known). The
// round that first wins it shows the unlocked message; later rounds of it
// show the offer, once for each new island number ("LastExpertOffer").
class ExpertLevelsController {
public:
    static constexpr const char* LAST_OFFER_KEY = "LastExpertOffer";
    // Above this many expert levels the dialog opens on the pack grid.
    static constexpr int32_t SINGLE_PACK_LEVELS = 100;

    struct Env {
        LayerManager* layers = nullptr;
        Player* player = nullptr;
        // The server facade's expert-levels proxy of the moment (none: nothing is fetched).
        std::function<BackendExpertLevelsProxy*()> proxy;
    };
    explicit ExpertLevelsController(Env env);
    ~ExpertLevelsController();
    ExpertLevelsController(const ExpertLevelsController&) = delete;
    ExpertLevelsController& operator=(const ExpertLevelsController&) = delete;

    // Shows the locked message before the threshold, else the expert levels
    // (opening the current pack at once with `openPack`); `callback` runs once
    // the expert-levels dialog has finished its opening, or once the dialog
    // shown instead has gone.
    void showDialog(bool openPack = false, std::function<void()> callback = {});
    // Whether `nextLevel` is the last main level and the player has won it:
    // asked after a round that won its level for the first time.
    bool checkUnlocked(const LevelId& nextLevel) const;
    // The offer after the last main level, once it has been won, once per new island number.
    void showOffer(const LevelId& nextLevelId, std::function<void()> showAccentCallback = {},
                   std::function<void()> hideAccentCallback = {});
    void showUnlockedDialog(std::function<void()> showAccentCallback = {}, std::function<void()> hideAccentCallback = {});
    std::string progressString() const;
    // Forgets the server facade's proxy (it is about to be replaced).
    void forgetBackend() { env_.proxy = nullptr; }

    const std::shared_ptr<ExpertLevelsDialog>& dialog() const { return dialog_; }
    const IslandPtr& selectedPack() const { return selectedPack_; }

    // The tables behind the dialog --------------------------------------------------
    // The ordinal of the main level after which the expert levels open.
    static uint32_t threshold();
    // Whether the player's main progress has opened the expert levels.
    static bool isUnlocked(const PlayerProgress& progress);
    // The passed count (never below 0), " / ", the expert levels' count: "12 / 100".
    static std::string progressText(int64_t passed, int32_t count);
    // The index of the current expert level's pack, no further than the last pack.
    static std::size_t currentPackIndex(const LevelId& currentExpert, const std::vector<IslandPtr>& packs);
    struct LevelCell {
        uint32_t id = 0, ordinal = 0;
        LevelStars stars;
        ExpertLevelItem::Kind kind = ExpertLevelItem::Kind::Locked;
    };
    // The levels of pack `index` with their ordinals, stars and kinds.
    static std::vector<LevelCell> levelCells(const std::vector<IslandPtr>& packs, std::size_t index,
                                             const PlayerProgress& expertProgress);
    // Whether the offer is due, and the value "LastExpertOffer" then takes.
    static bool offerDue(const LevelId& nextLevelId, uint32_t passedExpert, int32_t count, uint32_t lastOffer);

private:
    // showDialog once the dialogs' art is in memory.
    void showWithArt(bool openPack, std::function<void()> callback);
    void fillDialog();
    void selectPack(std::size_t index);
    void onLevelChosen(uint32_t levelId);
    void onBack();
    void setBackHandler();
    void request();
    void onAnswer(const runtime::Json& map, const runtime::Json& progress);
    void onDialogHidden();
    void showInfo(const std::shared_ptr<ExpertLevelsInfoDialog>& dialog, std::function<void()> callback = {});

    Env env_;
    std::shared_ptr<ExpertLevelsDialog> dialog_;
    HiddenHandler hiddenHandler_;
    IslandPtr selectedPack_;
    bool openPack_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
