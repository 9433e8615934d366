/*
 * Ties text updates to two triggers: registration with Localization, made during construction, and
 * the first ADDED_TO_STAGE event, which calls localizationUpdate once. The constructors only
 * subscribe, since a virtual call made there would not reach a subclass's override. Teardown goes
 * through stopListening from both the explicit release methods and the destructors.
 */
#include "screen/layers/LocalizedStarlingDialog.h"

#include "core/localization/Localization.h"
#include "display/DisplayEvent.h"

namespace game {

LocalizedStarlingDialog::LocalizedStarlingDialog(const std::string& timelineName, bool closable)
    : StarlingDialog(timelineName, closable) {
    listen();
}

LocalizedStarlingDialog::LocalizedStarlingDialog(std::shared_ptr<anim::MovieClip> movieClip, bool closable)
    : StarlingDialog(std::move(movieClip), closable) {
    listen();
}

LocalizedStarlingDialog::~LocalizedStarlingDialog() { stopListening(); }

void LocalizedStarlingDialog::listen() {
    Localization::addListener(this);
    registered_ = true;
    stageListener_ = addEventListener(display::DisplayEvent::ADDED_TO_STAGE, [this](runtime::Event&) {
        // Dropping the listener on its first event means that leaving and rejoining the stage does
        // not set the texts again.
        if (stageListener_) removeEventListener(stageListener_);
        stageListener_ = 0;
        localizationUpdate();
    });
}

// Can run twice, from destroy and then from the destructor; the zeroed id and cleared flag make
// the second pass do nothing.
void LocalizedStarlingDialog::stopListening() {
    if (stageListener_) removeEventListener(stageListener_);
    stageListener_ = 0;
    if (registered_) Localization::removeListener(this);
    registered_ = false;
}

void LocalizedStarlingDialog::destroy() {
    stopListening();
    StarlingDialog::destroy();
}

LocalizedSprite::LocalizedSprite() {
    Localization::addListener(this);
    registered_ = true;
    stageListener_ = addEventListener(display::DisplayEvent::ADDED_TO_STAGE, [this](runtime::Event&) {
        if (stageListener_) removeEventListener(stageListener_);
        stageListener_ = 0;
        localizationUpdate();
    });
}

LocalizedSprite::~LocalizedSprite() { stopListening(); }

void LocalizedSprite::stopListening() {
    if (stageListener_) removeEventListener(stageListener_);
    stageListener_ = 0;
    if (registered_) Localization::removeListener(this);
    registered_ = false;
}

void LocalizedSprite::dispose() {
    stopListening();
    display::Sprite::dispose();
}

}  // namespace game
