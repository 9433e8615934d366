/*
 * Applies nested JSON values to a display tree and merges such maps. Applying walks the map and
 * the art together, going down a level where a key names a part and setting a property otherwise.
 * Merging works on JSON alone, so several maps can be combined before one is applied.
 */
#include "screen/stage3d/ContentProperties.h"

#include "anim/ClipParts.h"
#include "anim/MovieClip.h"
#include "display/TextField.h"

namespace game {

namespace {

display::DisplayObject* namedPart(display::DisplayObject& object, const std::string& name) {
    if (auto clip = dynamic_cast<anim::MovieClip*>(&object)) return clip->part(name);
    if (auto c = dynamic_cast<display::DisplayObjectContainer*>(&object)) return c->getChildByName(name).get();
    return nullptr;
}

bool setProperty(display::DisplayObject& object, const std::string& key, const runtime::Json& value) {
    if (key == "text") {
        // True means the key was recognised, even when a value of the wrong type left the object
        // unchanged.
        if (!value.is_string()) return true;
        if (auto tf = dynamic_cast<anim::ClipTextField*>(&object)) {
            tf->setText(value.get<std::string>());
            return true;
        }
        if (auto tf = dynamic_cast<display::TextField*>(&object)) {
            tf->setText(value.get<std::string>());
            return true;
        }
        return false;
    }
    if (key == "visible") {
        if (value.is_boolean()) object.setVisible(value.get<bool>());
        return true;
    }
    if (key == "alpha" || key == "x" || key == "y") {
        if (!value.is_number()) return true;
        const float v = value.get<float>();
        if (key == "alpha") object.setAlpha(v);
        if (key == "x") object.setX(v);
        if (key == "y") object.setY(v);
        return true;
    }
    return false;
}

}  // namespace

void ContentProperties::apply(display::DisplayObject& object, const runtime::Json& props) {
    if (!props.is_object()) return;
    for (auto it = props.begin(); it != props.end(); ++it) {
        const std::string& key = it.key();
        // Parts are looked up before properties, so a child named "text" hides the object's own
        // text property. A part whose value is not a map is skipped.
        if (display::DisplayObject* part = namedPart(object, key)) {
            if (it->is_object()) apply(*part, *it);
            continue;
        }
        setProperty(object, key, *it);
    }
}

void ContentProperties::merge(runtime::Json& into, const runtime::Json& from) {
    if (!from.is_object()) return;
    if (!into.is_object()) into = runtime::Json::object();
    for (auto it = from.begin(); it != from.end(); ++it) {
        if (it->is_object()) {
            runtime::Json& slot = into[it.key()];
            // A plain value gives way to a map here. Merging {"a":{"y":2}} into {"a":{"x":1}}
            // keeps both x and y, but into {"a":5} leaves only y.
            if (!slot.is_object()) slot = runtime::Json::object();
            merge(slot, *it);
        } else {
            // Arrays and nulls replace the old value whole; a null is stored and does not remove
            // the key.
            into[it.key()] = *it;
        }
    }
}

}  // namespace game
