/*
 * Looks up parts and labels in clips and records a fault for each one that is missing or of the
 * wrong kind. The part, clip and text lookups go through needed, which checks the kind and builds
 * the message, and missing counts, stores and logs it. The count and the list are shared by the
 * whole program until reset.
 */
#include "screen/display/ArtContract.h"

#include "anim/ClipParts.h"
#include "anim/MovieClip.h"
#include "core/logger/Log.h"

namespace game {

namespace {
// Changed together in missing and reset, so the count equals the length of the list.
int g_faults = 0;
std::vector<std::string> g_told;

// Which part is wanted: any, a clip, or a text field.
enum class Kind { Any, Clip, Text };

display::DisplayObject* needed(const anim::MovieClip* clip, const std::string& path, Kind kind) {
    if (!clip) {
        ArtContract::missing("no clip to hold the part \"" + path + "\"");
        return nullptr;
    }
    display::DisplayObject* found = clip->partByPath(path);
    // A part that exists but has the wrong type counts as a fault too: a text field asked for as a
    // clip is told as "is not a clip", an absent one as "no clip".
    const bool right = found && (kind == Kind::Any || (kind == Kind::Clip && dynamic_cast<anim::MovieClip*>(found)) ||
                                 (kind == Kind::Text && dynamic_cast<anim::ClipTextField*>(found)));
    if (right) return found;
    const char* what = kind == Kind::Clip ? "clip" : kind == Kind::Text ? "text field" : "part";
    ArtContract::missing(std::string(found ? "the part \"" + path + "\" is not a " + what : "no " + std::string(what) +
                                                                                                " \"" + path + "\"") +
                         " in " + ArtContract::describe(*clip));
    return nullptr;
}
}  // namespace

void ArtContract::missing(const std::string& what) {
    ++g_faults;
    g_told.push_back(what);
    Log::e("ArtContract", "missing art: " + what);
}

bool ArtContract::hasLabel(const anim::MovieClip& clip, const std::string& clipName, const std::string& label) {
    for (const auto& sequence : clip.getSequences())
        if (sequence.id == label) return true;
    missing(clipName + " label " + label);
    return false;
}

display::DisplayObject* ArtContract::part(const anim::MovieClip* clip, const std::string& path) {
    return needed(clip, path, Kind::Any);
}

anim::MovieClip* ArtContract::clip(const anim::MovieClip* clip, const std::string& path) {
    // The kind was already checked, so this cast only converts the pointer; null stays null.
    return dynamic_cast<anim::MovieClip*>(needed(clip, path, Kind::Clip));
}

anim::ClipTextField* ArtContract::text(const anim::MovieClip* clip, const std::string& path) {
    return dynamic_cast<anim::ClipTextField*>(needed(clip, path, Kind::Text));
}

std::string ArtContract::describe(const anim::MovieClip& clip) {
    const auto& timeline = clip.timeline();
    // The linkage name comes first, then the clip's own name, then "a clip". With no timeline and
    // no name the result is "a clip of the art file (none)".
    std::string name = timeline && !timeline->linkage().empty() ? timeline->linkage() : clip.name();
    if (name.empty()) name = "a clip";
    return name + " of the art file " + (timeline ? timeline->assetID() : std::string("(none)"));
}

int ArtContract::faults() { return g_faults; }
const std::vector<std::string>& ArtContract::told() { return g_told; }
void ArtContract::reset() {
    g_faults = 0;
    g_told.clear();
}

}  // namespace game
