#pragma once

#include <memory>
#include <vector>

#include "core/destroyer/Destroyer.h"
#include "game_view/help/HelpDialogItemFactory.h"
#include "game_view/help/HelpDialogPage.h"
#include "graphics/feathers/FeathersScrollContainer.h"
#include "screen/layers/StarlingDialog.h"
#include "screen/stage3d/GameButton.h"

namespace game {

// The help in pages, each a scrolling list of items with the game's own card
// pictures and booster icons: the basics, the bonus cards, the special cards
// and the boosters. Previous and next page wrap around; a round asks for the
// first page only.
class HelpDialog : public StarlingDialog {
public:
    static constexpr const char* CLIP_NAME = "HelpDialog";
    static constexpr double PAGE_WIDTH = 700;
    static constexpr float DISABLED_ALPHA = 0.35f;  // a paging button that takes no taps

    HelpDialog(bool isOnlyFirstPage, bool isShowTotemHelp);

    std::size_t pageCount() const { return pages_.size(); }
    int shownPage() const { return shown_; }
    HelpDialogPage& page(std::size_t index) { return *pages_.at(index); }
    void showPage(int index);
    void nextPage();
    void prevPage();
    GameButton* prevButton() const { return prev_.get(); }
    GameButton* nextButton() const { return next_.get(); }
    GameButton* closeButton() const { return close_.get(); }
    FeathersScrollContainer* list() const { return list_.get(); }
    void destroy() override;

protected:
    void scaleMainMovieClip(double gameWidth, double gameHeight) override;
    void calculateMainMCPosition(const display::Rectangle& area, double gameWidth, double gameHeight) override;
    double timeShowShadow() const override;
    void playShowAnimation(std::function<void()> completeCallback) override;

private:
    std::shared_ptr<GameButton> makeButton(const std::string& name, std::function<void()> onSelect);
    void createPages(bool isOnlyFirstPage);

    std::shared_ptr<anim::MovieClip> view_;
    std::shared_ptr<FeathersScrollContainer> list_;
    std::vector<std::shared_ptr<HelpDialogPage>> pages_;
    std::shared_ptr<GameButton> prev_, next_, close_;
    bool showTotem_;
    int shown_ = -1;
    Destroyer destroyer_;
};

// Makes a help dialog on request: the whole help, or its first page only.
class HelpDialogController {
public:
    std::shared_ptr<HelpDialog> createDialog(bool isOnlyFirstPage);
};

}  // namespace game
