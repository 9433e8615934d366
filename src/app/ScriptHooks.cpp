#include "app/ScriptHooks.h"

#include "app/App.h"
#include "vector/Stage.h"
#include "vector/VectorLayer.h"

// The classic tree's objects take touches when the mouse is enabled on them.
namespace vector {
inline bool takesTouches(const DisplayObject& object) {
    return object.mouseEnabled();
}
}  // namespace vector

namespace game {

std::optional<display::Rectangle> vectorBoundsOfNamePath(App& app, const std::string& path, bool touchable) {
    const auto& layer = app.vectorLayer();
    if (!layer || !layer->vectorStage()) return std::nullopt;
    return display::boundsOfNamePath<vector::DisplayObjectContainer, vector::DisplayObject>(
        *layer->vectorStage(), path, touchable);
}

display::ScriptPlayer::Hooks gameScriptHooks(App& app) {
    display::ScriptPlayer::Hooks hooks;
    App* game = &app;
    hooks.gameToStage = [game](display::Point p) {
        return game->gameRoot() ? game->gameRoot()->localToGlobal(p) : p;
    };
    hooks.stageToGame = [game](display::Point p) {
        return game->gameRoot() ? game->gameRoot()->globalToLocal(p) : p;
    };
    hooks.findElsewhere = [game](const std::string& path, bool touchable) {
        return vectorBoundsOfNamePath(*game, path, touchable);
    };
    return hooks;
}

}  // namespace game
