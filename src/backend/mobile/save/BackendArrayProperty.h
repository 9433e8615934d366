#pragma once

#include <cstddef>

#include "backend/mobile/save/BackendProperty.h"

namespace game {

// A saved list under one key: each operation that changes it saves it.
// A stored value that is not a list reads as an empty list (with a warning).
class BackendArrayProperty : public BackendProperty {
public:
    BackendArrayProperty(std::string property, ISaveManager& save);

    // Appends the item.
    void addItem(runtime::Json item);
    // Removes the first item equal to `item`; nothing happens (and nothing is
    // saved) when there is none.
    void removeItem(const runtime::Json& item);
    // Remove the first or the last item; on an empty list nothing is saved.
    void shift();
    void pop();

    // The item at the index, or null past the end.
    runtime::Json getItem(std::size_t id) const;
    std::size_t itemsAmount() const noexcept { return value_.size(); }

protected:
    BackendArrayProperty(std::string property, ISaveManager& save, Form form);
};

}  // namespace game
