#pragma once

#include <ostream>

#include "RoundRunner.h"

namespace game {

// Plays the script's level through the round module: a local level server on
// 127.0.0.1 and a scripted game server, the facade, the round's context, its
// commands and stand-in views. Prints one JSON object a line: every event on
// the round's bus ({"bus": type}), every server command ({"server": {title,
// event, data}}), the app-wide notifications of the round ({"notification":
// name, "data"}), steps the round refused ({"refused"}) and last {"result"}.
// Answers the exit status: 0 played, 2 the level could not be used.
int playModuleRound(const RoundScript& script, std::ostream& out);

}  // namespace game
