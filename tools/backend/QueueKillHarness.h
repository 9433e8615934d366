#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace game {

// Proves that the send queue's save survives a crash at any instant.
//
// Each round starts a child process that opens the queue in `folder` (as the
// game does, through the local save "plk") and adds offline commands one by
// one, telling the parent after each add has returned. The parent kills it
// with SIGKILL at a random instant, then reopens the queue and checks that it
// holds, in order, exactly the commands whose add returned, plus at most the
// one that was being added, and nothing damaged. The next child goes on from
// there, so items restored from earlier rounds are in the queue too.
struct QueueKillReport {
    int kills = 0;
    int64_t commandsConfirmed = 0;
    // Empty when every check held; else what failed first.
    std::string failure;
};

QueueKillReport runQueueKillHarness(const std::filesystem::path& folder, int kills, uint64_t seed);

}  // namespace game
