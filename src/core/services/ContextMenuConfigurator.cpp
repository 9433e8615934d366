/*
 * Holds the custom menu entries and their owner in one process-wide state and sends the owner the
 * full list after each insertion. `init` must come before the first entry is added.
 */
#include "core/services/ContextMenuConfigurator.h"

#include <stdexcept>

#include "core/services/URLUtil.h"

namespace game {
namespace {
struct State {
    IContextMenuOwner* owner = nullptr;
    std::vector<std::shared_ptr<const ContextMenuItemData>> items;
};
State& state() {
    static State s;
    return s;
}
}  // namespace

void ContextMenuURLItemData::select() const { URLUtil::navToStringURL(url); }

// Existing entries are not sent here; a new owner receives them with the next insertion.
void ContextMenuConfigurator::init(IContextMenuOwner* owner) { state().owner = owner; }

void ContextMenuConfigurator::addItems(const std::vector<std::shared_ptr<const ContextMenuItemData>>& items) {
    // Each entry triggers its own update: three entries mean three calls to the owner.
    for (const auto& item : items) addItem(item);
}

void ContextMenuConfigurator::addItemAt(std::shared_ptr<const ContextMenuItemData> item, unsigned index) {
    // Tested before the owner, so an absent entry is ignored even before `init`.
    if (!item) return;
    State& s = state();
    if (!s.owner) throw std::logic_error(ERROR_INIT_MSG);
    // Clamps the position: with 3 entries, index 7 or END inserts at 3.
    const std::size_t at = std::min<std::size_t>(index, s.items.size());
    s.items.insert(s.items.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
    s.owner->setContextMenu(s.items);
}

const std::vector<std::shared_ptr<const ContextMenuItemData>>& ContextMenuConfigurator::items() {
    return state().items;
}

void ContextMenuConfigurator::reset() { state() = State{}; }

}  // namespace game
