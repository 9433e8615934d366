#pragma once

#include "core/destroyer/IDestroyable.h"
#include "screen/layers/IDisplayContent.h"
#include "display/Rectangle.h"

namespace game {

// A fixed piece shown beside the game area, outside the layers; its rectangle
// (game coordinates) widens the game area. It takes no input while a dialog is open.
class LayerManagerComponent : public IDestroyable, public IDisplayContent {
public:
    LayerManagerComponent(DisplayNode view, const display::Rectangle& rect, bool isBottom = false)
        : view_(std::move(view)), rect_(rect), isBottom_(isBottom) {}

    void onDialogShown() { setInput(false); }
    void onDialogHiden() { setInput(true); }
    void destroy() override {
        view_.reset();
        rect_ = {};
    }

    const DisplayNode& view() const { return view_; }
    const display::Rectangle& rect() const { return rect_; }
    bool isBottom() const { return isBottom_; }
    std::vector<DisplayNode> contentList() override { return {view_}; }

private:
    void setInput(bool on) {
        if (auto o = asStarlingObject(view_)) o->setTouchable(on);
        if (auto c = std::dynamic_pointer_cast<vector::DisplayObjectContainer>(asClassicObject(view_))) {
            c->setMouseEnabled(on);
            c->setMouseChildren(on);
        }
    }
    DisplayNode view_;
    display::Rectangle rect_;
    bool isBottom_;
};

}  // namespace game
