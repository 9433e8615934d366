/*
 * Drives the send queue over a real local save and checks that the items in memory and the records
 * on disk stay in step through adds, sends, shifts, restarts, damaged values and kills. Two
 * helpers turn the live items and the stored records into short texts, so a test can compare both
 * after a step. A command goes in with add, the head is put in flight by taking its message, and
 * shift drops it. Reopening the save and then building a new queue stands for a restart, because
 * the queue loads its items when it is constructed.
 */
#include <gtest/gtest.h>

#include "QueueKillHarness.h"
#include "SaveFixture.h"
#include "backend/connection/BackendHttpTransport.h"
#include "backend/crypto/BackendDataCryptographer.h"
#include "backend/mobile/save/BackendByteArrayProperty.h"
#include "backend/mobile/save/MobileBackendMessagesQueue.h"
#include "core/logger/Logger.h"
#include "runtime/Clock.h"
#include "runtime/Crypto.h"

using namespace game;
using runtime::Json;

namespace {
// The batch test builds a reader of its own from these two values, which is how it can decrypt
// what the queue encrypted.
const std::string PASSWORD = "0123456789abcdef";
const std::string SIGNING_KEY = "test-sign-key";
std::shared_ptr<const IDataCryptographer> cipher() {
    return std::make_shared<BackendDataCryptographer>(PASSWORD, SIGNING_KEY);
}
// The number n is the command's identity in these tests: both shape helpers print it and nothing
// else of the message.
BackendMessage command(int n) { return BackendMessage("log", "history", {{"n", n}}); }

// The queue as a text: one group per item, "c" marking a connection-required
// item, "f" a fixed one: "[1 2 3] c[4] f[5]".
std::string shape(const MobileBackendMessagesQueue& queue) {
    std::string out;
    for (const auto& item : queue.items()) {
        if (!out.empty()) out += " ";
        if (item->isConnectionRequired()) out += "c";
        if (item->isFixed()) out += "f";
        out += "[";
        for (std::size_t i = 0; i < item->messages().size(); ++i)
            out += (i ? " " : "") + item->messages()[i].data().value("n", Json(-1)).dump();
        out += "]";
    }
    return out;
}
// The saved records in the same form.
std::string savedShape(ISaveManager& save) {
    // A missing key and a value that does not read as a list both give "<unreadable>", while a
    // readable list without records gives "". An expected "" therefore also proves that a
    // well-formed value is stored.
    const auto stored = save.read(MobileBackendMessagesQueue::STORE_KEY);
    const auto list = stored ? MobileBackendMessagesQueue::readRecords(*stored) : std::nullopt;
    if (!list) return "<unreadable>";
    std::string out;
    for (const auto& record : *list) {
        if (!out.empty()) out += " ";
        out += "[";
        for (std::size_t i = 0; i < record["messages"].size(); ++i)
            out += (i ? " " : "") + record["messages"][i]["data"]["n"].dump();
        out += "]";
    }
    return out;
}
}  // namespace

TEST(MobileBackendMessagesQueue, ItemsFormAsCommandsArriveAndTheSaveMirrorsTheOfflineOnes) {
    // Both texts are the state expected right after the step. Steps 't' and 's' do not use n, so
    // they carry 0.
    struct Step {
        char op;  // 'o' offline add, 'c' connection-required add, 't' take the head's message, 's' shift
        int n;
        const char* queue;
        const char* saved;
    };
    // In the third scenario, taking the message of [1] fixes it, so command 2 cannot join and
    // opens [2]. The first shift drops 1 from memory and save, the second leaves both empty, and
    // the third shows that shifting an empty queue does nothing.
    const std::vector<std::pair<const char*, std::vector<Step>>> scenarios = {
        {"three offline commands join one item",
         {{'o', 1, "[1]", "[1]"}, {'o', 2, "[1 2]", "[1 2]"}, {'o', 3, "[1 2 3]", "[1 2 3]"}}},
        {"a connection-required command splits offline ones",
         {{'o', 1, "[1]", "[1]"}, {'c', 2, "[1] c[2]", "[1]"}, {'o', 3, "[1] c[2] [3]", "[1] [3]"},
          {'o', 4, "[1] c[2] [3 4]", "[1] [3 4]"}}},
        {"a command arriving while the head is in flight starts a new item",
         {{'o', 1, "[1]", "[1]"}, {'t', 0, "f[1]", "[1]"}, {'o', 2, "f[1] [2]", "[1] [2]"},
          {'s', 0, "[2]", "[2]"}, {'s', 0, "", ""}, {'s', 0, "", ""}}},
        {"shifting a connection-required head leaves the save alone",
         {{'c', 1, "c[1]", ""}, {'o', 2, "c[1] [2]", "[2]"}, {'s', 0, "[2]", "[2]"}}},
    };
    for (const auto& [name, steps] : scenarios) {
        TemporarySave store;
        MobileBackendMessagesQueue queue(store.save(), cipher());
        int answered = 0;
        for (const Step& step : steps) {
            // Both kinds of add pass a real callback, so the check after the steps can tell a
            // callback the queue let go from one that was never given.
            if (step.op == 'o') queue.add(false, command(step.n), [&](auto&, auto&) { ++answered; });
            if (step.op == 'c') queue.add(true, command(step.n), [&](auto&, auto&) { ++answered; });
            if (step.op == 't') queue.first()->message();
            if (step.op == 's') queue.shift();
            EXPECT_EQ(shape(queue), step.queue) << name;
            EXPECT_EQ(savedShape(store.save()), step.saved) << name;
        }
        // Recounts the connection-required items by hand and compares with the queue's own
        // counter. In the last scenario the counter has to come back to 0 when c[1] is shifted.
        int required = 0;
        for (const auto& item : queue.items()) {
            required += item->isConnectionRequired();
            EXPECT_TRUE(item->isConnectionRequired() || !item->callback()) << name << ": offline callers were answered already";
        }
        EXPECT_EQ(queue.internetRequireMessagesCount(), required) << name;
    }
}

TEST(MobileBackendMessagesQueue, SeveralCommandsGoAsOneBatchThatARetrySendsByteForByte) {
    // The clock moves by advance, 10 at a time, so the commands are stamped at start + 0, + 10 and
    // + 20, and the batch, built after the third advance, at start + 30.
    runtime::ManualClock clock(0, 1'767'000'000'000);
    runtime::ScopedClock installed(clock);
    TemporarySave store;
    MobileBackendMessagesQueue queue(store.save(), cipher());
    for (int n = 1; n <= 3; ++n) {
        BackendMessage m = command(n);
        // The user id belongs to the single commands: it must appear in each decrypted envelope,
        // while the batch around them carries none.
        m.setUserId("u7");
        queue.add(false, m);
        clock.advance(10);
    }
    // Kept as a copy, so the later calls to message() are compared with the first result and not
    // with themselves.
    const BackendMessage batch = queue.first()->message();
    EXPECT_EQ(batch.path(), "mobile/sync");
    EXPECT_EQ(batch.timestamp(), 1'767'000'000'030.0) << "the batch is stamped when it is built";
    EXPECT_FALSE(batch.userId() || batch.version() || batch.server() || batch.socialId());
    ASSERT_EQ(batch.data().size(), 3u);
    const BackendDataCryptographer reader(PASSWORD, SIGNING_KEY);
    for (int n = 1; n <= 3; ++n) {
        const Json& entry = batch.data()[n - 1];
        EXPECT_EQ(entry["path"], "log/history");
        const std::string request = entry["request"];
        // A request is a 32-character signature followed by the encrypted text, and the signature
        // is computed from the length of that text. For a request of 132 characters it is the
        // signature for 100.
        EXPECT_EQ(request.substr(0, 32), reader.signatureFor(request.size() - 32));
        const Json envelope = reader.decrypt(request.substr(32));
        // Members that were not set are present as null, not left out, and the timestamp is that
        // of the command, not of the batch.
        EXPECT_EQ(envelope, Json({{"data", {{"n", n}}}, {"version", nullptr}, {"server", nullptr},
                                  {"social_id", nullptr}, {"user_id", "u7"},
                                  {"timestamp", 1'767'000'000'000.0 + 10 * (n - 1)}}));
    }
    EXPECT_EQ(queue.first()->message().toObject(), batch.toObject()) << "taken again: the same batch";
    EXPECT_EQ(queue.first()->message().data(), batch.data());

    // A second store keeps the three commands saved above from being restored into this queue,
    // which has to hold one command for the check.
    TemporarySave single;
    MobileBackendMessagesQueue one(single.save(), cipher());
    one.add(false, command(9));
    EXPECT_EQ(one.first()->message().path(), "log/history") << "a single command goes as itself";
}

TEST(MobileBackendMessagesQueue, RestoredItemsAreFixedAndNewCommandsFormTheirOwn) {
    TemporarySave store;
    {
        MobileBackendMessagesQueue queue(store.save(), cipher());
        queue.add(false, command(1));
        queue.add(false, command(2));
        // Command 3 separates 2 from 4. It is not saved, so it is gone after the restart, yet [1
        // 2] and [4] stay two items and are not merged.
        queue.add(true, command(3), [](auto&, auto&) {});
        queue.add(false, command(4));
        queue.first()->message();  // in flight when the program stops
    }
    store.reopen();
    MobileBackendMessagesQueue queue(store.save(), cipher());
    EXPECT_EQ(shape(queue), "f[1 2] f[4]");
    EXPECT_EQ(queue.internetRequireMessagesCount(), 0);
    // The restored f[4] is fixed, so 5 opens an item of its own, and 6 joins it because that one
    // is not in flight.
    queue.add(false, command(5));
    queue.add(false, command(6));
    EXPECT_EQ(shape(queue), "f[1 2] f[4] [5 6]");
    EXPECT_EQ(savedShape(store.save()), "[1 2] [4] [5 6]");
    EXPECT_EQ(queue.first()->message().path(), "mobile/sync") << "a restored item is batched again";
}

TEST(MobileBackendMessagesQueue, DamagedAndOlderSavedValuesNeverCrashOrLeaveAnEmptyHead) {
    const Json good = {{"isConnectionRequired", false}, {"messages", {command(1).toObject()}}};
    const Json other = {{"isConnectionRequired", false}, {"messages", {command(2).toObject(), command(3).toObject()}}};
    struct Row {
        const char* name;
        Json stored;
        const char* queue;
        const char* saved;
    };
    // Bad records are dropped one by one and the good ones around them kept. In the last two rows
    // the value as a whole is no list, so the queue starts empty and the key stays unreadable
    // until the next add.
    const std::vector<Row> rows = {
        {"the plain list form", Json::array({good, other}), "f[1] f[2 3]", "[1] [2 3]"},
        {"the one compressed list of older builds", BackendByteArrayProperty::encode(Json::array({good, other})),
         "f[1] f[2 3]", "[1] [2 3]"},
        {"a record with no messages", Json::array({{{"isConnectionRequired", false}, {"messages", Json::array()}}, good}),
         "f[1]", "[1]"},
        {"a record that is not an object", Json::array({"junk", good}), "f[1]", "[1]"},
        {"a damaged message", Json::array({good, {{"messages", {{{"title", 5}}}}}}), "f[1]", "[1]"},
        {"a connection-required record", Json::array({{{"isConnectionRequired", true}, {"messages", good["messages"]}}}),
         "", ""},
        {"bytes that are not the compressed form", Json::binary({0, 1, 2}), "", "<unreadable>"},
        {"a text", "queue", "", "<unreadable>"},
    };
    for (const Row& row : rows) {
        TemporarySave store;
        // The value must be in the save before the queue is built, since loading happens in the
        // constructor.
        store.save().write(MobileBackendMessagesQueue::STORE_KEY, row.stored);
        MobileBackendMessagesQueue queue(store.save(), cipher());
        EXPECT_EQ(shape(queue), row.queue) << row.name;
        EXPECT_EQ(savedShape(store.save()), row.saved) << row.name;
        if (queue.first()) {
            EXPECT_FALSE(queue.first()->messages().empty()) << row.name;
        }
        queue.add(false, command(7));
        const auto stored = store.save().read(MobileBackendMessagesQueue::STORE_KEY);
        ASSERT_TRUE(stored && stored->is_array() && !stored->empty()) << row.name;
        // Checks each stored element, not just the newest, so records restored from the plain list
        // form must have been rewritten as well.
        for (const auto& segment : *stored)
            EXPECT_TRUE(segment.is_binary()) << row.name << ": the next save is compressed";
    }
}

// A process filling the queue is killed at random instants; after each kill
// the queue holds every command whose add returned, in order, and nothing else
// but at most the one being added.
TEST(MobileBackendMessagesQueue, SurvivesKillsAtRandomInstants) {
    TempFolder tmp;
    const QueueKillReport report = runQueueKillHarness(tmp.path() / "store", 220, 77);
    EXPECT_EQ(report.failure, "");
    EXPECT_EQ(report.kills, 220);
    // Guards against an empty success: if each kill came before any add had returned, there would
    // be nothing to lose and the other checks would prove little.
    EXPECT_GT(report.commandsConfirmed, 0);
}

namespace {
// The logger is shared by the whole program, so the count may include warnings of earlier tests.
// Callers compare two counts instead of expecting a fixed one. The search covers the last 400
// lines.
std::size_t warningsWith(const std::string& text) {
    std::size_t n = 0;
    for (const auto& line : Logger::instance().lastLogs(400, LogLevel::WARNING)) n += line.find(text) != std::string::npos;
    return n;
}
// nested(0) is the bare 1 and nested(2) is [[1]]. Json::array is spelt out because plain braces
// around a single value may copy it instead of wrapping it.
Json nested(int depth) {
    Json value = 1;
    for (int i = 0; i < depth; ++i) value = Json::array({value});
    return value;
}
}  // namespace

// The writer keeps the bound the reader applies: a command that would pass it
// is refused with one warning and not queued, and everything the queue took
// reads back after a restart; once the server takes some, commands are taken
// again.
TEST(MobileBackendMessagesQueue, AFullQueueRefusesNewCommandsWithAWarningAndWhatItHoldsReadsBack) {
    TemporarySave store;
    const std::string big(1u << 20, 'x');
    std::size_t taken = 0;
    {
        MobileBackendMessagesQueue queue(store.save(), cipher());
        const std::size_t before = warningsWith("the send queue is full");
        // Forty texts of 1 MiB are far more than the bound allows, so refusals are certain. With
        // at most 16 taken, at least 24 adds are refused, and still a single warning is expected.
        for (int n = 0; n < 40; ++n)
            if (queue.add(false, BackendMessage("log", "history", {{"n", n}, {"text", big}}))) ++taken;
        EXPECT_GT(taken, 8u);
        EXPECT_LT(taken, 17u) << "16 MiB of saved text at most";
        EXPECT_TRUE(MobileBackendMessagesQueue::withinBounds(queue.savedCommands(), queue.savedBytes()));
        EXPECT_EQ(warningsWith("the send queue is full"), before + 1) << "said once";
        // No message was taken in between, so all the accepted commands joined one item.
        ASSERT_EQ(queue.size(), 1u);
        EXPECT_EQ(queue.first()->messages().size(), taken);
    }
    store.reopen();
    MobileBackendMessagesQueue queue(store.save(), cipher());
    ASSERT_EQ(queue.size(), 1u);
    ASSERT_EQ(queue.first()->messages().size(), taken) << "everything saved reads back";
    EXPECT_EQ(queue.first()->messages().back().data()["text"], big);
    // The ".damaged" key is where a value over the reader's bound is set aside. Its absence shows
    // that the writer stopped in time.
    EXPECT_FALSE(store.save().isPropertyExists(std::string(MobileBackendMessagesQueue::STORE_KEY) + ".damaged"));
    // The restored commands count towards the bound, so the new queue is full from the start.
    // Shifting its one item frees the room of all of them.
    EXPECT_FALSE(queue.add(false, BackendMessage("log", "history", {{"n", 99}, {"text", big}})));
    queue.shift();
    EXPECT_TRUE(queue.add(false, BackendMessage("log", "history", {{"n", 100}, {"text", big}})));

    // Data nested deeper than the reader takes is refused; within it, it reads back.
    EXPECT_FALSE(queue.add(false, BackendMessage("log", "history", nested(MobileBackendMessagesQueue::MAX_DATA_DEPTH + 1))));
    // The limit itself is still accepted; one level more was refused just above.
    EXPECT_TRUE(queue.add(false, BackendMessage("log", "history", nested(MobileBackendMessagesQueue::MAX_DATA_DEPTH))));
    store.reopen();
    MobileBackendMessagesQueue again(store.save(), cipher());
    ASSERT_EQ(again.size(), 1u) << "nothing was set aside";
    // The two are command 100 and the nested one. The refused commands left no trace in the save.
    ASSERT_EQ(again.first()->messages().size(), 2u);
    EXPECT_EQ(again.first()->messages().back().data(), nested(MobileBackendMessagesQueue::MAX_DATA_DEPTH));
}

// An item of many commands goes on over several segments; adding rewrites the
// last one only, and a restart or a shift sees the one item.
TEST(MobileBackendMessagesQueue, ALongQueueIsKeptInSegmentsAndAnAddChangesOnlyTheLast) {
    TemporarySave store;
    // Fills two segments and puts ten commands in a third, so the item spans three segments.
    const int count = int(MobileBackendMessagesQueue::SEGMENT_COMMANDS) * 2 + 10;
    std::string expected = "[";
    {
        MobileBackendMessagesQueue queue(store.save(), cipher());
        for (int n = 0; n < count; ++n) {
            queue.add(false, command(n));
            expected += (n ? " " : "") + std::to_string(n);
        }
        expected += "]";
        const Json before = *store.save().read(MobileBackendMessagesQueue::STORE_KEY);
        ASSERT_EQ(before.size(), 3u);
        queue.first()->message();  // in flight: the next command starts an item
        queue.add(false, command(count));
        const Json after = *store.save().read(MobileBackendMessagesQueue::STORE_KEY);
        // The new item shares the third segment, which has room left: segments are cut by number
        // of commands, not by item. The first two must stay identical, or an add would cost more
        // as the queue grows.
        ASSERT_EQ(after.size(), 3u);
        EXPECT_EQ(after[0], before[0]);
        EXPECT_EQ(after[1], before[1]);
        EXPECT_NE(after[2], before[2]);
    }
    EXPECT_EQ(savedShape(store.save()), expected + " [" + std::to_string(count) + "]");
    store.reopen();
    MobileBackendMessagesQueue queue(store.save(), cipher());
    EXPECT_EQ(shape(queue), "f" + expected + " f[" + std::to_string(count) + "]");
    EXPECT_EQ(queue.first()->message().data().size(), std::size_t(count)) << "one batch";
    queue.shift();
    EXPECT_EQ(savedShape(store.save()), "[" + std::to_string(count) + "]");
    store.reopen();
    MobileBackendMessagesQueue restored(store.save(), cipher());
    EXPECT_EQ(shape(restored), "f[" + std::to_string(count) + "]");
}

// A saved queue of an older build over the bound restores the first commands
// within it and keeps the whole value aside.
TEST(MobileBackendMessagesQueue, AnOlderQueueOverTheBoundKeepsItsFirstCommandsAndSetsTheValueAside) {
    TemporarySave store;
    Json records = Json::array();
    // One record per command, and restored items are not merged, so the number of items equals the
    // number of commands kept.
    for (std::size_t n = 0; n < MobileBackendMessagesQueue::MAX_COMMANDS + 5; ++n)
        records.push_back({{"isConnectionRequired", false}, {"messages", {command(int(n)).toObject()}}});
    store.save().write(MobileBackendMessagesQueue::STORE_KEY, BackendByteArrayProperty::encode(records));
    MobileBackendMessagesQueue queue(store.save(), cipher());
    EXPECT_EQ(queue.size(), MobileBackendMessagesQueue::MAX_COMMANDS);
    EXPECT_EQ(queue.first()->messages().front().data()["n"], 0);
    const auto aside = store.save().read(std::string(MobileBackendMessagesQueue::STORE_KEY) + ".damaged");
    ASSERT_TRUE(aside);
    // readRecords does not apply the bound, so the value set aside still yields all the records,
    // including the five that the queue left out.
    EXPECT_EQ(MobileBackendMessagesQueue::readRecords(*aside)->size(), MobileBackendMessagesQueue::MAX_COMMANDS + 5);
    EXPECT_FALSE(queue.add(false, command(-1))) << "full";
}
