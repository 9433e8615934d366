/*
 * Drives MobileBackendConnection through outages, restarts, failed requests and held saves, and
 * checks what reaches the server, the disk and each caller. OfflineFirst builds the connection
 * over a temporary save with a manual clock, so time moves only when a test calls for a frame. A
 * command goes in through sendMessage, is answered by a handler or by the transport, and its
 * answer lands in Calls. FakeNetwork and HeldTransport stand for the network state and the server,
 * and react inside the call that the test makes. Two tests replace part of this set-up: one with
 * the real HTTPS transport, one with the emulator's own handlers.
 */
#include <gtest/gtest.h>

#include "BackendTestServer.h"
#include "SaveFixture.h"
#include "backend/connection/BackendHttpTransport.h"
#include "backend/crypto/BackendDataCryptographer.h"
#include "backend/mobile/MobileBackendConnection.h"
#include "backend/mobile/emulator/data/ServerEmulatorData.h"
#include "backend/mobile/emulator/handlers/EmulatorHandlerTable.h"
#include "runtime/Files.h"
#include "runtime/SharedObject.h"
#include "core/logger/IConsoleLogOutput.h"
#include "core/logger/Logger.h"
#include "core/network/NetworkStatusEvent.h"
#include "runtime/Clock.h"

using namespace game;
using runtime::Json;

namespace {
// The connection ciphers batch entries with this pair. The first test builds a second
// cryptographer from the same pair to read an entry back, so both must keep using these constants.
const std::string PASSWORD = "0123456789abcdef";
const std::string SIGNING_KEY = "test-sign-key";

// Starts offline. The event is dispatched inside set, so whatever the connection does about a
// change has happened when set returns, with no frame in between.
class FakeNetwork : public INetworkManager {
public:
    bool available = false;
    int alerts = 0;
    void alertNoInternet(std::function<void()>, bool force) override {
        ++alerts;
        // The connection must ask for the alert with force set; a call without it fails the test
        // that caused it.
        EXPECT_TRUE(force);
    }
    bool isAvailable() const override { return available; }
    bool isWiFi() const override { return available; }
    void destroy() override {}
    void set(bool up) {
        // Setting the present state again dispatches nothing, so listeners see real changes only.
        if (up == available) return;
        available = up;
        NetworkStatusEvent e(up, up);
        dispatchEvent(e);
    }
};

// A transport whose answers the test gives: each sent message waits for
// `answer` or `fail`.
class HeldTransport : public IBackendTransport {
public:
    struct Sent {
        BackendMessage message;
        Callback callback;
    };
    // Keeps every message in sending order, answered or not, so a test can compare a retry with
    // the first attempt. The callbacks in waiting leave as they are used, so the two vectors'
    // indexes soon differ.
    std::vector<BackendMessage> sent;
    std::vector<Callback> waiting;
    void sendMessage(const BackendMessage& m, const std::string&, Callback callback) override {
        sent.push_back(m);
        waiting.push_back(std::move(callback));
    }
    void setSessionKey(std::string) override {}
    // Without an argument the response is an empty object, with neither data nor error, which is
    // enough to take a queued item out of the queue.
    void answer(Json document = Json::object()) { take()(BackendResponse(document), std::nullopt); }
    // A transport failure carries no response at all. This is unlike answer with an error
    // document, which counts as the server's answer and is not retried.
    void fail() { take()(std::nullopt, BackendError{"connection reset", 0}); }

private:
    // Takes the oldest waiting callback, so answers go out in sending order; a message must be
    // waiting. The callback leaves the vector before it is called, because an answer can make the
    // connection send its next item at once, and that pushes to the same vector.
    Callback take() {
        EXPECT_FALSE(waiting.empty());
        Callback c = std::move(waiting.front());
        waiting.erase(waiting.begin());
        return c;
    }
};

// An offline handler that answers with the command's own data.
class EchoHandler : public AbstractEmulatorHandler {
public:
    using AbstractEmulatorHandler::AbstractEmulatorHandler;
    void onServerRespond(const BackendResponse&, BackendMessage& message, Callback callback) override {
        // The base class's message is set before respond is called, so the answer is given for
        // this command.
        _message = message;
        respond(callback, {{"local", message.data()}});
    }
};

// Collects the answers of all commands recorded through it, in the order in which they arrive. The
// callback holds a pointer to this object, so it must stay in place while an answer may still
// come.
struct Calls {
    std::vector<Json> answers;  // data, or {"error": ...}
    IBackendConnection::Callback record() {
        return [this](const std::optional<BackendResponse>& r, const std::optional<BackendError>& e) {
            EXPECT_FALSE(e) << "the connection never reports a transport error";
            // An error takes precedence over data in the same response. A server error is still a
            // response, so it is recorded here and does not trip the expectation above.
            if (r) answers.push_back(r->hasError() ? Json{{"error", r->error()}} : r->data());
        };
    }
};

// The connection over a temporary save, a held transport and a fake network.
struct OfflineFirst {
    // Members are destroyed in reverse order, so the connection goes before the data, network,
    // timers and save that it uses. Keep the connection below them.
    TemporarySave store;
    runtime::ManualClock clock{0, 1'767'000'000'000};
    runtime::ScopedClock installed{clock};
    runtime::Timers timers{clock};
    DelayedCall dc;
    FakeNetwork network;
    runtime::EventDispatcher application;
    std::unique_ptr<ServerEmulatorData> data;
    // Not owned: it points into the present connection's transport. Each open with a held
    // transport replaces it, so after a restart its sent list begins empty.
    HeldTransport* transport = nullptr;
    std::unique_ptr<MobileBackendConnection> connection;
    // When set, the connection's transport instead of a held one.
    std::function<std::unique_ptr<IBackendTransport>()> makeTransport;

    // With the emulator's own handler table instead of the test's echoes.
    bool emulatorHandlers = false;
    // More handlers, added to the table when it is made.
    std::function<void(MobileBackendConnection::Services&, ServerEmulatorData&)> addHandlers;

    // The constructor already opens a connection, so makeTransport and addHandlers, set
    // afterwards, take effect only at the next open.
    explicit OfflineFirst(bool withEmulatorHandlers = false) : emulatorHandlers(withEmulatorHandlers) { open(); }
    void open() {
        // The connection goes first because it holds a plain pointer to the data that is released
        // next.
        connection.reset();
        data.reset();
        data = std::make_unique<ServerEmulatorData>(
            store.save(), ServerEmulatorLevelsData::Places{store.folder() / "storage", store.folder() / "packed", {}, {}});
        MobileBackendConnection::Services services;
        services.data = data.get();
        if (emulatorHandlers)
            services.handlers = makeEmulatorHandlerTable(*data, [] { return std::unique_ptr<ILevelsLoader>(); });
        else {
            // The echoes answer locally, while the two connection-required handlers leave their
            // commands to the server. A path with no handler is still queued, and its caller gets
            // a null answer.
            services.handlers["game/start"] = std::make_unique<EchoHandler>(*data);
            services.handlers["log/history"] = std::make_unique<EchoHandler>(*data);
            services.handlers["auth/version"] = std::make_unique<ConnectionRequiredEmulatorHandler>(*data);
            services.handlers["mail/ask_life"] = std::make_unique<ConnectionRequiredEmulatorHandler>(*data);
        }
        if (addHandlers) addHandlers(services, *data);
        services.delayedCall = &dc;
        services.network = &network;
        services.application = &application;
        services.version = "0.1.0";
        std::unique_ptr<IBackendTransport> chosen;
        if (makeTransport) {
            chosen = makeTransport();
        } else {
            auto held = std::make_unique<HeldTransport>();
            // The pointer is taken before ownership moves on to the connection.
            transport = held.get();
            chosen = std::move(held);
        }
        connection = std::make_unique<MobileBackendConnection>(
            std::move(chosen), std::make_shared<BackendDataCryptographer>(PASSWORD, SIGNING_KEY), timers, store.save(),
            std::move(services));
        // A held transport ignores the host. A test with a real transport must set its own host
        // after open, since this line replaces it.
        connection->setServerHost("https://127.0.0.1:1");
    }
    // A new run over the same save, read again from the disk.
    void restart() {
        // Both users of the save are released before it is reopened, so that the new run starts
        // from what was written to the disk and not from objects still in memory.
        connection.reset();
        data.reset();
        store.reopen();
        open();
    }
    void frame(int ms = 16) {
        // Delayed calls run before the clock moves, and timers run after it, at the new time. The
        // delayed calls take seconds, so 16 ms is passed as 0.016.
        dc.advanceTime(ms / 1000.0);
        clock.advance(ms);
        timers.update();
    }
    void run(int ms) {
        for (int t = 0; t < ms; t += 50) frame(50);
    }
};
}  // namespace

TEST(MobileBackendConnection, OfflineCommandsAreAnsweredNextFrameSavedAndSentAsOneBatchOnceOnline) {
    OfflineFirst f;
    Calls calls;
    f.connection->sendMessage(BackendMessage("game", "start", 1), calls.record());
    f.connection->sendMessage(BackendMessage("log", "history", 2), calls.record());
    f.connection->sendMessage(BackendMessage("expert_levels", "map_and_progress", nullptr), calls.record());
    EXPECT_TRUE(calls.answers.empty()) << "nothing is answered in the frame of sending";
    f.frame();
    // The third command has no handler in the table, hence its null answer. It stays in its place
    // among the answers and is still sent to the server.
    EXPECT_EQ(calls.answers, std::vector<Json>({{{"local", 1}}, {{"local", 2}}, nullptr}));
    EXPECT_TRUE(f.transport->sent.empty());
    // Three commands of one frame make one queue item, which is why a single request carries them
    // all later.
    ASSERT_EQ(f.connection->queue().size(), 1u);

    f.network.set(true);
    ASSERT_EQ(f.transport->sent.size(), 1u);
    const BackendMessage& batch = f.transport->sent[0];
    EXPECT_EQ(batch.path(), "mobile/sync");
    ASSERT_EQ(batch.data().size(), 3u);
    EXPECT_EQ(batch.data()[0]["path"], "game/start");
    EXPECT_EQ(batch.data()[2]["path"], "expert_levels/map_and_progress");
    const BackendDataCryptographer reader(PASSWORD, SIGNING_KEY);
    // An entry's request has 32 characters ahead of its cipher text, so decryption starts after
    // them.
    const Json envelope = reader.decrypt(batch.data()[1]["request"].get<std::string>().substr(32));
    EXPECT_EQ(envelope["version"], "0.1.0");
    EXPECT_EQ(envelope["data"], 2);

    // The server's answer to offline commands is only logged.
    f.transport->answer({{"error", {{"message", "Session expired"}}}, {"data", 5}});
    f.frame();
    // The three callers had their local answers before the batch was sent; neither the error nor
    // the data of the late answer reaches them a second time.
    EXPECT_EQ(calls.answers.size(), 3u);
    EXPECT_EQ(f.connection->queue().size(), 0u);
    // The queue in memory is already empty; reading the save again shows that the item was removed
    // from the disk too.
    f.restart();
    EXPECT_EQ(f.connection->queue().size(), 0u) << "an answered item leaves the save";
}

TEST(MobileBackendConnection, LocalAnswersWaitUntilTheirSaveLastsARestart) {
    // A storage that copies its writes later (the browser's): the answers of a
    // batch go out when the copy has ended, in order, whether it succeeded or
    // failed; a connection gone by then answers nothing.
    for (const std::string error : {"", "the storage refused the copy"}) {
        // Each outcome gets a new save and connection, so nothing queued in one pass is seen by
        // the other.
        OfflineFirst f;
        Calls calls;
        f.store.holdSaves();
        f.connection->sendMessage(BackendMessage("game", "start", 1), calls.record());
        f.frame();
        // Sent after a frame, so this command belongs to a second batch. Both batches are held,
        // and their order must survive the release.
        f.connection->sendMessage(BackendMessage("log", "history", 2), calls.record());
        f.frame();
        EXPECT_TRUE(calls.answers.empty()) << "answered before the save lasts";
        f.store.releaseSaves(error);
        // No frame runs after the release: the answers are delivered from within it.
        EXPECT_EQ(calls.answers, std::vector<Json>({{{"local", 1}}, {{"local", 2}}})) << error;
    }
    OfflineFirst f;
    Calls calls;
    f.store.holdSaves();
    f.connection->sendMessage(BackendMessage("game", "start", 1), calls.record());
    f.frame();
    // The answer is still waiting for the save when its connection goes. The release that follows
    // must then call nobody.
    f.connection.reset();
    f.store.releaseSaves();
    EXPECT_TRUE(calls.answers.empty());
}

TEST(MobileBackendConnection, AnAnswerGivenAfterItsCommandWaitsForWhatItSavedToLast) {
    // A handler that answers later than its command saved as it went; its
    // answer waits for that save to last, as a batch's answers do.
    struct LateHandler : AbstractEmulatorHandler {
        using AbstractEmulatorHandler::AbstractEmulatorHandler;
        // Kept after onServerRespond returns, so the test chooses when the answer goes. It is
        // empty until a frame has brought the command to the handler.
        Callback later;
        void onServerRespond(const BackendResponse&, BackendMessage&, Callback callback) override {
            later = std::move(callback);
        }
        void answerNow() { respond(later, {{"late", 1}}); }
    };
    OfflineFirst f;
    LateHandler* handler = nullptr;
    f.addHandlers = [&](MobileBackendConnection::Services& services, ServerEmulatorData& data) {
        auto made = std::make_unique<LateHandler>(data);
        // The handler table owns the handler; this pointer is good for as long as the connection
        // made by the open below.
        handler = made.get();
        services.handlers["game/late"] = std::move(made);
    };
    f.open();
    Calls calls;
    f.connection->sendMessage(BackendMessage("game", "late", 1), calls.record());
    f.frame();
    ASSERT_TRUE(handler && handler->later);
    // Saves are held only after the command's own frame, so what delays the answer is the wait
    // started by answerNow.
    f.store.holdSaves();
    handler->answerNow();
    EXPECT_TRUE(calls.answers.empty()) << "answered before the save lasts";
    f.store.releaseSaves();
    EXPECT_EQ(calls.answers, std::vector<Json>({{{"late", 1}}}));
}

TEST(MobileBackendConnection, RestoredCommandsGoFirstAfterARestart) {
    OfflineFirst f;
    Calls calls;
    f.connection->sendMessage(BackendMessage("game", "start", 1), calls.record());
    f.connection->sendMessage(BackendMessage("log", "history", 2), calls.record());
    // This frame puts both commands into the saved queue. Without it the restart would have
    // nothing to restore.
    f.frame();
    f.restart();
    f.network.set(true);
    f.connection->sendMessage(BackendMessage("auth", "version", "0.1.0"), calls.record());
    f.frame();
    // Only one request is under way at a time: the restored batch has gone out and the version
    // check waits behind it.
    ASSERT_EQ(f.transport->sent.size(), 1u);
    EXPECT_EQ(f.transport->sent[0].path(), "mobile/sync");
    EXPECT_EQ(f.transport->sent[0].data().size(), 2u);
    f.transport->answer();
    // Answering the batch sends the version check at once, without another frame.
    ASSERT_EQ(f.transport->sent.size(), 2u);
    EXPECT_EQ(f.transport->sent[1].path(), "auth/version");
    // These two are the local answers given before the restart; restored commands have no caller
    // left to answer.
    EXPECT_EQ(calls.answers.size(), 2u) << "the version check waits for the server";
    f.transport->answer({{"data", {{"update", false}}}});
    EXPECT_EQ(calls.answers.back(), Json({{"update", false}}));
}

TEST(MobileBackendConnection, ConnectionRequiredCommandsWaitForTheServerAndRaiseTheAlertOncePerOutage) {
    OfflineFirst f;
    Calls calls;
    f.connection->sendMessage(BackendMessage("mail", "ask_life", 1), calls.record());
    f.frame();
    EXPECT_EQ(f.network.alerts, 1);
    f.connection->sendMessage(BackendMessage("mail", "ask_life", 2), calls.record());
    f.frame();
    EXPECT_EQ(f.network.alerts, 1) << "a second waiting command raises no second alert";
    EXPECT_TRUE(calls.answers.empty());
    f.network.set(true);
    // The first command has gone out but is not answered yet, so commands still wait for the
    // server when the network drops, and the alert is due again.
    f.network.set(false);
    EXPECT_EQ(f.network.alerts, 2) << "a new outage raises it again";
    f.network.set(true);
    f.transport->answer({{"data", "first"}});
    f.transport->answer({{"error", {{"message", "No such online user"}}}});
    EXPECT_EQ(calls.answers, std::vector<Json>({"first", {{"error", {{"message", "No such online user"}}}}}));
    // A refusal by the server settles a waiting command just as data does, so both leave the
    // count.
    EXPECT_EQ(f.connection->queue().internetRequireMessagesCount(), 0);
}

TEST(MobileBackendConnection, AFailedHeadIsRetriedWithItsIdAndBytesAndBlocksWhatFollows) {
    OfflineFirst f;
    f.network.set(true);
    Calls calls;
    f.connection->sendMessage(BackendMessage("game", "start", 1), calls.record());
    // A frame between the two commands puts them into separate queue items, so the second has to
    // wait for the first.
    f.frame();
    f.connection->sendMessage(BackendMessage("log", "history", 2), calls.record());
    f.frame();
    ASSERT_EQ(f.transport->sent.size(), 1u);
    const uint32_t id = f.transport->sent[0].id();
    std::vector<int64_t> gaps;
    int64_t last = f.clock.monotonicMs();
    for (int attempt = 0; attempt < 8; ++attempt) {
        f.transport->fail();
        const std::size_t before = f.transport->sent.size();
        while (f.transport->sent.size() == before) f.frame(10);
        // The failure comes with no time passed since the last send, so the gap is the retry
        // delay, rounded up to the 10 ms frames.
        gaps.push_back(f.clock.monotonicMs() - last);
        last = f.clock.monotonicMs();
        EXPECT_EQ(f.transport->sent.back().id(), id);
        // The whole message is compared with the first attempt: a retry must repeat it and not
        // build a new one.
        EXPECT_EQ(f.transport->sent.back().toObject(), f.transport->sent[0].toObject());
    }
    // The delay doubles from 500 ms up to a limit: after 16000 the next would be 32000, so it
    // stays at 30000. The tolerance of 20 ms covers the frame steps.
    const std::vector<int64_t> expected = {500, 1000, 2000, 4000, 8000, 16000, 30000, 30000};
    for (std::size_t i = 0; i < gaps.size(); ++i) EXPECT_NEAR(double(gaps[i]), double(expected[i]), 20) << i;
    f.transport->answer();
    // One first attempt, eight retries and the next item make ten.
    ASSERT_EQ(f.transport->sent.size(), 10u);
    EXPECT_EQ(f.transport->sent.back().path(), "log/history") << "the next item goes once the head is answered";
    // An answer puts the delay back to its first value, so a later failure does not start from 30
    // seconds.
    EXPECT_EQ(f.connection->retryDelayMs(), MobileBackendConnection::FIRST_RETRY_MS);
}

TEST(MobileBackendConnection, LocalAnswersWaitWhileTheApplicationIsInactive) {
    OfflineFirst f;
    Calls calls;
    f.application.dispatchEventWith("deactivate");
    f.connection->sendMessage(BackendMessage("game", "start", 1), calls.record());
    f.frame();
    // One frame is enough for an active application; the second shows that the answer is really
    // held and not just late.
    f.frame();
    EXPECT_TRUE(calls.answers.empty());
    f.application.dispatchEventWith("activate");
    // The activate event itself delivers the held answer, with no further frame.
    EXPECT_EQ(calls.answers, std::vector<Json>({{{"local", 1}}}));
}

// Through the real transport to the local HTTPS server, which drops the
// connection twice and then hangs once: every command reaches the server,
// the batch's entries are the same bytes in every attempt, and nothing is
// sent twice once answered.
TEST(MobileBackendConnection, AServerThatDropsAndHangsGetsEveryCommandOnceAnswered) {
    // Declared first so that it is destroyed last, after the connection and the HTTP client with
    // its open sockets.
    BackendTestServer server;
    runtime::HttpClient http;
    OfflineFirst f;
    BackendSettings settings;
    settings.caFile = TestCertificates::get().caFile;
    settings.timeoutMs = 300;
    f.makeTransport = [&] {
        // The transport ciphers with the test server's pair, which lets the server check each
        // signature and open each envelope.
        return std::make_unique<BackendHttpTransport>(
            std::make_shared<BackendDataCryptographer>(TEST_CIPHER_PASSWORD, TEST_SIGNING_KEY), http, settings);
    };
    f.open();
    f.connection->setServerHost(server.host());
    Calls calls;
    for (int n = 0; n < 3; ++n) f.connection->sendMessage(BackendMessage("log", "history", n), calls.record());
    f.frame();
    EXPECT_EQ(calls.answers.size(), 3u);
    server.script("mobile/sync", {BackendTestServer::Mode::Close, nullptr, 0, 2});
    f.network.set(true);
    const auto until = [&](std::size_t requests) {
        // Runs until enough requests have arrived and the connection is idle, with a limit so that
        // a stall ends in a failed expectation. Each round moves the manual clock by 50 ms, so a
        // retry delay of 500 ms passes in ten rounds.
        for (int i = 0; i < 2000 && (server.requests().size() < requests || f.connection->isBusy()); ++i) {
            http.waitAndPoll(5);
            f.frame(50);
        }
    };
    // Two dropped attempts and the one that is answered.
    until(3);
    server.script("mobile/sync", {BackendTestServer::Mode::Hang, nullptr, 0, 1});
    f.connection->sendMessage(BackendMessage("game", "start", 9), calls.record());
    until(4);
    server.release();
    until(5);
    for (int i = 0; i < 200 && f.connection->queue().size() > 0; ++i) {
        http.waitAndPoll(5);
        f.frame(50);
    }
    const auto requests = server.requests();
    ASSERT_GE(requests.size(), 4u);
    std::size_t batches = 0, starts = 0;
    for (const auto& r : requests) {
        // Stops the test here if the envelope is missing, since the lines below read through it.
        ASSERT_TRUE(r.signatureOk && r.envelope) << r.path;
        if (r.path == "mobile/sync") {
            ++batches;
            EXPECT_EQ((*r.envelope)["data"], (*requests[0].envelope)["data"]) << "the same ciphered entries";
        }
        if (r.path == "game/start") ++starts;
    }
    EXPECT_GE(batches, 3u);
    EXPECT_EQ(starts, 1u) << "sent once, after the batch was answered";
    EXPECT_EQ(requests.back().path, "game/start");
    EXPECT_EQ(f.connection->queue().size(), 0u);
    // Three answers came locally before the network was up, and one for the later command; the
    // repeated batches add none.
    EXPECT_EQ(calls.answers.size(), 4u) << "each caller answered once";
}

// A first start writes every default of the mirror, and a login rebuilds the
// mirror from the server's answer: each is one batch of tens of keys and
// reaches the disk in one flush, and the login's caller hears its answer only
// once the rebuilt mirror is on the disk. An offline command is the same: its
// answer comes after its state and its queue record are saved.
TEST(MobileBackendConnection, AFirstStartALoginAndAnOfflineCommandEachReachTheDiskInOneFlushBeforeTheirAnswer) {
    OfflineFirst f(true);
    const auto store = runtime::SharedObject::getLocal("plk");
    // Reads and decodes the file itself, not the object in memory, and returns a copy. A snapshot
    // taken inside a callback therefore keeps the disk's state of that moment.
    const auto onDisk = [&] { return *runtime::SharedObject::decode(*runtime::Files::readFile(store->file())); };
    EXPECT_GE(store->data().size(), 40u) << "every default is written";
    EXPECT_LE(f.store.flushes(), 2u) << "the mirror's defaults in one flush, the send queue's in another";

    f.network.set(true);
    // Stays null until the callback runs, so the later check for an object also proves that the
    // login was answered.
    Json heardWithDisk;
    f.connection->sendMessage(BackendMessage("auth", "login", {{"socialProfile", nullptr}, {"hoursOffset", 0}}),
                              [&](const std::optional<BackendResponse>& r, const std::optional<BackendError>&) {
                                  ASSERT_TRUE(r);
                                  heardWithDisk = onDisk();
                              });
    f.frame();
    ASSERT_EQ(f.transport->sent.size(), 1u);
    // Counted after the request has gone out, so the flushes made by sending it are left out of
    // the difference.
    const uint64_t beforeAnswer = f.store.flushes();
    Json islands = Json::array();
    for (int n = 1; n <= 13; ++n) islands.push_back({{"id", n}, {"levels", 20}});
    Json progress = Json::object();
    // Thirty levels make the rebuild large: if each key were flushed by itself, the count below
    // would be far above one.
    for (int n = 1; n <= 30; ++n) progress["1"][std::to_string(n)] = {{"stars", 7}, {"score", 1000 + n}};
    f.transport->answer({{"data",
                          {{"constants", {{"islands_count", 13}, {"max_lives_count", 5}}},
                           {"prices", {{"boosters", 1000}, {"wild_card", 2000}}},
                           {"islands", islands},
                           {"progress", progress},
                           {"client_values", {{"sound", {{"value", 1}}}}},
                           {"market", {{"coins", Json::array()}}},
                           {"sale", Json::object()},
                           {"bonuses", Json::object()},
                           {"totem", Json::object()}}},
                         {"profile",
                          {{"coins", 4321}, {"lives", {{"count", 3}, {"refillFree", false}}}, {"wildCards", 2},
                           {"boosters", Json::array()}, {"userId", "u-77"}, {"server", "s1"}}}});
    ASSERT_TRUE(heardWithDisk.is_object()) << "the login was answered";
    EXPECT_EQ(heardWithDisk["coins"], 4321) << "the mirror was on the disk when the answer came";
    EXPECT_EQ(f.store.flushes() - beforeAnswer, 1u) << "the whole rebuild in one flush";

    // An offline command: its change and its queue record in one flush, before its answer.
    f.network.set(false);
    Json heard;
    const uint64_t beforeCommand = f.store.flushes();
    f.connection->sendMessage(BackendMessage("profile", "claim_free_live", nullptr),
                              [&](const std::optional<BackendResponse>&, const std::optional<BackendError>&) {
                                  heard = onDisk();
                              });
    f.frame();
    ASSERT_TRUE(heard.is_object());
    // The disk as it was when the answer came is compared with the queue now in memory; they match
    // only if the record was saved before the answer.
    EXPECT_EQ(heard["backend_messages_queue"], store->data()["backend_messages_queue"]);
    EXPECT_EQ(f.store.flushes() - beforeCommand, 1u);
}

// A batch's log record names each command and the size of its ciphered
// request, never the cipher text itself, as a single request's record does.
TEST(MobileBackendConnection, ABatchIsLoggedByItsCommandsPathsAndSizesWithoutTheirCipherText) {
    // Gathers lines of all four levels in one list, so cipher text is looked for at every level.
    struct Captured : IConsoleLogOutput {
        std::vector<std::string> lines;
        void logError(const std::string& l, const std::string& d) override { lines.push_back(l + " " + d); }
        void logWarn(const std::string& l, const std::string& d) override { lines.push_back(l + " " + d); }
        void logDebug(const std::string& l, const std::string& d) override { lines.push_back(l + " " + d); }
        void logInfo(const std::string& l, const std::string& d) override { lines.push_back(l + " " + d); }
    };
    auto captured = std::make_shared<Captured>();
    // Installed before the fixture is made, so the records of opening the connection are searched
    // as well.
    Logger::instance().setConsoleOutput(captured);
    OfflineFirst f;
    for (int n = 0; n < 3; ++n) f.connection->sendMessage(BackendMessage("log", "history", n), nullptr);
    f.frame();
    f.network.set(true);
    f.transport->answer();
    f.frame();
    // Removed before the first ASSERT, which would return from the test and leave this output in
    // the logger for the tests that follow.
    Logger::instance().setConsoleOutput(nullptr);
    ASSERT_EQ(f.transport->sent.size(), 1u);
    const Json& entries = f.transport->sent[0].data();
    ASSERT_EQ(entries.size(), 3u);
    std::size_t records = 0;
    for (const std::string& line : captured->lines) {
        for (const auto& entry : entries) {
            const std::string request = entry["request"];
            // Looks for the beginning of the cipher text, and the next line for the beginning of
            // the whole request. Both must be absent from every captured line, not just from the
            // batch's record.
            EXPECT_EQ(line.find(request.substr(32, 24)), std::string::npos) << line;
            EXPECT_EQ(line.find(request.substr(0, 24)), std::string::npos) << line;
        }
        // Only a line with both marks is the batch's request record; the log writes the path with
        // a space where the message has a slash.
        if (line.find("request (") == std::string::npos || line.find("mobile sync") == std::string::npos) continue;
        ++records;
        const std::string size = std::to_string(entries[0]["request"].get<std::string>().size()) + " characters";
        EXPECT_NE(line.find(size), std::string::npos) << line;
        EXPECT_NE(line.find("log/history"), std::string::npos) << line;
    }
    // Without this count the checks in the loop would also pass if no record had been written at
    // all.
    EXPECT_EQ(records, 1u);
}
