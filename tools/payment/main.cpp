// velkaro-purchase-kill: kills a process that buys coin packs through the
// simulated store, again and again, and checks that each paid pack is
// credited exactly once over the next starts.
//   velkaro-purchase-kill [kills = 1000] [seed]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "PurchaseKillHarness.h"
#include "backend/mobile/emulator/LocalEmulatorServer.h"
#include "runtime/Files.h"

int main(int argc, char** argv) {
    const int kills = argc > 1 ? std::atoi(argv[1]) : 1000;
    const unsigned long long seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 20270101ULL;
    if (kills <= 0) {
        std::fprintf(stderr, "usage: velkaro-purchase-kill [kills > 0] [seed]\n");
        return 2;
    }
    const auto install = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    const auto folder = std::filesystem::temp_directory_path() / ("velkaro-purchase-kill-" + std::to_string(::getpid()));
    const game::PurchaseKillReport report =
        game::runPurchaseKillHarness(folder, install / game::LocalEmulatorServer::FIRST_START_PATH, kills, seed);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::printf("kills %d, packs paid %zu, %.1f ms a purchase\n", report.kills, report.packsIssued,
                double(report.purchaseUs) / 1000.0);
    if (!report.failure.empty()) {
        std::printf("FAILED: %s\n", report.failure.c_str());
        return 1;
    }
    std::printf("every paid pack was credited exactly once\n");
    return 0;
}
