#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

class IDialog;

// What the shop asks of the running sale: whether it runs, its own list of
// packs for a page of the shop, its own shop dialog and its sale dialog.
class IMarketSale {
public:
    virtual ~IMarketSale() = default;
    virtual bool isActive() const = 0;
    // None when the sale has no list for that page.
    virtual std::optional<std::vector<std::string>> getMarketProducts(const std::string& page) const = 0;
    // Null: the shop shows its own dialog.
    virtual std::shared_ptr<IDialog> createMarketDialog() = 0;
    virtual std::shared_ptr<IDialog> createSaleDialog() = 0;
};

}  // namespace game
