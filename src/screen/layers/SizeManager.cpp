#include "screen/layers/SizeManager.h"

#include <algorithm>
#include <utility>

#include "screen/layers/IDisplayManager.h"
#include "screen/layers/ResizeComponent.h"
#include "display/DisplayEvent.h"

namespace game {

namespace {
std::vector<ResizeComponent*>& registry() {
    static std::vector<ResizeComponent*> components;
    return components;
}
}  // namespace

SizeManager::SizeManager(IDisplayManager& displayManager, double originalWidth, double originalHeight, bool isWeb)
    : displayManager_(&displayManager),
      originalWidth_(originalWidth),
      originalHeight_(originalHeight),
      currentWidth_(originalWidth),
      currentHeight_(originalHeight),
      screenWidth_(originalWidth),
      screenHeight_(originalHeight),
      isWeb_(isWeb) {
    ResizeComponent::setDefaultSize(originalWidth, originalHeight);
}

SizeManager::~SizeManager() { removeResizeListener(); }

void SizeManager::registerResizeComponent(ResizeComponent* component) {
    auto& r = registry();
    if (component && std::find(r.begin(), r.end(), component) == r.end()) r.push_back(component);
}

void SizeManager::unregisterResizeComponent(ResizeComponent* component) {
    auto& r = registry();
    r.erase(std::remove(r.begin(), r.end(), component), r.end());
}

const std::vector<ResizeComponent*>& SizeManager::resizeComponents() { return registry(); }

void SizeManager::setNoStretch() { setStretch(NO_STRETCH); }
void SizeManager::setStretchWidth() { setStretch(STRETCH_WIDTH); }
void SizeManager::setStretchHeight() { setStretch(STRETCH_HEIGHT); }

void SizeManager::setStretch(const char* type) {
    stretchType_ = type;
    removeResizeListener();
    display::Stage* stage = displayManager_ ? displayManager_->originStage() : nullptr;
    if (stage && stretchType_ != NO_STRETCH)
        resizeListener_ = stage->addEventListener(display::DisplayEvent::RESIZE, [this](runtime::Event&) { updateSize(); });
    updateSize();
}

void SizeManager::removeResizeListener() {
    if (!resizeListener_) return;
    if (displayManager_)
        if (display::Stage* stage = displayManager_->originStage()) stage->removeEventListener(resizeListener_);
    resizeListener_ = 0;
}

void SizeManager::updateSize() {
    if (!displayManager_) return;
    if (display::Stage* stage = displayManager_->originStage()) {
        double w, h;
        if (isWeb_) {
            w = stage->stageWidth();
            h = stage->stageHeight();
        } else {
            w = stage->viewPort().width;
            h = stage->viewPort().height;
        }
        // The window has the shape the player gave it: a portrait window is not a
        // turned phone, so its sides are taken as they are.
        if (w > 0 && h > 0) {
            screenWidth_ = w;
            screenHeight_ = h;
        }
    }
    double scale = 1;
    if (stretchType_ == NO_STRETCH) {
        currentWidth_ = originalWidth_;
        currentHeight_ = originalHeight_;
    } else {
        // The design area always fits whole: it fills the side named by the
        // stretch and grows along the other; a screen too narrow (or too flat)
        // for that shows it whole, filling the other side, and grows the named one.
        // (For either stretch that is the smaller of the two ratios.)
        scale = std::min(screenHeight_ / originalHeight_, screenWidth_ / originalWidth_);
        currentWidth_ = screenWidth_ / scale;
        currentHeight_ = screenHeight_ / scale;
    }
    displayManager_->setContentSize(scale, screenWidth_, screenHeight_);
    ResizeComponent::setCurrentSize(currentWidth_, currentHeight_);
    ResizeComponent::setScreenSize(screenWidth_, screenHeight_);
    // A component may unregister itself (or another) while it updates.
    const std::vector<ResizeComponent*> components = registry();
    for (ResizeComponent* c : components)
        if (std::find(registry().begin(), registry().end(), c) != registry().end()) c->update();
    if (onUpdated) onUpdated();
}

double SizeManager::getScale() const {
    return std::max(currentWidth_ / originalWidth_, currentHeight_ / originalHeight_);
}

void SizeManager::destroy() {
    removeResizeListener();
    displayManager_ = nullptr;
}

}  // namespace game
