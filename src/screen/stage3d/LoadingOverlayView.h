#pragma once

#include <functional>
#include <map>
#include <memory>

#include "anim/MovieClip.h"
#include "screen/layers/DisplayContent.h"
#include "core/loading/LoadingOverlayState.h"
#include "display/DisplayObjectContainer.h"
#include "display/Mesh.h"
#include "tween/TweenManager.h"

namespace game {

class LayerManager;

// The view of the counted loading overlay: a black cover of the game area with
// the "LoadingAnimation" spinner, on the layer manager's overlay. It comes up
// at once and counts as shown after `showingDuration`; hiding fades the cover
// out over `hidingDuration` and tears it down. A hide that arrives while it is
// still showing waits for the show to end (unless `canInterruptShowing`); a
// later show cancels that waiting hide. The cover takes the taps while it is
// wanted; from the hide on they go through to the screen beneath.
class LoadingOverlayView : public ILoadingOverlayView {
public:
    static constexpr double SEE_THROUGH_ALPHA = 0.75;
    static constexpr double TRANSPARENT_CHANGE_TIME = 0.4;

    explicit LoadingOverlayView(LayerManager& layerManager);
    ~LoadingOverlayView() override;
    LoadingOverlayView(const LoadingOverlayView&) = delete;
    LoadingOverlayView& operator=(const LoadingOverlayView&) = delete;

    const LoadingOverlayState* state() const override { return state_; }
    void show() override;
    void hide() override;
    int addStatusListener(std::function<void()> listener) override;
    void removeStatusListener(int id) override;
    bool transparent() const override { return transparent_; }
    void setTransparent(bool transparent) override;

    bool isShowing() const { return state_ == LoadingOverlayState::SHOWING; }
    bool isShown() const { return state_ == LoadingOverlayState::SHOWN; }
    bool isHiding() const { return state_ == LoadingOverlayState::HIDING; }
    bool isHidden() const { return state_ == LoadingOverlayState::HIDDEN; }
    bool hideRequested() const { return hideRequested_; }
    const std::shared_ptr<display::Sprite>& container() const { return container_; }
    const std::shared_ptr<display::Quad>& background() const { return background_; }

    bool canInterruptShowing = false;
    double showingDuration = 0.75;
    double hidingDuration = 0.75;

private:
    void build();
    void tearDown();
    void setState(const LoadingOverlayState* state);
    double backgroundAlpha() const { return transparent_ ? SEE_THROUGH_ALPHA : 1.0; }
    anim::MovieClip* spinner() const;
    void killTweens();

    LayerManager& layerManager_;
    std::shared_ptr<tween::TweenManager> tweens_;
    std::shared_ptr<display::Sprite> container_;
    std::shared_ptr<display::Quad> background_;
    std::shared_ptr<anim::MovieClip> mc_;
    std::unique_ptr<DisplayContent> content_;
    const LoadingOverlayState* state_ = LoadingOverlayState::HIDDEN;
    std::map<int, std::function<void()>> listeners_;
    int nextListener_ = 0;
    bool hideRequested_ = false;
    bool transparent_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// A half-dark cover of the game area with a turning compass in its middle.
class PreloadingOverlay : public display::Sprite, public IDisplayContent {
public:
    PreloadingOverlay();
    std::vector<DisplayNode> contentList() override { return {starlingNode(sharedSelf())}; }
    // Disposes the overlay; the caller removes it from the overlay layer.
    void destroy() { dispose(); }
};

// The same cover while a store purchase runs.
class PurchaseOverlay : public PreloadingOverlay {};

// The compass picture packed with the application ("compass_png"), turning by
// about 5 degrees a frame about its centre while it is on the display list.
class PreloadingSprite : public display::Sprite {
public:
    static constexpr float STEP = 0.0873f;
    PreloadingSprite();
    // The shared texture; made from the packed picture on first use (a plain
    // disc when the picture cannot be read).
    static std::shared_ptr<display::Texture> texture();
    static void setTexture(std::shared_ptr<display::Texture> texture);
};

}  // namespace game
