/*
 * Puts the page player over a black full-screen quad and passes its finish and actions on to the
 * layer's owner and subclasses.
 */
#include "comics/ComicsLayer.h"

#include "display/Mesh.h"

namespace game {

ComicsLayer::ComicsLayer(const runtime::Json& config, ComicsController::Env env) {
    // Built before the controller, because env is moved into it below.
    auto shade = std::make_shared<display::Quad>(float(env.screenWidth), float(env.screenHeight), 0x000000);
    shade->setTouchable(false);
    starlingSprite_->addChild(shade);
    controller_ = std::make_unique<ComicsController>(config, std::move(env));
    controller_->setOnFinish([this] {
        if (completeHandler_) {
            // The handler may show another layer, which destroys this one.
            auto handler = completeHandler_;
            handler();
        }
    });
    controller_->setOnAction([this](const ComicsAction& action) { onComicsAction(action); });
    starlingSprite_->addChild(controller_->getView());
}

// In a destructor the call resolves to this class's destroy, so a subclass's override is not
// reached from here.
ComicsLayer::~ComicsLayer() { destroy(); }

void ComicsLayer::start() {
    if (controller_) controller_->start();
}

void ComicsLayer::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    // The controller is destroyed but not freed here, since this can run inside its own finish
    // callback.
    if (controller_) controller_->destroy();
    completeHandler_ = nullptr;
    AbstractLayer::destroy();
}

}  // namespace game
