#pragma once

#include <functional>
#include <memory>

#include "core/destroyer/IDestroyable.h"

namespace game {

// Empties a list in place on its first destroy (any container with `clear()`).
class ListDestroyer : public IDestroyable {
public:
    template <typename List>
    explicit ListDestroyer(std::shared_ptr<List> list) : clear_([list = std::move(list)] { if (list) list->clear(); }) {}

    void destroy() override {
        auto clear = std::move(clear_);
        clear_ = nullptr;
        if (clear) clear();
    }

private:
    std::function<void()> clear_;
};

}  // namespace game
