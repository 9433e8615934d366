/*
 * Attaches click and hover sounds to classic buttons and builds or edits simple buttons. A static
 * map from button address to listener ids is shared by the add and remove methods: adding does
 * nothing when an id is already stored, and removing uses the id to detach exactly that listener.
 * The listeners look up the sound functions when an event fires, so a sound set or changed later
 * also reaches buttons prepared earlier.
 */
#include "screen/stage3d/ButtonUtils.h"

#include <map>

#include "vector/Sprite.h"
#include "vector/TextField.h"
#include "vector/VectorEvent.h"

namespace game {

namespace {

// The sound listeners given to each classic button, so that they can be taken back.
// Entries of buttons that are gone are dropped, so that a new button at the
// same address starts without any.
struct SoundListeners {
    std::weak_ptr<vector::DisplayObject> button;
    bool tracked = false;  // held by a shared pointer, so its end can be seen
    // Zero means that no such listener is attached.
    runtime::ListenerId click = 0, hover = 0;
};
std::map<const vector::SimpleButton*, SoundListeners>& soundListeners() {
    static std::map<const vector::SimpleButton*, SoundListeners> listeners;
    return listeners;
}

// Sweeps out dead buttons before the lookup. Otherwise a new button at a reused address would find
// the old non-zero ids, and the add methods would attach nothing to it.
SoundListeners& entryOf(vector::SimpleButton& button) {
    auto& map = soundListeners();
    // A weak pointer that was never set also counts as expired, so the tracked flag keeps entries
    // of buttons without a shared owner from being swept.
    for (auto it = map.begin(); it != map.end();)
        it = it->second.tracked && it->second.button.expired() ? map.erase(it) : std::next(it);
    SoundListeners& l = map[&button];
    if (auto self = button.sharedSelf()) {
        l.button = self;
        l.tracked = true;
    }
    return l;
}

}  // namespace

void ButtonUtils::addButtonClickSound(vector::SimpleButton& button) {
    auto& l = entryOf(button);
    if (!l.click) l.click = button.addEventListener(vector::MouseEvent::CLICK, [](runtime::Event&) { clickHandler(); });
}

void ButtonUtils::addButtonHoverSound(vector::SimpleButton& button) {
    auto& l = entryOf(button);
    if (!l.hover)
        l.hover = button.addEventListener(vector::MouseEvent::ROLL_OVER, [](runtime::Event&) { rollOverHandler(); });
}

void ButtonUtils::removeButtonClickSound(vector::SimpleButton& button) {
    // Looked up with find rather than entryOf, so removing from an unknown button does not create
    // an entry.
    auto it = soundListeners().find(&button);
    if (it == soundListeners().end()) return;
    if (it->second.click) button.removeEventListener(it->second.click);
    it->second.click = 0;
    // The entry goes only when both ids are zero; while the hover listener remains, its id is
    // still needed to remove it.
    if (!it->second.hover) soundListeners().erase(it);
}

void ButtonUtils::removeButtonHoverSound(vector::SimpleButton& button) {
    auto it = soundListeners().find(&button);
    if (it == soundListeners().end()) return;
    if (it->second.hover) button.removeEventListener(it->second.hover);
    it->second.hover = 0;
    if (!it->second.click) soundListeners().erase(it);
}

void ButtonUtils::addButtonSounds(const std::shared_ptr<vector::DisplayObject>& object, bool recursive) {
    if (!object) return;
    if (auto button = std::dynamic_pointer_cast<vector::SimpleButton>(object)) {
        addButtonClickSound(*button);
        addButtonHoverSound(*button);
        // Stops at the button: its state art is not searched for further buttons.
        return;
    }
    // Without recursion, a container is left untouched, including its direct children.
    if (!recursive) return;
    if (auto c = std::dynamic_pointer_cast<vector::DisplayObjectContainer>(object))
        for (const auto& child : c->children()) addButtonSounds(child, true);
}

void ButtonUtils::removeButtonSounds(const std::shared_ptr<vector::DisplayObject>& object, bool recursive) {
    if (!object) return;
    if (auto button = std::dynamic_pointer_cast<vector::SimpleButton>(object)) {
        removeButtonClickSound(*button);
        removeButtonHoverSound(*button);
        return;
    }
    if (!recursive) return;
    if (auto c = std::dynamic_pointer_cast<vector::DisplayObjectContainer>(object))
        for (const auto& child : c->children()) removeButtonSounds(child, true);
}

// Call it once per clip, since each call adds another four listeners and the sounds would then
// play twice. These listeners are not in the map, so removeButtonSounds does not detach them.
void ButtonUtils::createButtonFromMovieClip(const std::shared_ptr<vector::MovieClip>& clip) {
    if (!clip) return;
    clip->setButtonMode(true);
    clip->gotoAndStop(1);
    // The clip owns these listeners, so capturing its shared_ptr in them would form a cycle that
    // keeps it alive. The raw pointer avoids that.
    vector::MovieClip* raw = clip.get();
    clip->addEventListener(vector::MouseEvent::ROLL_OVER, [raw](runtime::Event&) {
        raw->gotoAndStop(2);
        rollOverHandler();
    });
    clip->addEventListener(vector::MouseEvent::ROLL_OUT, [raw](runtime::Event&) { raw->gotoAndStop(1); });
    clip->addEventListener(vector::MouseEvent::MOUSE_DOWN, [raw](runtime::Event&) {
        raw->gotoAndStop(3);
        clickHandler();
    });
    // Release returns to the over frame, not the out frame, because the pointer is still on the
    // clip, and plays the hover sound again.
    clip->addEventListener(vector::MouseEvent::MOUSE_UP, [raw](runtime::Event&) {
        raw->gotoAndStop(2);
        rollOverHandler();
    });
}

std::shared_ptr<vector::SimpleButton> ButtonUtils::createSimpleButton(const Size& size, const std::string& text,
                                                                     uint32_t color) {
    auto face = std::make_shared<vector::Sprite>();
    face->graphics().beginFill(color);
    face->graphics().drawRect(0, 0, static_cast<float>(size.width()), static_cast<float>(size.height()));
    face->graphics().endFill();
    auto label = std::make_shared<vector::TextField>();
    label->setText(text);
    label->setMouseEnabled(false);
    face->addChild(label);
    // All four states are the same sprite, so a change made to one state's art shows in every
    // state.
    return std::make_shared<vector::SimpleButton>(face, face, face, face);
}

void ButtonUtils::setSimpleButtonText(vector::SimpleButton& button, const std::string& textFieldName,
                                      const std::string& text, bool upState, bool overState, bool downState) {
    const std::shared_ptr<vector::DisplayObject> states[] = {upState ? button.upState() : nullptr,
                                                             overState ? button.overState() : nullptr,
                                                             downState ? button.downState() : nullptr};
    for (const auto& state : states) {
        // Casting a null pointer gives null, so states that were not chosen are skipped here
        // together with those that are not containers.
        auto c = std::dynamic_pointer_cast<vector::DisplayObjectContainer>(state);
        if (!c) continue;
        if (auto tf = std::dynamic_pointer_cast<vector::TextField>(c->getChildByName(textFieldName))) tf->setText(text);
    }
}

// States that share one object, as in createSimpleButton, are passed once each, so a relative
// change such as moving x by 10 would be applied three times.
void ButtonUtils::forEachState(vector::SimpleButton& button,
                               const std::function<void(const std::shared_ptr<vector::DisplayObject>&)>& callback) {
    if (!callback) return;
    callback(button.upState());
    callback(button.overState());
    callback(button.downState());
}

}  // namespace game
