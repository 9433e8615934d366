#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game_management/module/outside/IGameHUDView.h"
#include "mvc/IView.h"
#include "runtime/EventDispatcher.h"

namespace game::totem {

struct TotemGameBackgroundDataProvider;

// The totem scenery as its mediator drives it; it tells
// "StarlingTotemGameBackgroundViewEvent_START_ANIMATION_FINISHED" through `events()`.
class ITotemGameBackgroundView : public mvc::IView {
public:
    virtual void init(std::shared_ptr<TotemGameBackgroundDataProvider> provider) = 0;
    virtual void skipStartAnimation(const std::string& name) = 0;
    virtual void shake() = 0;
    virtual runtime::EventDispatcher& events() = 0;
};

// The overlay's titles, the tutorial's learning text and the mascot.
class ITotemGameOverlayView : public mvc::IView {
public:
    static constexpr const char* LABEL_OVERLAY_TYPE_BLACK = "BLACK";
    static constexpr const char* LABEL_OVERLAY_TYPE_YELLOW = "YELLOW";
    // Plays one title; `callback` when it has played.
    virtual void showTitleText(const std::string& text, const std::string& typeLabel, std::function<void()> callback) = 0;
    virtual void showLearningText(int32_t tutorialStep, const std::string& text, std::function<void()> clickCallback) = 0;
    virtual void hideLearningText() = 0;
    virtual void showLearningChameleon() = 0;
    virtual void hideLearningChameleon() = 0;
};

// The layer's place of the common HUD, shown once the deal has ended.
class ITotemGameHUDView : public mvc::IView, public IGameHUDView {
public:
    virtual void show() = 0;
    virtual void hide() = 0;
};

}  // namespace game::totem
