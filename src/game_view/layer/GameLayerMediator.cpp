#include "game_view/layer/GameLayerMediator.h"

#include "anim/Settings.h"
#include "anim/Animator.h"
#include "game_management/module/outside/OutsideServices.h"
#include "game_view/layer/GameLayer.h"
#include "runtime/Juggler.h"

namespace game {

GameLayerMediator::GameLayerMediator(mvc::Injector& injector)
    : view_(injector.getInstance<GameLayer>()), parallax_(injector.tryGetInstance<ICardsParallax>()) {}

void GameLayerMediator::initialize() {
    // A parallax that moves by time joins the shared animator, advanced from
    // its next tick on (a plain registration would wait for the display tree
    // to change); it produces offsets only once it is started (when the deal ends).
    animated_ = dynamic_cast<runtime::IAnimatable*>(parallax_.get());
    if (animated_ && anim::Settings::animator()) anim::Settings::animator()->resume(animated_);
}

void GameLayerMediator::destroy() {
    if (parallax_) {
        if (animated_ && anim::Settings::animator()) anim::Settings::animator()->remove(animated_);
        animated_ = nullptr;
        parallax_->destroy();
        parallax_.reset();
    }
    if (view_) {
        view_->destroy();
        view_.reset();
    }
}

}  // namespace game
