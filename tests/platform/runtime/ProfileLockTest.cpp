/*
 * Checks that one process at a time holds a profile. A forked child tries to take the lock, sends
 * the error text back through a pipe and reports the result as its exit code, while the parent
 * keeps or has released its own lock.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/runtime/TempFolder.h"
#include "runtime/ProfileLock.h"

using namespace runtime;

namespace {
// Whether another process gets the lock on `folder` (0: it did, 1: it did not).
int lockedInAnotherProcess(const std::filesystem::path& folder, std::string* message) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(pipeFds[0]);
        std::string error;
        auto lock = ProfileLock::acquire(folder, &error);
        if (write(pipeFds[1], error.data(), error.size()) < 0) _exit(3);
        // Ends the child without running the test program's exit handlers or flushing output
        // buffers copied from the parent.
        _exit(lock ? 0 : 1);
    }
    // With the parent's write end closed, the read below returns 0 once a child that had no error
    // to send has ended; left open, it would wait forever.
    close(pipeFds[1]);
    char buffer[512];
    const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
    close(pipeFds[0]);
    if (message) message->assign(buffer, n > 0 ? std::size_t(n) : 0);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}  // namespace

TEST(ProfileLock, OneProcessAProfile) {
    TempFolder tmp;
    const auto profile = tmp.path() / "data" / "velkaro";
    std::string message;
    {
        auto lock = ProfileLock::acquire(profile);
        ASSERT_TRUE(lock);
        EXPECT_EQ(lockedInAnotherProcess(profile, &message), 1);
        EXPECT_NE(message.find("another copy of the game is running"), std::string::npos) << message;
        EXPECT_NE(message.find(profile.string()), std::string::npos) << message;
        // Another profile is free.
        EXPECT_EQ(lockedInAnotherProcess(tmp.path() / "other", nullptr), 0);
    }
    // Released with its owner.
    EXPECT_EQ(lockedInAnotherProcess(profile, nullptr), 0);
    // A profile folder that cannot exist is an error, not a crash.
    std::string error;
    // Folders cannot be created under /proc, whatever rights the test runs with.
    EXPECT_FALSE(ProfileLock::acquire("/proc/velkaro-no-such", &error));
    EXPECT_NE(error.find("/proc/velkaro-no-such"), std::string::npos) << error;
}
