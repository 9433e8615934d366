#pragma once

#include <memory>
#include <string>

#include "core/logger/Log.h"
#include "game_management/module/outside/ILayerManager.h"
#include "screen/layers/ILayer.h"
#include "screen/layers/LayerManager.h"

namespace game {

// A round's screens, for the card round and the totem round alike: the
// round's game layer goes onto the application's layer manager like any other
// screen (the map comes back with the previous layer when the round ends); its
// dialogs go to `dialogs`, the game's own dialogs on the same manager.
class RoundLayers final : public ILayerManager {
public:
    // `logTitle` names the round in the log.
    RoundLayers(LayerManager& screens, ILayerManager& dialogs, std::string logTitle)
        : screens_(screens), dialogs_(dialogs), logTitle_(std::move(logTitle)) {}

    LoadingOverlayController& loadingOverlay() override { return dialogs_.loadingOverlay(); }
    void showLayer(const std::shared_ptr<IGameLayer>& layer) override {
        dialogs_.showLayer(layer);
        if (auto screen = std::dynamic_pointer_cast<ILayer>(layer))
            screens_.showLayer(screen);
        else
            Log::w(logTitle_, "a round's layer that is no screen layer is not shown");
    }
    void showDialog(const GameDialogPtr& dialog, bool isPriority, bool overOther) override {
        dialogs_.showDialog(dialog, isPriority, overOther);
    }
    void hideDialog(bool withAnimation) override { dialogs_.hideDialog(withAnimation); }
    void hideDialog(const GameDialogPtr& dialog, bool withAnimation) override {
        dialogs_.hideDialog(dialog, withAnimation);
    }
    GameDialogPtr currentDialog() const override { return dialogs_.currentDialog(); }
    GameDialogPtr dialogInQueueByKind(const std::string& kind) const override {
        return dialogs_.dialogInQueueByKind(kind);
    }
    void stopAllAndShowDialog(const GameDialogPtr& dialog) override { dialogs_.stopAllAndShowDialog(dialog); }
    GameDialogPtr dialogOf(const DialogShownData& shown) const override { return dialogs_.dialogOf(shown); }
    void contentChanged(const GameDialogPtr& dialog) override { dialogs_.contentChanged(dialog); }

private:
    LayerManager& screens_;
    ILayerManager& dialogs_;
    std::string logTitle_;
};

}  // namespace game
