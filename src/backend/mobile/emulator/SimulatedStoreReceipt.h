#pragma once

#include <optional>
#include <string>

#include "core/save/ISaveManager.h"

namespace game {

// The receipt the simulated store issues for one purchase, and its reading
// by the build's local server. A receipt names the store product and an
// order id drawn at random, sealed with a digest of both, so the local server
// can tell a receipt of this store for that product from a made-up or edited
// one; whether it was already credited is the server's own record.
//
// The seal proves nothing against a player who reads this code. What the
// local server trusts, as a real server trusts the store it asks, is the
// simulated store's own record of what it sold (`recordSale`, kept in the
// local save beside the store's owned purchases): a receipt whose order the
// store never sold, or sold for another product, is refused however well it
// is sealed.
struct SimulatedStoreReceipt {
    std::string productId;
    std::string orderId;

    // "velkaro-simulated-store:<product id>:<order id>:<seal>".
    std::string text() const;
    // A fresh receipt for the product with a random order id.
    static SimulatedStoreReceipt issue(const std::string& productId);
    // None unless the text is such a receipt with a matching seal.
    static std::optional<SimulatedStoreReceipt> read(const std::string& text);

    // The store's record of its sales: [{order, product}], the most recent MAX_SALES.
    static constexpr const char* SALES_KEY = "simulated_store_sales";
    static constexpr std::size_t MAX_SALES = 4096;
    // Writes the sale into the record (one write of the save).
    static void recordSale(ISaveManager& save, const SimulatedStoreReceipt& receipt);
    // True when the store sold this order for this product.
    static bool wasSold(const ISaveManager& save, const SimulatedStoreReceipt& receipt);
};

}  // namespace game
