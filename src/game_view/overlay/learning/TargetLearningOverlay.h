#pragma once

#include <functional>
#include <memory>
#include <string>

#include "display/Point.h"
#include "screen/layers/IDisplayContent.h"
#include "screen/stage3d/DestroyableSprite.h"

namespace game {

class LearningMessageOverlay;

// A lesson about one thing on the screen: the thing (the item) flies from its
// place to above the message card, turning one full turn, then the card comes
// up; on confirm or skip the card goes and the item flies back, and the
// callback of `show` runs once it is home. The overlay stands at the centre of
// the game area. Subclasses give the item, its start place and scale, the
// texts and whether the card may be skipped.
class TargetLearningOverlay : public DestroyableSprite, public IDisplayContent {
public:
    static constexpr double ANIMATION_DURATION = 1.25;
    // Where the item stands while the card shows, and its scale there.
    static constexpr float ITEM_SHOWN_Y = -150;
    static constexpr double ITEM_SHOWN_SCALE = 1.3;

    TargetLearningOverlay();
    ~TargetLearningOverlay() override;

    void show(std::function<void()> callback = nullptr);
    std::vector<DisplayNode> contentList() override;
    void destroy() override;

    const std::shared_ptr<display::DisplayObject>& item() const { return item_; }
    const std::shared_ptr<LearningMessageOverlay>& messageCard() const { return card_; }
    display::Point itemStartPlace() const { return startPlace_; }
    double itemStartScale() const { return startScaleValue_; }

protected:
    virtual bool skippable() const { return true; }
    virtual std::shared_ptr<display::DisplayObject> createItem();
    // In this overlay's coordinates, asked once the overlay stands in its place.
    virtual display::Point startPos() { return {0, 0}; }
    virtual double startScale() const { return 1; }
    virtual std::string title() const { return "Some title"; }
    virtual std::string text() const { return "Some message"; }
    // The item's scale over the card.
    virtual double shownScale() const { return ITEM_SHOWN_SCALE; }
    // Whether the card stands (unshown) during the item's flight in.
    virtual bool cardVisibleDuringFlight() const { return true; }
    // The buttons' labels by key.
    virtual std::string loc(const std::string& key) const { return key; }

private:
    void flyBack();

    std::shared_ptr<display::DisplayObject> item_;
    std::shared_ptr<LearningMessageOverlay> card_;
    std::function<void()> onHidden_;
    display::Point startPlace_;
    double startScaleValue_ = 1;
    bool confirmed_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
