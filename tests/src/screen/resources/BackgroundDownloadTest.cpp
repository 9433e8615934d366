/*
 * Runs the background download of island maps, previews and game backgrounds from the player's
 * permission to completion, against a fake server and a fake network. The fixture builds a
 * resource manager, a loader and a controller on top of each other, and tests steer them with
 * start and stop requests, network changes and frames. Cached files and saved flags live in
 * temporary folders that outlast a controller, so building a second one in the same test acts as a
 * restart. The old controller has to be gone before that, because its loader points into the
 * manager that is replaced.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/resources/StorageUtil.h"
#include "runtime/Crypto.h"
#include "screen/resources/BGLoadingController.h"
#include "screen/graphics/PreviewTextureProvider.h"
#include "screen/resources/BackgroundLoader.h"
#include "screen/resources/ResourceProcessor.h"
#include "core/network/NetworkManager.h"
#include "core/save/SharedObjectSaveManager.h"
#include "runtime/Clock.h"
#include "runtime/NetworkStatus.h"
#include "src/screen/resources/FakeTransfers.h"
#include "src/screen/resources/TempDir.h"

namespace game {
namespace {

using testing::FakeTransfers;
using testing::TempDir;

// Each file's name carries the MD5 of what the server sends for it.
std::string content(const std::string& name) { return "bytes of " + name; }
// Built from the same content() the server sends, so the MD5 in the name matches the served bytes.
// The server, the manager's list and the pre-filled cache all take their names from here and must
// agree.
std::string fileName(const std::string& name) { return name + "_" + runtime::md5Hex(content(name)) + ".atf"; }
std::string url(const std::string& name) { return "http://cdn.test/bg/" + fileName(name); }

// Three islands, their six previews and one game background: ten names.
class BackgroundDownloadTest : public ::testing::Test {
protected:
    // The background source returns bg_day twice while names holds it once, so the totals tested
    // below work only if duplicates collapse: 3 islands + 6 previews + 1 background = 10. Each
    // transfer is given two progress steps, half and whole, which the progress test relies on.
    BackgroundDownloadTest() {
        sources.islandMapResources = [] { return std::vector<std::string>{"a_island", "b_island", "c_island"}; };
        sources.gameBackgroundResources = [] { return std::vector<std::string>{"bg_day", "bg_day"}; };
        sources.currentIsland = [] { return 1; };
        ResourceDataStorage groups(sources);
        names = groups.islandResources();
        for (const auto& id : groups.islandPreviewResources()) names.push_back(id);
        names.push_back("bg_day");
        for (const auto& n : names) server->serve(url(n), content(n), {0.5, 1.0});
    }

    // The cache root is the fixture's own folder, so files fetched through one manager are found
    // by the next. The install folder is a subfolder that nothing here fills, which leaves the
    // cache and the server as the sources. The list holds plain URLs, while the tests ask for bare
    // names such as a_island.
    std::unique_ptr<ResourceManager> makeManager() {
        auto cache = std::make_shared<ResourceCache>(std::make_shared<ResourceSerializer>());
        cache->setDefaultRootDirectory(cacheDir.path());
        ResourceLoadingEnvironment env;
        env.timers = &timers;
        env.loaders = server;
        env.decoder = std::make_shared<testing::FakeDecoder>();
        env.installDirectory = cacheDir.path() / "install";
        env.cache = cache;
        std::vector<ResourceManager::Entry> list;
        for (const auto& n : names) list.push_back(url(n));
        return std::make_unique<ResourceManager>(env, list);
    }

    // A controller as the application builds it; a new one stands for a restart.
    std::unique_ptr<BGLoadingController> makeController() {
        // Replacing rm destroys the previous manager, to which the previous loader holds a raw
        // pointer. Release the old controller before calling this again.
        rm = makeManager();
        auto loader = std::make_shared<BackgroundLoader>(rm.get(), ResourceDataStorage(sources), ResourceManager::ProcessingHook{},
                                                         [this](const std::vector<std::string>& ids) { previews = ids; });
        // A new store for each controller, so a flag reaches the next one only by way of the disk.
        save = std::make_shared<SharedObjectSaveManager>();
        auto controller = std::make_unique<BGLoadingController>(&networkManager, save, loader);
        // Attached once the controller is built, so statuses holds changes made after
        // construction. The list is shared by the controllers of a test and is not cleared between
        // them.
        controller->addEventListener(IBGLoadingController::STATUS, [this](runtime::Event& e) {
            statuses.push_back(std::any_cast<std::string>(e.data()));
        });
        return controller;
    }
    // Puts the file where a finished download would have left it, so the name counts as cached
    // without a transfer.
    void cache(const std::string& name) { testing::writeFile(cacheDir.path() / fileName(name), content(name)); }
    // Read through a store of its own, as the next run would.
    bool saved(const char* key) {
        auto v = SharedObjectSaveManager().read(key);
        // A missing key reads as false, just like a stored false. Use hasKey where the difference
        // matters.
        return v && v->get<bool>();
    }
    bool hasKey(const char* key) { return SharedObjectSaveManager().isPropertyExists(key); }
    // The manual clock stands still, so transfers advance by the number of updates and not by
    // elapsed time. Ten names of two steps each fit well within the default of 40.
    void frames(int n = 40) {
        for (int i = 0; i < n; ++i) timers.update();
    }

    // Declaration order matters: the timers refer to the clock, the server to the timers, and the
    // network manager to the network and the dialogs. The resource manager comes after them all
    // and so is destroyed before them.
    runtime::ManualClock clock;
    runtime::Timers timers{clock};
    std::shared_ptr<FakeTransfers> server = std::make_shared<FakeTransfers>(timers);
    struct NoDialogs : IConnectionAbortedDialogHost {
        void showConnectionAbortedDialog(std::function<void()>, bool) override {}
    };
    TempDir cacheDir, saveDir;
    // Points the save data at a temporary folder, so each test starts without flags and leaves the
    // user's own data alone.
    testing::ScopedDataHome dataHome{saveDir.path()};
    runtime::FakeNetworkInfo network;
    NoDialogs dialogs;
    NetworkManager networkManager{network, dialogs};
    ResourceGroupSources sources;
    std::vector<std::string> names;
    std::unique_ptr<ResourceManager> rm;
    std::shared_ptr<ISaveManager> save;
    std::vector<std::string> statuses;
    std::vector<std::string> previews;
};

TEST_F(BackgroundDownloadTest, NothingHappensUntilThePlayerAllowsIt) {
    auto c = makeController();
    c->init();
    // Coming back online is what resumes an allowed download, so this checks that the same change
    // starts nothing without permission.
    network.set(false);
    network.set(true);
    frames();
    EXPECT_EQ(c->status(), BGLoadingStatus::NOT_ALLOWED);
    EXPECT_TRUE(server->remote.empty());
    EXPECT_TRUE(statuses.empty());
    EXPECT_FALSE(hasKey(BGLoadingController::ALLOWED));
}

TEST_F(BackgroundDownloadTest, AllowedOfflineWaitsForTheNetworkThenCompletes) {
    network.set(false);
    auto c = makeController();
    c->init();
    // Permission is saved even though nothing can be fetched yet. That lets the return of the
    // network start the download with no second request.
    c->startLoading(true);
    EXPECT_TRUE(saved(BGLoadingController::ALLOWED));
    EXPECT_EQ(c->status(), BGLoadingStatus::PAUSED);
    ASSERT_TRUE(c->error());
    EXPECT_EQ(c->error()->message, "No network connection");

    network.set(true);
    EXPECT_EQ(c->status(), BGLoadingStatus::LOADING);
    // The callback gets three ids here although six preview files are queued.
    EXPECT_EQ(previews.size(), 3u);  // the islands' previews are built as they arrive
    frames();
    EXPECT_EQ(server->remote.size(), names.size());
    EXPECT_EQ(c->status(), BGLoadingStatus::COMPLETE);
    EXPECT_EQ(c->progress(), 1.0);
    EXPECT_TRUE(saved(BGLoadingController::COMPLETE_FLAG));
    EXPECT_EQ(statuses, (std::vector<std::string>{"paused", "loading", "complete"}));
}

TEST_F(BackgroundDownloadTest, PlayersPauseSurvivesNetworkChangesAndRestarts) {
    auto c = makeController();
    c->init();
    c->startLoading(true);
    EXPECT_EQ(c->status(), BGLoadingStatus::LOADING);
    // The argument marks the pause as the player's own. It is saved, unlike the pause that a lost
    // network causes, and so it holds through network changes and a restart.
    c->stopLoading(true);
    EXPECT_TRUE(saved(BGLoadingController::WAS_PAUSED));
    network.set(false);
    network.set(true);
    EXPECT_EQ(c->status(), BGLoadingStatus::PAUSED);

    // Must come before makeController, which destroys the manager this controller's loader still
    // points to.
    c.reset();
    c = makeController();
    c->init();
    EXPECT_EQ(c->status(), BGLoadingStatus::PAUSED);
    c->startLoading(false);  // the application's request leaves the player's pause in force
    EXPECT_EQ(c->status(), BGLoadingStatus::PAUSED);
    c->startLoading(true);
    EXPECT_FALSE(saved(BGLoadingController::WAS_PAUSED));
    EXPECT_EQ(c->status(), BGLoadingStatus::LOADING);
}

TEST_F(BackgroundDownloadTest, LosingTheNetworkPausesWithoutThePlayersFlagAndResumes) {
    auto c = makeController();
    c->init();
    c->startLoading(true);
    network.set(false);
    EXPECT_EQ(c->status(), BGLoadingStatus::PAUSED);
    EXPECT_FALSE(saved(BGLoadingController::WAS_PAUSED));
    network.set(true);
    EXPECT_EQ(c->status(), BGLoadingStatus::LOADING);
    frames();
    EXPECT_EQ(c->status(), BGLoadingStatus::COMPLETE);
}

TEST_F(BackgroundDownloadTest, ProgressCountsCachedNamesAsDone) {
    for (const char* n : {"a_island", "b_island", "c_island", "bg_day"}) cache(n);
    auto c = makeController();
    // Four of the ten names are already cached, so progress starts at 4 / 10 and six are left to
    // fetch.
    EXPECT_DOUBLE_EQ(c->progress(), 0.4);
    EXPECT_EQ(c->getResourcesToLoad().size(), 6u);
    c->init();
    c->startLoading(true);
    std::vector<double> seen;
    c->addEventListener(IBGLoadingController::PROGRESS, [&](runtime::Event&) { seen.push_back(c->progress()); });
    frames(1);
    // One of six queued names half-way: (10 - 6 + 6 * (0.5 / 6)) / 10.
    ASSERT_FALSE(seen.empty());
    EXPECT_DOUBLE_EQ(seen.front(), 0.45);
    frames();
    EXPECT_EQ(server->remote.size(), 6u);
    EXPECT_EQ(c->status(), BGLoadingStatus::COMPLETE);
}

TEST_F(BackgroundDownloadTest, CompleteOnceButFilesMissingNeedsAnUpdate) {
    for (const auto& n : names) cache(n);
    {
        auto c = makeController();
        EXPECT_EQ(c->status(), BGLoadingStatus::COMPLETE);
        EXPECT_TRUE(statuses.empty());  // found complete: not announced
        // The flag is written by construction alone, as neither init nor startLoading has been
        // called.
        EXPECT_TRUE(saved(BGLoadingController::COMPLETE_FLAG));
    }
    // Written through the store left by the first controller, for the next one to read from disk.
    // With permission saved, the missing file leads to PAUSED and not to NOT_ALLOWED.
    save->write(BGLoadingController::ALLOWED, true);
    std::filesystem::remove(cacheDir.path() / fileName("b_island_preview_locked"));
    auto c = makeController();
    EXPECT_TRUE(c->needToUpdateAlreadyLoaded());
    EXPECT_EQ(c->getResourcesToLoad(), std::vector<std::string>{"b_island_preview_locked"});
    EXPECT_EQ(c->status(), BGLoadingStatus::PAUSED);
}

TEST_F(BackgroundDownloadTest, FailingFilePausesWithTheErrorAndTheNextStartFetchesWhatIsMissing) {
    server->fail(url("c_island"));
    auto c = makeController();
    c->init();
    c->startLoading(true);
    frames();
    EXPECT_EQ(c->status(), BGLoadingStatus::PAUSED);
    ASSERT_TRUE(c->error());
    EXPECT_EQ(c->error()->code, 404);
    // Files are fetched in list order and the first failure stops the queue, so the names after
    // c_island are still missing too: 10 - 2 = 8.
    EXPECT_EQ(c->getResourcesToLoad().size(), names.size() - 2);  // the two islands before it are in

    server->serve(url("c_island"), "now here");
    c->startLoading(true);
    frames();
    EXPECT_EQ(c->status(), BGLoadingStatus::COMPLETE);
}

TEST_F(BackgroundDownloadTest, EmptySetIsComplete) {
    // The sources are now empty functions and the manager's list is empty as well. With zero
    // names, progress has to be 1 and not a division by zero.
    sources = ResourceGroupSources{};
    names.clear();
    auto c = makeController();
    EXPECT_EQ(c->status(), BGLoadingStatus::COMPLETE);
    EXPECT_EQ(c->progress(), 1.0);
    c->init();
    c->startLoading(true);
    EXPECT_EQ(c->status(), BGLoadingStatus::COMPLETE);
}

TEST_F(BackgroundDownloadTest, DownloadedPreviewsRegisterWithTheLoadersOwnProcessor) {
    // Uses the loader without a controller. The provider, the processor and the loader are
    // declared in the order they depend on each other, so the loader goes first at the end of the
    // test.
    rm = makeManager();
    PreviewTextureProvider previews;
    IslandPreviewProcessor processor(&previews);
    BackgroundLoader loader(rm.get(), ResourceDataStorage(sources), BackgroundLoader::previewProcessingHook(processor),
                            BackgroundLoader::previewsToLoadOf(processor));
    bool complete = false;
    loader.addEventListener(IBackgroundLoader::COMPLETE, [&](runtime::Event&) { complete = true; });
    loader.start();
    frames();
    EXPECT_TRUE(complete);
    EXPECT_TRUE(previews.isRegistered("a_island_preview_locked"));
    EXPECT_TRUE(previews.isRegistered("c_island_preview_unlocked"));
    // The island map was downloaded as well, but only previews go to the provider.
    EXPECT_FALSE(previews.isRegistered("a_island"));
    // The loader holds its manager to one transfer at a time.
    EXPECT_EQ(rm->maxLoadersAmount, 1u);
}

TEST(FakeBackgroundLoadingController, IsAlwaysComplete) {
    FakeBackgroundLoadingController fake;
    fake.startLoading(true);
    EXPECT_EQ(fake.status(), BGLoadingStatus::COMPLETE);
    EXPECT_EQ(fake.progress(), 1.0);
    EXPECT_TRUE(fake.getResourcesToLoad().empty());
}

}  // namespace
}  // namespace game
