/*
 * Connects the engine's stage, frame juggler and host to the game's display code, and announces
 * the root once startup is complete. Initialisation creates a juggler of its own, shares it with
 * the display helpers and particle renderers, and sets up touch input and the animator. Root and
 * context creation are separate events that both feed one counter. Content added before the root
 * exists waits in a temporary layer and is moved over later.
 */
#include "graphics/starling/StarlingService.h"

#include <cstdlib>
#include <stdexcept>

#include "anim/Animator.h"
#include "anim/Settings.h"
#include "anim/StageAnimator.h"
#include "core/configuration/CommonConfig.h"
#include "core/notifications/AppNotifications.h"
#include "core/logger/Log.h"
#include "core/notifications/NotificationCenter.h"
#include "screen/stage3d/StarlingEnv.h"
#include "display/DisplayHost.h"
#include "display/StatsDisplay.h"
#include "graphics/particles/ParticleRenderer.h"

namespace game {

StarlingService& StarlingService::instance() {
    static StarlingService service;
    return service;
}

void StarlingService::init(const Engine& engine) {
    if (inited_) throw std::logic_error("StarlingService is already inited");
    // Checked before the service is marked as inited, so a failed call can be repeated with a
    // valid engine.
    if (!engine.stage) throw std::invalid_argument("StarlingService: no stage");
    inited_ = true;
    engine_ = engine;
    juggler_ = std::make_shared<runtime::Juggler>();
    if (engine_.frameJuggler) engine_.frameJuggler->add(juggler_);
    if (engine_.host) engine_.host->setShowStats(CommonConfig::isDebug());
    if (engine_.nextFrameCalls) juggler_->add(engine_.nextFrameCalls);
    // The helpers of the display list run on the engine's frames.
    StarlingEnv::setJuggler(juggler_);
    // The renderer class holds this weakly, so it does not keep the juggler alive after a reset.
    ParticleRenderer::juggler = juggler_;
    touchInput_ = std::make_unique<gesture::DisplayTouchInput>(*engine_.stage, gestures_, -1);
    if (!anim::Settings::animator()->inited()) anim::initAnimator(*engine_.stage, juggler_);
    // An engine that is already up gets both startup steps at once, in this order.
    if (engine_.ready) {
        onRootCreated();
        onContextCreated();
    }
}

void StarlingService::onRootCreated() {
    // A repeated call is ignored and not counted, so it cannot advance the startup counter.
    if (root_ || !engine_.stage) return;
    root_ = std::make_shared<StarlingLayer>();
    engine_.stage->addChild(root_);
    if (temporaryRoot_) {
        // Scale set on the temporary layer carries over; its children then move from the front one
        // by one, which keeps their drawing order.
        root_->setScaleX(temporaryRoot_->scaleX());
        root_->setScaleY(temporaryRoot_->scaleY());
        while (temporaryRoot_->numChildren() > 0) root_->addChild(temporaryRoot_->getChildAt(0));
        temporaryRoot_.reset();
    }
    count();
}

void StarlingService::onContextCreated() {
    if (keepAwake) keepAwake();
    // Two events already counted mean startup is over, so this context is a new one.
    if (events_ >= 2) {
        Log::e("StarlingService", "The GPU context was made again; the application ends");
        if (exitApplication) exitApplication();
        else std::exit(0);
        return;
    }
    count();
}

void StarlingService::count() {
    ++events_;
    counter_ *= 2;
    // From a counter of 1, the first event gives 2 and the second 4, whichever comes first; later
    // doublings pass 4, so the notification goes out once.
    if (counter_ == 4) NotificationCenter::post(LayerManagerNotifications::ROOT_CREATED);
}

void StarlingService::setStageSize(double width, double height) {
    if (!engine_.stage) return;
    engine_.stage->setStageSize(static_cast<float>(width), static_cast<float>(height));
    // The statistics of debug builds sit at the bottom left.
    if (engine_.host)
        if (display::StatsDisplay* stats = engine_.host->statsDisplay()) {
            stats->setX(0);
            // With a height of 670 and a display 30 high, y is 640.
            stats->setY(static_cast<float>(height) - stats->height());
        }
}

void StarlingService::setViewPort(double width, double height) {
    if (!engine_.stage) return;
    engine_.stage->setViewPort(display::Rectangle(0, 0, static_cast<float>(width), static_cast<float>(height)));
}

display::DisplayObjectContainer& StarlingService::root() { return *sharedRoot(); }

std::shared_ptr<display::DisplayObjectContainer> StarlingService::sharedRoot() {
    if (root_) return root_;
    // This layer is dropped once the real root exists, so callers should ask for the root again
    // rather than keep the reference.
    if (!temporaryRoot_) temporaryRoot_ = std::make_shared<StarlingLayer>();
    return temporaryRoot_;
}

void StarlingService::reset() {
    touchInput_.reset();
    // Must run before the engine record is cleared below, which loses the pointer to the frame
    // juggler.
    if (engine_.frameJuggler && juggler_) engine_.frameJuggler->remove(juggler_.get());
    if (root_) root_->removeFromParent();
    root_.reset();
    temporaryRoot_.reset();
    juggler_.reset();
    engine_ = Engine{};
    // The counter has to restart at 1: doubling from 0 would never reach 4.
    counter_ = 1;
    events_ = 0;
    inited_ = false;
}

}  // namespace game
