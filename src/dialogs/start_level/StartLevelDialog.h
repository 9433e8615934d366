#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/destroyer/Destroyer.h"
#include "screen/layers/LocalizedStarlingDialog.h"
#include "screen/stage3d/GameButton.h"
#include "configuration/IslandsStorage.h"
#include "game_management/game/core/boosters/Booster.h"
#include "model/LevelStars.h"
#include "ui/ImageLoader.h"

namespace game {

// The boosters a level offers and the player's units of them: one id in
// `purchasedIds` for every unit owned of an offered booster.
struct StartLevelBoosters {
    std::vector<BoosterPtr> boosters;
    std::vector<std::string> purchasedIds;
};

// One booster slot of the start-level dialog: its booster's icon, the units
// owned and the tick when it is marked for use at the start of the round.
class BoosterButton : public GameButton {
public:
    BoosterButton(std::shared_ptr<anim::MovieClip> slot, BoosterPtr booster);
    const BoosterPtr& booster() const { return booster_; }
    uint32_t amount = 0;
    bool isAutoUse = false;
    // Shows the amount and the mark, and registers the tooltip anew.
    void redraw();
    void destroy() override;

private:
    BoosterPtr booster_;
};

// One slot of a level's friends' top as the dialog shows it.
struct FriendsTopRow {
    std::string name;
    // The slot's friend; the slot is named "top_" and this id, so a page or a
    // script finds whose slot shows.
    std::string socialId;
    uint32_t score = 0;
    bool isUser = false;
    uint32_t rank = 0;  // the place in the top, from 1; 0: not shown
    // The picture's address: the record's photo, or the network's default
    // picture for a record without one; empty: the slot shows no picture.
    std::string photoURL;
};

// Between choosing a level and playing it: the level's number and stars,
// whether it is hard, and up to three boosters to mark or buy. Play, the close
// button, the shade and the back key go to the controller's callbacks.
class StartLevelDialog : public LocalizedStarlingDialog {
public:
    static constexpr const char* CLIP_NAME = "StartLevelDialogShort";
    static constexpr const char* OPENED_SOUND = "start_level_opened_mp3";
    static constexpr float AFTER_LOOSE_SHIFT = 50;
    static constexpr double HUD_GAP = 6;  // design units between the HUD's plates and the dialog

    StartLevelDialog(std::function<void()> play, std::function<void(const BoosterPtr&)> buyBooster,
                     std::function<void(const std::string&)> toggleBooster, std::function<void()> close);
    ~StartLevelDialog() override;

    uint32_t level = 0;
    std::optional<LevelStars> stars;  // none: the stars are hidden
    StartLevelBoosters boosters;
    bool afterLoose = false;
    bool hardLevel = false;
    std::optional<std::vector<TopFriendsSlotData>> leaderboardData;
    // A friends' top is on its way: the dialog keeps room for it from the start,
    // so it does not move under the player's finger when the top comes.
    bool friendsTopExpected = false;

    // Shows the friends' top under the dialog: up to `MAX_TOP_ROWS` slots, each
    // with the friend's picture, place, name and score, the player's own slot marked.
    static constexpr std::size_t MAX_TOP_ROWS = 5;
    static constexpr double TOP_STRIP = 86;  // design units under the panel
    void showFriendsTop(const std::vector<FriendsTopRow>& rows);
    // The texts the friends' top shows, slot by slot ("name score"); empty when none shows.
    std::vector<std::string> friendsTopTexts() const;
    // The places the slots show, in order.
    std::vector<uint32_t> friendsTopRanks() const;
    // The slots' pictures, in order (each an image loader of the slot's address).
    const std::vector<std::shared_ptr<ui::ImageLoader>>& friendsTopPhotos() const { return photos_; }
    // The top's name and score fields, in the order shown.
    const std::vector<std::pair<std::shared_ptr<display::TextField>, std::shared_ptr<display::TextField>>>&
    friendsTopFields() const { return topTexts_; }
    // The top's place fields, in the order shown.
    const std::vector<std::shared_ptr<display::TextField>>& friendsTopRankFields() const { return ranks_; }
    void updateBooster(const std::string& boosterId, uint32_t amount, bool isAutoUse = false);
    BoosterButton* boosterButton(const std::string& boosterId) const;
    GameButton* playButton() const { return play_.get(); }
    GameButton* closeButton() const { return close_.get(); }
    bool lessonShown() const { return lesson_ != nullptr; }
    void localizationUpdate() override;
    void destroy() override;

protected:
    void preShow() override;
    void scaleMainMovieClip(double gameWidth, double gameHeight) override;
    void calculateMainMCPosition(const display::Rectangle& area, double gameWidth, double gameHeight) override;
    void playShowAnimation(std::function<void()> completeCallback) override;
    void onShown() override;
    void onHided() override;
    void closeAction() override;

private:
    void onBoosterTap(BoosterButton& button);
    void checkBoosterLesson();
    void endLesson();
    // Where the dialog may begin from the top: below the HUD's plates when the HUD
    // stands over its shade, else the top edge.
    double clearTop() const;
    // The height of the friends' top's strip under the panel (unscaled), 0 without one.
    double topStrip() const;

    std::function<void()> onPlay_;
    std::function<void(const BoosterPtr&)> onBuy_;
    std::function<void(const std::string&)> onToggle_;
    std::function<void()> onClose_;
    std::map<std::string, std::shared_ptr<BoosterButton>> buttons_;
    std::vector<std::shared_ptr<BoosterButton>> buttonOrder_;
    std::shared_ptr<GameButton> play_, close_;
    std::shared_ptr<IDestroyable> lesson_;
    std::shared_ptr<display::Sprite> friendsTop_;
    std::vector<std::pair<std::shared_ptr<display::TextField>, std::shared_ptr<display::TextField>>> topTexts_;
    std::vector<std::shared_ptr<display::TextField>> ranks_;
    std::vector<std::shared_ptr<ui::ImageLoader>> photos_;
    Destroyer destroyer_;
    bool lessonChecked_ = false;
    bool hudOnDialog_ = false;
    double restTop_ = 0, restBottom_ = 0;  // the clip's extent at rest, unscaled
    std::optional<display::Rectangle> lastArea_;  // where the dialog was last laid out
};

}  // namespace game
