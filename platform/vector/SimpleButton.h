#pragma once

#include <memory>

#include "vector/DisplayObject.h"

namespace vector {

// A button of four states: up, over (pointer above), down (pressed above) and the
// hit area (never drawn; the up state when absent). The button itself is the
// pointer target; its states are not.
class SimpleButton : public DisplayObject {
public:
    SimpleButton(std::shared_ptr<DisplayObject> up = nullptr, std::shared_ptr<DisplayObject> over = nullptr,
                 std::shared_ptr<DisplayObject> down = nullptr, std::shared_ptr<DisplayObject> hit = nullptr);

    const std::shared_ptr<DisplayObject>& upState() const { return up_; }
    const std::shared_ptr<DisplayObject>& overState() const { return over_; }
    const std::shared_ptr<DisplayObject>& downState() const { return down_; }
    const std::shared_ptr<DisplayObject>& hitTestState() const { return hit_; }
    void setUpState(std::shared_ptr<DisplayObject> s) { up_ = std::move(s); }
    void setOverState(std::shared_ptr<DisplayObject> s) { over_ = std::move(s); }
    void setDownState(std::shared_ptr<DisplayObject> s) { down_ = std::move(s); }
    void setHitTestState(std::shared_ptr<DisplayObject> s) { hit_ = std::move(s); }
    // A disabled button shows its up state and ignores the pointer.
    bool enabled() const { return enabled_; }
    void setEnabled(bool v);
    bool useHandCursor() const { return useHandCursor_; }
    void setUseHandCursor(bool v) { useHandCursor_ = v; }

    enum class State { Up, Over, Down };
    State state() const { return state_; }
    // The state object drawn now.
    DisplayObject* currentState() const;

    bool isInteractive() const override { return true; }
    Rectangle contentBounds() const override;
    bool hitContent(const Point& local) const override;
    void render(display::Painter& painter) override;
    void advanceFrame() override;

private:
    std::shared_ptr<DisplayObject> up_, over_, down_, hit_;
    bool enabled_ = true;
    bool useHandCursor_ = true;
    bool pointerOver_ = false;
    bool pressed_ = false;
    State state_ = State::Up;
    void updateState();
};

}  // namespace vector
