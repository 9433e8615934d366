#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/destroyer/Destroyer.h"
#include "runtime/Json.h"
#include "screen/layers/StarlingDialog.h"
#include "screen/stage3d/GameButton.h"

namespace game {

// The two dialogs of the change from the coins game to the lives game. Both
// are drawn for 1080 lines, scaled by the game's height and centred; the shade
// fades in while the clip plays once, and they take input once it has.
class LivesDialogBase : public StarlingDialog {
public:
    explicit LivesDialogBase(const std::string& clipName);
    ~LivesDialogBase() override;
    // The dialog has asked to be closed (or is hidden): a late answer must not close another dialog.
    bool closing() const { return closing_ || isDestroyed(); }
    void destroy() override;

protected:
    void scaleMainMovieClip(double gameWidth, double gameHeight) override;
    void calculateMainMCPosition(const display::Rectangle& area, double gameWidth, double gameHeight) override;
    double timeShowShadow() const override;
    void playShowAnimation(std::function<void()> completeCallback) override;
    void closeAction() override;
    anim::MovieClip* view() const;

    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    Destroyer destroyer_;
    bool closing_ = false;
};

// The lives are coming: a short notice on "LivesAnnouncementSoonDialog", whose
// "btn_close" and "btn_confirm" both close it.
class LivesAnnouncementSoonDialog : public LivesDialogBase {
public:
    static constexpr const char* CLIP_NAME = "LivesAnnouncementSoonDialog";
    LivesAnnouncementSoonDialog();
    GameButton* confirmButton() const { return confirm_.get(); }
    GameButton* closeButton() const { return close_.get(); }

private:
    std::shared_ptr<GameButton> confirm_, close_;
};

// What page 2 of the new-lives dialog shows: the old coins and their worth,
// the new coins with their bonus and its worth, each worth with its money word.
struct NewLivesBalance {
    uint64_t oldCoins = 0;     // converted coins times the network's divider
    uint64_t bonus = 0;        // at least 3000
    uint64_t newCoins = 0;     // converted coins plus the bonus
    uint64_t convertedCoins = 0;
    uint32_t divider = 0;
    std::string oldPrice, newPrice, bonusPrice;  // the number, a blank and the money word

    // The network is "vk", "ok" or "fb"; the currency is the Facebook player's
    // money word. Converted coins of 0 count as 3000; an unknown network's
    // divider is taken from the defaults.
    static NewLivesBalance compute(double convertedCoins, const runtime::Json& dividers, const std::string& network,
                                   const std::string& currency);
};

// The game now counts lives: two pages on "NewLivesDialog". Page 1 explains,
// page 2 shows the balances; with a conversion reward its convert button takes
// it (through the confirm function) and the dialog cannot be closed without it.
class NewLivesDialog : public LivesDialogBase {
public:
    static constexpr const char* CLIP_NAME = "NewLivesDialog";
    NewLivesDialog(std::optional<runtime::Json> conversionReward, std::function<void()> confirm, NewLivesBalance balance);

    int page() const { return page_; }
    GameButton* button(const std::string& name) const;
    // The text of a field of the view, by dotted path (empty when missing).
    std::string text(const std::string& path) const;
    bool partVisible(const std::string& path) const;

private:
    void showPage(int page);
    void onConfirmOrConvert();
    void setText(const std::string& path, const std::string& text);
    void setPartVisible(const std::string& path, bool visible);

    std::optional<runtime::Json> reward_;
    std::function<void()> confirm_;
    NewLivesBalance balance_;
    int page_ = 0;
    bool answered_ = false;
    std::shared_ptr<GameButton> close_, next_, prev_, confirmButton_, convert_;
};

}  // namespace game
