/*
 * Resolves a host pointer to the container the HUD goes into, and holds the run's one HUD pointer.
 * The host's constructor calls these steps in the order layer, dialog, HUD view, display object,
 * and a container found by one step is kept by those after it.
 */
#include "graphics/hud/ICommonHUD.h"

#include "screen/layers/AbstractLayer.h"
#include "screen/layers/IDialog.h"
#include "screen/layers/ILayer.h"
#include "game_management/module/outside/IGameHUDView.h"

namespace game {

namespace {
template <typename T>
display::DisplayObjectContainer* asContainer(const T* host) {
    return dynamic_cast<display::DisplayObjectContainer*>(const_cast<T*>(host));
}
}  // namespace

void CommonHUDHost::fromLayer(const ILayer* layer) {
    this->layer = layer;
    if (auto classic = dynamic_cast<const AbstractLayer*>(layer)) {
        container = classic->starlingSprite().get();
        return;
    }
    if (!container) container = asContainer(layer);
}

void CommonHUDHost::fromDialog(const IDialog* dialog) {
    this->dialog = dialog;
    if (!container) container = asContainer(dialog);
}

void CommonHUDHost::fromGameHUDView(const IGameHUDView* view) {
    gameHUDView = view;
    if (!container) container = asContainer(view);
}

void CommonHUDHost::fromObject(const display::DisplayObject* object) {
    displayObject = object;
    // A layer that gave no container stays without one, even if it is a container itself.
    if (!container && !layer) container = asContainer(object);
}

ICommonHUD*& CommonHUD::instance() {
    static ICommonHUD* hud = nullptr;
    return hud;
}

}  // namespace game
