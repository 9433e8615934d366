/*
 * Exercises the HTTP client against servers started inside the test process. Sending a request
 * only starts it: callbacks arrive while the test's own thread polls, either directly through
 * waitAndPoll or through the steps of a frame loop the client is attached to. Server handlers run
 * on other threads, so state they change or wait on sits behind a mutex, while state written by
 * client callbacks needs no lock. The later tests cover requests that get no answer, the network
 * status derived from them, and limits on body size.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>

#include "platform/runtime/LocalHttpServer.h"
#include "runtime/FrameLoop.h"
#include "runtime/Http.h"
#include "runtime/NetworkStatus.h"

using namespace runtime;

namespace {
// Polls until `done` or the client has nothing left; bounded so a fault fails
// the test instead of hanging it.
template <class Pred>
bool pollUntil(HttpClient& client, Pred done) {
    // At most 2000 rounds with a wait argument of 50 ms, so about 100 s. The condition is
    // evaluated once more after the loop, so a result from the last round still counts.
    for (int i = 0; i < 2000 && !done(); ++i) client.waitAndPoll(50);
    return done();
}
}  // namespace

TEST(Http, GetDeliversBodyStatusAndProgressOnThePollingThread) {
    LocalHttpServer local;
    const std::string big(200'000, 'x');
    local.server.Get("/file", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(big, "application/octet-stream");
    });
    local.server.Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    local.start();

    HttpClient client;
    const auto mainThread = std::this_thread::get_id();
    std::optional<HttpResponse> file, missing;
    uint64_t lastLoaded = 0, lastTotal = 0;
    bool progressOnMain = true;
    client.get(
        local.url("/file"), [&](const HttpResponse& r) { file = r; },
        [&](uint64_t loaded, uint64_t total) {
            // Collected with &= so that a single report from another thread spoils the flag for
            // good.
            progressOnMain &= std::this_thread::get_id() == mainThread;
            // Progress may repeat a value but never goes backwards.
            EXPECT_GE(loaded, lastLoaded);
            lastLoaded = loaded;
            lastTotal = total;
        });
    client.get(local.url("/missing"), [&](const HttpResponse& r) { missing = r; });
    EXPECT_FALSE(file);  // nothing is delivered outside poll()
    ASSERT_TRUE(pollUntil(client, [&] { return file && missing; }));

    EXPECT_TRUE(file->ok());
    EXPECT_EQ(file->status, 200);
    EXPECT_EQ(file->body.size(), big.size());
    EXPECT_EQ(lastLoaded, big.size());
    EXPECT_EQ(lastTotal, big.size());
    EXPECT_TRUE(progressOnMain);
    // A 404 is still an answer: ok() is false and the status is set, but error stays empty because
    // the transfer itself worked.
    EXPECT_FALSE(missing->ok());
    EXPECT_EQ(missing->status, 404);
    EXPECT_TRUE(missing->error.empty());
    // Finished requests, whether successful or not, leave the client's active count.
    EXPECT_EQ(client.activeCount(), 0u);
}

TEST(Http, PostFormEncodesEveryField) {
    LocalHttpServer local;
    std::mutex m;
    std::map<std::string, std::string> received;
    std::string contentType;
    local.server.Post("/report", [&](const httplib::Request& req, httplib::Response& res) {
        // The handler runs on a server thread while the test body reads the same map later.
        std::lock_guard<std::mutex> lock(m);
        for (auto& [k, v] : req.params) received[k] = v;
        contentType = req.get_header_value("Content-Type");
        res.set_content("ok", "text/plain");
    });
    local.start();

    HttpClient client;
    std::optional<HttpResponse> answer;
    // Holds the characters that form encoding gives a meaning to (=, &, + and %), along with a
    // space, a non-ASCII letter, a line break and quotes. An unescaped & would split the field in
    // two, which the count of 2 received fields would reveal.
    const std::string tricky = "a=b&c d+é\n{\"x\":1}%";
    client.postForm(local.url("/report"), {{"report", tricky}, {"n", "1"}}, [&](const HttpResponse& r) { answer = r; });
    ASSERT_TRUE(pollUntil(client, [&] { return answer.has_value(); }));
    EXPECT_EQ(answer->text(), "ok");
    std::lock_guard<std::mutex> lock(m);
    EXPECT_EQ(received.size(), 2u);
    EXPECT_EQ(received["report"], tricky);
    EXPECT_EQ(contentType, "application/x-www-form-urlencoded");
}

TEST(Http, FailuresAndCancelsNeverCrashAndCancelledRequestsStaySilent) {
    LocalHttpServer local;
    std::mutex m;
    std::condition_variable cv;
    bool release = false;
    // Holds its answer back until the test sets release, so the request is certain to be
    // unanswered when it is cancelled.
    local.server.Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
        std::unique_lock<std::mutex> lock(m);
        cv.wait(lock, [&] { return release; });
        res.set_content("late", "text/plain");
    });
    local.start();

    HttpClient client;
    bool cancelledCalled = false;
    std::optional<HttpResponse> refused, badScheme;
    const auto slow = client.get(local.url("/slow"), [&](const HttpResponse&) { cancelledCalled = true; });
    // Gives the request a moment to get under way before the cancel.
    client.waitAndPoll(10);
    EXPECT_TRUE(client.cancel(slow));
    // The id is spent after the first cancel, so a second one reports false.
    EXPECT_FALSE(client.cancel(slow));
    {
        std::lock_guard<std::mutex> lock(m);
        // Set under the mutex the handler waits with, so the wake-up cannot slip in between its
        // check and its sleep. The late answer then goes out while the client is still polling for
        // the other requests, and the cancelled callback must stay silent.
        release = true;
    }
    cv.notify_all();

    // A port nobody listens on: the server above closes, so reuse its port after stop.
    LocalHttpServer closed;
    closed.start();
    const std::string deadUrl = closed.url("/");
    closed.server.stop();
    client.get(deadUrl, [&](const HttpResponse& r) { refused = r; });
    client.get("file:///etc/passwd", [&](const HttpResponse& r) { badScheme = r; });
    ASSERT_TRUE(pollUntil(client, [&] { return refused && badScheme; }));
    EXPECT_FALSE(refused->ok());
    EXPECT_FALSE(refused->error.empty());
    // Status 0 means no HTTP answer arrived at all, unlike the 404 above, and error then says why.
    EXPECT_EQ(refused->status, 0);
    // A file URL fails through the same callback and delivers no content, so the client cannot be
    // used to read local files.
    EXPECT_FALSE(badScheme->ok());
    EXPECT_TRUE(badScheme->body.empty());
    EXPECT_FALSE(cancelledCalled);
}

TEST(Http, TheFrameLoopDrivesAnAttachedClient) {
    LocalHttpServer local;
    local.server.Get("/", [](const httplib::Request&, httplib::Response& res) { res.set_content("hi", "text/plain"); });
    local.start();

    // This clock is never advanced, so the attached client must be driven by the steps themselves
    // and not by loop time.
    ManualClock clock;
    FrameLoop loop(clock);
    std::optional<std::string> text;
    {
        // The inner scope destroys the client before the loop, which the last step below depends
        // on.
        HttpClient client;
        client.attach(loop);
        client.get(local.url("/"), [&](const HttpResponse& r) { text = r.text(); });
        // Only frames drive the client; between them the test gives the local
        // server time to answer (up to 10 s, for a busy machine).
        for (int i = 0; i < 10000 && !text; ++i) {
            loop.step();
            if (!text) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(text, "hi");
    }
    loop.step();  // a destroyed client leaves a harmless listener
}

// Follows one full cycle: a request that cannot reach its server turns the status offline, a timer
// then sends a probe after each interval, and the first answer from the probe turns it online
// again. The manual clock makes the 5 s interval pass at once.
TEST(Http, FailedRequestsTakeTheDesktopOfflineAndAProbeBringsItBack) {
    LocalHttpServer live;
    live.server.Get("/ping", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
    live.start();
    LocalHttpServer closed;
    closed.start();
    const std::string dead = closed.url("/");
    closed.server.stop();

    ManualClock clock;
    Timers timers(clock);
    HttpClient client;
    // Declared after the client and the timers it is given, so it is destroyed before them.
    DesktopNetworkInfo net;
    net.probeWith(client, timers, live.url("/ping"), 5'000);
    std::vector<bool> changes;
    // Records the state as seen inside the listener, so the new status must already be in place
    // when the event is dispatched.
    net.addEventListener(NetworkInfo::NETWORK_CHANGE, [&](Event&) { changes.push_back(net.isConnected()); });

    std::optional<HttpResponse> failed;
    client.get("file:///nothing", [](const HttpResponse&) {});  // says nothing of the network
    client.get(dead, [&](const HttpResponse& r) { failed = r; });
    // Waiting for the count to reach 0 as well makes sure that any request active afterwards is a
    // probe.
    ASSERT_TRUE(pollUntil(client, [&] { return failed && client.activeCount() == 0; }));
    EXPECT_TRUE(failed->unreachable);
    EXPECT_FALSE(net.isConnected());

    timers.update();
    EXPECT_EQ(client.activeCount(), 0u);  // no probe before its interval
    clock.advance(5'000);
    // The 5000 ms are now exactly over, so this update sends the probe, and it is the one active
    // request.
    timers.update();
    EXPECT_EQ(client.activeCount(), 1u);
    ASSERT_TRUE(pollUntil(client, [&] { return net.isConnected(); }));
    // One event for each change of state, not one per request.
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
    EXPECT_EQ(timers.size(), 0u);  // probing stops once online
}

TEST(Http, AnAnswerBeyondTheBodyLimitFailsCleanly) {
    LocalHttpServer local;
    const std::string big(300000, 'x');
    // Sent with its length announced, so the excess can be known before the body arrives.
    local.server.Get("/sized", [&](const httplib::Request&, httplib::Response& res) { res.set_content(big, "text/plain"); });
    // No length announced: the limit holds while the bytes arrive.
    local.server.Get("/chunked", [&](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("text/plain", [&](size_t offset, httplib::DataSink& sink) {
            // The offset grows by 10000 with each write, so 30 writes cover the 300000 bytes
            // exactly and the next call ends the answer.
            if (offset >= big.size()) {
                sink.done();
                return true;
            }
            sink.write(big.data() + offset, 10000);
            return true;
        });
    });
    local.start();

    // A request limit other than 0 takes precedence over the client's, and 0 falls back to it.
    // With 100000 on the client and 300000 on the request, the 300000-byte body is taken, so a
    // limit equal to the size still passes, while 299999 refuses it. With both at 0 the body
    // passes too.
    struct Row {
        const char* path;
        uint64_t clientLimit, requestLimit;
        bool taken;
    } rows[] = {
        {"/sized", 100000, 0, false},   {"/chunked", 100000, 0, false}, {"/sized", 0, 100000, false},
        {"/chunked", 0, 299999, false}, {"/sized", 100000, 300000, true}, {"/chunked", 0, 0, true},
    };
    for (const Row& row : rows) {
        HttpClient client;
        client.setMaxBodyBytes(row.clientLimit);
        HttpRequest request;
        request.url = local.url(row.path);
        request.maxBodyBytes = row.requestLimit;
        std::optional<HttpResponse> answer;
        client.send(request, [&](const HttpResponse& r) { answer = r; });
        ASSERT_TRUE(pollUntil(client, [&] { return answer.has_value(); })) << row.path;
        EXPECT_EQ(answer->ok(), row.taken) << row.path << " " << answer->error;
        if (row.taken) {
            EXPECT_EQ(answer->body.size(), big.size());
        } else {
            EXPECT_NE(answer->error.find("answer larger than"), std::string::npos) << answer->error;
            // The part that arrived before the limit was hit is not handed over.
            EXPECT_TRUE(answer->body.empty());
        }
    }
}
