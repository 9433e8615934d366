#pragma once

#include <memory>

#include "screen/layers/IDisplayManager.h"
#include "screen/layers/ILayerManagerConfig.h"
#include "display/DisplayObjectContainer.h"
#include "display/Stage.h"
#include "vector/DisplayObject.h"

namespace game {

// The fixed game area: 870 × 670 design units, no web extras.
class LayerManagerConfig : public ILayerManagerConfig {
public:
    double GAME_WIDTH() const override { return 870; }
    double GAME_HEIGHT() const override { return 670; }
    bool isWidescreenGame() const override { return false; }
    bool isWidescreenIframe() const override { return false; }
    bool isFullscreenMaskRect() const override { return false; }
    double resizeOffsetX() const override { return 0; }
};

// Ties the layer manager's display layers to both display trees: "layers",
// "dialogs" and "overlay" sprites under the GPU root and under the classic
// tree's document sprite, in that order, so within each tree screens lie below
// dialogs and dialogs below the overlay. The background and components layers
// have no containers. The game position stays (0, 0).
class DisplayManager : public IDisplayManager {
public:
    // `root` is the GPU display list's root sprite, on `stage`; `documentSprite`
    // the classic tree's (none: GPU only). The window host sizes the stage, the
    // size manager scales both roots.
    DisplayManager(std::shared_ptr<display::Stage> stage, std::shared_ptr<display::DisplayObjectContainer> root,
                   std::shared_ptr<vector::DisplayObjectContainer> documentSprite = nullptr);

    void setStageSize(double, double) override {}
    void setContentSize(double scale, double fullWidth, double fullHeight) override;
    void setGamePosition(double, double) override {}
    display::Point getGamePosition() const override { return {0, 0}; }
    void setGameMask(const display::Rectangle&) override {}
    void clearGameMask() override {}

    display::Stage* originStage() const override { return stage_.get(); }
    DisplayManagerLayer& layers() override { return layers_; }
    DisplayManagerLayer& dialogs() override { return dialogs_; }
    DisplayManagerLayer& components() override { return components_; }
    DisplayManagerLayer& overlay() override { return overlay_; }
    DisplayManagerLayer& background() override { return background_; }

    const std::shared_ptr<display::DisplayObjectContainer>& root() const { return root_; }

private:
    std::shared_ptr<display::Stage> stage_;
    std::shared_ptr<display::DisplayObjectContainer> root_;
    std::shared_ptr<vector::DisplayObjectContainer> documentSprite_;
    DisplayManagerLayer background_, layers_, dialogs_, components_, overlay_;
};

}  // namespace game
