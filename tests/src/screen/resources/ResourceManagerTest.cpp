/*
 * Drives ResourceManager, its loading queues and RMPackLoader against scripted transfers,
 * temporary folders and a clock moved by hand. A test first tells the fake server how to answer
 * each URL, then builds a manager, starts one or more QueueProbe objects and pumps the timers with
 * frames() or advance(). The results are read from the probe's records and from the server's
 * remote and local request logs, which keep growing until a test clears them. Managers made within
 * one test share the cache folder, so a later one can find what an earlier one stored. The last
 * test checks the static name helpers and needs no manager.
 */
#include "screen/resources/StorageUtil.h"
#include "runtime/Crypto.h"
#include "screen/resources/ResourceManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/resources/RMPackLoader.h"
#include "screen/resources/ResourceDecoder.h"
#include "display/Bitmap.h"
#include "runtime/WorkerPool.h"
#include "screen/resources/ResourcesLoadingQueue.h"
#include "vector/MovieLibrary.h"
#include "runtime/Clock.h"
#include "src/screen/resources/FakeTransfers.h"
#include "src/screen/resources/TempDir.h"

namespace game {
namespace {

using testing::FakeDecoder;
using testing::FakeTransfers;
using testing::TempDir;

// Has the shape of a digest but is not computed from any served text. Tests that expect a file to
// be found in the cache put the real md5Hex of its content in the name instead.
const std::string HASH = "0123456789abcdef0123456789abcdef";
// Ends with a slash, because file names are appended to it directly.
const std::string CDN = "http://cdn.test/res/";

std::string url(const std::string& name, const std::string& ext, const std::string& hash = HASH) {
    return CDN + name + "_" + hash + "." + ext;
}

// Records what one loading queue reports. The callbacks capture this object by address, so a probe
// must stay where it was built for as long as its queue can call back. The tests declare it after
// the manager, so it is destroyed before the manager it points to.
struct QueueProbe {
    std::vector<double> progress;
    std::vector<LoadingError> errors;
    int completions = 0;
    std::shared_ptr<ResourcesLoadingQueue> queue;

    // Building the queue requests nothing yet, so several probes can be set up before the first
    // one starts. When order is given, each completion appends the label to it; probes sharing one
    // vector thus show who was told first, and the vector must outlive them.
    QueueProbe(ResourceManager& rm, std::vector<std::string> names, std::vector<std::string>* order = nullptr,
               const std::string& label = "") {
        queue = std::make_shared<ResourcesLoadingQueue>(&rm, std::move(names), [this, order, label](const ResourceContent&) {
            ++completions;
            if (order) order->push_back(label);
        });
    }
    // A failure reported without details is still stored, as a default LoadingError, so
    // errors.size() counts each call of the error callback.
    void start() {
        queue->startLoading([this](ILoadableComponent*, double p) { progress.push_back(p); },
                            [this](const OptionalLoadingError& e) { errors.push_back(e.value_or(LoadingError{})); });
    }
};

// Holds the world around a manager: time, transfers and the two folders. Each test gets a fresh
// fixture, so neither files nor request logs carry over from one test to the next.
class ResourceManagerTest : public ::testing::Test {
protected:
    runtime::ManualClock clock;
    // Members are initialised in the order of declaration: the timers refer to the clock and the
    // server refers to the timers, so these three lines must keep their order.
    runtime::Timers timers{clock};
    std::shared_ptr<FakeTransfers> server = std::make_shared<FakeTransfers>(timers);
    TempDir cacheDir;
    TempDir installDir;

    // Each call creates a new cache object over the same folder and reuses the same server. Two
    // managers made in one test therefore share files and request logs, but not the content kept
    // in memory.
    std::unique_ptr<ResourceManager> makeManager(const std::vector<ResourceManager::Entry>& list) {
        auto cache = std::make_shared<ResourceCache>(std::make_shared<ResourceSerializer>());
        cache->setDefaultRootDirectory(cacheDir.path());
        ResourceLoadingEnvironment env;
        env.timers = &timers;
        env.loaders = server;
        env.decoder = std::make_shared<FakeDecoder>();
        env.installDirectory = installDir.path();
        env.cache = cache;
        return std::make_unique<ResourceManager>(env, list, std::string("packed"), std::string("packed_linux"));
    }
    // Runs frames (one timer pass each) without moving time.
    void frames(int n = 10) {
        // Ten passes are enough for the short scripted transfers used here. Tests that look at an
        // intermediate state ask for fewer.
        for (int i = 0; i < n; ++i) timers.update();
    }
    // The clock moves before the pass, so a timer due exactly at the new time fires within this
    // call. advance(999) followed by advance(1) therefore separates "not yet" from "now" for a
    // one-second delay.
    void advance(int64_t ms) {
        clock.advance(ms);
        timers.update();
    }
};

// Loads the same two files with two managers in turn: the first must fetch them from the server,
// the second must read them from the folder the first one filled.
TEST_F(ResourceManagerTest, TwoFileResourceDownloadsOnceThenComesFromTheCache) {
    // Cached files are checked against the MD5 in their names.
    const std::string image = url("cards", "png", runtime::md5Hex(std::string("PNG 4x2")));
    const std::string atlas = url("cards", "xml", runtime::md5Hex(std::string("<TextureAtlas/>")));
    // The cache stores a file under the last part of its URL, which is how the test finds it on
    // disk.
    const std::string imageFile = *StorageUtil::fileNameOfURL(image);
    // Two progress steps per file make the mean easy to follow: (0.5 + 0) / 2 = 0.25 and (1 + 0.5)
    // / 2 = 0.75. The last step would give 1, but is reported as 0.99 until the resource is
    // complete.
    server->serve(image, "PNG 4x2", {0.5, 1.0});
    server->serve(atlas, "<TextureAtlas/>", {0.5, 1.0});
    {
        // The inner block destroys this manager before the second one is made, so the second
        // cannot profit from content held in memory.
        auto rm = makeManager({ResourceInfo("cards", std::vector<std::string>{image, atlas})});
        QueueProbe probe(*rm, {"cards"});
        probe.start();
        frames();
        EXPECT_EQ(server->remote, (std::vector<std::string>{image, atlas}));
        // 0.25 while the first file is half-way, 0.5 once it is in, 0.75 half-way through the second.
        EXPECT_EQ(probe.progress, (std::vector<double>{0.25, 0.5, 0.75, 0.99, 1.0}));
        EXPECT_EQ(probe.completions, 1);
        ResourceContent kept = rm->getContent("cards");
        ASSERT_EQ(kept.kind(), ResourceContent::Kind::Record);
        // The fake decoder takes the size from the text, so "PNG 4x2" becomes a bitmap 4 pixels
        // wide.
        EXPECT_EQ(kept.record()->getData(image).decoded()->bitmap->width, 4);
        EXPECT_EQ(runtime::toString(*kept.record()->getData(atlas).bytes()), "<TextureAtlas/>");
        EXPECT_EQ(rm->getBinary("cards"), nullptr);  // several files: no single byte array
        EXPECT_TRUE(rm->isResCached("cards"));
    }
    // From here on the log shows what the second manager asks for and nothing else.
    server->remote.clear();
    // Comparing the write time later shows that a file read from the cache is not written back to
    // it.
    const auto before = std::filesystem::last_write_time(cacheDir.path() / imageFile);
    auto rm = makeManager({ResourceInfo("cards", std::vector<std::string>{image, atlas})});
    QueueProbe probe(*rm, {"cards"});
    probe.start();
    frames();
    EXPECT_TRUE(server->remote.empty());
    EXPECT_EQ(server->local.size(), 2u);
    EXPECT_EQ(probe.completions, 1);
    EXPECT_EQ(std::filesystem::last_write_time(cacheDir.path() / imageFile), before);
}

// With three retries allowed, a file that keeps failing is requested 1 + 3 = 4 times, and its
// queue hears one error after the last of them.
TEST_F(ResourceManagerTest, FailingFileIsTriedFourTimesOneSecondApartThenFails) {
    const std::string file = url("broken", "json");
    server->fail(file);
    auto rm = makeManager({file});
    rm->setNumTriesToReload(3);
    // The network is reported as up, so running out of tries ends in an error instead of a wait
    // for the connection.
    rm->setCheckNetworkFunction([] { return true; });
    QueueProbe probe(*rm, {"broken"});
    probe.start();
    frames(3);
    EXPECT_EQ(server->remote.size(), 1u);
    // For attempt 2 the log still holds one request after 999 ms and holds two after 1000 ms. The
    // two frames at the end let the new request fail and start its own delay without using up any
    // time.
    for (int attempt = 2; attempt <= 4; ++attempt) {
        advance(999);
        EXPECT_EQ(server->remote.size(), std::size_t(attempt - 1)) << "retried early";
        advance(1);
        frames(2);
        EXPECT_EQ(server->remote.size(), std::size_t(attempt));
    }
    // Well past another delay, a fifth request would have shown up by now.
    advance(5000);
    frames();
    EXPECT_EQ(server->remote.size(), 4u);
    ASSERT_EQ(probe.errors.size(), 1u);
    EXPECT_EQ(probe.errors[0].code, 404);
    // A failed resource must give its slot back, or it would block the names waiting behind it.
    EXPECT_TRUE(rm->currentLoadingResources().empty());
    EXPECT_FALSE(rm->isResLoaded("broken"));
}

// When the tries run out while the network is down, the resource is held back instead of failed.
// It is asked for again once the check function reports a connection.
TEST_F(ResourceManagerTest, WaitsForTheNetworkAndResumesWithEveryTry) {
    const std::string file = url("island", "json");
    server->fail(file);
    // The check function reads this variable by reference, so changing it later in the test
    // changes what the manager sees.
    bool network = false;
    int outages = 0;
    auto rm = makeManager({file});
    rm->setNumTriesToReload(1);
    rm->setCheckNetworkFunction([&] { return network; });
    rm->setOnNoNetwork([&] { ++outages; });
    QueueProbe probe(*rm, {"island"});
    probe.start();
    frames();
    advance(1000);
    frames();
    // One request plus the single allowed retry are used up here, and the outage callback has run
    // instead of the error callback.
    EXPECT_EQ(server->remote.size(), 2u);
    EXPECT_EQ(outages, 1);
    advance(500);
    advance(500);
    EXPECT_EQ(server->remote.size(), 2u);  // still offline: nothing is asked
    // The good answer must be in place before the network returns, as the next pass may send the
    // request.
    server->serve(file, "{}");
    network = true;
    advance(500);
    frames();
    // This third request goes beyond the two the retry setting allows, so the count does not carry
    // on across the outage.
    EXPECT_EQ(server->remote.size(), 3u);
    EXPECT_EQ(probe.completions, 1);
    EXPECT_TRUE(probe.errors.empty());
    EXPECT_EQ(runtime::toString(*rm->getBinary("island")), "{}");
}

// Covers the progress of a queue with several names, and the three special lists: repeated names,
// names already loaded, and no names at all.
TEST_F(ResourceManagerTest, QueueProgressIsTheMeanOfTheNamesAndCapsBelowOne) {
    for (const char* n : {"a", "b", "c", "d"}) server->serve(url(n, "json"), n, {0.5});
    auto rm = makeManager({url("a", "json"), url("b", "json"), url("c", "json"), url("d", "json")});
    // With a single slot just one name moves at a time, which makes the first progress value
    // predictable.
    rm->maxLoadersAmount = 1;
    QueueProbe probe(*rm, {"a", "b", "c", "d"});
    probe.start();
    frames(1);
    ASSERT_FALSE(probe.progress.empty());
    // The first of four names is half-way: 0.5 / 4 = 0.125.
    EXPECT_DOUBLE_EQ(probe.progress.front(), 0.125);
    frames();
    EXPECT_EQ(probe.progress.back(), 1.0);
    // The value 1 is kept for the real end, so all reports before the last stay at 0.99 or below.
    for (std::size_t i = 0; i + 1 < probe.progress.size(); ++i) EXPECT_LE(probe.progress[i], 0.99);

    // A repeated name is refused when the queue is built, before anything is requested.
    EXPECT_THROW(ResourcesLoadingQueue(rm.get(), std::vector<std::string>{"a", "b", "a"}), std::invalid_argument);

    // Names already loaded complete, callback included, before startLoading returns.
    QueueProbe again(*rm, {"a", "d"});
    again.start();
    EXPECT_EQ(again.completions, 1);
    EXPECT_EQ(again.progress, std::vector<double>{1.0});

    // An empty list reports 1 at once without its loading callback.
    QueueProbe empty(*rm, {});
    empty.start();
    EXPECT_EQ(empty.progress, std::vector<double>{1.0});
    EXPECT_EQ(empty.completions, 0);
}

// A name wanted by two queues at once is transferred once and completes both. A queue that comes
// later still is served from the content already kept.
TEST_F(ResourceManagerTest, ResourceSharedByTwoQueuesLoadsOnceAndTheLaterQueueHearsFirst) {
    server->serve(url("shared", "json"), "s");
    server->serve(url("own", "json"), "o");
    auto rm = makeManager({url("shared", "json"), url("own", "json")});
    std::vector<std::string> order;
    QueueProbe first(*rm, {"shared"}, &order, "first");
    QueueProbe second(*rm, {"own", "shared"}, &order, "second");
    first.start();
    // "shared" is already requested at this point, so the second queue joins that transfer and
    // adds a request for "own" alone.
    second.start();
    frames();
    EXPECT_EQ(server->remote.size(), 2u);  // one transfer per file, the shared one included
    server->remote.clear();
    EXPECT_EQ(first.completions, 1);
    EXPECT_EQ(second.completions, 1);
    QueueProbe third(*rm, {"shared"}, &order, "third");
    third.start();
    // No frame runs between start() and this check: kept content completes the queue inside the
    // call.
    EXPECT_EQ(third.completions, 1);
    EXPECT_TRUE(server->remote.empty());
}

// Completion is announced in reverse order of registration, so code that relies on one queue
// hearing before another must start it later.
TEST_F(ResourceManagerTest, LaterRegisteredQueueHearsACompletionFirst) {
    server->serve(url("shared", "json"), "s");
    auto rm = makeManager({url("shared", "json")});
    std::vector<std::string> order;
    QueueProbe first(*rm, {"shared"}, &order, "first");
    QueueProbe second(*rm, {"shared"}, &order, "second");
    first.start();
    second.start();
    frames();
    EXPECT_EQ(server->remote.size(), 1u);
    EXPECT_EQ(order, (std::vector<std::string>{"second", "first"}));
}

// Follows six names through the loading slots: three run, the rest wait, and then one is
// cancelled, one released and finally everything stopped.
TEST_F(ResourceManagerTest, SlotsPriorityLaneCancelAndStop) {
    std::vector<ResourceManager::Entry> list;
    for (const char* n : {"a", "b", "c", "d", "e", "f"}) {
        server->serve(url(n, "json"), n);
        list.push_back(url(n, "json"));
    }
    auto rm = makeManager(list);
    for (const char* n : {"a", "b", "c"}) rm->loadResource(n);
    rm->loadResource("d");
    // A priority request goes to the front of the waiting names, even ahead of an earlier priority
    // request. "e" passes "d", then "f" passes "e", which gives f, e, d.
    rm->loadResource("e", true);
    rm->loadResource("f", true);
    // Three resources load at once unless maxLoadersAmount is changed.
    EXPECT_EQ(rm->currentLoadingResources(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(rm->loadingTasksQueue(), (std::vector<std::string>{"f", "e", "d"}));

    QueueProbe cancelled(*rm, {"b"});
    cancelled.start();
    // Cancelling frees the slot at once, and "f" at the front of the waiting names takes it before
    // any frame runs. A name that is not loading also yields true.
    EXPECT_TRUE(rm->cancelResourceLoading("b"));
    EXPECT_TRUE(rm->cancelResourceLoading("nowhere"));
    EXPECT_EQ(rm->currentLoadingResources(), (std::vector<std::string>{"a", "c", "f"}));
    frames();
    // A queue whose resource was cancelled hears nothing: neither a completion nor an error.
    EXPECT_EQ(cancelled.completions, 0);
    EXPECT_TRUE(cancelled.errors.empty());
    EXPECT_FALSE(rm->isResLoaded("b"));
    EXPECT_TRUE(rm->isResLoaded("e") && rm->isResLoaded("d"));

    rm->releaseResource("a");
    // Releasing a name whose content is already gone does no harm.
    rm->releaseResource("a");
    QueueProbe stopped(*rm, {"a", "b"});
    // "a" has just been released and "b" was cancelled, so both have to be loaded anew, and
    // stopLoading() must drop them before they arrive.
    stopped.start();
    rm->stopLoading();
    frames();
    EXPECT_TRUE(rm->currentLoadingResources().empty());
    EXPECT_EQ(stopped.completions, 0);
    EXPECT_FALSE(rm->isResLoaded("a"));
}

// Covers two ways for a queue to fail: a name that is not in the list, and a file that arrives but
// cannot be decoded.
TEST_F(ResourceManagerTest, UnknownNamesAndUndecodableFilesFailTheirQueues) {
    server->serve(url("bad", "png"), "garbage");
    server->serve(url("good", "json"), "g");
    auto rm = makeManager({url("bad", "png"), url("good", "json")});
    QueueProbe unknown(*rm, {"good", "missing"});
    unknown.start();
    // The unknown name is reported during start(), before any frame has run.
    ASSERT_EQ(unknown.errors.size(), 1u);
    EXPECT_EQ(unknown.errors[0].message, "Unknown resource: missing");

    QueueProbe undecodable(*rm, {"bad"});
    undecodable.start();
    frames();
    ASSERT_EQ(undecodable.errors.size(), 1u);
    // The error message must contain the file name, so a log tells which file was at fault.
    EXPECT_NE(undecodable.errors[0].message.find("bad_" + HASH + ".png"), std::string::npos);
    EXPECT_TRUE(rm->currentLoadingResources().empty());  // never left in flight
    EXPECT_FALSE(rm->isResLoaded("bad"));
    // "good" was requested by the queue that failed on "missing", and it is loaded all the same.
    EXPECT_TRUE(rm->isResLoaded("good"));
}

// The loaded callback may keep its done object and call it later. Until then the resource is
// unfinished and holds its slot, so with one slot "b" cannot begin while "a" is being processed.
TEST_F(ResourceManagerTest, ProcessingHoldsTheSlotAndReplaysForKeptContent) {
    server->serve(url("a", "json"), "a");
    server->serve(url("b", "json"), "b");
    auto rm = makeManager({url("a", "json"), url("b", "json")});
    rm->maxLoadersAmount = 1;
    std::vector<std::pair<std::string, ResourceManager::Done>> processing;
    rm->setDefaultResourceLoadedCallback([&](const std::string& name, const std::optional<std::string>& path,
                                             const ResourceContent&, ResourceManager::Done done) {
        EXPECT_EQ(path, url(name, "json"));
        // Storing done instead of calling it leaves the resource in processing until the test
        // decides to finish it.
        processing.emplace_back(name, done);
    });
    QueueProbe probe(*rm, {"a", "b"});
    probe.start();
    frames();
    ASSERT_EQ(processing.size(), 1u);
    EXPECT_EQ(rm->loadingTasksQueue(), std::vector<std::string>{"b"});
    processing[0].second();
    processing[0].second();  // a second done changes nothing
    frames();
    ASSERT_EQ(processing.size(), 2u);
    processing[1].second();
    // No frame is run after the last done, so the queue completes within that call.
    EXPECT_EQ(probe.completions, 1);

    QueueProbe replay(*rm, {"a"});
    replay.start();
    ASSERT_EQ(processing.size(), 3u);  // the hook runs again for kept content
    processing[2].second();
    EXPECT_EQ(replay.completions, 1);
}

// A callback can refuse a resource with done.fail(). The queue then gets that error, the resource
// does not count as loaded, and a later request for the same name can still succeed.
TEST_F(ResourceManagerTest, ProcessingFailureFailsTheResourceAndAFreshRequestStartsAnew) {
    server->serve(url("anim", "zip"), "not an archive");
    server->serve(url("next", "json"), "n");
    auto rm = makeManager({url("anim", "zip"), url("next", "json")});
    rm->maxLoadersAmount = 1;
    // Read by reference in the callback; clearing it later lets the second request for "anim"
    // pass.
    bool failNext = true;
    rm->setDefaultResourceLoadedCallback([&](const std::string& name, const std::optional<std::string>&,
                                             const ResourceContent&, ResourceManager::Done done) {
        if (name == "anim" && failNext)
            done.fail(LoadingError{"cannot convert anim", 3});
        else
            done();
    });
    QueueProbe probe(*rm, {"anim", "next"});
    probe.start();
    frames();
    ASSERT_EQ(probe.errors.size(), 1u);
    EXPECT_EQ(probe.errors[0].message, "cannot convert anim");
    EXPECT_FALSE(rm->isResLoaded("anim"));
    EXPECT_FALSE(rm->isProcessing("anim"));
    EXPECT_TRUE(rm->isResLoaded("next"));  // the slot was freed for the waiting name
    failNext = false;
    QueueProbe again(*rm, {"anim"});
    again.start();
    frames();
    EXPECT_EQ(again.completions, 1);
}

// A resource counts as cached when each of its files is found either in the packed folder or in
// the cache. It counts as embedded only when the packed folder alone holds them all.
TEST_F(ResourceManagerTest, CachedAndPackedAreJudgedFilePerFile) {
    // The image lies in the packed folder and the layout file in the cache, so "logo" is cached
    // but not embedded. "empty" has no file that could be lacking, so it is embedded.
    testing::writeFile(installDir.path() / "packed" / ("logo_" + HASH + ".png"), "PNG 1x1");
    const std::string xmlHash = runtime::md5Hex(std::string("<x/>"));
    testing::writeFile(cacheDir.path() / ("logo_" + xmlHash + ".xml"), "<x/>");
    auto rm = makeManager({ResourceInfo("logo", std::vector<std::string>{url("logo", "png"), url("logo", "xml", xmlHash)}),
                           ResourceInfo("empty", std::vector<std::string>{})});
    EXPECT_TRUE(rm->isResCached("logo"));
    EXPECT_FALSE(rm->isResEmbedded("logo"));
    EXPECT_TRUE(rm->isResEmbedded("empty"));
    EXPECT_FALSE(rm->isResCached("unknown"));
}

TEST_F(ResourceManagerTest, FilesThePackedFolderLacksComeFromTheContentAddressAndStayInTheCache) {
    // The web page packs only part of the list: the rest is fetched by file name
    // from the content address, and kept under the name as listed.
    const std::string packedPng = "logo_" + HASH + ".png";
    // The second visit reads this file from the cache, so its name needs the real digest of its
    // content.
    const std::string sceneryXml = "scenery_" + runtime::md5Hex(std::string("<scene/>")) + ".xml";
    testing::writeFile(installDir.path() / "packed" / packedPng, "PNG 2x2");
    // The paths are bare file names, so the content address must be put in front of them to form a
    // URL.
    const std::vector<ResourceManager::Entry> list{ResourceInfo("logo", packedPng), ResourceInfo("scenery", sceneryXml)};
    server->serve(CDN + sceneryXml, "<scene/>");
    {
        auto rm = makeManager(list);
        rm->setContentAddress(CDN);
        QueueProbe probe(*rm, {"logo", "scenery"});
        probe.start();
        frames();
        // The packed image is absent from the log: it was read from the install folder although a
        // content address is set.
        EXPECT_EQ(server->remote, (std::vector<std::string>{CDN + sceneryXml}));
        EXPECT_EQ(probe.completions, 1);
        EXPECT_TRUE(probe.errors.empty());
        ASSERT_NE(rm->getBinary("scenery"), nullptr);
        EXPECT_EQ(runtime::toString(*rm->getBinary("scenery")), "<scene/>");
        EXPECT_EQ(rm->getContent("logo").decoded()->bitmap->width, 2);
        EXPECT_TRUE(rm->isResCached("scenery"));
    }
    // The next visit finds it in the cache; a manager without the address
    // reads each path as listed and fails a file it has nowhere.
    server->remote.clear();
    auto rm = makeManager(list);
    rm->setContentAddress(CDN);
    QueueProbe again(*rm, {"scenery"});
    again.start();
    frames();
    EXPECT_TRUE(server->remote.empty());
    EXPECT_EQ(again.completions, 1);
    // With the cached copy removed and no content address set, the plain manager has no place left
    // to read the file from.
    std::filesystem::remove(cacheDir.path() / sceneryXml);
    auto plain = makeManager(list);
    QueueProbe missing(*plain, {"scenery"});
    missing.start();
    frames();
    EXPECT_TRUE(server->remote.empty());
    EXPECT_EQ(missing.completions, 0);
    EXPECT_EQ(missing.errors.size(), 1u);
}

// With skipping on, a cached file is neither fetched nor read. The loaded callback still gets a
// record, in which that file's entry is empty and the fetched one is filled.
TEST_F(ResourceManagerTest, SkippingCachedFilesLoadsOnlyWhatIsMissing) {
    const std::string png = url("map", "png", runtime::md5Hex(std::string("PNG 1x1")));
    testing::writeFile(cacheDir.path() / *StorageUtil::fileNameOfURL(png), "PNG 1x1");
    server->serve(url("map", "xml"), "<x/>");
    auto rm = makeManager({ResourceInfo("map", std::vector<std::string>{png, url("map", "xml")})});
    rm->setSkipCachedResources(true);
    ResourceContent seen;
    rm->setDefaultResourceLoadedCallback(
        [&](const std::string&, const std::optional<std::string>&, const ResourceContent& c, ResourceManager::Done d) {
            seen = c;
            d();
        });
    rm->loadResource("map");
    frames();
    ASSERT_EQ(seen.kind(), ResourceContent::Kind::Record);
    EXPECT_TRUE(seen.record()->getData(png).empty());
    EXPECT_FALSE(seen.record()->getData(url("map", "xml")).empty());
    // An empty local log shows that the cached image was not even opened.
    EXPECT_TRUE(server->local.empty());
}

// Uses the pack loader directly, without a manager. After storing a file it removes those with the
// same name and extension but another digest, and must leave similar names alone.
TEST_F(ResourceManagerTest, PackLoaderCanRemoveOlderVersionsOfWhatItStored) {
    const std::string oldName = "cards_ffffffffffffffffffffffffffffffff.png";
    testing::writeFile(cacheDir.path() / oldName, "old");
    // "extra" is not a digest, so this file belongs to a different resource and has to survive.
    testing::writeFile(cacheDir.path() / "cards_extra.png", "not a version");
    testing::writeFile(cacheDir.path() / "other_ffffffffffffffffffffffffffffffff.png", "another resource");
    server->serve(url("cards", "png"), "PNG 1x1");
    auto cache = std::make_shared<ResourceCache>(std::make_shared<ResourceSerializer>());
    cache->setDefaultRootDirectory(cacheDir.path());
    RMPackLoader loader(timers, server, std::make_shared<FakeDecoder>());
    loader.setCache(cache);
    loader.setRemoveOldResources(true);
    bool loaded = false;
    loader.setOnLoaded([&](RMPackLoader*, const std::shared_ptr<ResourceInfo>&) { loaded = true; });
    loader.startResourceLoading(ResourceInfo("cards", url("cards", "png")));
    frames();
    EXPECT_TRUE(loaded);
    EXPECT_FALSE(std::filesystem::exists(cacheDir.path() / oldName));
    EXPECT_TRUE(std::filesystem::exists(cacheDir.path() / ("cards_" + HASH + ".png")));
    EXPECT_TRUE(std::filesystem::exists(cacheDir.path() / "cards_extra.png"));
    EXPECT_TRUE(std::filesystem::exists(cacheDir.path() / "other_ffffffffffffffffffffffffffffffff.png"));
}

// Destroys the loader while its retry is pending. The timer comes due afterwards and must neither
// send a request nor call a callback.
TEST_F(ResourceManagerTest, DestroyedPackLoaderNeitherRetriesNorReports) {
    server->fail(url("x", "json"));
    auto loader = std::make_unique<RMPackLoader>(timers, server, std::make_shared<FakeDecoder>());
    loader->setNumTriesToReload(2);
    // Both callbacks add to one counter, so zero rules out success and failure alike.
    int reports = 0;
    loader->setOnError([&](RMPackLoader*, const std::string&, const LoadingError&) { ++reports; });
    loader->setOnLoaded([&](RMPackLoader*, const std::shared_ptr<ResourceInfo>&) { ++reports; });
    loader->startResourceLoading(ResourceInfo("x", url("x", "json")));
    frames();
    EXPECT_EQ(server->remote.size(), 1u);
    loader->destroy();
    // This is the moment the first retry would have been sent.
    advance(1000);
    frames();
    EXPECT_EQ(server->remote.size(), 1u);
    EXPECT_EQ(reports, 0);
    // A destroyed loader cannot be used again: starting it throws.
    EXPECT_THROW(loader->startLoading("http://x"), std::logic_error);
}

// Runs real decoding on movie files. A valid one reaches the symbol saver as a library together
// with its listed path; a malformed one fails its own queue and is not handed over.
TEST_F(ResourceManagerTest, VectorMoviesDecodeIntoSymbolLibrariesHandedToTheSymbolSaver) {
    const std::string movie = R"({"format": "vector-movie", "version": 1, "symbols": {
        "Panel": {"type": "shape", "graphics": [{"op": "rect", "x": 0, "y": 0, "width": 4, "height": 4}]}}})";
    server->serve(url("dialogs", "swf"), movie);
    server->serve(url("broken", "swf"), "{ not json");
    auto cache = std::make_shared<ResourceCache>(std::make_shared<ResourceSerializer>());
    cache->setDefaultRootDirectory(cacheDir.path());
    ResourceLoadingEnvironment env;
    env.timers = &timers;
    env.loaders = server;
    env.cache = cache;  // the real decoder
    ResourceManager rm(env, {url("dialogs", "swf"), url("broken", "swf")});
    std::vector<std::string> saved;
    rm.setSymbolSaver([&](const std::string& path, const DecodedContent& content) {
        // any_cast demands exactly this shared pointer type and throws for any other, so the
        // decoder and the savers must agree on it.
        auto library = std::any_cast<std::shared_ptr<vector::MovieLibrary>>(content.object);
        if (library->hasSymbol("Panel")) saved.push_back(path);
    });
    QueueProbe good(rm, {"dialogs"});
    good.start();
    QueueProbe bad(rm, {"broken"});
    bad.start();
    frames();
    EXPECT_EQ(good.completions, 1);
    EXPECT_EQ(saved, std::vector<std::string>{url("dialogs", "swf")});
    EXPECT_EQ(bad.errors.size(), 1u);
    EXPECT_FALSE(rm.isResLoaded("broken"));
}

// Decoding runs on worker threads, but results reach the manager only when the main thread calls
// deliver(). Neither finished decoding nor further frames complete a resource by themselves.
TEST_F(ResourceManagerTest, ImagesDecodeOnWorkersAndArriveOnlyThroughTheMainThreadsDelivery) {
    for (int i = 0; i < 6; ++i) {
        const auto png = display::PngCodec::encode(display::Bitmap(8 + i, 4, 0xff102030));
        server->serve(url("image" + std::to_string(i), "png"), std::string(png.begin(), png.end()));
    }
    // Starts with the PNG signature and then breaks off, so it is recognised as an image but
    // cannot be decoded.
    server->serve(url("cut", "png"), "\x89PNG\r\n\x1a\n cut short");
    // Declared before the manager, so the pool outlives the manager and the decoder that points to
    // it.
    runtime::WorkerPool workers(3);
    auto cache = std::make_shared<ResourceCache>(std::make_shared<ResourceSerializer>());
    cache->setDefaultRootDirectory(cacheDir.path());
    ResourceLoadingEnvironment env;
    env.timers = &timers;
    env.loaders = server;
    env.cache = cache;
    env.decoder = std::make_shared<ResourceDecoder>(&workers);
    std::vector<ResourceManager::Entry> entries;
    std::vector<std::string> names;
    for (int i = 0; i < 6; ++i) {
        entries.push_back(url("image" + std::to_string(i), "png"));
        names.push_back("image" + std::to_string(i));
    }
    entries.push_back(url("cut", "png"));
    ResourceManager rm(env, entries);
    QueueProbe good(rm, names);
    good.start();
    QueueProbe bad(rm, {"cut"});
    bad.start();
    frames();
    workers.waitIdle();
    EXPECT_EQ(good.completions, 0) << "decoded images wait for the main thread";
    // Just three resources load at a time, so seven files need several rounds: deliver the
    // results, let frames start the next transfers, wait for their decoding. The limit of 20 turns
    // a hang into a failed check.
    for (int round = 0; round < 20 && (good.completions == 0 || bad.errors.empty()); ++round) {
        workers.deliver();
        frames();
        workers.waitIdle();
    }
    EXPECT_EQ(good.completions, 1);
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(rm.isResLoaded("image" + std::to_string(i))) << i;
    }
    ASSERT_EQ(bad.errors.size(), 1u) << "a cut image fails its own resource";
    EXPECT_FALSE(rm.isResLoaded("cut"));
}

// The image is fully decoded but not yet delivered when its manager is destroyed. Delivering it
// afterwards must not reach the dead manager or run the load callback.
TEST_F(ResourceManagerTest, AnImageDecodedAfterItsManagerIsGoneIsDropped) {
    const auto png = display::PngCodec::encode(display::Bitmap(4, 4, 0xff000000));
    server->serve(url("late", "png"), std::string(png.begin(), png.end()));
    runtime::WorkerPool workers(1);
    ResourceLoadingEnvironment env;
    env.timers = &timers;
    env.loaders = server;
    env.decoder = std::make_shared<ResourceDecoder>(&workers);
    // Lives outside the inner block because the callback refers to it and it is checked after the
    // manager is gone.
    int completions = 0;
    {
        ResourceManager rm(env, {url("late", "png")});
        rm.load("late", [&] { ++completions; });
        frames();
        workers.waitIdle();
    }
    workers.deliver();
    frames();
    EXPECT_EQ(completions, 0);
}

// A name is the file name without its extension and without a digest at its end. One underscore
// before the digest goes with it, if there is one; further underscores stay. A digest that is the
// whole name, or that stands at the front, is kept. A hyphen, a space, a lacking extension or a
// lacking file name gives an empty result.
TEST(ResourceManagerNames, ExtractResNameKeepsTheNameAndDropsOnlyTheDigest) {
    struct Case {
        std::string path;
        std::string name;
    };
    const Case cases[] = {
        {"http://cdn/res/main_layer_" + HASH + ".png", "main_layer"},
        {"http://cdn/res/main_layer" + HASH + ".png", "main_layer"},
        {"res/common_HUD.xml", "common_HUD"},
        {"Corvella_Bold_clffffff_sh000000_45__0_" + HASH + ".fnt", "Corvella_Bold_clffffff_sh000000_45__0"},
        {"http://cdn/res/" + HASH + ".png", HASH},
        {"http://cdn/res/ABCDEF0123456789abcdef0123456789_x.json", "ABCDEF0123456789abcdef0123456789_x"},
        {"http://cdn/res/bad-name.png", ""},
        {"http://cdn/res/bad name.png", ""},
        {"http://cdn/res/noext", ""},
        {"http://cdn/res/", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ResourceManager::extractResName(c.path), c.name) << c.path;
    EXPECT_FALSE(ResourceManager::checkIsBinary("a.png.zip"));
    EXPECT_TRUE(ResourceManager::checkIsBinary("a.atf"));
    EXPECT_FALSE(ResourceManager::checkIsBinary("photo.jpg"));  // decoded into pixels like the other images
}

}  // namespace
}  // namespace game
