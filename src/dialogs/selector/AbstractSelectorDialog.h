#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/destroyer/Destroyer.h"
#include "dialogs/selector/search/ISearchable.h"
#include "dialogs/selector/search/SearchController.h"
#include "graphics/feathers/FeathersScrollContainer.h"
#include "screen/layers/StarlingDialog.h"
#include "screen/stage3d/GameButton.h"
#include "ui/TextInput.h"

namespace game {

class PlayerSelectorSlotView;

// The dialog the friend selectors stand on: a scrolling list of friends with
// name and photo (rows of `PlayerSelectorSlotView`), a search field that
// filters the list by name, a select-all box and one send button. Several
// friends may be picked, or exactly one in a build for the network that asks
// for one (then there is no select-all box and the first listed friend is
// picked after every fill and every search). Each concrete dialog supplies
// what the send button does.
class AbstractSelectorDialog : public StarlingDialog, public ISearchable {
public:
    static constexpr const char* CLIP_NAME = "SelectorDialog";
    // Friend lists from outside are cut to this many records.
    static constexpr std::size_t MAX_RECORDS = 5000;
    static constexpr float ROW_PADDING = 15, ROW_GAP = 15, SCROLL_BAR_PADDING = 20;

    // `frame` of the view: 1 for the send-coins and ask dialogs, 2 for the
    // invite dialog. `singleSelect`: none takes the build's network.
    AbstractSelectorDialog(int frame, bool closable, std::optional<bool> singleSelect = std::nullopt);
    ~AbstractSelectorDialog() override;

    // The records become the whole set; the current search is applied to them
    // and the list is reset.
    virtual void fillItems(std::vector<runtime::Json> records, bool clearSearch = false);
    bool loading() const { return loading_; }
    void setLoading(bool value);
    std::vector<std::string> getSelectedIds() const;
    void setSendButtonEnabled(bool value);

    // ISearchable
    const std::vector<runtime::Json>& searchableItems() const override { return items_; }
    std::string SEARCH_KEY() const override { return "name"; }
    void commitSearch(std::vector<runtime::Json> records) override;

    // What the player sees and touches.
    const std::vector<runtime::Json>& listedRecords() const { return listed_; }
    std::vector<runtime::Json> selectedRecords() const;
    bool singleSelect() const { return singleSelect_; }
    bool selectAllTicked() const;
    FeathersList* list() const { return list_.get(); }
    ui::TextInput* searchInput() const { return input_.get(); }
    SearchController* searchController() const { return search_.get(); }
    GameButton* sendButton() const { return send_.get(); }
    GameButton* selectAllButton() const { return selectAll_.get(); }
    GameButton* closeButton() const { return close_.get(); }
    anim::MovieClip* view() const { return view_.get(); }
    // Picks or unpicks row `index` as a tap on it does.
    void tapRow(int index);
    // The select-all box's tap: everything listed, or nothing when all is picked.
    void toggleSelectAll();
    // Presses the send button as a tap does (nothing while it is disabled).
    void pressSend();
    // Every shown row loads its photo (the list has come to rest).
    void loadShownPhotos();
    PlayerSelectorSlotView* row(int index) const;

    void destroy() override;

protected:
    void setHeaderText(const std::string& text);
    void setSendBtnLabel(const std::string& text);
    void setMessage(const std::string& text);
    void setNoFriendsText(const std::string& text);
    void selectAll(bool value);
    // The send action; every concrete dialog supplies it.
    virtual void onSendClicked();
    void validateList();
    std::shared_ptr<GameButton> makeButton(const std::string& name, std::function<void()> onSelect,
                                           const std::string& contentName = "content");

    void scaleMainMovieClip(double gameWidth, double gameHeight) override;
    void calculateMainMCPosition(const display::Rectangle& area, double gameWidth, double gameHeight) override;
    double timeShowShadow() const override;
    void playShowAnimation(std::function<void()> completeCallback) override;

    std::shared_ptr<anim::MovieClip> view_;
    Destroyer destroyer_;

private:
    void placeSearchInput(int frame);
    void refreshSelectionState();
    void placeList(double top);

    std::shared_ptr<FeathersList> list_;
    std::shared_ptr<ui::TextInput> input_;
    std::unique_ptr<SearchController> search_;
    std::shared_ptr<GameButton> close_, selectAll_, send_;
    std::vector<runtime::Json> items_, listed_;
    display::Rectangle content_;
    bool singleSelect_, loading_ = false;
};

}  // namespace game
