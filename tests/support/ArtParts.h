#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "anim/ClipParts.h"
#include "anim/MovieClip.h"
#include "display/DisplayObject.h"

// How the tests reach a piece of art in a screen's tree: the part at a name or
// dotted path ("download_content.btns") of a clip, as the kind the test needs.
// A missing clip, a missing part or a part of another kind throws, naming the
// step that failed and the path it was on, so a renamed part fails its test by
// name (gtest reports the exception) instead of ending the run on a null.
namespace art {

class MissingPart : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace detail {

inline std::string clipName(const anim::MovieClip& clip) {
    return clip.name().empty() ? std::string("the clip") : "\"" + clip.name() + "\"";
}

template <class T>
const char* kindName() {
    if constexpr (std::is_same_v<T, anim::MovieClip>) return "a clip";
    else if constexpr (std::is_same_v<T, anim::ClipTextField>) return "a text field";
    else if constexpr (std::is_same_v<T, anim::ClipImage>) return "an image";
    else return "of the asked kind";
}

inline const anim::MovieClip* rawClip(const anim::MovieClip* clip) { return clip; }
template <class C>
const anim::MovieClip* rawClip(const std::shared_ptr<C>& clip) {
    return clip.get();
}

}  // namespace detail

// The part at `path` under `clip` as a T (any display object by default).
template <class T = display::DisplayObject, class Clip>
T& part(const Clip& clip, const std::string& path) {
    const anim::MovieClip* at = detail::rawClip(clip);
    if (!at) throw MissingPart("no clip to look for \"" + path + "\" in");
    const std::string top = detail::clipName(*at);
    std::size_t from = 0;
    while (true) {
        const std::size_t dot = path.find('.', from);
        const std::string step = path.substr(from, dot == std::string::npos ? std::string::npos : dot - from);
        display::DisplayObject* found = at->part(step);
        if (!found)
            throw MissingPart("the art has no part \"" + step + "\" (of \"" + path + "\" under " + top + ")");
        if (dot == std::string::npos) {
            if (auto* typed = dynamic_cast<T*>(found)) return *typed;
            throw MissingPart("the part \"" + path + "\" under " + top + " is not " + detail::kindName<T>());
        }
        at = dynamic_cast<const anim::MovieClip*>(found);
        if (!at)
            throw MissingPart("the part \"" + step + "\" (of \"" + path + "\" under " + top + ") is not a clip");
        from = dot + 1;
    }
}

template <class Clip>
anim::MovieClip& clip(const Clip& parent, const std::string& path) {
    return part<anim::MovieClip>(parent, path);
}
template <class Clip>
anim::ClipTextField& text(const Clip& parent, const std::string& path) {
    return part<anim::ClipTextField>(parent, path);
}
template <class Clip>
anim::ClipImage& image(const Clip& parent, const std::string& path) {
    return part<anim::ClipImage>(parent, path);
}

}  // namespace art
