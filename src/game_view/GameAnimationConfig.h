#pragma once

#include <string>
#include <vector>

namespace game {

// The tempo of the level screen: four factors that multiply the base
// durations of the motions on the field, the deck flip, the opening deal and
// the deck's fall on a loss. Each animation reads its factor when it starts,
// so a change affects only animations started afterwards.
class GameAnimationConfig {
public:
    static constexpr double DEFAULT_FIELD = 1.35;
    static constexpr double DEFAULT_DECK = 1.3;
    static constexpr double DEFAULT_START = 1.65;
    static constexpr double DEFAULT_END = 1.65;

    static double FIELD() { return field_; }
    static double DECK() { return deck_; }
    static double START() { return start_; }
    static double END() { return end_; }

    // Registers the debug console command "anim" ("anim field 2"), when a console is open.
    static void init();
    // The console command: the first word names the factor (field, deck, start,
    // end), the second is its new value, read as the longest leading decimal
    // number. Anything else changes nothing; so does a value that is not a
    // finite number above 0, which would stop or reverse every motion.
    // Answers whether a factor changed.
    static bool command(const std::vector<std::string>& words);
    // Back to the defaults (tests).
    static void reset();

private:
    static double field_, deck_, start_, end_;
};

}  // namespace game
