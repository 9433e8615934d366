/*
 * Tests a static key-value store with expiry times, the proxies that receive its changes and the
 * local save behind them. Login data seeds the store through init; after that setValue hands
 * changes to the proxy, along with keys that reads have found expired. The restart tests use the
 * durable proxy, which keeps the values in a file shared by the SharedObjectSaveManager instances.
 * The fixture supplies a manual clock, so the exact moment of expiry can be checked, and resets
 * the store around each test because its state is static.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "core/save/ClientValuesStorage.h"
#include "core/save/DurableClientValuesProxy.h"
#include "core/logger/Logger.h"
#include "core/save/SharedObjectSaveManager.h"
#include "core/services/PlatformDiagnostics.h"
#include "runtime/Diagnostics.h"
#include "platform/runtime/TempFolder.h"
#include "runtime/Clock.h"

using namespace game;
using runtime::Json;

namespace {
struct RecordingProxy : IClientValuesProxy {
    struct Call {
        std::vector<ClientValue> values;
        std::vector<std::string> expired;
    };
    std::vector<Call> calls;
    void valueUpdated(const std::vector<ClientValue>& v, const std::vector<std::string>& e) override {
        calls.push_back({v, e});
    }
};

class ClientValuesTest : public ::testing::Test {
protected:
    // The second value is the epoch time in milliseconds, which expiry is measured against; the
    // first is the monotonic time.
    runtime::ManualClock clock{0, 1'000'000};
    runtime::ScopedClock scoped{clock};
    std::shared_ptr<RecordingProxy> proxy = std::make_shared<RecordingProxy>();
    void SetUp() override { ClientValuesStorage::reset(); }
    void TearDown() override { ClientValuesStorage::reset(); }
};
constexpr int64_t HOUR = 3'600'000;
}  // namespace

TEST_F(ClientValuesTest, WritesBeforeInitAreRefusedAndChangeNothing) {
    EXPECT_EQ(ClientValuesStorage::getValue("a"), std::nullopt);
    EXPECT_THROW(ClientValuesStorage::setValue("a", 1), std::logic_error);
    // The write refused above must not surface once init has run.
    ClientValuesStorage::init(nullptr, proxy);
    EXPECT_EQ(ClientValuesStorage::getValue("a"), std::nullopt);
    EXPECT_TRUE(proxy->calls.empty());
}

TEST_F(ClientValuesTest, BothLoginFormsSeedTheStoreAndBadRecordsAreSkipped) {
    // Records without a key, with an empty key or without a value are skipped, and so is the bare
    // 5. "old" expires at 1000000, exactly the fixture's start time.
    ClientValuesStorage::init(Json::parse(R"([
        {"key": "a", "value": 1}, {"key": "a", "value": 2}, {"key": "n", "value": null},
        {"value": 3}, {"key": "", "value": 4}, {"key": "novalue"}, 5,
        {"key": "old", "value": true, "expire": 1000000}, {"key": "zero", "value": "z", "expire": 0}])"),
                              proxy);
    EXPECT_EQ(ClientValuesStorage::getValue("a"), Json(2));  // the later record wins
    EXPECT_EQ(ClientValuesStorage::getValue("n"), Json(nullptr));  // null is a value
    EXPECT_EQ(ClientValuesStorage::getValue("novalue"), std::nullopt);
    EXPECT_EQ(ClientValuesStorage::getValue("zero"), Json("z"));  // expire 0 never expires
    EXPECT_EQ(ClientValuesStorage::getValue("old"), std::nullopt);  // expire == now: expired
    EXPECT_TRUE(proxy->calls.empty());  // seeding hands nothing over

    // The second form maps each key to its value and expiry; "x" has an expiry but no value, so it
    // is skipped.
    ClientValuesStorage::init(Json::parse(R"({"sfxState": {"value": 2, "expire": 0}, "x": {"expire": 5}})"), proxy);
    EXPECT_EQ(ClientValuesStorage::getValue("sfxState"), Json(2));
    EXPECT_EQ(ClientValuesStorage::getValue("a"), std::nullopt);  // replaced wholesale
    EXPECT_EQ(ClientValuesStorage::getValue("x"), std::nullopt);

    auto second = std::make_shared<RecordingProxy>();
    // The proxy is replaced all the same, so the next write reaches the new one.
    ClientValuesStorage::init(nullptr, second);  // a second login without values keeps them
    EXPECT_EQ(ClientValuesStorage::getValue("sfxState"), Json(2));
    ClientValuesStorage::setValue("k", 1);
    EXPECT_EQ(second->calls.size(), 1u);
}

TEST_F(ClientValuesTest, ExpiryFollowsTheEpochClockAndReachesTheServerWithTheNextChange) {
    ClientValuesStorage::init(Json::array(), proxy);
    // The third argument is in hours: 24 gives an expiry of 1000000 + 24 * 3600000 = 87400000.
    ClientValuesStorage::setValue("a", true, 24);
    ClientValuesStorage::setValue("b", 1, 1);
    ClientValuesStorage::setValue("c", 1, 1);
    ClientValuesStorage::setValue("d", 1, 1);
    ASSERT_EQ(proxy->calls.size(), 4u);
    EXPECT_EQ(proxy->calls[0].values.at(0).expire, 1'000'000 + 24 * HOUR);
    // An empty list of expired keys is sent as null, not as an empty array.
    EXPECT_EQ(IClientValuesProxy::updateData(proxy->calls[0].values, proxy->calls[0].expired),
              Json::parse(R"({"update": [{"key": "a", "value": true, "expire": 87400000}], "expired": null})"));

    // Set again without expiry: the entry loses its expiry.
    ClientValuesStorage::setValue("a", false);
    clock.advance(HOUR - 1);
    EXPECT_EQ(ClientValuesStorage::getValue("d"), Json(1));
    clock.advance(1);  // exactly at `expire`
    // The reads notice the expiry, so their order becomes the order handed over; the second read
    // of "b" must not list it twice.
    for (const char* key : {"d", "b", "c", "b"}) EXPECT_EQ(ClientValuesStorage::getValue(key), std::nullopt) << key;
    // Far past the 24 hours first given to "a", which the write without an expiry has cancelled.
    clock.advance(100 * HOUR);
    EXPECT_EQ(ClientValuesStorage::getValue("a"), Json(false));

    ClientValuesStorage::setValue("e", "x");
    const auto& last = proxy->calls.back();
    ASSERT_EQ(last.values.size(), 1u);
    EXPECT_EQ(last.values[0].key, "e");
    EXPECT_EQ(last.expired, (std::vector<std::string>{"d", "b", "c"}));  // read order, each once
    ClientValuesStorage::setValue("f", "y");
    EXPECT_TRUE(proxy->calls.back().expired.empty());
    EXPECT_EQ(IClientValuesProxy::updateData(last.values, last.expired)["expired"], Json({"d", "b", "c"}));
}

TEST_F(ClientValuesTest, WithoutAProxyChangesWaitForTheFirstOne) {
    ClientValuesStorage::init(Json::array(), nullptr);
    ClientValuesStorage::setValue("a", 1);
    ClientValuesStorage::setValue("b", 2);
    ClientValuesStorage::init(nullptr, proxy);
    // The first change made with a proxy present carries the two held back as well: one call,
    // three values.
    ClientValuesStorage::setValue("c", 3);
    ASSERT_EQ(proxy->calls.size(), 1u);
    EXPECT_EQ(proxy->calls[0].values.size(), 3u);
}

TEST_F(ClientValuesTest, TheLocalSaveKeepsThemAcrossARestart) {
    // Redirects the folder that holds the save file, so it has to exist before a save manager is
    // made.
    TempFolder tmp;
    // Starts the storage as the application does, over the local save.
    auto start = [] {
        // Lets the old proxy and its save manager go before new ones are made, so the values come
        // from the file and not from a store still open.
        ClientValuesStorage::reset();
        auto durable = std::make_shared<DurableClientValuesProxy>(std::make_shared<SharedObjectSaveManager>());
        ClientValuesStorage::init(durable->storedValues(), durable);
    };
    start();
    ClientValuesStorage::setValue("sfxState", 2);
    ClientValuesStorage::setValue("lessonShown", true, 48);
    ClientValuesStorage::setValue("offer", "x", 1);
    ClientValuesStorage::setValue("sfxState", 1);  // the later value wins
    clock.advance(HOUR);
    // This read is needed: it marks "offer" as expired, and the write below then passes the key on
    // so that it leaves the save.
    EXPECT_EQ(ClientValuesStorage::getValue("offer"), std::nullopt);
    ClientValuesStorage::setValue("counter", 3);  // carries the expired key to the save

    start();  // every store let go: the next run reads the file
    EXPECT_EQ(ClientValuesStorage::getValue("sfxState"), Json(1));
    EXPECT_EQ(ClientValuesStorage::getValue("lessonShown"), Json(true));
    EXPECT_EQ(ClientValuesStorage::getValue("counter"), Json(3));
    EXPECT_EQ(ClientValuesStorage::getValue("offer"), std::nullopt);
    // Looks into the save itself, as getValue would hide an expired entry whether or not it had
    // been removed.
    EXPECT_FALSE(SharedObjectSaveManager().read(DurableClientValuesProxy::SAVE_KEY)->contains("offer"));
    // With the hour already passed, 1 + 47 brings the clock exactly to the 48-hour expiry.
    clock.advance(47 * HOUR);  // the expiry survives the restart too
    EXPECT_EQ(ClientValuesStorage::getValue("lessonShown"), std::nullopt);
}

TEST_F(ClientValuesTest, AnUnreadableSavedRecordIsLoggedAndTheRestStarts) {
    TempFolder tmp;
    // Each pair is what the save holds and what is kept of it. A record that is no object gives an
    // empty object; otherwise entries that are not objects, lack a value or have an empty key are
    // dropped one by one.
    const std::vector<std::pair<Json, Json>> cases = {
        {Json("not an object"), Json::object()},
        {Json::parse(R"({"a": {"value": 1}, "b": 5, "c": {"expire": 9}, "": {"value": 2}})"),
         Json::parse(R"({"a": {"value": 1}})")},
    };
    for (const auto& [saved, kept] : cases) {
        SharedObjectSaveManager().write(DurableClientValuesProxy::SAVE_KEY, saved);
        DurableClientValuesProxy durable(std::make_shared<SharedObjectSaveManager>());
        EXPECT_EQ(durable.storedValues(), kept) << saved;
    }
    // Several lines are searched because another case runs after the one that logs this message.
    const auto logs = Logger::instance().lastLogs(10);
    EXPECT_TRUE(std::any_of(logs.begin(), logs.end(),
                            [](const std::string& line) { return line.find("not a keyed object") != std::string::npos; }));
}

TEST(SharedObjectSaveManager, InstancesShareThePlkStoreAcrossRestarts) {
    TempFolder tmp;
    {
        SharedObjectSaveManager a, b;
        a.write("LanguageService_CURRENT", "ru");
        // A stored null counts as present, unlike a key never written, which reads as nullopt.
        a.write("sm_was_logged_in", nullptr);
        EXPECT_EQ(b.read("LanguageService_CURRENT"), Json("ru"));
        EXPECT_TRUE(b.isPropertyExists("sm_was_logged_in"));
        EXPECT_FALSE(b.isPropertyExists("absent"));
        EXPECT_EQ(b.read("absent"), std::nullopt);
    }
    // Every instance gone: the next one reads the file, as after a restart.
    SharedObjectSaveManager later;
    EXPECT_EQ(later.read("LanguageService_CURRENT"), Json("ru"));
    EXPECT_EQ(later.read("sm_was_logged_in"), Json(nullptr));
    EXPECT_TRUE(std::filesystem::exists(tmp.path() / "data" / "velkaro" / "plk.sol"));
}

TEST(SharedObjectSaveManager, ACorruptSaveIsKeptAsideAndLoggedAsAnError) {
    TempFolder tmp;
    // Sends the store's diagnostics to Logger, where the check below looks. The sink outlives the
    // test, so it is cleared at the end.
    routePlatformDiagnosticsToLog();
    const auto file = tmp.path() / "data" / "velkaro" / "plk.sol";
    std::filesystem::create_directories(file.parent_path());
    { std::ofstream(file) << "{half a save"; }
    SharedObjectSaveManager save;
    EXPECT_FALSE(save.isPropertyExists("anything"));
    const std::string last = Logger::instance().lastLogs(1).at(0);
    EXPECT_NE(last.find("ERROR: SharedObjectError - store " + file.string()), std::string::npos) << last;
    EXPECT_TRUE(std::filesystem::exists(file.string() + ".corrupt"));
    runtime::setDiagnosticSink({});
}
