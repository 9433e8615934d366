#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

namespace native {

// Opens web addresses in the user's browser. Only http and https addresses
// without blanks or control characters are opened; anything else is refused.
// The opener program is started directly with the address as its one
// argument, never through a shell.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // False when the address was refused or the opener could not start.
    virtual bool open(const std::string& url) = 0;

    // Whether `url` is an address this opener may hand on.
    static bool isOpenable(const std::string& url);
    // The program's opener: the platform's (the desktop's, or the browser's
    // new window), unless one was installed.
    static UrlOpener& instance();
    // Installs `opener` (nullptr restores the platform's); the caller keeps it alive.
    static void setInstance(UrlOpener* opener);

private:
    static UrlOpener& platformOpener();
};

// The browser build's: the address in a new window of the browser.
class BrowserUrlOpener final : public UrlOpener {
public:
    bool open(const std::string& url) override;
};

// Runs a program ("xdg-open" by default) with the address.
class DesktopUrlOpener final : public UrlOpener {
public:
    explicit DesktopUrlOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
    ~DesktopUrlOpener() override;
    bool open(const std::string& url) override;
    // Waits for every opener started since the last call to end; answers their
    // exit codes in the order they were started (-1 for one ended by a signal).
    std::vector<int> waitAll();

private:
    struct Child {
        pid_t pid;
        int code;  // meaningful once `ended`
        bool ended;
    };
    // Collects openers that have ended, without waiting, so none lingers as a zombie.
    void reap();
    std::string program_;
    std::vector<Child> children_;
};

}  // namespace native
