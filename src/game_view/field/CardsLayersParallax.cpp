#include "game_view/field/CardsLayersParallax.h"

namespace game {

CardsLayersParallax::CardsLayersParallax(std::shared_ptr<LayersParallax> layers)
    : layers_(layers ? std::move(layers) : std::shared_ptr<LayersParallax>(CardsParallaxFactory::create())) {}

void CardsLayersParallax::setLayersConfig(const CardsParallaxLayers& config) {
    if (!layers_) return;
    auto c = std::make_shared<LayersConfig>();
    c->layerDelta = display::Point(float(config.layerDeltaX), float(config.layerDeltaY));
    c->layerDeltaC = config.layerDeltaC;
    c->layerZeroNum = config.layerZeroNum;
    c->layerZeroDelta = display::Point(float(config.layerZeroDeltaX), float(config.layerZeroDeltaY));
    c->layerInvertY = 0;
    layers_->layersConfig = c;
}

void CardsLayersParallax::start() {
    if (layers_) layers_->start();
}

void CardsLayersParallax::stop() {
    if (layers_) layers_->stop();
}

void CardsLayersParallax::advanceTime(double time) {
    if (layers_) layers_->advanceTime(time);
}

void CardsLayersParallax::destroy() {
    if (!layers_) return;
    layers_->destroy();
    layers_.reset();
}

double CardsLayersParallax::getX() const { return layers_ ? layers_->getX() : 0; }

double CardsLayersParallax::getY() const { return layers_ ? layers_->getY() : 0; }

std::function<void()> CardsLayersParallax::onChange(std::function<void()> listener) {
    if (!layers_ || !listener) return [] {};
    const runtime::ListenerId id =
        layers_->addEventListener(Parallax::CHANGE, [listener = std::move(listener)](runtime::Event&) { listener(); });
    // The parallax may be destroyed before the listener stops listening.
    std::weak_ptr<LayersParallax> weak = layers_;
    return [weak, id] {
        if (auto layers = weak.lock()) layers->removeEventListener(id);
    };
}

}  // namespace game
