/*
 * Switches the button's face to the current locale's frame on construction and on each
 * `localizationUpdate` call. `listening_` pairs the listener added in the constructor with one
 * removal, in `destroy` or, failing that, in the destructor.
 */
#include "graphics/hud/FreeCoinsButton.h"

#include "core/localization/Localization.h"

namespace game {

FreeCoinsButton::FreeCoinsButton(std::shared_ptr<anim::MovieClip> target, std::string contentName, bool useFrameScheme)
    : GameButton(std::move(target), std::move(contentName), useFrameScheme) {
    Localization::addListener(this);
    listening_ = true;
    localizationUpdate();
}

FreeCoinsButton::~FreeCoinsButton() {
    if (listening_) Localization::removeListener(this);
}

void FreeCoinsButton::localizationUpdate() {
    auto* face = dynamic_cast<anim::MovieClip*>(content());
    if (!face) return;
    const std::string& code = Localization::locale().code();
    // A locale without a sequence of its own leaves the face on its present frame.
    for (const auto& sequence : face->getSequences())
        if (sequence.id == code) {
            face->gotoAndStop(code);
            return;
        }
}

void FreeCoinsButton::destroy() {
    if (listening_) {
        Localization::removeListener(this);
        listening_ = false;
    }
    GameButton::destroy();
}

}  // namespace game
