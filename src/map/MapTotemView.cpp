#include "map/MapTotemView.h"

#include "core/logger/Log.h"
#include "screen/stage3d/SMovieClip.h"
#include "graphics/particles/ParticlesLookup.h"
#include "screen/stage3d/StarlingEnv.h"
#include "map/MapClipUtils.h"
#include "map/MapServices.h"
#include "tween/TweenManager.h"

namespace game {

MapTotemView::MapTotemView(std::function<void()> onTotemHandler) {
    mc_ = SMovieClip::create(TIMELINE, false);
    animator_ = std::make_unique<AnimatorTool>();
    if (!mc_) return;
    addChild(mc_);
    btn_ = std::make_unique<GameButton>(mc_, "content", false);
    btn_->setSelectHandler([handler = std::move(onTotemHandler)] {
        if (handler) handler();
    });
    if (auto* content = mc_->clip("content"))
        if (auto* particles = dynamic_cast<display::DisplayObjectContainer*>(content->part("particles")))
            for (int i = 0; i < particles->numChildren(); ++i) particles->getChildAt(i)->setVisible(false);
}

MapTotemView::~MapTotemView() { alive_.reset(); }

void MapTotemView::show(std::function<void()> callback) {
    if (btn_) btn_->setEnabled(false);
    auto content = sharedClipOf(mc_.get(), "content");
    auto body = sharedClipOf(content.get(), "body");
    auto& services = MapServices::instance();
    if (!content || services.totemAnimationShown) {
        if (content) content->gotoAndStop("idle");
        if (body) body->gotoAndStop("idle");
        idle();
        if (callback) callback();
        return;
    }
    services.totemAnimationShown = true;
    std::weak_ptr<bool> alive = alive_;
    if (auto tweens = StarlingEnv::tweens())
        tweens->delayedCall(0.1, [alive] {
            if (alive.expired()) return;
            if (auto& play = MapServices::instance().playSound) play("totem_appear_1_mp3");
        });
    try {
        particles_ = std::make_unique<ParticlesLookup>(content, "mapTotem", "particles");
        particles_->update();
        particles_->setAutoTracking(true);
    } catch (const std::exception& e) {
        Log::w("MapTotemView", std::string("no totem particles: ") + e.what());
        particles_.reset();
    }
    animator_->playFromTo(content, 1, std::string("idle"), [this, alive, callback] {
        if (alive.expired()) return;
        if (particles_) particles_->destroy();
        particles_.reset();
        idle();
        if (callback) callback();
    });
    if (body) animator_->playFromTo(body, 1, std::string("idle"));
}

void MapTotemView::idle() {
    if (btn_) btn_->setEnabled(true);
    auto content = sharedClipOf(mc_.get(), "content");
    if (!content) return;
    animator_->loop(content, std::string("idle"), content->getFrameByLabel("activate") - 1);
    if (auto body = sharedClipOf(content.get(), "body"))
        animator_->loop(body, std::string("idle"), body->getFrameByLabel("activate") - 1);
}

void MapTotemView::activate(std::function<void()> callback) {
    if (btn_) btn_->setEnabled(false);
    auto content = sharedClipOf(mc_.get(), "content");
    if (!content) {
        if (callback) callback();
        return;
    }
    animator_->playFromTo(content, std::string("activate"), content->totalFrames(), std::move(callback));
    if (auto body = sharedClipOf(content.get(), "body"))
        animator_->playFromTo(body, std::string("activate"), body->totalFrames());
}

void MapTotemView::play() { animator_->resumeAll(); }
void MapTotemView::pause() { animator_->pauseAll(); }

void MapTotemView::dispose() {
    alive_.reset();
    if (particles_) particles_->destroy();
    particles_.reset();
    if (animator_) animator_->destroy();
    if (btn_) btn_->destroy();
    btn_.reset();
    mc_.reset();
    display::Sprite::dispose();
}

}  // namespace game
