#include "app/DisplayManager.h"

#include "common/layers/StarlingDisplayContainer.h"

namespace game {

namespace {
DisplayManagerLayer layerOf(display::DisplayObjectContainer& root, const char* name) {
    return DisplayManagerLayer({std::make_shared<StarlingDisplayContainer>(StarlingDisplayContainer::createSprite(root, name))});
}
}  // namespace

DisplayManager::DisplayManager(std::shared_ptr<display::Stage> stage, std::shared_ptr<display::DisplayObjectContainer> root)
    : stage_(std::move(stage)), root_(std::move(root)) {
    // Created in the order background, layers, dialogs, components, overlay.
    layers_ = layerOf(*root_, "layers");
    dialogs_ = layerOf(*root_, "dialogs");
    overlay_ = layerOf(*root_, "overlay");
}

void DisplayManager::setContentSize(double scale, double fullWidth, double fullHeight) {
    // The window host keeps the stage in window points and its view port in
    // pixels; the size manager measures the screen in pixels. The root takes
    // the scale in stage points, so high-density screens show the same layout.
    const double pointsPerPixel = fullHeight > 0 ? stage_->stageHeight() / fullHeight : 1;
    root_->setScale(static_cast<float>(scale * pointsPerPixel));
}

}  // namespace game
