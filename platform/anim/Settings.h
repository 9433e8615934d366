#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "anim/TimelineData.h"
#include "runtime/Juggler.h"

namespace display {
class FragmentFilter;
}

namespace anim {

class Animator;
std::shared_ptr<display::FragmentFilter> makeFrameFilter(const std::vector<FilterEntry>& entries, double scale);
class IAtlasProvider;
class IMaskController;

// Process-wide switches of the animation player, set once at start before any
// clip exists. Defaults are the player's; the application sets its own.
struct Settings {
    // A frame alpha of exactly 1 reads as 0.99.
    static inline bool use99alpha = false;
    static double maxAlpha() { return use99alpha ? 0.99 : 1.0; }
    // Frame filters are applied to every part; when off, only parts whose
    // local filters are enabled apply them.
    static inline bool filtersEnabled = true;
    // Frame actions of the event kind dispatch their events.
    static inline bool frameEventsEnabled = true;
    // Clips dispatch sequence start, sequence end and "complete".
    static inline bool playbackEventsEnabled = true;
    // Clips advance through the shared animator; when off, each top clip is its
    // own juggler entry and advances its nested clips itself.
    static inline bool useAnimator = true;
    // The display list's juggler, which top clips join while `useAnimator` is off.
    static inline std::weak_ptr<runtime::Juggler> juggler;
    // Text fields of clips draw with bitmap fonts.
    static inline bool useBitmapFonts = true;
    // Pairs mask clips and masked clips by name; null: the mask signs do nothing.
    static inline IMaskController* maskController = nullptr;
    // Asked first for every region a clip draws (the application's own atlases).
    static inline IAtlasProvider* globalAtlasProvider = nullptr;
    // Builds the filter of a part from its frame's filter settings at a scale;
    // null: frame filters are kept but not drawn.
    static inline std::function<std::shared_ptr<display::FragmentFilter>(const std::vector<FilterEntry>&, double)>
        filterFactory = makeFrameFilter;
    // Where the player reports what it cannot draw (a missing region, say).
    static void warn(const std::string& message);
    static inline std::function<void(const std::string&)> warningOutput;

    // Frame rate of clips whose archive has no stage settings.
    static inline double defaultFps = 60;

    // The shared animator, made on first use and kept for the whole run.
    static const std::shared_ptr<Animator>& animator();
};

}  // namespace anim
