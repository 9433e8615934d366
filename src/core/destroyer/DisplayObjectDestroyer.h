#pragma once

#include <functional>
#include <memory>

#include "core/destroyer/IDestroyable.h"

namespace game {

// Removes a display object from its parent and disposes it on its first destroy.
// Works with any display object type that offers `removeFromParent()` and `dispose()`.
class DisplayObjectDestroyer : public IDestroyable {
public:
    template <typename DisplayObject>
    explicit DisplayObjectDestroyer(std::shared_ptr<DisplayObject> object)
        : undo_([object = std::move(object)] {
              if (!object) return;
              object->removeFromParent();
              object->dispose();
          }) {}

    void destroy() override {
        auto undo = std::move(undo_);
        undo_ = nullptr;
        if (undo) undo();
    }

private:
    std::function<void()> undo_;
};

}  // namespace game
