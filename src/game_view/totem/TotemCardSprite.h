#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "core/destroyer/Destroyer.h"
#include "display/DisplayObjectContainer.h"
#include "game_management/module/totem/TotemGameData.h"
#include "screen/stage3d/DestroyableSprite.h"

namespace game::totem {

// One card of the totem field: its back, its face under it and the hover
// highlight. A face-down card carries a placeholder Coins face of 25 until it
// is opened. A touch sends the bubbling "StarlingTotemCardClickedEventCARD_CLICKED"
// with the card's id (int32_t) as data.
class TotemCardSprite : public DestroyableSprite {
public:
    explicit TotemCardSprite(uint32_t id);
    // Sets up the touch handler (once the sprite is owned by a shared pointer).
    void init();
    void setFront(const CardData& card);
    void playFrontAnimation(std::function<void()> callback = {});
    void flipOver(double delay = 0);
    void open();
    void close();
    // No more touches, and no more highlight.
    void lock();
    void destroy() override;

    uint32_t id() const { return id_; }
    bool isUpTurned() const { return upTurned_; }
    bool isFlippedOver() const { return flippedOver_; }
    const std::shared_ptr<display::DisplayObject>& front() const { return front_; }
    const std::shared_ptr<display::DisplayObject>& back() const { return back_; }
    const std::shared_ptr<display::DisplayObject>& highlight() const { return highlight_; }

private:
    void setUp(bool up);

    uint32_t id_;
    std::shared_ptr<display::DisplayObject> highlight_;
    std::shared_ptr<display::DisplayObject> front_;
    std::shared_ptr<display::DisplayObject> back_;
    std::function<void()> removeTouch_;
    Destroyer destroyer_;
    bool flippedOver_ = false;
    bool upTurned_ = false;
    bool destroyed_ = false;
};

// The eleven cards in rows of 4, 3 and 4, their deal and their fall.
class TotemGameFieldCardsView : public DestroyableSprite {
public:
    static constexpr std::size_t CARDS = 11;
    static constexpr double GAP = 20;
    void prepare();
    void showStartAnimation(std::function<void()> callback);
    void openCard(int32_t cardId, const CardData& card, std::function<void()> callbackEndAnimation);
    void showLooseAnimation(std::function<void()> callback = {});
    void lockAll();
    void destroy() override;
    const std::vector<std::shared_ptr<TotemCardSprite>>& cards() const { return cards_; }
    // The cards' backs as they stand once dealt (at their rest places, full size), in `space`;
    // empty before `prepare`.
    display::Rectangle restingBounds(const display::DisplayObject* space) const;
    // Where a card rests: column and row by id, for a card of that size.
    static std::pair<double, double> restPlace(std::size_t id, double width, double height);

private:
    std::vector<std::shared_ptr<TotemCardSprite>> cards_;
    std::vector<std::pair<double, double>> rest_;
    int loopChannel_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game::totem
