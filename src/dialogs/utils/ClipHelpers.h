#pragma once

#include <memory>
#include <string>

#include "anim/ClipParts.h"
#include "anim/MovieClip.h"
#include "screen/display/ArtContract.h"

namespace game {

// The shared handle of a part of a clip (by name or dotted path), as the
// game's helpers take them; null when the clip or the part is missing.
inline std::shared_ptr<anim::MovieClip> sharedClip(display::DisplayObject* object) {
    return object ? std::dynamic_pointer_cast<anim::MovieClip>(object->sharedSelf()) : nullptr;
}
inline std::shared_ptr<anim::MovieClip> childClip(const anim::MovieClip* parent, const std::string& path) {
    return parent ? sharedClip(parent->partByPath(path)) : nullptr;
}
inline anim::ClipTextField* childText(const anim::MovieClip* parent, const std::string& path) {
    return parent ? dynamic_cast<anim::ClipTextField*>(parent->partByPath(path)) : nullptr;
}
inline void setChildText(const anim::MovieClip* parent, const std::string& path, const std::string& text) {
    if (anim::ClipTextField* field = childText(parent, path)) field->setText(text);
}
// The parts a dialog cannot do without: a missing one is told through the
// art's contract, one error naming the part and the art's file, and answers null.
inline std::shared_ptr<anim::MovieClip> neededClip(const anim::MovieClip* parent, const std::string& path) {
    return sharedClip(ArtContract::clip(parent, path));
}
inline anim::ClipTextField* neededText(const anim::MovieClip* parent, const std::string& path) {
    return ArtContract::text(parent, path);
}
inline void setNeededText(const anim::MovieClip* parent, const std::string& path, const std::string& text) {
    if (anim::ClipTextField* field = neededText(parent, path)) field->setText(text);
}
// Sets a one-line field's text smaller, a point at a time down to `smallest`,
// until it fits the field's width: a caption longer in one language than the
// button drawn for it stays inside the button.
inline void fitToFieldWidth(anim::ClipTextField* field, double smallest = 12) {
    if (!field) return;
    anim::TextFormatSettings format = field->getTextFormat();
    while (format.size > smallest && field->textWidth() > field->fieldWidth()) {
        format.size -= 1;
        field->setTextFormat(format);
    }
}

}  // namespace game
