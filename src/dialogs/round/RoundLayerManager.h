#pragma once

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "screen/layers/IDialog.h"
#include "game_management/module/outside/IGameLayer.h"
#include "game_management/module/outside/ILayerManager.h"

namespace game {

class LayerManager;

// A round's dialog that stands for a dialog made elsewhere (the hub's
// start-level dialog): showing it shows that dialog.
class ScreenGameDialog : public GameDialog {
public:
    ScreenGameDialog(std::string kind, std::shared_ptr<IDialog> screen)
        : GameDialog(std::move(kind)), screen_(std::move(screen)) {}
    const std::shared_ptr<IDialog>& screen() const { return screen_; }

private:
    std::shared_ptr<IDialog> screen_;
};

// The round's dialogs on the application's layer manager. Each dialog a round
// opens is shown as the game's dialog of its kind: the no-turns dialog with its
// play-on button, the exit question, the alert and the reload dialog; their
// buttons press the round dialog's buttons (play-on answers with the bonus
// map). A kind without a dialog of its own is logged and counts as closed at
// once, so the round never waits for a dialog nobody sees. Hiding goes by
// reference: the very dialog, shown or waiting, never whichever is on top.
class RoundLayerManager : public ILayerManager {
public:
    explicit RoundLayerManager(LayerManager& layers);
    ~RoundLayerManager() override;
    RoundLayerManager(const RoundLayerManager&) = delete;
    RoundLayerManager& operator=(const RoundLayerManager&) = delete;

    LoadingOverlayController& loadingOverlay() override;
    // The game layer's screen form is the field's, not the dialogs': it is kept.
    void showLayer(const std::shared_ptr<IGameLayer>& layer) override { layer_ = layer; }
    void showDialog(const GameDialogPtr& dialog, bool isPriority = false, bool overOther = false) override;
    void hideDialog(bool withAnimation = true) override;
    void hideDialog(const GameDialogPtr& dialog, bool withAnimation = true) override;
    // The round's dialog on top; a dialog the round did not open answers as a
    // dialog of no kind, so "a dialog is shown" still holds.
    GameDialogPtr currentDialog() const override;
    GameDialogPtr dialogInQueueByKind(const std::string& kind) const override;
    void stopAllAndShowDialog(const GameDialogPtr& dialog) override;
    // Reads the application's "dialogShown" data (the dialog and the layer).
    GameDialogPtr dialogOf(const DialogShownData& shown) const override;
    void contentChanged(const GameDialogPtr& dialog) override;

    // The dialog on the screen for a round's dialog, while it is shown or waiting.
    std::shared_ptr<IDialog> screenDialogOf(const GameDialogPtr& dialog) const;
    std::shared_ptr<IGameLayer> shownLayer() const { return layer_.lock(); }

private:
    struct Entry {
        GameDialogPtr round;
        std::shared_ptr<IDialog> screen;
    };
    // The screen dialog for the round's dialog, made and recorded; none for a
    // kind without one.
    std::shared_ptr<IDialog> screenFor(const GameDialogPtr& dialog);
    std::shared_ptr<IDialog> makeScreenDialog(const GameDialogPtr& dialog);
    GameDialogPtr roundDialogOf(const IDialog* screen) const;
    void onScreenHidden(IDialog& screen);

    LayerManager& layers_;
    std::vector<Entry> entries_;
    std::weak_ptr<IGameLayer> layer_;
    mutable GameDialogPtr foreign_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
