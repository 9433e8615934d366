#pragma once

namespace game {

// Routes what the platform layer reports on its own (a corrupt save kept
// aside, a mixer that would not open, an address refused) into the game's
// log: errors as ERROR records, warnings as WARNING records titled by their
// source, the rest as INFO. Call once at start; calling again changes nothing.
void routePlatformDiagnosticsToLog();

}  // namespace game
