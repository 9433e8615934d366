#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/destroyer/Destroyer.h"
#include "dialogs/expert_levels/ItemsContainer.h"
#include "screen/layers/StarlingDialog.h"
#include "screen/stage3d/GameButton.h"

namespace game {

// One cell of the pack grid: the ordinals its levels cover and whether it is locked.
struct ExpertPackCell {
    uint32_t first = 0, last = 0;
    bool locked = false;
    bool operator==(const ExpertPackCell&) const = default;
};

// The expert levels on the clip "ExpertLevelsDialog": a grid of packs (3 x 2
// a page) or of one pack's levels (4 x 3 a page) on "view.container", the page
// buttons "view.btn_next" and "view.btn_prev", the progress text
// "view.progress" and the close button "top.btn_close", which on a level grid
// goes back to the packs when a back handler is set.
class ExpertLevelsDialog : public StarlingDialog {
public:
    static constexpr const char* CLIP_NAME = "ExpertLevelsDialog";
    static constexpr const char* PROGRESS_KEY = "expert_levels_dialog_progress";
    static constexpr const char* TITLE_KEY = "expert_levels_dialog_header";
    static constexpr int PACK_COLUMNS = 3, PACK_ROWS = 2;
    static constexpr int LEVEL_COLUMNS = 4, LEVEL_ROWS = 3;
    static const ItemsContainer::Grid PACK_GRID;
    static const ItemsContainer::Grid LEVEL_GRID;

    using PackHandler = std::function<void(std::size_t packIndex)>;
    using LevelHandler = std::function<void(uint32_t levelId)>;
    ExpertLevelsDialog(PackHandler packHandler, LevelHandler levelHandler);
    ~ExpertLevelsDialog() override;

    void setBackHandler(std::function<void()> handler) { back_ = std::move(handler); }
    bool hasBackHandler() const { return bool(back_); }
    // The localised progress line around the progress text ("12 / 100").
    void setProgress(const std::string& progressText);
    std::string progress() const;
    void setOnShownCallback(std::function<void()> callback) { onShownCallback_ = std::move(callback); }

    // The pack grid: at least a page of cells; those past the real packs
    // repeat the last pack's level count, and every cell after `currentIdx` is locked.
    static std::vector<ExpertPackCell> packCells(const std::vector<uint32_t>& levelCounts, std::size_t currentIdx);
    void setPacks(const std::vector<uint32_t>& levelCounts, std::size_t currentIdx);
    void addLockedLevel(uint32_t id, uint32_t ordinal);
    void addCurrentLevel(uint32_t id, uint32_t ordinal, const LevelStars& stars);
    void addPassedLevel(uint32_t id, uint32_t ordinal, const LevelStars& stars);
    // Shows the levels added, on the page of the one at `currentIdx`, and lets the pack grid go.
    void showLevels(std::size_t currentIdx);

    bool showsLevels() const { return showsLevels_; }
    const ItemsContainer& packs() const { return *packs_; }
    const ItemsContainer& levels() const { return *levels_; }
    GameButton* nextButton() const { return next_.get(); }
    GameButton* previousButton() const { return prev_.get(); }
    GameButton* closeButton() const { return close_.get(); }
    // What the buttons do.
    void onNext();
    void onPrevious();
    void onClose();

    void destroy() override;

protected:
    void scaleMainMovieClip(double gameWidth, double gameHeight) override;
    void calculateMainMCPosition(const display::Rectangle& area, double gameWidth, double gameHeight) override;
    double timeShowShadow() const override;
    void playShowAnimation(std::function<void()> completeCallback) override;
    void onShown() override;

private:
    ItemsContainer& active() const { return showsLevels_ ? *levels_ : *packs_; }
    void updatePageButtons();
    void addLevel(uint32_t id, uint32_t ordinal, const LevelStars& stars, int kind);

    PackHandler packHandler_;
    LevelHandler levelHandler_;
    std::function<void()> back_, onShownCallback_;
    std::unique_ptr<ItemsContainer> packs_, levels_;
    std::vector<std::shared_ptr<BaseExpertItem>> pendingLevels_;
    std::shared_ptr<GameButton> next_, prev_, close_;
    bool showsLevels_ = false;
    Destroyer destroyer_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
