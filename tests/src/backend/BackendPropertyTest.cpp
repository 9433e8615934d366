/*
 * Checks the properties kept in the save: what each change writes, how many writes it costs and
 * what is read back after the store is reopened. A property is tied to a key and a save at
 * construction and takes up the stored value there, so the tests end its scope and build a new one
 * to imitate the next start. takeWrites returns the writes since it was last called, so each call
 * also sets the starting point for the next check.
 */
#include <gtest/gtest.h>

#include <functional>

#include "SaveFixture.h"
#include "backend/mobile/save/BackendArrayProperty.h"
#include "backend/mobile/save/BackendByteArrayProperty.h"
#include "backend/mobile/save/BackendProperty.h"
#include "runtime/Zlib.h"

using namespace game;
using runtime::Json;

TEST(BackendProperty, FirstStartWritesTheDefaultAndLaterStartsReadIt) {
    TemporarySave store;
    {
        BackendProperty lives("lives", store.save(), 5);
        EXPECT_EQ(store.takeWrites(), 1);
        EXPECT_EQ(store.save().read("lives"), Json(5));
        lives.setValue(4);
        lives.setValue(3, false);
        EXPECT_EQ(store.save().read("lives"), Json(4)) << "a value set without direct write stays unsaved";
    }
    // The first property is gone by now, and the 4 read below shows that the unsaved 3 was not
    // written when it was destroyed.
    store.reopen();
    BackendProperty lives("lives", store.save(), 5);
    EXPECT_EQ(lives.getValue(), 4);
    EXPECT_EQ(store.takeWrites(), 0) << "a stored key is read, not rewritten";
}

TEST(BackendArrayProperty, EachChangeSavesAndNoChangeSavesNothing) {
    TemporarySave store;
    BackendArrayProperty list("list", store.save());
    // Discards the writes made by construction, so the first step starts counting from zero.
    store.takeWrites();
    struct Step {
        std::function<void()> run;
        Json expected;
        int writes;
    };
    const Json object = {{"k", 1}};
    // The steps run in order on one list, each starting from what the last one left. removeItem
    // takes out only the first match, so "a", object, "a" becomes object, "a". It compares by
    // value: a newly built {"k": 1} removes the stored one.
    const std::vector<Step> steps = {
        {[&] { list.shift(); }, Json::array(), 0},
        {[&] { list.pop(); }, Json::array(), 0},
        {[&] { list.addItem("a"); }, {"a"}, 1},
        {[&] { list.addItem(object); }, {"a", object}, 1},
        {[&] { list.addItem("a"); }, {"a", object, "a"}, 1},
        {[&] { list.removeItem("zz"); }, {"a", object, "a"}, 0},
        {[&] { list.removeItem("a"); }, {object, "a"}, 1},
        {[&] { list.removeItem({{"k", 1}}); }, {"a"}, 1},
        {[&] { list.addItem(2); }, {"a", 2}, 1},
        {[&] { list.pop(); }, {"a"}, 1},
        {[&] { list.shift(); }, Json::array(), 1},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        steps[i].run();
        EXPECT_EQ(list.getValue(), steps[i].expected) << "step " << i;
        EXPECT_EQ(store.takeWrites(), steps[i].writes) << "step " << i;
        EXPECT_EQ(store.save().read("list"), steps[i].expected) << "step " << i;
    }
    list.addItem("x");
    EXPECT_EQ(list.getItem(0), "x");
    // An index past the end gives null and does not throw.
    EXPECT_EQ(list.getItem(1), nullptr);
    EXPECT_EQ(list.itemsAmount(), 1u);
}

TEST(BackendByteArrayProperty, StoresCompressedAndReadsBackAfterReopening) {
    TemporarySave store;
    // Mixes a nested object, a string outside ASCII and a fraction, so that the text encoding and
    // the number format are exercised along with the compression.
    const Json records = {{{"messages", {{{"title", "game"}}}}, {"isConnectionRequired", false}}, "é", 1.5};
    {
        BackendByteArrayProperty queue("q", store.save());
        for (const auto& r : records) queue.addItem(r);
    }
    const auto stored = store.save().read("q");
    ASSERT_TRUE(stored && stored->is_binary());
    store.reopen();
    BackendByteArrayProperty queue("q", store.save());
    EXPECT_EQ(queue.getValue(), records);
}

TEST(BackendByteArrayProperty, PlainListsAreReadAndDamagedValuesGiveAnEmptyListKeptAside) {
    // Compresses the text correctly, so the rows that use it fail on their content and not on the
    // bytes around it.
    auto compressed = [](const std::string& text) {
        return Json::binary(runtime::Zlib::compress(runtime::toBytes(text)));
    };
    runtime::Bytes truncated = runtime::Zlib::compress(runtime::toBytes("[1,2,3,4,5,6,7,8,9,10]"));
    // A zlib stream ends in a four-byte checksum, so cutting three bytes damages the checksum
    // while the compressed data before it stays whole.
    truncated.resize(truncated.size() - 3);
    struct Row {
        const char* name;
        Json stored;
        Json expected;
        bool damaged;
    };
    const std::vector<Row> rows = {
        {"plain list", Json::array({1, "two"}), Json::array({1, "two"}), false},
        {"not bytes", "text", Json::array(), true},
        {"not zlib", Json::binary({1, 2, 3, 4}), Json::array(), true},
        {"truncated", Json::binary(truncated), Json::array(), true},
        {"not JSON", compressed("[1,2"), Json::array(), true},
        {"not a list", compressed("{\"a\":1}"), Json::array(), true},
        {"too deep", compressed(std::string(200, '[') + std::string(200, ']')), Json::array(), true},
    };
    for (const Row& row : rows) {
        // A new store for each row, so a q.damaged left by one row cannot be found by the next.
        TemporarySave store;
        store.save().write("q", row.stored);
        {
            BackendByteArrayProperty queue("q", store.save());
            EXPECT_EQ(queue.getValue(), row.expected) << row.name;
            // A damaged value is kept unchanged under the key with .damaged added, while a value
            // that could be read leaves nothing there.
            EXPECT_EQ(store.save().read("q.damaged"),
                      row.damaged ? std::optional<Json>(row.stored) : std::optional<Json>())
                << row.name;
            queue.addItem("next");
        }
        const auto rewritten = store.save().read("q");
        ASSERT_TRUE(rewritten && rewritten->is_binary()) << row.name << ": the next save writes the compressed form";
    }
}
