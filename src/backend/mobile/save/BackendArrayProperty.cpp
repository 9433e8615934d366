/*
 * Edits a saved list by copying the held one, changing the copy and handing it to setValue. The
 * held list is never changed in place, so a write that fails leaves it equal to what is stored.
 */
#include "backend/mobile/save/BackendArrayProperty.h"

namespace game {

BackendArrayProperty::BackendArrayProperty(std::string property, ISaveManager& save)
    : BackendArrayProperty(std::move(property), save, Form::Array) {}

// Lets a derived class choose the stored form, which the base constructor already needs while
// loading.
BackendArrayProperty::BackendArrayProperty(std::string property, ISaveManager& save, Form form)
    : BackendProperty(std::move(property), save, runtime::Json::array(), form) {}

void BackendArrayProperty::addItem(runtime::Json item) {
    runtime::Json list = value_.is_array() ? value_ : runtime::Json::array();
    list.push_back(std::move(item));
    setValue(std::move(list));
}

void BackendArrayProperty::removeItem(const runtime::Json& item) {
    if (!value_.is_array()) return;
    for (auto it = value_.begin(); it != value_.end(); ++it) {
        if (*it == item) {
            runtime::Json list = value_;
            // The iterator belongs to value_, so its offset is carried over to the copy: removing
            // a from [a, b, a] erases index 0 and leaves [b, a].
            list.erase(list.begin() + (it - value_.begin()));
            setValue(std::move(list));
            return;
        }
    }
}

void BackendArrayProperty::shift() {
    if (!value_.is_array() || value_.empty()) return;
    runtime::Json list = value_;
    list.erase(list.begin());
    setValue(std::move(list));
}

void BackendArrayProperty::pop() {
    if (!value_.is_array() || value_.empty()) return;
    runtime::Json list = value_;
    list.erase(list.end() - 1);
    setValue(std::move(list));
}

runtime::Json BackendArrayProperty::getItem(std::size_t id) const {
    if (!value_.is_array() || id >= value_.size()) return nullptr;
    return value_[id];
}

}  // namespace game
