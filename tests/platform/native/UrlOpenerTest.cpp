/*
 * Checks which addresses count as openable and how the desktop opener runs a program with one.
 * Shell scripts written to a temporary folder act as that program, so the tests need a POSIX
 * system. An accepted open starts a process, and waitAll then returns the collected exit codes.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <sys/wait.h>

#include "native/UrlOpener.h"
#include "platform/runtime/TempFolder.h"

using namespace native;

TEST(UrlOpener, OnlyPlainHttpAndHttpsAddressesAreOpenable) {
    struct Case {
        const char* url;
        bool ok;
    };
    // The scheme may be in any case, but a host has to follow it, and a space or newline rejects
    // the address.
    for (const Case& c : {Case{"https://help.example/hc/en-us?a=1&b=2", true}, Case{"HTTP://example", true},
                          Case{"http://", false}, Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false},
                          Case{"--help", false}, Case{"https://a b", false}, Case{"https://a\nb", false},
                          Case{"ftp://x", false}, Case{"", false}})
        EXPECT_EQ(UrlOpener::isOpenable(c.url), c.ok) << c.url;
}

TEST(UrlOpener, TheAddressReachesTheProgramAsOneArgumentWithoutAShell) {
    TempFolder tmp;
    const auto script = tmp.path() / "opener.sh";
    const auto out = tmp.path() / "args.txt";
    {
        // The block closes the stream, so the whole script is on disk before it is run.
        std::ofstream s(script);
        // Prints each argument on its own line, so an address split into several would show as
        // extra lines.
        s << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << out.string() << "'\n";
    }
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);

    DesktopUrlOpener opener(script.string());
    // A shell would expand $(...) and the backquotes and split at ; and |, so the output would
    // differ and a file named pwned could appear.
    const std::string url = "https://help.example/a?x=$(touch${IFS}pwned)&y=`id`;z|w";
    ASSERT_TRUE(opener.open(url));
    EXPECT_EQ(opener.waitAll(), std::vector<int>{0});
    EXPECT_FALSE(opener.open("file:///etc/passwd"));
    // The refused address started no process, and the earlier code was already handed out.
    EXPECT_TRUE(opener.waitAll().empty());
    std::ifstream in(out);
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), url + "\n");
    EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST(UrlOpener, AnOpenerThatEndedBeforeTheNextOpenStillReportsItsExitCode) {
    TempFolder tmp;
    const auto script = tmp.path() / "opener.sh";
    { std::ofstream(script) << "#!/bin/sh\nexit 3\n"; }
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);

    DesktopUrlOpener opener(script.string());
    ASSERT_TRUE(opener.open("https://help.example/one"));
    // Wait for the opener to end without collecting it, so the next open finds it ended.
    siginfo_t info{};
    ASSERT_EQ(waitid(P_ALL, 0, &info, WEXITED | WNOWAIT), 0);
    EXPECT_FALSE(opener.open("file:///etc/passwd"));
    ASSERT_TRUE(opener.open("https://help.example/two"));
    // Both scripts exit with 3. The first had ended before the second started, so its code has to
    // be kept until this call.
    EXPECT_EQ(opener.waitAll(), (std::vector<int>{3, 3}));
}
