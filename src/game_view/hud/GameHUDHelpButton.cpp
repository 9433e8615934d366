/*
 * Sets the localized label when built and plays the content clip once, at the first showing that
 * finds a target.
 */
#include "game_view/hud/GameHUDHelpButton.h"

#include "core/localization/Localization.h"
#include "screen/stage3d/GAFMCUtils.h"
#include "game_view/hud/HudParts.h"

namespace game {

GameHUDHelpButton::GameHUDHelpButton(std::shared_ptr<anim::MovieClip> target) : GameButton(target, "content") {
    if (auto label = hudPart<anim::ClipTextField>(target.get(), "content.view.label")) label->setText(loc("tutorial_help_label"));
}

GameHUDHelpButton::~GameHUDHelpButton() { GameHUDHelpButton::destroy(); }

void GameHUDHelpButton::setVisible(bool value) {
    GameButton::setVisible(value);
    if (!value || isAppearAnimationPlayed_ || !target()) return;
    // Set before the clip is looked up, so a button without the content clip does not try again at
    // later showings.
    isAppearAnimationPlayed_ = true;
    if (auto content = hudPart<anim::MovieClip>(target().get(), "content")) {
        appear_ = GAFMCUtils::create(content);
        appear_->setAutoDestroy(false);
        appear_->playOnce();
    }
}

// The player is kept after its run, so it has to be destroyed here.
void GameHUDHelpButton::destroy() {
    if (appear_) appear_->destroy();
    appear_.reset();
    GameButton::destroy();
}

}  // namespace game
