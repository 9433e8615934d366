/*
 * Checks the text a log record gets, which records a read returns, what reaches a console output
 * and what a hosting page may see. Records are written through Log and read back through
 * Logger::instance(), one object shared by the tests, so what one test writes or sets is still
 * there in the next. The fixture installs a hand-driven clock before TimeManager::init(), and
 * stamps count from that call. Transport records come back only to a reader who gives the pass
 * whose MD5 digest was set beforehand.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/logger/DebugConsoleLogOutput.h"
#include "core/logger/Log.h"
#include "console/Console.h"
#include "core/time/TimeManager.h"
#include "runtime/Clock.h"
#include "runtime/Crypto.h"
#include "runtime/Diagnostics.h"

using namespace game;

namespace logtest {
// Sits in a named namespace because records print the qualified type name; the expected
// "logtest::Reporter" depends on it.
struct Reporter {};
}  // namespace logtest
using logtest::Reporter;

namespace {

// Joins the arguments of each call into one string that starts with the method's name, so a single
// vector shows both the order of the calls and the method a level was sent to.
struct RecordingConsole : IConsoleLogOutput {
    std::vector<std::string> calls;
    void logError(const std::string& l, const std::string& d) override { calls.push_back("error|" + l + "|" + d); }
    void logWarn(const std::string& l, const std::string& d) override { calls.push_back("warn|" + l + "|" + d); }
    void logDebug(const std::string& l, const std::string& d) override { calls.push_back("debug|" + l + "|" + d); }
    void logInfo(const std::string& l, const std::string& d) override { calls.push_back("info|" + l + "|" + d); }
};

class LoggerTest : public ::testing::Test {
protected:
    runtime::ManualClock clock{10'000};
    // Has to be declared after clock: members are destroyed in reverse order, so clock outlives
    // the object that refers to it.
    runtime::ScopedClock scoped{clock};
    // Runs once the manual clock is in place, so the start is 10'000 and a record written at
    // 11'500 is stamped 1500.
    void SetUp() override { TimeManager::init(); }
    // The output stays installed beyond the test that set it; without this, records of later tests
    // would still go to it.
    void TearDown() override { Log::consoleOutput(nullptr); }
    // The last record, transport ones included (they need the pass).
    static std::string last() {
        // Replaces the digest on each call, so a test that needs another pass has to set its own
        // after using last().
        Logger::instance().setTransportPassDigest(runtime::md5Hex("inspect"));
        // at(0) throws when nothing comes back, so a missing record fails the test instead of
        // reading past the end of the vector.
        return Logger::instance().lastLogs(1, LogLevel::INFO, "inspect").at(0);
    }
};

}  // namespace

// A record reads as time, level, title, " - ", message and data. The separator stays when the
// message is missing, so "Stop All" alone ends in "- ", and a message without data is followed by
// a space.
TEST_F(LoggerTest, RecordTextForms) {
    clock.advance(1500);
    Log::app("Loading", "Main added to stage");
    EXPECT_EQ(last(), "1500 APP: Loading - Main added to stage ");

    Log::layerManager("Stop All");
    EXPECT_EQ(last(), "1500 LAYER_MANAGER: Stop All - ");
    Log::layerManager("Show", Reporter{});
    EXPECT_EQ(last(), "1500 LAYER_MANAGER: Show - logtest::Reporter ");

    // Keys come out sorted and unquoted, a before b though b is given first, while string values
    // keep their quotes. Later items start on a new line, with a tab inside the nested array.
    Log::transport("game", "request (7)", runtime::Json{{"b", runtime::Json::array({1, "x"})}, {"a", true}});
    EXPECT_EQ(last(), "1500 TRANSPORT: game - request (7) {a: true,\nb: [1,\n\t\"x\"]}");
    Log::transport("text", std::nullopt, runtime::Json("plain"));
    EXPECT_EQ(last(), "1500 TRANSPORT: text - \"plain\"");

    Log::i("coins added");
    EXPECT_EQ(last(), "1500 INFO: INFO - coins added ");
    Log::transaction();
    EXPECT_EQ(last(), "1500 TRANSACTION: 1 - ");
    // The exception's type name becomes the title and what() the message.
    Log::e(std::runtime_error("boom"));
    EXPECT_EQ(last(), "1500 ERROR: std::runtime_error - boom ");
}

// Text is used as the source name as it stands; an object gives its type name, also through a raw
// or shared pointer. A null source leaves the name empty, hence the two spaces in "in  - odd".
TEST_F(LoggerTest, WarningTitleNamesItsSource) {
    Reporter reporter;
    const std::vector<std::pair<std::function<void()>, std::string>> cases = {
        {[] { Log::w("Shop", "odd"); }, "0 WARNING: in Shop - odd "},
        {[] { Log::w(std::string("Map"), "odd"); }, "0 WARNING: in Map - odd "},
        {[&] { Log::w(reporter, "odd"); }, "0 WARNING: in logtest::Reporter - odd "},
        {[&] { Log::w(&reporter, "odd"); }, "0 WARNING: in logtest::Reporter - odd "},
        {[&] { Log::w(std::make_shared<Reporter>(), "odd"); }, "0 WARNING: in logtest::Reporter - odd "},
        {[] { Log::w(nullptr, "odd"); }, "0 WARNING: in  - odd "},
    };
    for (const auto& [write, expected] : cases) {
        write();
        EXPECT_EQ(last(), expected);
    }
}

// The numbers matter as much as the names, since a page passes levels as plain numbers. One past
// the last level yields "undefined" rather than an error.
TEST_F(LoggerTest, LevelNames) {
    EXPECT_EQ(LogLevel::levelName(0), "ERROR");
    EXPECT_EQ(LogLevel::levelName(5), "LAYER_MANAGER");
    EXPECT_EQ(LogLevel::levelName(8), "INFO");
    EXPECT_EQ(LogLevel::levelName(9), "undefined");
}

// The count limits how many of the newest records are looked at, before level, pass and filter
// apply, so a read may return fewer lines than asked for. The last 30 of these 50 records are
// numbers 20 to 49; the 15 odd ones are transport, which leaves a20 to a48.
TEST_F(LoggerTest, LastLogsAndPageReadsLookAtTheLastRecordsOnly) {
    for (int i = 0; i < 50; ++i) {
        if (i % 2) Log::transport("t" + std::to_string(i));
        else Log::app("a" + std::to_string(i));
    }
    std::vector<std::string> traced;  // what a developer sees beside the program
    // lastLogs() also sends the lines it returns to this sink. The sink refers to a local vector,
    // so it must be taken off before the test ends.
    runtime::setTraceSink([&](const std::string& line) { traced.push_back(line); });
    // Transport lines stay hidden without the pass, as for the page.
    const auto all = Logger::instance().lastLogs(30);
    runtime::setTraceSink(nullptr);
    EXPECT_EQ(traced, all);
    ASSERT_EQ(all.size(), 15u);
    EXPECT_EQ(all.front(), "0 APP: a20 - ");
    EXPECT_EQ(all.back(), "0 APP: a48 - ");
    EXPECT_EQ(Logger::instance().lastLogs(10, LogLevel::APP).size(), 5u);

    // Level comes first here and count second, the reverse of lastLogs(). The last 10 records are
    // 40 to 49, five of them APP.
    auto page = Logger::instance().printLogsToJS(8, 10);
    ASSERT_EQ(page.size(), 5u);
    EXPECT_EQ(page.front(), "0 APP: a40 - ");

    // The logger is given the digest, while a reader passes the plain word. A wrong word is no
    // error: it gives the same five lines as no pass at all.
    Logger::instance().setTransportPassDigest(runtime::md5Hex("open sesame"));
    EXPECT_EQ(Logger::instance().printLogsToJS(8, 10, "", "open sesame").size(), 10u);
    EXPECT_EQ(Logger::instance().printLogsToJS(8, 10, "", "wrong").size(), 5u);
    EXPECT_EQ(Logger::instance().lastLogs(10, 8, "open sesame").size(), 10u);
    EXPECT_EQ(Logger::instance().lastLogs(10, 8, "wrong").size(), 5u);
    // The third argument keeps the lines that contain it. Of the ten records looked at, "t4"
    // matches the five transport ones.
    EXPECT_EQ(Logger::instance().printLogsToJS(8, 10, "t4", "open sesame"),
              (std::vector<std::string>{"0 TRANSPORT: t41 - ", "0 TRANSPORT: t43 - ", "0 TRANSPORT: t45 - ",
                                        "0 TRANSPORT: t47 - ", "0 TRANSPORT: t49 - "}));
    Logger::instance().setTransportPassDigest("");
}

// Seven records give five calls: the transaction and the unknown level 42 are not forwarded. Title
// and message are joined by ": ", which stays when the message is empty, while an exception passes
// its message alone. Data goes out as compact JSON, not in the layout of the record text.
TEST_F(LoggerTest, ConsoleGetsEveryRecordButTransactions) {
    auto console = std::make_shared<RecordingConsole>();
    Log::consoleOutput(console);
    Log::app("Boot", "ready");
    Log::transport("game", "response (3)", runtime::Json{{"ok", 1}});
    Log::w("Map", "odd");
    Log::transaction();
    Logger::instance().log(LogLevel::DEBUG, "dbg");
    Logger::instance().log(42, "unknown level");
    Log::e(std::logic_error("bad"));
    EXPECT_EQ(console->calls, (std::vector<std::string>{"info|Boot: ready|", "info|game: response (3)|{\"ok\":1}",
                                                        "warn|in Map: odd|", "debug|dbg: |", "error|bad|"}));
}

TEST_F(LoggerTest, MemoryIsABoundedRing) {
    // Writing more than CAPACITY records fills the ring whatever earlier tests left in it.
    // Counting starts at 0, so the newest record is CAPACITY + 9.
    for (std::size_t i = 0; i < Logger::CAPACITY + 10; ++i) Log::i(std::to_string(i));
    EXPECT_EQ(Logger::instance().size(), Logger::CAPACITY);
    EXPECT_EQ(last(), "0 INFO: INFO - " + std::to_string(Logger::CAPACITY + 9) + " ");
}

// The output is created before a console exists and finds the one opened later when it writes. The
// line written too early is not kept for it, so the channel holds two lines, not three.
TEST_F(LoggerTest, DebugConsoleGetsTheLinesOnItsChannel) {
    Log::consoleOutput(std::make_shared<DebugConsoleLogOutput>());
    Log::app("before", "no console open");  // nothing to write to: ignored
    {
        console::Console open;
        open.open();
        Log::w("Shop", "odd");
        Log::transport("game", "request (1)", runtime::Json{{"a", 1}});
        const auto lines = open.lines(DebugConsoleLogOutput::CHANNEL);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].severity, console::Severity::Warning);
        EXPECT_EQ(lines[0].text, "in Shop: odd");
        EXPECT_EQ(lines[1].severity, console::Severity::Info);
        EXPECT_EQ(lines[1].data, "{\"a\":1}");
    }
    Log::app("after", "console closed");  // must not touch the closed console
}

TEST_F(LoggerTest, HostingPageReadsTheLog) {
    // Keeps the callbacks by name so that the test can call them as a page would, with a JSON
    // array of arguments.
    struct Page : runtime::HostingPage {
        std::map<std::string, Callback> callbacks;
        bool available() const override { return true; }
        std::optional<runtime::Json> call(const std::string&, const runtime::Json&) override { return std::nullopt; }
        bool addCallback(const std::string& name, Callback fn) override {
            callbacks[name] = std::move(fn);
            return true;
        }
    } page;
    runtime::NoHostingPage none;
    EXPECT_FALSE(Logger::instance().registerPageCallbacks(none));
    ASSERT_TRUE(Logger::instance().registerPageCallbacks(page));

    const std::string usage = page.callbacks["logger"](runtime::Json::array()).get<std::string>();
    EXPECT_NE(usage.find("printLogs(level, count, template)"), std::string::npos);
    EXPECT_NE(usage.find("8 INFO"), std::string::npos);
    // The help text must not tell the page that a pass exists.
    EXPECT_EQ(usage.find("pass"), std::string::npos);

    Log::app("page", "one");
    Log::transport("hidden");
    Log::i("two");
    // Three records are looked at; the transport one is withheld and no older record takes its
    // place, so two lines come back.
    EXPECT_EQ(page.callbacks["printLogs"](runtime::Json::array({8, 3})),
              (runtime::Json::array({"0 APP: page - one ", "0 INFO: INFO - two "})));
    EXPECT_EQ(page.callbacks["printLogs"](runtime::Json::array({3, 3, "one"})),
              (runtime::Json::array({"0 APP: page - one "})));
    // Mistyped level and count take their defaults (INFO, the last 1000).
    EXPECT_EQ(page.callbacks["printLogs"](runtime::Json::array({"junk", -4, "page - one"})).size(), 1u);
}

// Secrets have to go from the title, the message and the data, including query parameters, JSON
// inside text and nested arrays. A value is removed because of its key, whatever its type, as with
// the number 17, while its neighbours stay. Mail addresses are also found inside longer strings:
// the name field loses its address but keeps "Ann".
TEST_F(LoggerTest, TransportRecordsKeepNoCredentials) {
    Log::transport("login user@example.org",
                   "POST /api?session_key=9f8e7d&lang=ru {\"password\": \"hunter2\", \"token\":\"tk-1\"} sid=abc",
                   runtime::Json{{"sessionKey", "s3cr3t"},
                                 {"user", {{"e-mail", "a.b@mail.example"}, {"name", "Ann <ann@x.io>"}}},
                                 {"purchases", {{{"receipt", "MIIT...base64"}, {"item", "coins_100"}}}},
                                 {"auth_token", 17},
                                 {"level", 3}});
    Logger::instance().setTransportPassDigest(runtime::md5Hex("open sesame"));
    // Needs the pass: without it the transport record would be withheld and at(0) would throw.
    const std::string line = Logger::instance().lastLogs(1, LogLevel::INFO, "open sesame").at(0);
    // The clock has not moved, so the stamp is 0 and the search for "17" cannot match the time by
    // chance.
    for (const char* secret : {"user@example.org", "9f8e7d", "hunter2", "tk-1", "abc", "s3cr3t", "a.b@mail.example",
                               "ann@x.io", "MIIT", "17"})
        EXPECT_EQ(line.find(secret), std::string::npos) << secret << " in " << line;
    for (const char* kept : {"lang=ru", "coins_100", "Ann", "level", "POST /api"})
        EXPECT_NE(line.find(kept), std::string::npos) << kept << " not in " << line;
    // Other records are kept as written.
    Log::app("Player", "user@example.org");
    EXPECT_NE(last().find("user@example.org"), std::string::npos) << last();
}
