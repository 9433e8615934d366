#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "core/loading/LoadingOverlayController.h"
#include "game_management/module/outside/IGameLayer.h"
#include "game_management/module/outside/ILayerManager.h"

namespace game {

// A stand-in for the layer manager: a stack of shown dialogs (the top one is
// current) and a waiting queue, hidden at once without animation.
class StackLayerManager : public ILayerManager {
public:
    LoadingOverlayController& loadingOverlay() override { return overlay_; }
    void showLayer(const std::shared_ptr<IGameLayer>& layer) override { layer_ = layer; }
    void showDialog(const GameDialogPtr& dialog, bool isPriority = false, bool overOther = false) override;
    void hideDialog(bool withAnimation = true) override;
    void hideDialog(const GameDialogPtr& dialog, bool withAnimation = true) override;
    GameDialogPtr currentDialog() const override { return shown_.empty() ? nullptr : shown_.back(); }
    GameDialogPtr dialogInQueueByKind(const std::string& kind) const override;
    void stopAllAndShowDialog(const GameDialogPtr& dialog) override;
    // The notification carries the dialog itself.
    GameDialogPtr dialogOf(const DialogShownData& shown) const override;
    void contentChanged(const GameDialogPtr& dialog) override { ++contentChanges_; }
    std::size_t contentChanges() const { return contentChanges_; }

    std::shared_ptr<IGameLayer> shownLayer() const { return layer_.lock(); }
    const std::vector<GameDialogPtr>& shownDialogs() const { return shown_; }
    std::size_t waitingCount() const { return waiting_.size(); }
    // Every dialog ever shown, in order.
    const std::vector<GameDialogPtr>& history() const { return history_; }

private:
    void present(const GameDialogPtr& dialog);

    LoadingOverlayController overlay_;
    std::weak_ptr<IGameLayer> layer_;
    std::vector<GameDialogPtr> shown_;
    std::deque<GameDialogPtr> waiting_;
    std::vector<GameDialogPtr> history_;
    GameDialogPtr announced_;  // the dialog whose shown notification is being posted
    std::size_t contentChanges_ = 0;
};

}  // namespace game
