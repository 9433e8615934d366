#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/destroyer/Destroyer.h"
#include "screen/layers/StarlingDialog.h"
#include "screen/stage3d/GameButton.h"

namespace game {

// The small messages of the expert levels on the clip "ExpertInfoDialog": the
// header "view.title.mask_sprite.tf", the description "view.description.label"
// (centred vertically, at its own font size), the continue button
// "view.btn_continue" (caption "label") and the close button "view.btn_close".
// Each is shown once; it takes input once its opening has played.
class ExpertLevelsInfoDialog : public StarlingDialog {
public:
    static constexpr const char* CLIP_NAME = "ExpertInfoDialog";
    static constexpr double FADE_S = 0.3;

    ExpertLevelsInfoDialog(const std::string& header, const std::string& description, const std::string& button,
                           double descriptionSize = 30);
    ~ExpertLevelsInfoDialog() override;

    void setConfirmCallback(std::function<void()> callback) { confirm_ = std::move(callback); }
    std::string header() const;
    std::string description() const;
    GameButton* continueButton() const { return continue_.get(); }
    GameButton* closeButton() const { return close_.get(); }
    // What the continue button does: closes, then the confirm callback.
    virtual void onContinue();
    void destroy() override;

protected:
    void scaleMainMovieClip(double gameWidth, double gameHeight) override;
    void calculateMainMCPosition(const display::Rectangle& area, double gameWidth, double gameHeight) override;
    double timeShowShadow() const override;
    void playShowAnimation(std::function<void()> completeCallback) override;
    void closeAction() override;

    std::function<void()> confirm_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool answered_ = false;
    bool closing_ = false;

private:
    void keepHeaderHolder();

    std::shared_ptr<GameButton> continue_, close_;
    Destroyer destroyer_;
};

// The expert levels are still locked: open after the level `threshold`.
class ExpertLevelsLockedDialog : public ExpertLevelsInfoDialog {
public:
    explicit ExpertLevelsLockedDialog(uint32_t threshold);
};

// The expert levels have just been opened; continue fades the dialog out,
// asks for the expert levels ("MainLayerNotifications_EXPERT_LEVELS_CLICKED"),
// calls the hide-accent callback and closes. The close button only closes.
class ExpertLevelsUnlockedDialog : public ExpertLevelsInfoDialog {
public:
    ExpertLevelsUnlockedDialog(std::function<void()> showAccentCallback = {}, std::function<void()> hideAccentCallback = {});
    void onContinue() override;

protected:
    ExpertLevelsUnlockedDialog(const std::string& header, const std::string& description, const std::string& button,
                               std::function<void()> showAccentCallback, std::function<void()> hideAccentCallback);

private:
    std::function<void()> showAccent_, hideAccent_;
};

// The expert levels on offer after the last island's last level.
class ExpertLevelsOfferDialog : public ExpertLevelsUnlockedDialog {
public:
    ExpertLevelsOfferDialog(std::function<void()> showAccentCallback = {}, std::function<void()> hideAccentCallback = {});
};

}  // namespace game
