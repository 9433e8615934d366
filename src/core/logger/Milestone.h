#pragma once

#include <string>

namespace game {

// One short line on the terminal for each step of a run a player would notice
// (loaded, logged in, map shown, a level started and ended), so that a headless
// run says what it did: "velkaro: map shown (2.41 s)". Also kept in the log.
void milestone(const std::string& what);

}  // namespace game
