/*
 * Hooks a vector stage into a host: the host's frame event resizes and ticks it, touch updates
 * feed it, and the cursor query asks it. The host's callbacks hold the layer weakly, so they do
 * not keep it alive. A non-null host_ marks the layer as attached, and detach(), dispose() and the
 * destructor test it before undoing hooks.
 */
#include "vector/VectorLayer.h"

#include "display/DisplayHost.h"
#include "display/Stage.h"
#include "display/TouchEvent.h"
#include "vector/BitmapData.h"

namespace vector {

std::shared_ptr<VectorLayer> VectorLayer::attach(display::DisplayHost& host) {
    auto stage = std::make_shared<Stage>(host.stage().stageWidth(), host.stage().stageHeight());
    auto layer = std::make_shared<VectorLayer>(stage);
    layer->host_ = &host;
    host.addOverlay(layer);
    std::weak_ptr<VectorLayer> weak = layer;
    display::Stage* gpuStage = &host.stage();
    // The id is kept because removing the listener needs it.
    layer->frameListener_ = host.frameLoop().frameEvents().addEventListener(
        runtime::FrameLoop::ENTER_FRAME, [weak, gpuStage](runtime::Event&) {
            auto l = weak.lock();
            if (!l) return;
            // Both trees share one coordinate space.
            l->stage_->setStageSize(gpuStage->stageWidth(), gpuStage->stageHeight());
            l->stage_->tick();
        });
    host.touchProcessor().onUpdate = [weak](const display::TouchEvent& e) {
        if (auto l = weak.lock()) l->stage_->handleTouches(e);
    };
    // Answers false once the layer is gone.
    host.setHandCursorQuery([weak] {
        auto l = weak.lock();
        return l && l->stage_->wantsHandCursor();
    });
    BitmapData::setPainter(host.sharedPainter());
    return layer;
}

void VectorLayer::detach() {
    // A second call, or one after dispose(), does nothing.
    if (!host_) return;
    host_->frameLoop().frameEvents().removeEventListener(frameListener_);
    host_->touchProcessor().onUpdate = nullptr;
    host_->setHandCursorQuery(nullptr);
    host_->removeOverlay(this);
    host_ = nullptr;
}

void VectorLayer::dispose() {
    if (host_) {
        host_->frameLoop().frameEvents().removeEventListener(frameListener_);
        host_->touchProcessor().onUpdate = nullptr;
        host_ = nullptr;  // the host is going: it removes its overlays itself
    }
    display::DisplayObject::dispose();
}

VectorLayer::~VectorLayer() {
    // Still set only when neither detach() nor dispose() ran.
    if (host_) {
        host_->frameLoop().frameEvents().removeEventListener(frameListener_);
        host_->touchProcessor().onUpdate = nullptr;
    }
}

}  // namespace vector
