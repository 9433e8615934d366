#pragma once

#include <optional>
#include <string>

#include "display/InputScript.h"

namespace game {

class App;

// What a script played into the running game needs of it: the game's own
// coordinates (a `tap X Y` is in the game's points, wherever the game root
// stands) and the names of the vector layer's objects beside the display's.
// The program adds its own reports to these; the tests use them as they are.
display::ScriptPlayer::Hooks gameScriptHooks(App& app);

// The bounds of what a name path names in the game's vector layer, as
// `display::boundsOfNamePath` answers them for the display's tree.
std::optional<display::Rectangle> vectorBoundsOfNamePath(App& app, const std::string& path, bool touchable);

}  // namespace game
