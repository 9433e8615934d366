#pragma once

#include <limits>
#include <memory>
#include <vector>

#include "core/services/ContextMenuItemData.h"

namespace game {

// What shows the menu: the web build's page layer. It receives the whole list
// of custom entries after every change; which of the runtime's own entries
// stay is its concern.
class IContextMenuOwner {
public:
    virtual ~IContextMenuOwner() = default;
    virtual void setContextMenu(const std::vector<std::shared_ptr<const ContextMenuItemData>>& items) = 0;
};

// Fills the right-click menu of web builds.
class ContextMenuConfigurator {
public:
    static constexpr const char* ERROR_INIT_MSG = "You should invoke ContextMenuConfigurator.init mtd before using it";
    static constexpr unsigned END = std::numeric_limits<unsigned>::max();

    // The owner must outlive its use here (or be replaced by another `init`).
    static void init(IContextMenuOwner* owner);
    static void addItems(const std::vector<std::shared_ptr<const ContextMenuItemData>>& items);
    static void addItem(std::shared_ptr<const ContextMenuItemData> item) { addItemAt(std::move(item), END); }
    // Throws std::logic_error ERROR_INIT_MSG before `init`; an absent entry is
    // ignored; an index beyond the end appends.
    static void addItemAt(std::shared_ptr<const ContextMenuItemData> item, unsigned index = 0);
    static const std::vector<std::shared_ptr<const ContextMenuItemData>>& items();
    // Forgets the owner and the entries (tests).
    static void reset();
};

}  // namespace game
