#include "map/StarlingMapIslandBgView.h"

#include "anim/MovieClip.h"
#include "screen/graphics/PreviewTextureProvider.h"
#include "screen/stage3d/SMovieClip.h"
#include "screen/stage3d/StarlingEnv.h"
#include "map/InteractiveObject.h"
#include "map/MapIslandViewDataContainer.h"
#include "map/MapServices.h"
#include "tween/TweenManager.h"

namespace game {

LimitedTaskQueue& StarlingMapIslandBgView::RM_LOADING_QUEUE() {
    static LimitedTaskQueue queue(2);
    return queue;
}

StarlingMapIslandBgView::StarlingMapIslandBgView(runtime::Json viewData, bool locked)
    : viewData_(std::move(viewData)), locked_(locked) {
    baseLayer_ = std::make_shared<display::Sprite>();
    addChild(baseLayer_);
    setupPreview();
}

StarlingMapIslandBgView::~StarlingMapIslandBgView() {
    alive_.reset();
    stopWaitingForPreview();
}

// Shows the preview of the current lock state: the image is made on the first
// texture and only swaps textures afterwards; without a texture the view waits
// for the provider to report that preview ready.
void StarlingMapIslandBgView::setupPreview() {
    PreviewTextureProvider* provider = MapServices::instance().islandPreview;
    if (!provider) return;
    const std::string id = PreviewTextureProvider::getPreviewIdByIsland(resourceName(), locked_);
    std::shared_ptr<display::Texture> texture = provider->getTexture(id);
    if (texture) {
        if (!preview_) {
            preview_ = std::make_shared<display::Image>(texture);
            preview_->setTouchable(false);
            preview_->setVisible(requestState_ != REQUESTED);
            baseLayer_->addChild(preview_);
        } else {
            preview_->setTexture(texture);
        }
        lastPreviewTextureId_ = id;
        return;
    }
    if (isWaitingPreviewTexture_) return;
    isWaitingPreviewTexture_ = true;
    std::weak_ptr<bool> alive = alive_;
    previewListener_ = provider->addReadyEventListener(
        [this, alive](runtime::Event& event) {
            if (alive.expired()) return;
            const std::string* ready = std::any_cast<std::string>(&event.data());
            const std::string current = PreviewTextureProvider::getPreviewIdByIsland(resourceName(), locked_);
            if (!ready || *ready != current) return;
            stopWaitingForPreview();
            setupPreview();
        },
        id);
}

void StarlingMapIslandBgView::stopWaitingForPreview() {
    if (!isWaitingPreviewTexture_) return;
    isWaitingPreviewTexture_ = false;
    if (PreviewTextureProvider* provider = MapServices::instance().islandPreview)
        if (previewListener_) provider->removeReadyEventListener(previewListener_);
    previewListener_ = 0;
}

std::string StarlingMapIslandBgView::resourceName() const { return viewData_.value("bad", std::string()); }

void StarlingMapIslandBgView::cancelDelay() {
    delayPending_ = false;
    ++delayToken_;
}

void StarlingMapIslandBgView::requestView(std::function<void()> callback) {
    cancelDelay();
    delayPending_ = true;
    delayedCallback_ = std::move(callback);
    const uint64_t token = delayToken_;
    std::weak_ptr<bool> alive = alive_;
    auto tweens = StarlingEnv::tweens();
    if (!tweens) {
        fire();
        return;
    }
    tweens->delayedCall(REQUEST_DELAY, [this, alive, token] {
        if (alive.expired() || token != delayToken_ || !delayPending_) return;
        fire();
    });
}

void StarlingMapIslandBgView::fire() {
    delayPending_ = false;
    isRequesting_ = true;
    if (locked_) {
        isRequesting_ = false;
        delayedCallback_ = nullptr;
        return;
    }
    requestHandler_ = std::move(delayedCallback_);
    switch (requestState_) {
        case NO_REQUESTED: {
            requestState_ = REQUESTING_RESOURCE;
            std::weak_ptr<bool> alive = alive_;
            const std::string name = resourceName();
            resLoadingTaskId_ = RM_LOADING_QUEUE().addTask(
                [name](LimitedTaskQueue::Resolve resolve, LimitedTaskQueue::Reject) {
                    auto& load = MapServices::instance().loadResource;
                    if (load)
                        load(name, resolve);
                    else
                        resolve();
                },
                [this, alive] {
                    if (!alive.expired()) onResourceLoaded();
                });
            break;
        }
        case REQUESTED:
            if (requestHandler_) requestHandler_();
            break;
        default: break;
    }
}

void StarlingMapIslandBgView::onResourceLoaded() {
    resLoadingTaskId_ = 0;
    auto& services = MapServices::instance();
    if (needToFreeView_) {
        needToFreeView_ = false;
        if (services.disposeResource) services.disposeResource(resourceName());
        requestState_ = NO_REQUESTED;
        return;
    }
    requestState_ = REQUESTING_TEXTURE;
    std::weak_ptr<bool> alive = alive_;
    auto built = [this, alive] {
        if (!alive.expired()) onAtlasBuilt();
    };
    if (services.createAtlas)
        services.createAtlas(resourceName(), built);
    else
        built();
}

void StarlingMapIslandBgView::onAtlasBuilt() {
    auto& services = MapServices::instance();
    if (needToFreeView_) {
        needToFreeView_ = false;
        requestState_ = NO_REQUESTED;
        if (services.disposeResource) services.disposeResource(resourceName());
        return;
    }
    requestState_ = REQUESTED;
    isRequesting_ = false;
    if (!locked_) buildClip();
    if (auto handler = requestHandler_) handler();
}

void StarlingMapIslandBgView::buildClip() {
    if (mc_) return;
    mc_ = SMovieClip::create(MapIslandViewDataContainer::backgroundClipName(resourceName()), false);
    if (!mc_) return;
    // The clip lies beneath the preview, which it hides.
    baseLayer_->addChildAt(mc_, preview_ ? std::max(0, baseLayer_->getChildIndex(preview_.get())) : 0);
    if (preview_) preview_->setVisible(false);
    anim::MovieClip* island = mc_->clip("island");
    if (island)
        if (auto* routes = island->part("routesContainer"))
            routesContainer_ = std::dynamic_pointer_cast<display::DisplayObjectContainer>(routes->sharedSelf());
    if (routesContainer_ && onRoutesContainerCreated) onRoutesContainerCreated(routesContainer_);
    // Only the island's decor takes touches.
    for (int i = 0; i < mc_->numChildren(); ++i) {
        auto child = mc_->getChildAt(i);
        if (child->name() != "island" && child->name() != "water") child->setTouchable(false);
    }
    // Decor clips with a content part become tappable objects, configured by the island's document.
    const runtime::Json settings = viewData_.contains("interactive") ? viewData_["interactive"] : runtime::Json();
    for (const char* holderName : {"island", "water"}) {
        anim::MovieClip* holder = mc_->clip(holderName);
        if (!holder) continue;
        for (int i = 0; i < holder->numChildren(); ++i) {
            auto child = holder->getChildAt(i);
            if (child->name() == "routesContainer") continue;
            auto decor = std::dynamic_pointer_cast<anim::MovieClip>(child);
            if (!decor || !decor->part("content")) {
                child->setTouchable(false);
                continue;
            }
            std::optional<InteractiveObjectConfig> config;
            if (settings.is_object() && !child->name().empty() && settings.contains(child->name()))
                config = InteractiveObjectConfig::fromObject(settings[child->name()]);
            auto object = InteractiveObject::wrap(decor, config);
            // Mended: settings whose random part misses a key have no random part, so no automation.
            if (config && config->enabled && config->random)
                object->setAutomation(std::make_unique<InteractiveAutomationController>(*config->random));
        }
    }
    if (isPaused_)
        mc_->stop(true);
    else
        mc_->play(true);
}

void StarlingMapIslandBgView::freeClip() {
    if (routesContainer_) {
        if (onRoutesContainerRemoving) onRoutesContainerRemoving(routesContainer_);
        routesContainer_.reset();
    }
    if (mc_) {
        mc_->removeFromParent(true);
        mc_.reset();
    }
    requestHandler_ = nullptr;
}

void StarlingMapIslandBgView::freeView() {
    cancelDelay();
    auto& services = MapServices::instance();
    switch (requestState_) {
        case NO_REQUESTED:
        case REQUESTED:
            requestState_ = NO_REQUESTED;
            freeClip();
            if (services.disposeResource) services.disposeResource(resourceName());
            if (preview_) {
                preview_->setVisible(true);
                preview_->setAlpha(1);
            }
            setupPreview();
            break;
        case REQUESTING_RESOURCE:
            if (RM_LOADING_QUEUE().cancelTask(resLoadingTaskId_)) {
                resLoadingTaskId_ = 0;
                requestState_ = NO_REQUESTED;
            } else if (!services.cancelResourceLoading || services.cancelResourceLoading(resourceName())) {
                requestState_ = NO_REQUESTED;
                const int id = resLoadingTaskId_;
                resLoadingTaskId_ = 0;
                RM_LOADING_QUEUE().removeTask(id);
            } else {
                needToFreeView_ = true;
            }
            break;
        case REQUESTING_TEXTURE: needToFreeView_ = true; break;
    }
    isRequesting_ = false;
}

void StarlingMapIslandBgView::play() {
    isPaused_ = false;
    if (mc_) mc_->play(true);
}

void StarlingMapIslandBgView::pause() {
    isPaused_ = true;
    if (mc_) mc_->stop(true);
}

void StarlingMapIslandBgView::lock() {
    if (locked_) return;
    locked_ = true;
    freeView();
    // The locked picture also replaces the other while a load is still finishing.
    setupPreview();
}

void StarlingMapIslandBgView::unlock() {
    if (!locked_) return;
    locked_ = false;
    if (!isRequesting_) requestView();
    setupPreview();
}

void StarlingMapIslandBgView::dispose() {
    cancelDelay();
    stopWaitingForPreview();
    freeClip();
    if (preview_) preview_->setVisible(true);
    if (resLoadingTaskId_) RM_LOADING_QUEUE().removeTask(resLoadingTaskId_);
    resLoadingTaskId_ = 0;
    onRoutesContainerCreated = nullptr;
    onRoutesContainerRemoving = nullptr;
    alive_.reset();
    display::Sprite::dispose();
}

}  // namespace game
