#include "runtime/Juggler.h"

#include <algorithm>

namespace runtime {

void Juggler::add(std::shared_ptr<IAnimatable> object) {
    if (!object || object.get() == this || contains(object.get())) return;
    objects_.push_back(std::move(object));
}

bool Juggler::remove(const IAnimatable* object) {
    for (auto& slot : objects_) {
        if (slot && slot.get() == object) {
            // Leave a hole so a running advance keeps its place; it is swept afterwards.
            slot.reset();
            return true;
        }
    }
    return false;
}

bool Juggler::contains(const IAnimatable* object) const {
    return object && std::any_of(objects_.begin(), objects_.end(),
                                 [object](const auto& o) { return o.get() == object; });
}

void Juggler::purge() {
    for (auto& slot : objects_) slot.reset();
}

std::size_t Juggler::size() const {
    return static_cast<std::size_t>(
        std::count_if(objects_.begin(), objects_.end(), [](const auto& o) { return o != nullptr; }));
}

void Juggler::advanceTime(double seconds) {
    elapsed_ += seconds;
    const std::size_t count = objects_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Hold a reference: the object may remove itself while it advances.
        std::shared_ptr<IAnimatable> object = objects_[i];
        if (object) object->advanceTime(seconds);
    }
    objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
}

}  // namespace runtime
