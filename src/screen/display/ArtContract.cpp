#include "screen/display/ArtContract.h"

#include "anim/MovieClip.h"
#include "core/logger/Log.h"

namespace game {

namespace {
int g_faults = 0;
}  // namespace

void ArtContract::missing(const std::string& what) {
    ++g_faults;
    Log::e("ArtContract", "missing art: " + what);
}

bool ArtContract::hasLabel(const anim::MovieClip& clip, const std::string& clipName, const std::string& label) {
    for (const auto& sequence : clip.getSequences())
        if (sequence.id == label) return true;
    missing(clipName + " label " + label);
    return false;
}

int ArtContract::faults() { return g_faults; }
void ArtContract::reset() { g_faults = 0; }

}  // namespace game
