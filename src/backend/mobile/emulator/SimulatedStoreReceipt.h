#pragma once

#include <optional>
#include <string>

namespace game {

// The receipt the simulated store issues for one purchase, and its reading
// by the build's local server. A receipt names the store product and an
// order id drawn at random, sealed with a digest of both, so the local server
// can tell a receipt of this store for that product from a made-up or edited
// one; whether it was already credited is the server's own record.
//
// This proves nothing against a player who reads this code: it stands for a
// store's signature in a build that has no store.
struct SimulatedStoreReceipt {
    std::string productId;
    std::string orderId;

    // "velkaro-simulated-store:<product id>:<order id>:<seal>".
    std::string text() const;
    // A fresh receipt for the product with a random order id.
    static SimulatedStoreReceipt issue(const std::string& productId);
    // None unless the text is such a receipt with a matching seal.
    static std::optional<SimulatedStoreReceipt> read(const std::string& text);
};

}  // namespace game
