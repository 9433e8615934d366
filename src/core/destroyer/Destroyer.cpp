/*
 * Keeps a list of undo steps and runs them from last to first. The listener and notification
 * methods wrap a registration in a child object and hand it to addChild. During a destroy pass
 * cursor_ marks the position reached, and removeChild corrects it when a child changes the list.
 * The missing list is what marks the destroyer as destroyed.
 */
#include "core/destroyer/Destroyer.h"

#include <algorithm>
#include <stdexcept>

#include "core/destroyer/EventListenerDestroyer.h"
#include "core/destroyer/NotificationObserverDestroyer.h"

namespace game {

void Destroyer::requireLive(const char* operation) const {
    if (!children_) throw std::logic_error(std::string("Destroyer::") + operation + " on a destroyed destroyer");
}

void Destroyer::addChild(std::shared_ptr<IDestroyable> child) {
    requireLive("addChild");
    if (!child) throw std::invalid_argument("Destroyer::addChild needs a child");
    children_->push_back(std::move(child));
}

void Destroyer::addEventListener(runtime::EventDispatcher& target, runtime::ListenerId listener) {
    addChild(std::make_shared<EventListenerDestroyer>(target, listener));
}

void Destroyer::addEventListener(const std::shared_ptr<runtime::EventDispatcher>& target,
                                 runtime::ListenerId listener) {
    addChild(std::make_shared<EventListenerDestroyer>(target, listener));
}

void Destroyer::addNotification(const std::string& key, NotificationObserver& observer, const std::string& method) {
    addChild(std::make_shared<NotificationObserverDestroyer>(key, observer, method));
}

void Destroyer::removeChild(IDestroyable* child, bool destroy) {
    requireLive("removeChild");
    if (!child || child == current_) return;  // the current child is being destroyed already
    std::shared_ptr<IDestroyable> keep;
    auto& list = *children_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == child; });
    if (it != list.end()) {
        const std::size_t position = std::size_t(it - list.begin());
        // Positions below cursor_ are still to be destroyed, and erasing one shifts the later ones
        // down. With the cursor at 3, removing position 1 makes it 2, so the next step lands on
        // the child that was at position 2.
        if (cursor_ && position < *cursor_) --*cursor_;
        // Keeps the child alive past the erase, since the raw pointer is still used for the
        // destroy call below.
        keep = std::move(*it);
        list.erase(it);
    }
    if (destroy) child->destroy();
}

void Destroyer::removeChild(const std::shared_ptr<IDestroyable>& child, bool destroy) {
    std::shared_ptr<IDestroyable> keep = child;  // the caller's pointer may live in the list
    removeChild(keep.get(), destroy);
}

void Destroyer::destroy() {
    if (!children_ || cursor_) return;  // destroyed already, or a pass is running
    // Resets the pass state on every exit, so a child that throws does not leave cursor_ set and
    // block later destroy calls.
    struct PassEnd {
        Destroyer& self;
        ~PassEnd() {
            self.cursor_.reset();
            self.current_ = nullptr;
        }
    } passEnd{*this};
    cursor_ = children_->size();
    while (*cursor_ > 0) {
        --*cursor_;
        // Own a reference here: the child's destroy may add children and reallocate the vector.
        std::shared_ptr<IDestroyable> child = (*children_)[*cursor_];
        current_ = child.get();
        child->destroy();
        current_ = nullptr;
    }
    children_.reset();
}

}  // namespace game
