#include "app/DisplayManager.h"

#include "screen/layers/FlashDisplayContainer.h"
#include "screen/layers/StarlingDisplayContainer.h"
#include "graphics/starling/StarlingService.h"

namespace game {

namespace {
// One container per tree: the classic one first, then the GPU one.
DisplayManagerLayer layerOf(vector::DisplayObjectContainer* document, display::DisplayObjectContainer& root,
                            const char* name) {
    std::vector<std::shared_ptr<IDisplayContainer>> containers;
    if (document) containers.push_back(std::make_shared<FlashDisplayContainer>(FlashDisplayContainer::createSprite(*document, name)));
    containers.push_back(std::make_shared<StarlingDisplayContainer>(StarlingDisplayContainer::createSprite(root, name)));
    return DisplayManagerLayer(std::move(containers));
}
}  // namespace

DisplayManager::DisplayManager(std::shared_ptr<display::Stage> stage, std::shared_ptr<display::DisplayObjectContainer> root,
                               std::shared_ptr<vector::DisplayObjectContainer> documentSprite)
    : stage_(std::move(stage)), root_(std::move(root)), documentSprite_(std::move(documentSprite)) {
    // Created in the order background, layers, dialogs, components, overlay.
    layers_ = layerOf(documentSprite_.get(), *root_, "layers");
    dialogs_ = layerOf(documentSprite_.get(), *root_, "dialogs");
    overlay_ = layerOf(documentSprite_.get(), *root_, "overlay");
}

void DisplayManager::setContentSize(double scale, double fullWidth, double fullHeight) {
    // The window host keeps the stage in window points and its view port in
    // pixels; the size manager measures the screen in pixels. The root takes
    // the scale in stage points, so high-density screens show the same layout.
    const double pointsPerPixel = fullHeight > 0 ? stage_->stageHeight() / fullHeight : 1;
    const float rootScale = static_cast<float>(scale * pointsPerPixel);
    root_->setScale(rootScale);
    if (documentSprite_) {
        documentSprite_->setScaleX(rootScale);
        documentSprite_->setScaleY(rootScale);
    }
    // The engine keeps its own parts (the debug statistics) at the stage's edges.
    StarlingService::instance().setStageSize(stage_->stageWidth(), stage_->stageHeight());
}

}  // namespace game
