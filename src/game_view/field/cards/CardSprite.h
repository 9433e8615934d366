#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "screen/stage3d/DestroyableSprite.h"
#include "display/ColorMatrixFilter.h"
#include "display/DisplayObjectContainer.h"
#include "display/Point.h"
#include "game_management/game/core/cards/Card.h"

namespace game {

// The darkening of a face-down card after the flip-over booster: the usual
// colour adjustment with brightness −50, contrast +12, saturation and hue 0.
class FlipOverFilter : public display::ColorMatrixFilter {
public:
    FlipOverFilter();
};

// One model card on the screen: a face, an optional back, an optional overlay
// on the face and a hover glow. It turns face up and down, darkens its face
// after the flip-over booster, shakes when a play is refused and reports a tap
// as a bubbling "CardClickedEventCARD_CLICKED" with the card's id. It never
// calls the model.
//
// Kinds supply their face, overlay and back through the three hooks; since a
// base cannot reach a kind's overrides while it is being constructed, sprites
// are made with `make`, which constructs and then runs `init` (face, overlay,
// back, glow, place, first turn, touch handlers).
class CardSprite : public DestroyableSprite {
public:
    template <typename T, typename... Args>
    static std::shared_ptr<T> make(const CardPtr& card, Args&&... args) {
        auto sprite = std::make_shared<T>(card, std::forward<Args>(args)...);
        sprite->init();
        return sprite;
    }

    explicit CardSprite(CardPtr card);
    ~CardSprite() override;

    void disableHighlight();
    void open() { turn(true); }
    void close() { turn(false); }
    // The flip-over booster: from now on a face-down card shows its face darkened.
    void flipOver(double delay = 0);
    void setOverlayVisible(bool value);
    // The refusal shake; nothing while any tween of the sprite runs or waits.
    void shake();
    void destroy() override;
    void dispose() override;

    bool isUpTurned() const { return isUpTurned_; }
    uint32_t id() const { return id_; }
    virtual void update(const Card& card) {}
    virtual void onRemoved() {}
    virtual void setInDeckProperties() {}
    display::Point position() const { return {x(), y()}; }
    bool isInDeck() const { return isInDeck_; }
    virtual void setInDeck(bool value) { isInDeck_ = value; }
    bool flippedOver() const { return flippedOver_; }

    const std::shared_ptr<display::Sprite>& back() const { return back_; }
    const std::shared_ptr<display::Sprite>& front() const { return front_; }
    const std::shared_ptr<display::Sprite>& frontOverlay() const { return frontOverlay_; }
    const std::shared_ptr<display::Sprite>& highlightSprite() const { return highlightSprite_; }
    const CardPtr& card() const { return card_; }

    // The hover handlers, as the touch handler calls them.
    void rollOverHandler();
    void rollOutHandler();

protected:
    virtual std::shared_ptr<display::Sprite> createBackSprite();
    virtual std::shared_ptr<display::Sprite> createFrontOverlay() { return nullptr; }
    virtual void clickHandler();
    virtual std::shared_ptr<display::Sprite> createFrontSprite(const Card& card);
    virtual void turn(bool up, bool firstTime = false);
    // Runs after the base construction: the place for a kind's own start.
    virtual void afterInit() {}

    // A new clip of the named animation, stopped; throws when it does not exist.
    static std::shared_ptr<display::Sprite> clip(const std::string& name);

    std::shared_ptr<display::Sprite> back_;
    std::shared_ptr<display::Sprite> front_;
    std::shared_ptr<display::Sprite> highlightSprite_;
    std::shared_ptr<display::Sprite> frontOverlay_;
    bool flippedOver_ = false;
    bool isUpTurned_ = false;
    uint32_t id_ = 0;
    CardPtr card_;

private:
    void init();
    void darkenFront(bool dark);

    bool isInDeck_ = false;
    std::function<void()> removeTouchListeners_;
    bool highlightDisabled_ = false;
};

using CardSpritePtr = std::shared_ptr<CardSprite>;

}  // namespace game
