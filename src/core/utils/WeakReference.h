#pragma once

#include <memory>

namespace game {

// Refers to an object without keeping it alive. `value()` is the object while it
// exists and nullptr once it has been destroyed. T offers `lifeToken()`, a weak
// handle that expires with the object (see LifeToken).
template <typename T>
class WeakReference {
public:
    WeakReference() = default;
    explicit WeakReference(T& object) : object_(&object), token_(object.lifeToken()) {}

    T* value() const noexcept { return token_.expired() ? nullptr : object_; }
    bool released() const noexcept { return token_.expired(); }
    // True when this refers to `object` and it is still alive.
    bool refersTo(const T* object) const noexcept { return object != nullptr && value() == object; }

private:
    T* object_ = nullptr;
    std::weak_ptr<const void> token_;
};

}  // namespace game
