/*
 * Checks the exchange with the backend at two levels: the HTTP transport against a local test
 * server, and the connection that adds message ids and retries on top of a transport. With the
 * real HttpClient an answer arrives only while a test polls the client, so each exchange is a send
 * followed by a bounded polling loop. The retry test replaces the server with a transport that
 * fails on demand and real time with a ManualClock, so seconds of retrying pass at once. Expected
 * envelopes come from messageToJSON, whose own rules the first test pins down with literal values.
 */
#include <gtest/gtest.h>

#include "BackendTestServer.h"
#include "backend/connection/BackendConnection.h"
#include "backend/connection/BackendHttpTransport.h"
#include "backend/connection/BackendLogRedaction.h"
#include "core/logger/Logger.h"
#include "core/utils/JSONToString.h"
#include "runtime/Clock.h"

using namespace game;
using runtime::Json;

namespace {
// Both timeouts lie below the 10000 ms that 400 full rounds of waitAndPoll(25) make up, so a
// stalled request can end with its own error before a test stops waiting.
BackendSettings testSettings() {
    BackendSettings s;
    s.cipherPassword = TEST_CIPHER_PASSWORD;
    s.signingKey = TEST_SIGNING_KEY;
    s.caFile = TestCertificates::get().caFile;
    s.connectTimeoutMs = 2000;
    s.timeoutMs = 3000;
    return s;
}

// Counts the callbacks instead of keeping a flag, so a second report of the same message would
// show as calls == 2. Response and error are copies and stay readable after the callback has
// returned.
struct Outcome {
    std::optional<BackendResponse> response;
    std::optional<BackendError> error;
    int calls = 0;
};

// One transport over the test settings, and a way to wait for its answers.
struct Wire {
    // Declared before the transport and therefore destroyed after it, since the transport is built
    // over this client.
    runtime::HttpClient http;
    BackendSettings settings = testSettings();
    std::unique_ptr<BackendHttpTransport> transport;
    // The cryptographer gets its keys from the constants, not from `s`: a test that changes
    // cipherPassword or signingKey in the settings does not change the keys used here.
    explicit Wire(BackendSettings s = testSettings()) : settings(std::move(s)) {
        transport = std::make_unique<BackendHttpTransport>(
            std::make_shared<BackendDataCryptographer>(TEST_CIPHER_PASSWORD, TEST_SIGNING_KEY), http, settings);
    }
    std::shared_ptr<Outcome> send(const BackendMessage& m, const std::string& host) {
        auto out = std::make_shared<Outcome>();
        // The callback holds its own share of the Outcome, because it may run during sendMessage
        // itself, as for a refused host, or much later from a poll.
        transport->sendMessage(m, host, [out](const auto& r, const auto& e) {
            ++out->calls;
            out->response = r;
            out->error = e;
        });
        return out;
    }
    void waitFor(const std::shared_ptr<Outcome>& out) {
        // Ends at the first callback or when the rounds run out. Running out is not reported here,
        // so the caller has to check calls.
        for (int i = 0; i < 400 && out->calls == 0; ++i) http.waitAndPoll(25);
    }
};
}  // namespace

TEST(BackendHttpTransport, EnvelopeMembersArePresentByTheirRules) {
    // The clock must be installed before a message is built, since a message takes its timestamp
    // at construction.
    runtime::ManualClock clock(0, 1'767'000'000'123);
    runtime::ScopedClock installed(clock);
    // Version, server and social_id are written as null when unset, while an unset user_id is left
    // out altogether.
    BackendMessage bare("game", "start", nullptr);
    EXPECT_EQ(BackendHttpTransport::messageToJSON(bare),
              Json({{"data", nullptr}, {"version", nullptr}, {"server", nullptr}, {"social_id", nullptr},
                    {"timestamp", 1'767'000'000'123.0}}));
    BackendMessage full("game", "start", {{"x", 1}});
    // The id has no place in the envelope: the expected object below holds neither 9 nor the title
    // and event, which travel in the URL path.
    full.setId(9);
    full.setUserId("u1");
    full.setVersion("0.1.0");
    full.setServer("s2");
    full.setSocialId("vk7");
    EXPECT_EQ(BackendHttpTransport::messageToJSON(full),
              Json({{"data", {{"x", 1}}}, {"version", "0.1.0"}, {"server", "s2"}, {"social_id", "vk7"},
                    {"user_id", "u1"}, {"timestamp", 1'767'000'000'123.0}}));
    full.setUserId("");
    EXPECT_FALSE(BackendHttpTransport::messageToJSON(full).contains("user_id"));
    // A zero timestamp is left out of the envelope. A new message takes the clock's time, so the
    // zero is brought in through a saved record.
    const Json zeroTime = BackendMessage::fromObject(
        {{"title", "a"}, {"event", "b"}, {"data", 1}, {"id", 0}, {"userId", nullptr}, {"timestamp", 0}}).toObject();
    EXPECT_FALSE(BackendHttpTransport::messageToJSON(BackendMessage::fromObject(zeroTime)).contains("timestamp"));

    // The cipher's writer: sorted members, ": " between key and value, "," alone
    // between members, milliseconds without an exponent.
    Json envelope = BackendHttpTransport::messageToJSON(full);
    // messageToJSON never writes the session key; it is added by hand here, as the transport adds
    // it to what it sends.
    envelope["session_key"] = "k";
    envelope["user_id"] = "u1";
    EXPECT_EQ(JSONToString::convert(envelope, true),
              R"({"data": {"x": 1},"server": "s2","session_key": "k","social_id": "vk7",)"
              R"("timestamp": 1767000000123,"user_id": "u1","version": "0.1.0"})");
}

TEST(BackendHttpTransport, PostsTheCipheredSignedEnvelopeToTitleSlashEventAndReadsTheAnswer) {
    BackendTestServer server;
    ASSERT_TRUE(server.valid());
    // The scripted answer carries data, profile and error together, to show that they are read
    // independently of each other.
    server.script("mail/get_inbox", {BackendTestServer::Mode::Answer,
                                     {{"data", {{"mails", Json::array()}}}, {"profile", {{"coins", 12}}},
                                      {"error", {{"message", "Session expired"}}}}});
    Wire wire;
    BackendMessage message("mail", "get_inbox", {{"page", 1}});
    message.setUserId("u-5");
    // The key is given to the transport and not to the message, so it applies to what this
    // transport sends from now on.
    wire.transport->setSessionKey("sk-1");
    auto out = wire.send(message, server.host());
    wire.waitFor(out);

    ASSERT_EQ(out->calls, 1);
    ASSERT_TRUE(out->response) << (out->error ? out->error->text : "");
    EXPECT_FALSE(out->error);
    EXPECT_EQ(out->response->data(), Json({{"mails", Json::array()}}));
    EXPECT_EQ(out->response->profile(), Json({{"coins", 12}}));
    EXPECT_EQ(out->response->errorMessage(), "Session expired") << "an error member is still an answer";

    const auto requests = server.requests();
    // The checks below index the first request and dereference its envelope, so both are asserted
    // before use.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "mail/get_inbox");
    EXPECT_TRUE(requests[0].signatureOk);
    ASSERT_TRUE(requests[0].envelope);
    // Building the envelope again after the exchange still gives an equal one, because the
    // timestamp was fixed when the message was constructed and not when it was sent.
    Json expected = BackendHttpTransport::messageToJSON(message);
    expected["session_key"] = "sk-1";
    EXPECT_EQ(*requests[0].envelope, expected);
    EXPECT_EQ(wire.transport->pendingCount(), 0u);
}

TEST(BackendHttpTransport, FailuresOfTheExchangeAreReportedOnceAsFailures) {
    using Mode = BackendTestServer::Mode;
    // status is what the server is told to answer with and errorId what the error must carry: the
    // HTTP status when there was one, as with 502, and 0 for failures without a status.
    struct Row {
        const char* name;
        Mode mode;
        int status;
        const char* errorHolds;
        int errorId;
    };
    const std::vector<Row> rows = {
        {"garbage body", Mode::Garbage, 0, "does not decipher", 0},
        {"error status", Mode::Status, 502, "HTTP status 502", 502},
        {"connection closed mid-answer", Mode::Close, 0, "", 0},
        {"server hangs", Mode::Hang, 0, "timed out", 0},
    };
    BackendTestServer server;
    for (const Row& row : rows) {
        BackendSettings settings = testSettings();
        // Shortened so that the row with the hanging server reaches its timeout quickly, far
        // inside the polling limit of waitFor.
        settings.timeoutMs = 400;
        Wire wire(settings);
        // The server is shared by the rows and scripted anew for each, while the Wire is new each
        // time, so no client state passes from one failure to the next.
        server.script("game/end", {row.mode, nullptr, row.status});
        auto out = wire.send(BackendMessage("game", "end", 1), server.host());
        wire.waitFor(out);
        EXPECT_EQ(out->calls, 1) << row.name;
        EXPECT_FALSE(out->response) << row.name;
        ASSERT_TRUE(out->error) << row.name;
        EXPECT_NE(out->error->text.find(row.errorHolds), std::string::npos) << row.name << ": " << out->error->text;
        EXPECT_EQ(out->error->id, row.errorId) << row.name;
    }
}

TEST(BackendHttpTransport, PeersAndAddressesThatAreNotTrustedAreRefused) {
    {
        BackendTestServer untrusted(/*selfSigned=*/true);
        Wire wire;
        auto out = wire.send(BackendMessage("auth", "version", nullptr), untrusted.host());
        wire.waitFor(out);
        ASSERT_TRUE(out->error);
        EXPECT_NE(out->error->text.find("certificate"), std::string::npos) << out->error->text;
        // The refusal happens while the connection is being set up, so the server has recorded no
        // request at all.
        EXPECT_TRUE(untrusted.requests().empty());
    }
    {
        BackendTestServer server;
        // Only caFile differs from the settings that succeed in the round trip test, so the
        // failure can be put down to the missing authority.
        BackendSettings noCA = testSettings();
        noCA.caFile.clear();
        Wire wire(noCA);
        auto out = wire.send(BackendMessage("auth", "version", nullptr), server.host());
        wire.waitFor(out);
        ASSERT_TRUE(out->error) << "the test authority is trusted only through the setting";
        EXPECT_TRUE(server.requests().empty());
    }
    Wire wire;
    // Plain http, another scheme and no scheme at all. There is no waitFor here: the error has to
    // arrive before sendMessage returns, without a single poll.
    for (const std::string host : {"http://127.0.0.1:1", "ftp://127.0.0.1", "127.0.0.1:8443"}) {
        auto out = wire.send(BackendMessage("auth", "version", nullptr), host);
        EXPECT_EQ(out->calls, 1) << host << ": refused before anything is sent";
        ASSERT_TRUE(out->error) << host;
    }
    EXPECT_EQ(wire.transport->pendingCount(), 0u);
}

// The rows cover a key at the top, one inside a list of objects, one with capitals (Session_Key)
// and ones with a longer name around the word (userPassword). Only the value is replaced; the key
// stays, and so do neighbours such as keep and name.
TEST(BackendLogRedaction, SecretsAreHiddenAtEveryDepth) {
    const Json data = {{"receipt", "r"},
                       {"list", {{{"email", "a@b"}, {"keep", 1}}}},
                       {"Session_Key", "s"},
                       {"user", {{"userPassword", "p"}, {"access_token", "t"}, {"name", "n"}}}};
    EXPECT_EQ(redactForLog(data), Json({{"receipt", "<redacted>"},
                                        {"list", {{{"email", "<redacted>"}, {"keep", 1}}}},
                                        {"Session_Key", "<redacted>"},
                                        {"user", {{"userPassword", "<redacted>"}, {"access_token", "<redacted>"},
                                                  {"name", "n"}}}}));
}

namespace {
// A transport that fails a given number of times, then answers.
struct FlakyTransport : IBackendTransport {
    int failuresLeft = 0;
    // Holds the monotonic time of each attempt, so its size is the number of attempts and its
    // differences are the pauses between them.
    std::vector<int64_t> sentAt;
    std::string sessionKey;
    // Answers before it returns, so the connection has to cope with a callback that runs inside
    // its own call to the transport.
    void sendMessage(const BackendMessage& m, const std::string&, Callback callback) override {
        sentAt.push_back(runtime::Clock::instance().monotonicMs());
        if (failuresLeft > 0) {
            --failuresLeft;
            callback(std::nullopt, BackendError{"connection reset", 0});
        } else {
            callback(BackendResponse(Json{{"data", m.data()}}), std::nullopt);
        }
    }
    void setSessionKey(std::string key) override { sessionKey = std::move(key); }
};
}  // namespace

TEST(BackendConnection, TriesFiveTimesHalfASecondApartAndCallsBackOnce) {
    struct Row {
        int failures;
        std::size_t attempts;
        bool answered;
    };
    // With 4 failures the attempts fall at 0, 500, 1000, 1500 and 2000 ms and the fifth is
    // answered. With 5 the last one fails too and the error is passed on; with 9 the count still
    // stops at five.
    for (const Row row : {Row{0, 1, true}, Row{4, 5, true}, Row{5, 5, false}, Row{9, 5, false}}) {
        runtime::ManualClock clock;
        runtime::ScopedClock installed(clock);
        runtime::Timers timers(clock);
        auto flaky = std::make_unique<FlakyTransport>();
        // Taken before the pointer is moved into the connection, which owns the transport from
        // then on; the reference is good as long as the connection lives.
        FlakyTransport& transport = *flaky;
        transport.failuresLeft = row.failures;
        BackendConnection connection(std::move(flaky), timers);
        int calls = 0;
        std::optional<BackendResponse> answer;
        std::optional<BackendError> error;
        connection.sendMessage(BackendMessage("log", "ads", {{"password", "x"}}), [&](const auto& r, const auto& e) {
            ++calls;
            answer = r;
            error = e;
        });
        // Covers 5000 ms although the last attempt is due at 2000, so a sixth attempt or a second
        // callback would be seen. The 50 ms step divides 500 evenly, which lets the gaps come out
        // exact.
        for (int step = 0; step < 100; ++step) {
            clock.advance(50);
            timers.update();
        }
        EXPECT_EQ(calls, 1) << row.failures;
        EXPECT_EQ(transport.sentAt.size(), row.attempts) << row.failures;
        for (std::size_t i = 1; i < transport.sentAt.size(); ++i)
            EXPECT_EQ(transport.sentAt[i] - transport.sentAt[i - 1], 500) << row.failures;
        EXPECT_EQ(bool(answer), row.answered) << row.failures;
        EXPECT_EQ(bool(error), !row.answered) << row.failures;
        if (answer) {
            // FlakyTransport builds its response without a request, so the one found here was
            // attached by the connection, along with the id 1 it gave the message.
            ASSERT_TRUE(answer->request());
            EXPECT_EQ(answer->request()->id(), 1u);
        }
        // Counts messages and not attempts: it stays at 1 even after five tries.
        EXPECT_EQ(connection.messagesCounter(), 1u);
    }
}

TEST(BackendConnection, CarriesTheSessionKeyAndLogsNoSecret) {
    BackendTestServer server;
    runtime::ManualClock clock;
    // Neither the clock nor these timers are moved on in this test, so a retry would never go out
    // and the first attempt has to succeed.
    runtime::Timers timers(clock);
    runtime::HttpClient http;
    BackendConnection connection(true, testSettings(), http, timers);
    connection.setServerHost(server.host());
    connection.setSessionKey("secret-session");
    int calls = 0;
    connection.sendMessage(BackendMessage("profile", "fetch", {{"email", "me@example.org"}}),
                           [&](const auto& r, const auto& e) {
                               ++calls;
                               EXPECT_TRUE(r && !e);
                           });
    for (int i = 0; i < 400 && calls == 0; ++i) http.waitAndPoll(25);
    ASSERT_EQ(calls, 1);
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].envelope->value("session_key", ""), "secret-session");
    for (const std::string& line : Logger::instance().lastLogs(50, 100)) {
        EXPECT_EQ(line.find("secret-session"), std::string::npos) << line;
        EXPECT_EQ(line.find("me@example.org"), std::string::npos) << line;
        EXPECT_EQ(line.find(TEST_CIPHER_PASSWORD), std::string::npos) << line;
        // Takes 20 characters from the middle of the request as it was sent, so the ciphered form
        // must not appear in the log either. substr throws if the request is shorter than 40
        // characters.
        EXPECT_EQ(line.find(server.requests()[0].request.substr(40, 20)), std::string::npos) << line;
    }
    // Settings left at their defaults are refused in the constructor, before any message can be
    // sent.
    EXPECT_THROW(BackendConnection(true, BackendSettings{}, http, timers), std::invalid_argument);
}
