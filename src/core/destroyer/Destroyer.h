#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/destroyer/IDestroyable.h"
#include "runtime/EventDispatcher.h"

namespace game {

class NotificationObserver;

// Everything registered on an owner's behalf goes in as a child; one `destroy`
// undoes it all, the last-added child first.
//
// A child's destroy may call back into its destroyer: removing or destroying
// itself does nothing, removing a child already destroyed just drops it, and
// destroying a child not yet reached destroys it at once and keeps it from being
// destroyed again. A child added during the pass is dropped with the list, not
// destroyed. Adding to or removing from a destroyed destroyer throws std::logic_error.
class Destroyer : public IDestroyable {
public:
    Destroyer() = default;
    ~Destroyer() override = default;
    Destroyer(const Destroyer&) = delete;
    Destroyer& operator=(const Destroyer&) = delete;

    void addChild(std::shared_ptr<IDestroyable> child);
    // Records the removal of a listener the caller has added itself.
    void addEventListener(runtime::EventDispatcher& target, runtime::ListenerId listener);
    void addEventListener(const std::shared_ptr<runtime::EventDispatcher>& target, runtime::ListenerId listener);
    // Records the removal of a subscription the caller has made itself.
    void addNotification(const std::string& key, NotificationObserver& observer, const std::string& method);
    // Empties `list` in place when the destroyer is destroyed.
    template <typename List>
    void addChildList(std::shared_ptr<List> list);

    // Takes the child out; with `destroy` also destroys it, even when it was not here.
    void removeChild(const std::shared_ptr<IDestroyable>& child, bool destroy = false);
    void removeChild(IDestroyable* child, bool destroy = false);
    void destroyChild(const std::shared_ptr<IDestroyable>& child) { removeChild(child, true); }
    void destroyChild(IDestroyable* child) { removeChild(child, true); }

    void destroy() override;

    bool isDestroyed() const noexcept { return !children_; }
    std::size_t size() const noexcept { return children_ ? children_->size() : 0; }

private:
    void requireLive(const char* operation) const;

    std::optional<std::vector<std::shared_ptr<IDestroyable>>> children_{std::in_place};
    std::optional<std::size_t> cursor_;
    IDestroyable* current_ = nullptr;
};

}  // namespace game

#include "core/destroyer/ListDestroyer.h"

template <typename List>
void game::Destroyer::addChildList(std::shared_ptr<List> list) {
    addChild(std::make_shared<ListDestroyer>(std::move(list)));
}
