#include "native/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>

#include "runtime/Diagnostics.h"

extern char** environ;

namespace native {
namespace {
UrlOpener*& installed() {
    static UrlOpener* opener = nullptr;
    return opener;
}

bool startsWithNoCase(const std::string& text, const char* prefix) {
    for (std::size_t i = 0; prefix[i]; ++i)
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}
}  // namespace

bool UrlOpener::isOpenable(const std::string& url) {
    std::size_t rest;
    if (startsWithNoCase(url, "https://"))
        rest = 8;
    else if (startsWithNoCase(url, "http://"))
        rest = 7;
    else
        return false;
    if (url.size() == rest) return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return false;
    return true;
}

UrlOpener& UrlOpener::instance() {
    static DesktopUrlOpener desktop;
    return installed() ? *installed() : desktop;
}

void UrlOpener::setInstance(UrlOpener* opener) { installed() = opener; }

DesktopUrlOpener::~DesktopUrlOpener() { reap(); }

bool DesktopUrlOpener::open(const std::string& url) {
    reap();
    if (!isOpenable(url)) {
        runtime::reportWarning("UrlOpener", "refused to open an address that is not http or https");
        return false;
    }
    std::vector<char*> argv = {const_cast<char*>(program_.c_str()), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program_.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        runtime::reportWarning("UrlOpener", "cannot start " + program_);
        return false;
    }
    children_.push_back(Child{pid, 0, false});
    return true;
}

namespace {
int exitCodeOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }
}  // namespace

void DesktopUrlOpener::reap() {
    // An ended opener keeps its exit code until waitAll answers it.
    for (Child& child : children_) {
        if (child.ended) continue;
        int status = 0;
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
        do got = waitpid(child.pid, &status, 0);
        while (got < 0 && errno == EINTR);
        codes.push_back(got == child.pid ? exitCodeOf(status) : -1);
    }
    children_.clear();
    return codes;
}

}  // namespace native
