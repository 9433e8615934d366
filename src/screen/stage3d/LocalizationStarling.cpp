/*
 * Walks a display tree and puts localised texts in place, by two routes. translate() writes into
 * text fields directly and picks language frames, but hands a game button over to walkLabels(),
 * which writes nothing and collects the texts into a JSON map keyed by object names for the button
 * to apply. Where no translation is found, or localisation is not initialised, a field keeps its
 * text.
 */
#include "screen/stage3d/LocalizationStarling.h"

#include <string>

#include "anim/ClipParts.h"
#include "anim/MovieClip.h"
#include "core/localization/Localization.h"
#include "screen/stage3d/GameButton.h"
#include "display/TextField.h"

namespace game {

namespace {

// The two field classes are tested separately here and in setText(); a further kind of field has
// to be added to both.
bool isTextInput(const display::DisplayObject& o) {
    return dynamic_cast<const anim::ClipTextField*>(&o) || dynamic_cast<const display::TextField*>(&o);
}

void setText(display::DisplayObject& o, const std::string& text) {
    if (auto tf = dynamic_cast<anim::ClipTextField*>(&o))
        tf->setText(text);
    else if (auto tf = dynamic_cast<display::TextField*>(&o))
        tf->setText(text);
}

// The localised text of a "tf__" field, or empty.
std::string translationOf(const display::DisplayObject& o) {
    if (o.name().find(LocalizationStarling::TF_SPLITTER) == std::string::npos) return {};
    const std::string key = Localization::textIdOfName(o.name());
    if (key.empty() || !Localization::isInitialized()) return {};
    return loc(key);
}

// Answers a copy that shares ownership, so changing a clip's frame during the walk cannot
// invalidate the list being looped over.
std::vector<std::shared_ptr<display::DisplayObject>> childrenOf(display::DisplayObject& o) {
    if (dynamic_cast<anim::ClipTextField*>(&o)) return {};  // its text renderer is not art
    if (auto c = dynamic_cast<display::DisplayObjectContainer*>(&o)) return c->children();
    return {};
}

// A short clip passes its own map on to its children, so their names add no level: a three-frame
// clip whose plain container "content" holds the field "tf__ok" gives {"tf__ok": {"text": ...}},
// while a container "box" inside "content" gets a nested map under "box". A name met again on a
// later frame replaces the earlier entry.
void walkLabels(display::DisplayObject& o, runtime::Json& map) {
    auto clip = dynamic_cast<anim::MovieClip*>(&o);
    if (clip && clip->totalFrames() < LocalizationStarling::GAF_MC_MAX_FRAMES) {
        const int frame = clip->currentFrame();
        const bool playing = clip->inPlay();
        for (int f = 1; f <= clip->totalFrames(); ++f) {
            clip->gotoAndStop(f);
            for (auto& child : childrenOf(o)) walkLabels(*child, map);
        }
        // The walk left the clip stopped on its last frame, so both the frame and the playing
        // state are put back.
        clip->gotoAndStop(frame);
        if (playing) clip->play();
        return;
    }
    if (isTextInput(o)) {
        std::string text = translationOf(o);
        if (!text.empty()) map[o.name()] = runtime::Json{{"text", text}};
        return;
    }
    for (auto& child : childrenOf(o)) {
        if (isTextInput(*child)) {
            walkLabels(*child, map);
            continue;
        }
        runtime::Json sub = runtime::Json::object();
        walkLabels(*child, sub);
        // A container without a name has no key to file its texts under, so they are left out.
        if (!sub.empty() && !child->name().empty()) map[child->name()] = sub;
    }
}

void translate(display::DisplayObject& o) {
    // Tested first because a button's target is itself a clip and would otherwise be walked like
    // plain art.
    if (GameButton* button = GameButton::tryGetByTarget(&o)) {
        LocalizationStarling::translateResources(button);
        return;
    }
    if (isTextInput(o)) {
        std::string text = translationOf(o);
        if (!text.empty()) setText(o, text);
        return;
    }
    if (auto clip = dynamic_cast<anim::MovieClip*>(&o)) {
        if (o.name().find(LocalizationStarling::MC_SPLITTER) != std::string::npos && Localization::isInitialized()) {
            try {
                clip->gotoAndStop(Localization::getText("lang"));
            } catch (const std::exception&) {
                // No frame for this language: the clip keeps its frame.
            }
        }
    }
    // Children are read after the language frame is chosen, so those of the new frame get
    // translated.
    for (auto& child : childrenOf(o)) translate(*child);
}

}  // namespace

void LocalizationStarling::translateResources(display::DisplayObject* object) {
    if (object) translate(*object);
}

void LocalizationStarling::translateResources(GameButton* button) {
    if (!button || !button->target()) return;
    button->assignProperties(buttonLabels(*button->target()));
}

runtime::Json LocalizationStarling::buttonLabels(display::DisplayObject& target) {
    runtime::Json map = runtime::Json::object();
    walkLabels(target, map);
    return map;
}

}  // namespace game
