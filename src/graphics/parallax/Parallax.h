#pragma once

#include <memory>
#include <vector>

#include "core/destroyer/IDestroyable.h"
#include "display/Point.h"
#include "graphics/parallax/IParallaxComponent.h"
#include "runtime/EventDispatcher.h"
#include "runtime/Juggler.h"

namespace game {

// A position (x, y) in −1 … 1 from a motion source, told to its listeners on
// every tick through "change" while started. Register it with the shared
// animator; its owner removes it from there before `destroy`.
class Parallax : public runtime::EventDispatcher, public IDestroyable, public runtime::IAnimatable {
public:
    static constexpr const char* CHANGE = "change";

    explicit Parallax(std::unique_ptr<IParallaxComponent> component);
    ~Parallax() override;

    // A new zero point, then the source starts.
    void start();
    // The source stops; the position stays.
    void stop();
    bool started() const { return started_; }
    double getX() const { return component_ ? component_->getX() : 0; }
    double getY() const { return component_ ? component_->getY() : 0; }
    void advanceTime(double time) override;
    void destroy() override;

protected:
    virtual void onUpdate();
    std::unique_ptr<IParallaxComponent> component_;

private:
    bool started_ = false;
};

// Where each card layer's offset comes from.
struct LayersConfig {
    double layerDeltaC = 1;        // applied once per layer of distance beyond the first
    int layerInvertY = 0;          // non-zero: vertical offsets inverted
    int layerZeroNum = 0;          // shifts which layer has distance 0
    display::Point layerDelta;     // per layer of distance, at position 1
    display::Point layerZeroDelta; // common to every layer, at position 1
};

// How the round's background shifts: at base + (−x × range.x, y × range.y).
struct BackgroundConfig {
    int bgInvertY = 0;
    display::Point bgRange;
};

// A parallax with an offset per layer: the farther a layer from the zero
// layer, the more it moves.
class LayersParallax : public Parallax {
public:
    using Parallax::Parallax;
    std::shared_ptr<LayersConfig> layersConfig;

    void setLayersCount(int n);
    // Copies the offset of `layer` (0 … n − 1) into `result`; nothing before `setLayersCount`.
    void getLayerOffset(int layer, display::Point& result) const;

protected:
    void onUpdate() override;

private:
    void computeOffsets();
    std::vector<display::Point> offsets_;
};

class MapParallaxFactory {
public:
    static std::unique_ptr<Parallax> create();
};

class CardsParallaxFactory {
public:
    static std::unique_ptr<LayersParallax> create();
};

}  // namespace game
