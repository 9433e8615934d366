#include "game_view/background/GameBackgroundMediator.h"

#include "game_management/game/events/RoundEvents.h"

namespace game {

GameBackgroundMediator::GameBackgroundMediator(mvc::Injector& injector)
    : RoundMediator(injector),
      view_(injector.getInstance<StarlingGameBackgroundView>()),
      provider_(injector.tryGetInstance<GameBackgroundDataProvider>()) {}

void GameBackgroundMediator::initialize() {
    // The scenery moves against the round's device-motion parallax, the one
    // that moves the card layers; a context may map a scenery source of its own.
    std::shared_ptr<ISceneryParallax> parallax;
    if (injector_.hasMapping<ICardsParallax>())
        parallax = std::dynamic_pointer_cast<ISceneryParallax>(injector_.tryGetInstance<ICardsParallax>());
    if (!parallax && injector_.hasMapping<ISceneryParallax>()) parallax = injector_.tryGetInstance<ISceneryParallax>();
    if (parallax) view_->setParallax(parallax);
    auto startAnimation = [this] { return provider_ && provider_->startAnimation() ? *provider_->startAnimation() : std::string(); };
    listenBus(GameBackgroundViewEvent::COULD_INIT_BACKGROUND, [this](runtime::Event&) { view_->init(provider_); }, true);
    listenBus(GameBackgroundViewEvent::COULD_START_ANIMATION,
              [this, startAnimation](runtime::Event&) { view_->playStartAnimation(startAnimation()); }, true);
    listenBus(GameBackgroundViewEvent::SKIP_START_ANIMATION,
              [this, startAnimation](runtime::Event&) { view_->skipStartAnimation(startAnimation()); }, true);
    listenBus(GameBackgroundViewEvent::SHAKE_ANIMATION, [this](runtime::Event&) { view_->shake(); });
    for (const char* type : {StarlingGameBackgroundViewEvent::BACKGROUND_INITED,
                             StarlingGameBackgroundViewEvent::START_ANIMATION_FINISHED})
        listenOn(*view_, type, [this](runtime::Event& event) {
            GameBackgroundViewEvent converted(event.type());
            dispatchOnBus(converted);
        }, true);
}

void GameBackgroundMediator::destroy() {
    RoundMediator::destroy();
    view_.reset();
}

}  // namespace game
