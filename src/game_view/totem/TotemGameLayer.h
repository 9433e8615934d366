#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "anim/MovieClip.h"
#include "core/destroyer/Destroyer.h"
#include "game_management/module/outside/IGameLayer.h"
#include "game_management/module/totem/TotemModuleServices.h"
#include "game_view/totem/TotemGameViewsContract.h"
#include "mvc/IView.h"
#include "screen/layers/AbstractLayer.h"
#include "screen/stage3d/DestroyableSprite.h"

namespace game {
class LearningHeaderOverlay;
class LearningChameleonView;
}

namespace game::totem {

class TotemGameFieldCardsView;

// The totem scenery: the background clip of the round's document, started in
// its skipped form, then idling; it stands still under dialogs and can shake.
class TotemGameBackgroundView : public DestroyableSprite, public ITotemGameBackgroundView {
public:
    void init(std::shared_ptr<TotemGameBackgroundDataProvider> provider) override;
    void playStartAnimation(const std::string& name);
    void skipStartAnimation(const std::string& name) override;
    void shake() override;
    void pause();
    void unpause();
    runtime::EventDispatcher& events() override { return *this; }
    void destroy() override;
    const std::shared_ptr<anim::MovieClip>& clip() const { return clip_; }

private:
    void playTo(int frame);
    void enterIdle();
    void finished();
    std::shared_ptr<TotemGameBackgroundDataProvider> provider_;
    std::shared_ptr<anim::MovieClip> clip_;
    double defaultX_ = 0, defaultY_ = 0;
    Destroyer destroyer_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The titles, the tutorial's learning text and the mascot, over the field.
class TotemGameOverlayView : public DestroyableSprite, public ITotemGameOverlayView {
public:
    TotemGameOverlayView();
    // The cards the tutorial's text plate leaves clear.
    void keepClearOf(std::weak_ptr<TotemGameFieldCardsView> cards);
    void showTitleText(const std::string& text, const std::string& typeLabel, std::function<void()> callback) override;
    void showLearningText(int32_t tutorialStep, const std::string& text, std::function<void()> clickCallback) override;
    void hideLearningText() override;
    void showLearningChameleon() override;
    void hideLearningChameleon() override;
    void destroy() override;
    bool playsTitle() const { return title_ != nullptr; }

private:
    std::shared_ptr<display::Sprite> hints_;
    // Stands in for the tutorial's learning text overlay until that exists.
    std::shared_ptr<LearningHeaderOverlay> learningText_;
    std::shared_ptr<LearningChameleonView> mascot_;
    std::shared_ptr<anim::MovieClip> title_;
    Destroyer destroyer_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The layer's place of the common HUD.
class TotemGameHUDView : public DestroyableSprite, public ITotemGameHUDView {
public:
    bool isVisible() const override { return visible(); }
    void show() override;
    void hide() override;
};

// A fog over the scenery by the time of day: "day" 0.5 opaque, "sunset" and
// "night" 0.4, faded in after 3.5 s over 3.5 s. The scenery has a place for it
// that this build leaves empty: nothing constructs it in a round.
class TotemGameFogView : public DestroyableSprite {
public:
    explicit TotemGameFogView(const std::string& dayTime);
    void show();
    double targetAlpha() const { return targetAlpha_; }
    void destroy() override;

private:
    std::shared_ptr<anim::MovieClip> fog_;
    double targetAlpha_ = 0.5;
};

// The round's full-screen layer: the scenery, the field, the HUD's place and
// the overlay, bottom to top. Never kept on the layer back-stack.
class TotemGameLayer : public AbstractLayer, public IGameLayer, public mvc::IView {
public:
    TotemGameLayer();
    void onDialogShown() override;
    void onDialogHided() override;
    bool storeToStack() override { return false; }
    std::string layerName() const override { return "TotemGameLayer"; }
    void destroy() override;
    std::vector<std::shared_ptr<mvc::IView>> views() const override { return views_; }
    WatchId watch(ViewListener added, ViewListener removed) override;
    void unwatch(WatchId) override {}
    void forEachView(const ViewListener& visit) const override;
    template <typename V>
    std::shared_ptr<V> findView() const {
        for (const auto& v : views_)
            if (auto t = std::dynamic_pointer_cast<V>(v)) return t;
        return nullptr;
    }

private:
    std::shared_ptr<TotemGameBackgroundView> background_;
    std::vector<std::shared_ptr<mvc::IView>> views_;
    WatchId nextWatch_ = 0;
    bool destroyed_ = false;
};

class TotemGameLayerMediator;

// The totem round's layer and the pairing of its views with their mediators.
class TotemGameViews : public ITotemGameViews {
public:
    std::shared_ptr<IGameLayer> createTotemGameLayer() override;
    void mapMediators(mvc::MediatorMap& map) override;
};

}  // namespace game::totem
