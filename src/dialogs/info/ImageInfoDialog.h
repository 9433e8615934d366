#pragma once

#include "dialogs/info/BaseInfoDialog.h"

namespace game {

// The kit's picture dialog: a picture (`image`, one frame per picture), a
// message and one confirm button, which closes the dialog unless a kind says otherwise.
class ImageInfoDialog : public BaseInfoDialog {
public:
    static constexpr const char* IMAGE_WIFI = "wifi";
    static constexpr const char* IMAGE_UPDATE = "update";

    explicit ImageInfoDialog(const std::string& title, bool withCloseButton = false);

    GameButton* confirmButton() const { return confirm_.get(); }

protected:
    virtual void onConfirm() { closeAction(); }
    void setImage(const std::string& id);
    void setText(const std::string& text);
    void setBtnLabel(const std::string& text);

private:
    std::shared_ptr<GameButton> confirm_;
};

// The lucky card's announcement: two lines and a button that closes it; neither
// the shadow nor the back key closes it.
class LuckyCardDialog : public BaseInfoDialog {
public:
    LuckyCardDialog();
};

// The totem mini-game's introduction on its own clip "StartMiniGameDialog":
// both its buttons close it.
class TotemDialog : public StarlingDialog {
public:
    TotemDialog();
    void actionOnClose() override;
    void destroy() override;

protected:
    void playShowAnimation(std::function<void()> completeCallback) override;
    // Scaled and centred as the kit's dialogs are: its art is drawn for 1080
    // rows around its own middle.
    void scaleMainMovieClip(double gameWidth, double gameHeight) override;
    void calculateMainMCPosition(const display::Rectangle& area, double gameWidth, double gameHeight) override;

private:
    Destroyer destroyer_;
};

}  // namespace game
