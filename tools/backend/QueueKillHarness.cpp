/*
 * Repeatedly forks a child that fills the saved queue, kills it, and reopens the queue in the
 * parent to compare it with what the child reported. The pipe carries the number of each add that
 * has returned, so its last number tells the parent how many commands must be there. Parent and
 * child share the save folder through XDG_DATA_HOME, which is set before the first fork. The first
 * failed check ends the run, with its reason in the report.
 */
#include "QueueKillHarness.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <vector>

#include "backend/crypto/NullableDataCryptographer.h"
#include "backend/mobile/save/MobileBackendMessagesQueue.h"
#include "core/save/SharedObjectSaveManager.h"
#include "runtime/Random.h"

namespace game {

namespace {
// The numbers of the queued commands, in queue order; false when anything
// in the queue is not a command this harness added.
bool queuedNumbers(std::vector<int64_t>& numbers, std::string& why) {
    SharedObjectSaveManager save;
    MobileBackendMessagesQueue queue(save, std::make_shared<NullableDataCryptographer>());
    // Looked up after the queue's constructor has run, so a marker set while loading is seen as
    // well.
    if (save.isPropertyExists(std::string(MobileBackendMessagesQueue::STORE_KEY) + ".damaged")) {
        why = "the saved queue was damaged";
        return false;
    }
    for (const auto& item : queue.items()) {
        if (!item->isFixed()) {
            why = "a restored item is not fixed";
            return false;
        }
        for (const auto& m : item->messages()) {
            // The order matters: the data must be known to be an object holding "n" before it is
            // read below.
            if (m.title() != "log" || m.event() != "history" || !m.data().is_object() || !m.data().contains("n")) {
                why = "a queued command is not one of ours: " + m.toObject().dump();
                return false;
            }
            numbers.push_back(m.data()["n"].get<int64_t>());
        }
    }
    return true;
}

// Leaves only by being killed or through `_exit`, which skips the exit handlers and stdio buffers
// copied from the parent.
[[noreturn]] void childAdds(int ackFd, int64_t from) {
    SharedObjectSaveManager save;
    MobileBackendMessagesQueue queue(save, std::make_shared<NullableDataCryptographer>());
    for (int64_t n = from;; ++n) {
        // The text grows from 0 to 39 characters and starts over, so the saved size varies: n = 85
        // gives 5.
        queue.add(false, BackendMessage("log", "history", {{"n", n}, {"text", std::string(std::size_t(n % 40), 'x')}}));
        // Sent only after add has returned. Eight bytes are far below the pipe's atomic limit, so
        // the parent never sees half a number.
        if (::write(ackFd, &n, sizeof n) != sizeof n) ::_exit(3);
    }
}
}  // namespace

QueueKillReport runQueueKillHarness(const std::filesystem::path& folder, int kills, uint64_t seed) {
    QueueKillReport report;
    ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
    runtime::SeededRandom random(seed);
    int64_t confirmed = 0;  // commands whose add returned, over all rounds

    for (int round = 0; round < kills; ++round) {
        // Start over every hundred rounds, so the queue stays a realistic size.
        if (round % 100 == 0) {
            std::error_code ec;
            std::filesystem::remove_all(folder, ec);
            std::filesystem::create_directories(folder, ec);
            // Must go back to 0 together with the emptied folder, since the check below expects
            // the numbers to start at 0.
            confirmed = 0;
        }
        int fds[2];
        if (::pipe(fds) != 0) {
            report.failure = "pipe failed";
            return report;
        }
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(fds[0]);
            childAdds(fds[1], confirmed);
        }
        ::close(fds[1]);
        // Wait for a few confirmed adds, then kill at a random instant of a later one.
        const uint32_t waitAcks = random.below(4);
        // A child killed before its first report leaves this unchanged, so `returned` below equals
        // `confirmed`.
        int64_t last = confirmed - 1;
        for (uint32_t i = 0; i < waitAcks; ++i) {
            int64_t n;
            if (::read(fds[0], &n, sizeof n) != sizeof n) break;
            last = n;
        }
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(random.below(3000));
        while (std::chrono::steady_clock::now() < until) {
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // Reports already in the pipe outlive the child. The loop ends at end of file because the
        // parent closed its own write end.
        int64_t n;
        while (::read(fds[0], &n, sizeof n) == sizeof n) last = n;
        ::close(fds[0]);
        ++report.kills;
        // A child that ended by itself keeps its own status, as a later signal does not alter it.
        if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) {
            report.failure = "round " + std::to_string(round) + ": the child ended before it was killed";
            return report;
        }

        std::vector<int64_t> numbers;
        std::string why;
        if (!queuedNumbers(numbers, why)) {
            report.failure = "round " + std::to_string(round) + ": " + why;
            return report;
        }
        const int64_t returned = last + 1;  // adds that returned: 0 .. last
        const int64_t held = int64_t(numbers.size());
        if (held != returned && held != returned + 1) {
            report.failure = "round " + std::to_string(round) + ": " + std::to_string(returned) +
                             " adds returned but the queue holds " + std::to_string(held);
            return report;
        }
        for (int64_t i = 0; i < held; ++i) {
            if (numbers[std::size_t(i)] != i) {
                report.failure = "round " + std::to_string(round) + ": command " + std::to_string(i) +
                                 " is out of order (" + std::to_string(numbers[std::size_t(i)]) + ")";
                return report;
            }
        }
        report.commandsConfirmed += returned - confirmed;
        // Goes on from `held`, not `returned`, or a command saved but not reported would be
        // numbered twice. With confirmed 10, last 12 and held 14, the round counts 3 and the next
        // child starts at 14.
        confirmed = held;
    }
    return report;
}

}  // namespace game
