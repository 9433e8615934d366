#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "anim/MovieClip.h"
#include "core/destroyer/IDestroyable.h"
#include "screen/layers/IDisplayContent.h"
#include "display/DisplayObjectContainer.h"
#include "display/Mesh.h"
#include "display/Rectangle.h"

namespace game {

// A view that puts one display object in the spotlight.
class ISelectionView : public IDestroyable {
public:
    virtual void setTarget(std::shared_ptr<display::DisplayObject> target) = 0;
    virtual const std::shared_ptr<display::DisplayObject>& target() const = 0;
    // The area the arrow points at instead of the whole target, in global coordinates.
    virtual void setArrowTarget(std::optional<display::Rectangle> globalBounds) = 0;
};

// A spotlight: dims the whole game area, lifts the target out of its place
// into a layer above the dimming (at the same place on the screen) and points
// a bouncing arrow at it. It is up exactly while a target is set; the target
// goes back to its old parent, at the same screen place, when the target is
// cleared or the selection destroyed.
class ShadowSwapLayerSelection : public ISelectionView, public IDisplayContent {
public:
    static constexpr float ARROW_PADDING_X = -3;
    static constexpr float ARROW_PADDING_Y = -70;

    explicit ShadowSwapLayerSelection(double alpha = 0.7, double fadeIn = 0.4);
    ~ShadowSwapLayerSelection() override;

    // Throws std::logic_error "Could not use after destroy" once destroyed.
    void setTarget(std::shared_ptr<display::DisplayObject> target) override;
    const std::shared_ptr<display::DisplayObject>& target() const override { return target_; }
    void setArrowTarget(std::optional<display::Rectangle> globalBounds) override;

    double shadowAlpha() const { return shadowAlpha_; }
    void setShadowAlpha(double value);
    double fadeDuration() const { return fadeDuration_; }
    void setFadeDuration(double value) { fadeDuration_ = value < 0 ? 0 : value; }
    uint32_t shadowColor() const { return shadow_->color(); }
    void setShadowColor(uint32_t color) { shadow_->setColor(color); }

    std::vector<DisplayNode> contentList() override;
    void destroy() override;

    display::Sprite& view() { return *view_; }
    display::Quad& shadow() { return *shadow_; }
    anim::MovieClip* arrow() const { return arrow_.get(); }
    bool shown() const { return shown_; }

private:
    void show();
    void hide();
    void placeArrow();

    std::shared_ptr<display::Sprite> view_;
    std::shared_ptr<display::Quad> shadow_;
    std::shared_ptr<display::Sprite> container_;
    std::shared_ptr<anim::MovieClip> arrow_;
    std::shared_ptr<display::DisplayObject> target_;
    std::weak_ptr<display::DisplayObjectContainer> originalContainer_;
    int originalIndex_ = -1;
    std::optional<display::Rectangle> arrowTarget_;
    double shadowAlpha_;
    double fadeDuration_;
    bool shown_ = false;
    bool destroyed_ = false;
};

}  // namespace game
