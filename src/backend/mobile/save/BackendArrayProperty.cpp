#include "backend/mobile/save/BackendArrayProperty.h"

namespace game {

BackendArrayProperty::BackendArrayProperty(std::string property, ISaveManager& save)
    : BackendArrayProperty(std::move(property), save, Form::Array) {}

BackendArrayProperty::BackendArrayProperty(std::string property, ISaveManager& save, Form form)
    : BackendProperty(std::move(property), save, runtime::Json::array(), form) {}

void BackendArrayProperty::addItem(runtime::Json item) {
    if (!value_.is_array()) value_ = runtime::Json::array();
    value_.push_back(std::move(item));
    save();
}

void BackendArrayProperty::removeItem(const runtime::Json& item) {
    if (!value_.is_array()) return;
    for (auto it = value_.begin(); it != value_.end(); ++it) {
        if (*it == item) {
            value_.erase(it);
            save();
            return;
        }
    }
}

void BackendArrayProperty::shift() {
    if (!value_.is_array() || value_.empty()) return;
    value_.erase(value_.begin());
    save();
}

void BackendArrayProperty::pop() {
    if (!value_.is_array() || value_.empty()) return;
    value_.erase(value_.end() - 1);
    save();
}

runtime::Json BackendArrayProperty::getItem(std::size_t id) const {
    if (!value_.is_array() || id >= value_.size()) return nullptr;
    return value_[id];
}

}  // namespace game
