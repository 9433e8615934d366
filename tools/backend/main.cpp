// velkaro-queue-kill: kills a process that fills the send queue, again and
// again, and checks after each kill that the saved queue lost nothing.
//   velkaro-queue-kill [kills = 5000] [seed]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "QueueKillHarness.h"

int main(int argc, char** argv) {
    const int kills = argc > 1 ? std::atoi(argv[1]) : 5000;
    const unsigned long long seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 20261231ULL;
    if (kills <= 0) {
        std::fprintf(stderr, "usage: velkaro-queue-kill [kills > 0] [seed]\n");
        return 2;
    }
    const auto folder = std::filesystem::temp_directory_path() / ("velkaro-queue-kill-" + std::to_string(::getpid()));
    const game::QueueKillReport report = game::runQueueKillHarness(folder, kills, seed);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::printf("kills %d, commands confirmed %lld\n", report.kills, static_cast<long long>(report.commandsConfirmed));
    if (!report.failure.empty()) {
        std::printf("FAILED: %s\n", report.failure.c_str());
        return 1;
    }
    std::printf("the queue held every confirmed command after every kill\n");
    return 0;
}
