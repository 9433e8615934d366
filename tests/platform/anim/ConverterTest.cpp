/*
 * Feeds archives built in memory to `anim::Converter`, and edited JSON to
 * `anim::parseDescription`, then checks the events, the bundle and the error text that result. A
 * conversion moves forward in one of three ways here: on frames the test steps by hand, at once
 * inside `convert`, or on a worker pool whose results wait for `deliver`. Listeners count what is
 * answered, and the tests hold a conversion to one answer, complete or error, and to none after it
 * is disposed or destroyed. Queues, pools and counters are declared before the converters that
 * refer to them, because they must outlive them.
 */
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "anim/Converter.h"
#include "anim/DescriptionParser.h"
#include "AnimFixtures.h"
#include "runtime/Random.h"
#include "runtime/WorkerPool.h"

using animtest::json;

namespace {

// Next-frame queue stand-in: tasks run when the test says a frame passed.
struct FrameQueue {
    std::deque<std::function<void()>> tasks;
    // The returned function keeps a pointer to this queue, so the queue must stay where it is for
    // as long as a converter may schedule work.
    anim::Converter::Scheduler scheduler() {
        return [this](std::function<void()> t) { tasks.push_back(std::move(t)); };
    }
    // The waiting tasks are taken out before they run, so one that schedules another puts it into
    // the next frame and not this one: if A queues B, this call runs A and the next runs B. The
    // `clear` is needed because a deque that was moved from has no promised contents.
    void frame() {
        auto now = std::move(tasks);
        tasks.clear();
        for (auto& t : now) t();
    }
    // The bound of 100 frames keeps work that reschedules itself for ever from hanging the test;
    // the counts checked afterwards then show that no answer came.
    void drain() {
        for (int i = 0; i < 100 && !tasks.empty(); ++i) frame();
    }
};

// Counts and not flags, so a second answer to the same conversion shows up. The message is that of
// the latest error.
struct Outcome {
    int completes = 0, errors = 0;
    std::string message;
};

// The listeners hold `o` by reference, so it must live as long as events can arrive. The error's
// data has to be a `std::string` exactly: `any_cast` throws for other types, a character pointer
// included.
void watch(anim::Converter& c, Outcome& o) {
    c.addEventListener(anim::Converter::COMPLETE, [&o](runtime::Event&) { ++o.completes; });
    c.addEventListener(anim::Converter::ERROR, [&o](runtime::Event& e) {
        ++o.errors;
        o.message = std::any_cast<std::string>(e.data());
    });
}

// Timeline 7 has no linkage and lists just the first of its two frames, which lets a test see both
// an empty linkage and a held frame.
json nestedDescription() {
    json d = animtest::atlasDescription();
    d["timelines"][0]["objects"].push_back({{"instance", 2}, {"type", "timeline"}, {"timeline", 7}});
    d["timelines"][0]["names"] = {{"1", "dot"}, {"2", "inner"}};
    d["timelines"].push_back({{"id", 7},
                              {"frameCount", 2},
                              {"objects", json::array({{{"instance", 1}, {"type", "texture"}, {"region", "bar"}}})},
                              {"frames", json::array({{{"frame", 1}, {"instances", json::array({{{"id", 1}}})}}})}});
    return d;
}

}  // namespace

TEST(Converter, DeliversTimelinesOnLaterFrames) {
    FrameQueue q;
    anim::Converter c(q.scheduler());
    Outcome o;
    watch(c, o);
    // The entry and the archive have different names on purpose. The asset id is expected to be
    // "win_popup", which is the entry's name without its folder and extension, and not the
    // archive's "win_popup_0123".
    c.convert(animtest::archiveOf(nestedDescription(), "folder/win_popup.json"), "win_popup_0123.zip");
    EXPECT_EQ(o.completes, 0);  // nothing before the next frame
    EXPECT_TRUE(c.busy());
    q.drain();
    ASSERT_EQ(o.completes, 1) << c.errorMessage();
    ASSERT_EQ(c.bundle().assets.size(), 1u);
    const anim::Asset& asset = c.bundle().assets[0];
    EXPECT_EQ(asset.id, "win_popup");
    ASSERT_EQ(asset.timelines.size(), 2u);
    EXPECT_EQ(asset.timelines[0]->linkage(), "clip");
    EXPECT_EQ(asset.timelines[0]->assetID(), "win_popup");
    EXPECT_EQ(asset.timelines[1]->linkage(), "");
    const anim::AssetData& data = asset.timelines[0]->asset();
    ASSERT_EQ(data.atlases.size(), 1u);
    EXPECT_EQ(data.atlases[0].image, animtest::tinyPng());
    const anim::AtlasRegion& bar = data.atlases[0].regions.at("bar");
    EXPECT_EQ(bar.region, (anim::Rect{0, 1, 2, 1}));
    EXPECT_EQ(bar.frame, (anim::Rect{-1, 0, 4, 1}));
    // `nested` takes the timeline's id, 7, while the `timelines` list is indexed by position,
    // where the same timeline is number 1.
    auto nested = asset.timelines[0]->nested(7);
    ASSERT_NE(nested, nullptr);
    // Frames not listed hold the frame before them.
    EXPECT_EQ(nested->config().frames[1].instances.size(), 1u);
    // JSON keys are texts, so the "2" of the description has to be turned into the number 2 to be
    // found here.
    EXPECT_EQ(asset.timelines[0]->config().names.at(2), "inner");
}

TEST(Converter, SynchronousParseCompletesBeforeConvertReturns) {
    // No scheduler is given, so there is no frame for work to wait for, and the completion has to
    // come from inside `convert`.
    anim::Converter c;
    c.setParseAsync(false);
    Outcome o;
    watch(c, o);
    c.convert(animtest::archiveOf(animtest::simpleDescription(2), "x.json", false));
    EXPECT_EQ(o.completes, 1) << c.errorMessage();
}

TEST(Converter, BadArchivesGiveOneErrorNamingTheFile) {
    auto good = animtest::archiveOf(animtest::atlasDescription());
    // A zip archive keeps its directory at the end, so half of one has none and is not recognised
    // as an archive at all.
    auto truncated = std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2);
    auto damaged = good;
    // Here the directory stays whole and the archive opens; the fault shows when the entry is
    // unpacked, hence the different message. The offset must stay within the data of the first
    // entry, so a much longer entry name or a shorter description would call for another one.
    damaged[70] ^= 0xFF;  // inside the first file's compressed data
    json missingTexture = animtest::atlasDescription();
    missingTexture["timelines"][0]["objects"][0]["region"] = "nowhere";
    anim::ZipWriter two;
    two.add("a.json", animtest::simpleDescription(1).dump());
    two.add("b.json", animtest::simpleDescription(1).dump());
    anim::ZipWriter none;
    none.add("readme.txt", std::string("hi"));
    anim::ZipWriter notJson;
    notJson.add("a.json", std::string("{ not json"));
    anim::ZipWriter deep;
    // The brackets are balanced, so this is valid JSON and only its depth is at fault. It has to
    // be refused at the limit of 64, since a parser that recursed for each of 100,000 levels could
    // run out of stack.
    deep.add("a.json", "{\"version\": 1, \"x\": " + std::string(100000, '[') + std::string(100000, ']') + "}");

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* expected;
    };
    std::vector<Case> cases = {
        {"empty", {}, "the archive is empty"},
        {"garbage", {'h', 'e', 'l', 'l', 'o'}, "not a valid zip archive"},
        {"truncated", truncated, "not a valid zip archive"},
        {"damaged", damaged, "damaged"},
        {"no description", none.finish(), "no animation description"},
        {"two descriptions", two.finish(), "more than one description"},
        {"not json", notJson.finish(), "a.json: the description is not valid JSON"},
        {"nested 100,000 deep", deep.finish(), "nesting deeper than 64"},
        {"missing texture", animtest::archiveOf(missingTexture), "names the missing texture \"nowhere\""},
        {"missing atlas image", animtest::archiveOf(animtest::atlasDescription(), "anim_test.json", false),
         "image \"atlas.png\" is missing"},
    };
    // Each case gets its own queue and converter, so nothing left from one failure can answer for
    // the next. Draining the queue after `convert` gives a second error or a late completion the
    // chance to appear before the counts are checked.
    for (auto& c : cases) {
        FrameQueue q;
        anim::Converter conv(q.scheduler());
        Outcome o;
        watch(conv, o);
        conv.convert(c.bytes, "broken.zip");
        q.drain();
        EXPECT_EQ(o.completes, 0) << c.what;
        EXPECT_EQ(o.errors, 1) << c.what;
        // A result of 0 from `rfind` at position 0 means that the message starts with the
        // archive's name; the fault itself may stand anywhere after it.
        EXPECT_EQ(o.message.rfind("broken.zip: ", 0), 0u) << c.what << ": " << o.message;
        EXPECT_NE(o.message.find(c.expected), std::string::npos) << c.what << ": " << o.message;
        EXPECT_TRUE(conv.bundle().assets.empty()) << c.what;
    }
}

TEST(Converter, DisposeCancelsWithoutEvents) {
    FrameQueue q;
    Outcome o;
    {
        anim::Converter c(q.scheduler());
        watch(c, o);
        c.convert(animtest::archiveOf(animtest::atlasDescription()));
        // One frame lets the conversion get under way, so `dispose` meets work already started.
        // The second call must be harmless, and draining runs whatever is still queued, which may
        // no longer raise an event.
        q.frame();
        c.dispose();
        c.dispose();
        q.drain();
        EXPECT_FALSE(c.busy());
    }
    // A converter destroyed with work queued leaves harmless tasks behind.
    {
        anim::Converter c(q.scheduler());
        watch(c, o);
        c.convert(animtest::archiveOf(animtest::atlasDescription()));
    }
    // The converter is gone by now, but its tasks are still in the queue and run here. They have
    // to notice that and leave it alone.
    q.drain();
    EXPECT_EQ(o.completes + o.errors, 0);
}

// Reading and parsing on workers: nothing is answered before the main thread
// takes the results (the pool's delivery), the frame queue is never used, a
// bad archive still answers one error naming its file, and a converter
// disposed or destroyed while its work runs hears nothing.
TEST(Converter, OffloadedConversionsAnswerOnTheMainThreadOnly) {
    runtime::WorkerPool pool(2);
    // `work` runs on a worker, and `then` is only returned from there. The pool keeps what a job
    // returns and runs it in `deliver`, on the thread that calls it, so the listeners are not
    // reached from a worker.
    const anim::Converter::Offload offload = [&pool](anim::Converter::Task work, anim::Converter::Task then) {
        pool.submit([work = std::move(work), then = std::move(then)] {
            work();
            return then;
        });
    };
    // The order matters: `deliver` hands over what is finished, so calling it before the pool is
    // idle could miss a result.
    auto settle = [&pool] {
        pool.waitIdle();
        pool.deliver();
    };
    FrameQueue q;
    Outcome good, bad, disposed, destroyed;
    anim::Converter a(q.scheduler()), b(q.scheduler()), c(q.scheduler());
    // With an offload set the scheduler should stay unused. The converters still get one, so that
    // the check for an empty queue below can show it.
    for (anim::Converter* each : {&a, &b, &c}) each->setOffload(offload);
    watch(a, good);
    watch(b, bad);
    watch(c, disposed);
    a.convert(animtest::archiveOf(nestedDescription(), "folder/win_popup.json"), "win_popup.zip");
    auto broken = animtest::archiveOf(animtest::atlasDescription());
    broken.resize(broken.size() / 2);
    b.convert(broken, "broken.zip");
    c.convert(animtest::archiveOf(animtest::atlasDescription()));
    {
        // This converter is destroyed at the end of the block, while its job may be waiting,
        // running or finished. The job must hold what it needs by itself and not reach back into
        // the converter.
        anim::Converter d(q.scheduler());
        d.setOffload(offload);
        watch(d, destroyed);
        d.convert(animtest::archiveOf(animtest::atlasDescription()));
    }
    // Disposed before anything is delivered, so its result may already exist, but handing it over
    // must not raise an event.
    c.dispose();
    // All the work is done after this line, yet the counts must still be 0 and `a` still busy:
    // finishing on a worker is not an answer until `deliver` is called.
    pool.waitIdle();
    EXPECT_EQ(good.completes + good.errors + bad.completes + bad.errors, 0);  // not before the main thread takes them
    EXPECT_TRUE(a.busy());
    pool.deliver();
    EXPECT_TRUE(q.tasks.empty());
    ASSERT_EQ(good.completes, 1) << a.errorMessage();
    EXPECT_EQ(good.errors, 0);
    ASSERT_EQ(a.bundle().assets.size(), 1u);
    EXPECT_EQ(a.bundle().assets[0].id, "win_popup");
    EXPECT_EQ(a.bundle().assets[0].timelines.size(), 2u);
    EXPECT_EQ(bad.completes, 0);
    EXPECT_EQ(bad.errors, 1);
    EXPECT_EQ(bad.message.rfind("broken.zip: ", 0), 0u) << bad.message;
    EXPECT_EQ(disposed.completes + disposed.errors, 0);
    EXPECT_EQ(destroyed.completes + destroyed.errors, 0);
    // A second delivery must bring nothing new, so each conversion has answered just once.
    settle();
    EXPECT_EQ(good.completes, 1);
    EXPECT_EQ(bad.errors, 1);
}

TEST(DescriptionParser, RejectsBadFieldsWithTheirPath) {
    // `edit` puts one fault into a sound description, and `expected` is a part of the message, in
    // many cases with the path of the faulty field.
    struct Case {
        const char* what;
        std::function<void(json&)> edit;
        const char* expected;
    };
    // Paths count from 0 while frame numbers count from 1, so `frames[1]` is the frame numbered 2.
    // Giving it the number 1 repeats the frame before it, which shows that the order must rise
    // strictly and not merely avoid falling.
    std::vector<Case> cases = {
        {"version", [](json& d) { d["version"] = 2; }, "version: unsupported version 2"},
        {"no timelines", [](json& d) { d["timelines"] = json::array(); }, "timelines: at least one"},
        {"frame count", [](json& d) { d["timelines"][0]["frameCount"] = 0; }, "timelines[0].frameCount"},
        {"alpha type", [](json& d) { d["timelines"][0]["frames"][1]["instances"][0]["alpha"] = "x"; },
         "timelines[0].frames[1].instances[0].alpha: expected a number"},
        {"unknown instance", [](json& d) { d["timelines"][0]["frames"][0]["instances"][0]["id"] = 9; },
         "no object has instance 9"},
        {"frame order", [](json& d) { d["timelines"][0]["frames"][1]["frame"] = 1; }, "ascending"},
        {"matrix", [](json& d) { d["timelines"][0]["frames"][0]["instances"][0]["matrix"] = {1, 2}; },
         "matrix of 6 numbers"},
        {"action kind", [](json& d) { d["timelines"][0]["frames"][0]["actions"] = {{{"type", 9}}}; }, "action 0 to 4"},
        {"goto without target", [](json& d) { d["timelines"][0]["frames"][0]["actions"] = {{{"type", 2}}}; },
         "needs a first parameter"},
        {"sequence range", [](json& d) { d["timelines"][0]["sequences"] = {{{"id", "a"}, {"start", 2}, {"end", 9}}}; },
         "timelines[0].sequences[0]"},
        {"missing nested",
         [](json& d) { d["timelines"][0]["objects"].push_back({{"instance", 5}, {"type", "timeline"}, {"timeline", 3}}); },
         "timelines[0].objects[1].timeline: no timeline 3"},
        {"stage rate", [](json& d) { d["stage"]["fps"] = 0; }, "stage.fps: must be above 0"},
        {"atlas id", [](json& d) { d["atlases"].push_back({{"id", "a"}, {"source", "no_atlas"}}); },
         "atlases[1].id: repeated atlas id"},
        {"element pivot", [](json& d) { d["elements"] = {{{"region", "r"}, {"pivot", {1}}}}; },
         "elements[0].pivot: expected a matrix of 6 numbers"},
        {"colour matrix entry",
         [](json& d) {
             // Built as a JSON array so that one of its 20 numbers can be swapped for a text. The
             // length stays right, and the message has to point at entry 3 and not at the matrix
             // as a whole.
             json m = std::vector<double>(20, 0.5);
             m[3] = "x";
             d["timelines"][0]["frames"][0]["instances"][0]["filters"] = {{{"type", "colorMatrix"}, {"matrix", m}}};
         },
         "timelines[0].frames[0].instances[0].filters[0].matrix[3]: expected a number"},
        {"action parameter",
         [](json& d) { d["timelines"][0]["frames"][2]["actions"] = {{{"type", 1}, {"params", {"a", json::object()}}}}; },
         "timelines[0].frames[2].actions[0].params[1]: expected a text"},
        {"names key", [](json& d) { d["timelines"][0]["names"] = {{"1x", "a"}}; },
         "timelines[0].names.1x: expected an instance id"},
        {"text field format",
         [](json& d) { d["timelines"][0]["textFields"] = {{{"id", 0}, {"format", {{"align", "middle"}}}}}; },
         "timelines[0].textFields[0].format.align: expected left"},
        {"object size", [](json& d) { d["timelines"][0]["objects"][0]["maxSize"] = {{"width", "wide"}}; },
         "timelines[0].objects[0].maxSize.width: expected a number"},
        {"self nesting",
         [](json& d) { d["timelines"][0]["objects"].push_back({{"instance", 5}, {"type", "timeline"}, {"timeline", 0}}); },
         "contains itself"},
        {"mask not drawn",
         [](json& d) {
             // The mask is declared as an object but not placed in the frame, so the reference to
             // 5 is known and still refused. Without this line the instance would name an object
             // that does not exist, which is a different fault.
             d["timelines"][0]["objects"].push_back({{"instance", 5}, {"type", "texture"}, {"region", "m"}, {"mask", true}});
             d["timelines"][0]["frames"][0]["instances"][0]["mask"] = 5;
         },
         "uses mask 5 without an instance"},
        {"filter", [](json& d) { d["timelines"][0]["frames"][0]["instances"][0]["filters"] = {{{"type", "sepia"}}}; },
         "unknown filter \"sepia\""},
        {"text field ref",
         [](json& d) { d["timelines"][0]["objects"].push_back({{"instance", 5}, {"type", "textField"}, {"textField", 4}}); },
         "no text field 4"},
    };
    for (const auto& c : cases) {
        // A new description for each case, as the edits change it in place and would otherwise add
        // up.
        json d = animtest::simpleDescription(3);
        c.edit(d);
        try {
            anim::parseDescription(d.dump(), "x");
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const anim::FormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

TEST(DescriptionParser, ReadsFiltersTextFieldsAndDefaults) {
    json d = animtest::simpleDescription(2);
    auto& t = d["timelines"][0];
    t["textFields"] = {{{"id", 0}, {"width", 120}, {"text", "Hi"}, {"maxChars", 5}, {"editable", true},
                        {"pivot", {{"x", 3}, {"y", 4}}},
                        {"format", {{"font", "Grobold"}, {"size", 20}, {"color", 0xFFCC00}, {"align", "center"}}}}};
    t["objects"].push_back({{"instance", 2}, {"type", "textField"}, {"textField", 0}, {"maxSize", {{"width", 10}}}});
    // The frame already has one instance, so this one is found at index 1 below.
    t["frames"][0]["instances"].push_back(
        {{"id", 2}, {"alpha", 0.5}, {"filters", {{{"type", "glow"}, {"color", 0xFF0000}, {"blurX", 3}, {"strength", 2}},
                                                {{"type", "colorMatrix"}, {"matrix", std::vector<double>(20, 0.5)}}}}});
    anim::AssetData a = anim::parseDescription(d.dump(), "x");
    const auto& cfg = a.timelines[0];
    ASSERT_NE(cfg.textField(0), nullptr);
    EXPECT_EQ(cfg.textField(0)->format.font, "Grobold");
    EXPECT_EQ(cfg.textField(0)->format.color, 0xFFCC00u);
    EXPECT_EQ(cfg.textField(0)->pivotY, 4);
    // The description gives a width alone, so the height reads as 0.
    EXPECT_EQ(cfg.object(2)->maxSize, (anim::Size{10, 0}));
    const auto& inst = cfg.frames[0].instances[1];
    EXPECT_DOUBLE_EQ(inst.alpha, 0.5);
    // The filters are held through a pointer that may be null, so this has to stop the test before
    // the list is used.
    ASSERT_TRUE(inst.filters);
    ASSERT_EQ(inst.filters->size(), 2u);
    EXPECT_EQ((*inst.filters)[0].type, anim::FilterType::Glow);
    EXPECT_EQ((*inst.filters)[0].strength, 2);
    // The last of the 20 entries, so a matrix that was read only in part would show here.
    EXPECT_EQ((*inst.filters)[1].matrix[19], 0.5);
    EXPECT_EQ(a.scale, 1);
    ASSERT_TRUE(a.stage);
    EXPECT_EQ(a.stage->fps, 30);
}

TEST(Converter, DamagedArchivesNeverCrashAndAnswerOnce) {
    // Truncations and byte flips of a good archive, and of its description.
    runtime::SeededRandom random(7);
    const auto good = animtest::archiveOf(nestedDescription());
    const std::string description = nestedDescription().dump();
    // Even rounds damage the archive and odd ones the description. Of the even rounds, those
    // divisible by 4 are cut before their bytes are flipped: round 2 only flips, round 4 does
    // both.
    for (int round = 0; round < 200; ++round) {
        std::vector<uint8_t> bytes;
        if (round % 2 == 0) {
            bytes = good;
            // The new length can be 0, and an empty archive has no byte to flip, hence the check
            // for `empty` in the loop below.
            if (round % 4 == 0) bytes.resize(random.below(static_cast<uint32_t>(bytes.size())));
            for (int flips = 0; flips < 3 && !bytes.empty(); ++flips)
                bytes[random.below(static_cast<uint32_t>(bytes.size()))] ^= static_cast<uint8_t>(1 + random.below(255));
        } else {
            std::string text = description;
            // The added 1 gives lengths from 1 to the full size, so the text is not empty and the
            // next line has a character to replace. The full length is possible too, and such a
            // round may well convert.
            text.resize(random.below(static_cast<uint32_t>(text.size())) + 1);
            // A stray quote opens or closes a text in the wrong place, which can upset much of
            // what follows it. Among the odd rounds this happens in 3, 9, 15 and so on.
            if (round % 3 == 0) text[random.below(static_cast<uint32_t>(text.size()))] = '"';
            // The damaged text goes into a well-formed archive, so it gets past the zip checks and
            // reaches the description parser.
            anim::ZipWriter w;
            w.add("x.json", text);
            bytes = w.finish();
        }
        anim::Converter c;
        c.setParseAsync(false);
        Outcome o;
        watch(c, o);
        c.convert(bytes, "fuzz.zip");
        // Either answer will do, since some damage does no harm. What counts is that there is one
        // answer and not none or two.
        EXPECT_EQ(o.completes + o.errors, 1) << "round " << round;
        if (o.errors) {
            EXPECT_EQ(o.message.rfind("fuzz.zip: ", 0), 0u);
        }
    }
}
