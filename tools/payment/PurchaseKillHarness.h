#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace game {

// Proves that a coin pack paid in the store is credited exactly once, however
// the program ends between the store's success and the server's check.
//
// Each round starts a child process that runs the game's payment path (the
// simulated store, the store adapter, the payment service, the offline-first
// connection and the local server, on the local save in `folder`), logs in,
// and buys packs one after another. The parent kills it with SIGKILL at a
// random instant, then reads the save: the server's coins must equal the
// first-start coins plus one pack for each receipt the server has spent, no
// receipt spent twice. Every receipt the store ever held is noted. At the end
// a last child starts without being killed, checks what the store still
// holds, and ends; then every receipt the store issued must be spent, none
// held any more, and the coins must be exactly one pack per issued receipt.
struct PurchaseKillReport {
    int kills = 0;
    std::size_t packsIssued = 0;
    // The mean time of one purchase in a child, in microseconds.
    int64_t purchaseUs = 0;
    // Empty when every check held; else what failed first.
    std::string failure;
};

PurchaseKillReport runPurchaseKillHarness(const std::filesystem::path& folder,
                                          const std::filesystem::path& firstStartFile, int kills, uint64_t seed);

}  // namespace game
