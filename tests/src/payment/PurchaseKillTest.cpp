// The store purchase's crash harness: a few hundred kills of a process that
// buys coin packs, at random instants between the store's success and the
// server's check; every pack paid is credited exactly once over the next starts.
#include <gtest/gtest.h>

#include "PurchaseKillHarness.h"
#include "backend/mobile/emulator/LocalEmulatorServer.h"
#include "platform/runtime/TempFolder.h"

using namespace game;

TEST(PurchaseKill, EveryPackPaidBeforeAKillIsCreditedExactlyOnce) {
    TempFolder tmp;
    const std::filesystem::path firstStart =
        std::filesystem::path(VELKARO_SOURCE_DIR) / LocalEmulatorServer::FIRST_START_PATH;
    const PurchaseKillReport report = runPurchaseKillHarness(tmp.path() / "store", firstStart, 200, 11);
    EXPECT_EQ(report.failure, "");
    EXPECT_EQ(report.kills, 200);
    EXPECT_GT(report.packsIssued, 0u) << "no pack was paid: the kills came too early to prove anything";
}
