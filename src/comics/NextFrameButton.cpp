/*
 * Sets the button's word once, when it is built, then switches the button on and off. show() and
 * hide() change the flag, touch, visibility and timeline together, so that a hidden button takes
 * no taps.
 */
#include "comics/NextFrameButton.h"

#include "core/localization/Localization.h"
#include "screen/stage3d/SMovieClip.h"

namespace game {

// Only the first dash changes: "a-b-c" becomes "a_b-c".
std::string NextFrameButton::frameOfLocale(const std::string& code) {
    std::string frame = code;
    if (auto dash = frame.find('-'); dash != std::string::npos) frame[dash] = '_';
    return frame;
}

std::unique_ptr<NextFrameButton> NextFrameButton::create() {
    auto clip = SMovieClip::create(LINKAGE);
    if (!clip) return nullptr;
    return std::unique_ptr<NextFrameButton>(new NextFrameButton(std::move(clip)));
}

NextFrameButton::NextFrameButton(std::shared_ptr<anim::MovieClip> clip) : GameButton(std::move(clip)) {
    if (anim::MovieClip* content = contentClip()) {
        content->stop(true);
        content->setLoop(false);
        if (anim::MovieClip* view = content->clip("view")) {
            const std::string frame = frameOfLocale(Localization::locale().code());
            // A language the art has no word for keeps the first frame.
            if (view->config().sequence(frame)) view->gotoAndStop(frame);
        }
    }
    // A new button starts hidden and untouchable until show() is called.
    hide();
}

// Null when the content is not a movie clip; show() and hide() then change only the flag and
// touch.
anim::MovieClip* NextFrameButton::contentClip() const { return dynamic_cast<anim::MovieClip*>(content()); }

void NextFrameButton::show() {
    shown_ = true;
    if (target()) target()->setTouchable(true);
    if (anim::MovieClip* content = contentClip()) {
        content->setVisible(true);
        // Starts again from the first frame on each call, even when the button is already shown.
        content->gotoAndPlay(1);
    }
}

void NextFrameButton::hide() {
    shown_ = false;
    if (target()) target()->setTouchable(false);
    if (anim::MovieClip* content = contentClip()) {
        content->setVisible(false);
        content->gotoAndStop(1);
    }
}

}  // namespace game
