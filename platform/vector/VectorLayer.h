#pragma once

#include <memory>

#include "display/DisplayObject.h"
#include "runtime/EventDispatcher.h"
#include "vector/Stage.h"

namespace display {
class DisplayHost;
}

namespace vector {

// Puts a vector tree on a display host: drawn every frame above the GPU tree by
// the same renderer, advanced every frame, fed the same pointer input (both
// trees hear it, as they would side by side). Detaches when destroyed.
class VectorLayer : public display::DisplayObject {
public:
    explicit VectorLayer(std::shared_ptr<Stage> stage) : stage_(std::move(stage)) {}
    ~VectorLayer() override;

    // Makes a layer with a stage of the host's size and attaches it.
    static std::shared_ptr<VectorLayer> attach(display::DisplayHost& host);
    void detach();
    // The host disposes its overlays when it goes: the layer lets go of it then.
    void dispose() override;

    const std::shared_ptr<Stage>& vectorStage() const { return stage_; }
    void render(display::Painter& painter) override { stage_->render(painter); }
    display::DisplayObject* hitTest(const display::Point&) override { return nullptr; }

private:
    std::shared_ptr<Stage> stage_;
    display::DisplayHost* host_ = nullptr;
    runtime::ListenerId frameListener_ = 0;
};

}  // namespace vector
