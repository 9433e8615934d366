// The desktop's opener: a program started with the address.
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

#include "native/UrlOpener.h"
#include "runtime/Diagnostics.h"

extern char** environ;

namespace native {

UrlOpener& UrlOpener::platformOpener() {
    static DesktopUrlOpener desktop;
    return desktop;
}

// Does not wait: an opener still running here goes on by itself.
DesktopUrlOpener::~DesktopUrlOpener() { reap(); }

bool DesktopUrlOpener::open(const std::string& url) {
    // Collecting on each call keeps ended openers from piling up as zombies between calls to
    // waitAll.
    reap();
    if (!isOpenable(url)) {
        runtime::reportWarning("UrlOpener", "refused to open an address that is not http or https");
        return false;
    }
    std::vector<char*> argv = {const_cast<char*>(program_.c_str()), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    // Looks the program up on PATH and hands on this process's environment. Failure comes back as
    // the return value, not through errno.
    if (posix_spawnp(&pid, program_.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        runtime::reportWarning("UrlOpener", "cannot start " + program_);
        return false;
    }
    children_.push_back(Child{pid, 0, false});
    return true;
}

namespace {
// A child that exits with 3 gives 3; one killed by a signal has no exit code and gives -1.
int exitCodeOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }
}  // namespace

void DesktopUrlOpener::reap() {
    // An ended opener keeps its exit code until waitAll answers it.
    for (Child& child : children_) {
        // A collected pid must not be waited for again, since the system may reuse it.
        if (child.ended) continue;
        int status = 0;
        // With WNOHANG the answer is 0 while the child runs, and its entry stays unchanged.
        const pid_t got = waitpid(child.pid, &status, WNOHANG);
        if (got == child.pid)
            child = Child{child.pid, exitCodeOf(status), true};
        else if (got < 0)
            child = Child{child.pid, -1, true};
    }
}

std::vector<int> DesktopUrlOpener::waitAll() {
    std::vector<int> codes;
    for (const Child& child : children_) {
        if (child.ended) {
            codes.push_back(child.code);
            continue;
        }
        int status = 0;
        pid_t got;
        // A signal handler can interrupt the wait; without the retry a running child would be
        // answered as -1 and forgotten.
        do got = waitpid(child.pid, &status, 0);
        while (got < 0 && errno == EINTR);
        codes.push_back(got == child.pid ? exitCodeOf(status) : -1);
    }
    children_.clear();
    return codes;
}

}  // namespace native
