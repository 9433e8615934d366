#pragma once

#include <ostream>

#include "RoundRunner.h"

namespace game {

// Plays the script's level through the round module and the game's own
// server client: the server facade logs in through the offline-first
// connection to the build's local server (the emulator's store in a
// temporary folder, the script's level served as the packed copy of level
// 1-1), then the round's facade, context, commands and stand-in views play.
// Prints one JSON object a line: the handshake's commands ({"handshake":
// event}), every event on the round's bus ({"bus": type}), every other server
// command ({"server": {title, event, data}}), the app-wide notifications of
// the round ({"notification": name, "data"}), steps the round refused
// ({"refused"}) and last {"result"}. Answers the exit status: 0 played, 2 the
// level could not be used, 3 the login failed.
int playModuleRound(const RoundScript& script, std::ostream& out);

}  // namespace game
