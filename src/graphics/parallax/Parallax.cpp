/*
 * Passes a motion source's position on as "change" events and, for layered scenes, turns it into
 * one offset per layer. A tick goes through advanceTime() to the source, whose handler comes back
 * to onUpdate(). The layered variant refreshes its offsets there before the event goes out.
 */
#include "graphics/parallax/Parallax.h"

#include <cmath>

#include "graphics/parallax/MotionParallaxComponent.h"

namespace game {

Parallax::Parallax(std::unique_ptr<IParallaxComponent> component) : component_(std::move(component)) {
    component_->setUpdateHandler([this] { onUpdate(); });
}

Parallax::~Parallax() { destroy(); }

void Parallax::start() {
    if (!component_) return;
    // Requested before the source starts, so the flag is already set when samples begin to arrive.
    component_->setZeroPoint();
    component_->start();
    started_ = true;
}

void Parallax::stop() {
    if (component_) component_->stop();
    started_ = false;
}

void Parallax::advanceTime(double time) {
    if (started_ && component_) component_->update(time);
}

void Parallax::onUpdate() { dispatchEventWith(CHANGE); }

void Parallax::destroy() {
    removeEventListeners(CHANGE);
    if (component_) {
        component_->destroy();
        // With the source released, start() does nothing and the position reads as 0.
        component_.reset();
    }
    started_ = false;
}

void LayersParallax::setLayersCount(int n) {
    offsets_.assign(static_cast<std::size_t>(n > 0 ? n : 0), display::Point{0, 0});
    computeOffsets();
}

void LayersParallax::getLayerOffset(int layer, display::Point& result) const {
    // An index out of range leaves `result` untouched.
    if (layer < 0 || static_cast<std::size_t>(layer) >= offsets_.size()) return;
    result = offsets_[static_cast<std::size_t>(layer)];
}

void LayersParallax::computeOffsets() {
    // Without a configuration the offsets keep their values, which are zero after
    // setLayersCount().
    if (!layersConfig) return;
    const LayersConfig& c = *layersConfig;
    const int n = static_cast<int>(offsets_.size());
    const double px = getX(), py = getY();
    for (int i = 0; i < n; ++i) {
        // The last layer has distance 0 when layerZeroNum is 0. With 5 layers and layerZeroNum 1,
        // layer 3 has distance 0 and layer 0 has distance 3.
        const int d = n - 1 - i - c.layerZeroNum;
        const int a = std::abs(d);
        // With layerDeltaC 0.5, distance 3 gives a factor of 0.25, so the layer moves 3 × 0.25 =
        // 0.75 of layerDelta. Distance 0 leaves just layerZeroDelta.
        const double f = a > 0 ? std::pow(c.layerDeltaC, a - 1) : 0;
        double ox = (d * c.layerDelta.x * f + c.layerZeroDelta.x) * px;
        double oy = (d * c.layerDelta.y * f + c.layerZeroDelta.y) * -py;
        if (c.layerInvertY) oy = -oy;
        offsets_[static_cast<std::size_t>(i)] = {static_cast<float>(ox), static_cast<float>(oy)};
    }
}

void LayersParallax::onUpdate() {
    // Listeners read the offsets during the event, so they must be current by then.
    computeOffsets();
    Parallax::onUpdate();
}

std::unique_ptr<Parallax> MapParallaxFactory::create() {
    return std::make_unique<Parallax>(std::make_unique<MotionParallaxComponent>());
}

std::unique_ptr<LayersParallax> CardsParallaxFactory::create() {
    return std::make_unique<LayersParallax>(std::make_unique<MotionParallaxComponent>());
}

}  // namespace game
