#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "anim/MovieClip.h"
#include "core/destroyer/IDestroyable.h"
#include "display/DisplayObjectContainer.h"

// The prize wheel's strips: a base scroller that moves its slots round a
// period as its scroll position runs from FROM to TO, and the slot it moves.
namespace game::totem {

// Remainder of truncated division: the sign of `a` (negative or zero for a < 0).
double truncatedMod(double a, double m);

// One slot of a strip: an animation clip made by name (none when the art has
// no such clip), and where on the strip the slot stands.
class FortuneManagerItem : public display::Sprite {
public:
    explicit FortuneManagerItem(const std::string& clipName);
    const std::shared_ptr<anim::MovieClip>& item() const { return item_; }
    double offset() const { return offset_; }
    void setOffset(double offset) { offset_ = offset; }

private:
    std::shared_ptr<anim::MovieClip> item_;
    double offset_ = 0;
};

// The scroller: slots ITEM_MAX_WIDTH wide, STEP apart, in a period of
// LIMIT_MAX strip units, in a container sprite of its own added to the view.
// `start` runs the scroll position X from FROM to TO in TIME seconds (the tween
// library's default easing); every step of that scroll is an `update`, which
// places every slot and, once X has reached TO, ends the scroll and calls the
// finish callback.
class FortuneManager : public IDestroyable {
public:
    static constexpr int TIME = 5;
    struct Shape {
        int limitMax;
        int step;
        int itemMaxWidth;
        double containerX;
    };
    FortuneManager(display::DisplayObjectContainer& view, Shape shape);
    ~FortuneManager() override;
    FortuneManager(const FortuneManager&) = delete;
    FortuneManager& operator=(const FortuneManager&) = delete;

    const int LIMIT_MAX;
    const int STEP;
    const int ITEM_MAX_WIDTH;

    // Scales an item wider than ITEM_MAX_WIDTH down to it, adds it at
    // (STEP + ITEM_MAX_WIDTH) × index + offset and places it at once.
    virtual void addItem(std::shared_ptr<FortuneManagerItem> item, std::size_t index, double offset = 0);
    void start();
    void update();
    void setAnimationFinishCallback(std::function<void()> callback) { finish_ = std::move(callback); }
    int32_t toPoint() const { return to_; }
    void toPoint(int32_t to) { to_ = to; }
    void fromPoint(int32_t from) { from_ = from; }
    // Stops, kills the scroll, drops the slots and the callback.
    void destroy() override;

    bool started() const { return started_; }
    double position() const { return x_; }
    double lastX() const { return lastX_; }
    // The scroll position now (the scroll's tween sets it as it runs).
    void setPosition(double x) { x_ = x; }
    const std::vector<std::shared_ptr<FortuneManagerItem>>& items() const { return items_; }
    const std::shared_ptr<display::Sprite>& container() const { return container_; }

protected:
    // Where a slot stands at the scroll position now.
    virtual void positionItem(FortuneManagerItem& item) = 0;
    // The item joins the list and the container, and is placed at once.
    void join(std::shared_ptr<FortuneManagerItem> item);

private:
    std::shared_ptr<display::Sprite> container_;
    std::vector<std::shared_ptr<FortuneManagerItem>> items_;
    std::function<void()> finish_;
    double x_ = 0;
    double lastX_ = 0;
    int32_t from_ = 0;
    int32_t to_ = 0;
    bool started_ = false;
};

}  // namespace game::totem
