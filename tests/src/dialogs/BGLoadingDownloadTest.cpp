// The background-download dialog over the real download: the resource
// manager fetches the islands' art over HTTP from a server on this machine,
// into the file cache; the player allows it in the dialog, and the dialog
// follows it from the offer through the progress to Done.
#include <gtest/gtest.h>

#include "support/ArtParts.h"

#include <atomic>
#include <filesystem>

#include "DialogFixtures.h"
#include "core/network/NetworkManager.h"
#include "core/save/ClientValuesStorage.h"
#include "core/save/IClientValuesProxy.h"
#include "core/save/SharedObjectSaveManager.h"
#include "dialogs/background_loading/BGLoadingDialogController.h"
#include "platform/runtime/LocalHttpServer.h"
#include "runtime/Crypto.h"
#include "runtime/Http.h"
#include "runtime/NetworkStatus.h"
#include "screen/resources/BGLoadingController.h"
#include "screen/resources/BackgroundLoader.h"
#include "screen/resources/RMLoaders.h"
#include "screen/resources/ResourceManager.h"
#include "screen/resources/StorageUtil.h"
#include "src/screen/resources/FakeTransfers.h"
#include "src/screen/resources/TempDir.h"

using namespace game;
using namespace dialogtest;
using runtime::Json;

namespace {

// The name at the end makes each body different, and with it each hash, so two files can never be
// taken for one another.
std::string bytesOf(const std::string& name) { return std::string(20000, 'x') + name; }
// Gives names of the form "bg_day_<md5 of the body>.atf". The server's route, the manager's list
// and the check of the cache folder all build the name here, so they have to agree.
std::string fileName(const std::string& name) { return name + "_" + runtime::md5Hex(bytesOf(name)) + ".atf"; }

struct Values : IClientValuesProxy {
    void valueUpdated(const std::vector<ClientValue>&, const std::vector<std::string>&) override {}
};
// Ignores the request to show a dialog, so a dropped connection would put nothing on the layers
// under test.
struct NoDialogs : IConnectionAbortedDialogHost {
    void showConnectionAbortedDialog(std::function<void()>, bool) override {}
};

// Two kinds of time meet here: the HTTP transfers run in real time, while timers and dialogs move
// only when the test moves them. A test that waits for the download has to go through runUntil(),
// which drives both.
class BGLoadingDownloadTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        ClientValuesStorage::reset();
        ClientValuesStorage::init(Json::array(), std::make_shared<Values>());
        sources.islandMapResources = [] { return std::vector<std::string>{"a_island", "b_island", "c_island"}; };
        sources.gameBackgroundResources = [] { return std::vector<std::string>{"bg_day"}; };
        sources.currentIsland = [] { return 1; };
        // The sources must be filled in before this, since the resource names are worked out from
        // them.
        ResourceDataStorage groups(sources);
        names = groups.islandResources();
        for (const auto& id : groups.islandPreviewResources()) names.push_back(id);
        names.push_back("bg_day");
        // The handler runs on the server's own threads and reads the list of names, so the list is
        // completed before start() and left alone afterwards.
        local.server.Get(R"(/bg/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
            // Counted before the name is looked up, so a request for an unknown file also raises
            // the number and upsets the exact count in the test.
            ++requests;
            for (const auto& n : names)
                if (req.matches[1] == fileName(n)) {
                    res.set_content(bytesOf(n), "application/octet-stream");
                    return;
                }
            res.status = 404;
        });
        local.start();
    }
    void TearDown() override { ClientValuesStorage::reset(); }

    std::unique_ptr<ResourceManager> makeManager() {
        auto cache = std::make_shared<ResourceCache>(std::make_shared<ResourceSerializer>());
        cache->setDefaultRootDirectory(cacheDir.path());
        ResourceLoadingEnvironment env;
        env.timers = &timers;
        env.loaders = std::make_shared<RMLoaderFactory>(timers, http);
        // The served bodies are plain letters and no real textures, so a real decoder could not
        // read them.
        env.decoder = std::make_shared<game::testing::FakeDecoder>();
        // The test puts nothing in this folder, so none of the art counts as installed with the
        // game.
        env.installDirectory = cacheDir.path() / "install";
        env.cache = cache;
        std::vector<ResourceManager::Entry> list;
        for (const auto& n : names) list.push_back(local.url("/bg/" + fileName(n)));
        return std::make_unique<ResourceManager>(env, list);
    }
    // A frame: the answers that came in, the timers, the dialog's clock.
    bool runUntil(const std::function<bool()>& done, int frames = 3000) {
        // The condition is tested before each frame, so one that already holds costs no frame. The
        // limit of 3000 frames, with a 2 ms sleep in each, gives the server at least 6 seconds of
        // real time but only 50 seconds on the dialog's clock.
        for (int i = 0; i < frames && !done(); ++i) {
            http.poll();
            timers.update();
            advance(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Asked once more, so that a download finished by the very last frame still counts.
        return done();
    }
    std::string percent(BGLoadingDialog& d) const {
        return art::text(d.view(), "download_content.progressbar.label").text();
    }

    LocalHttpServer local;
    // Raised on the server's threads and read on the test's, hence atomic.
    std::atomic<int> requests{0};
    runtime::HttpClient http;
    runtime::Timers timers{clock};
    game::testing::TempDir cacheDir, saveDir;
    // Members are built in the order they are declared: saveDir has to stand before this one, just
    // as network and noDialogs stand before networkManager.
    game::testing::ScopedDataHome dataHome{saveDir.path()};
    runtime::FakeNetworkInfo network;
    NoDialogs noDialogs;
    NetworkManager networkManager{network, noDialogs};
    ResourceGroupSources sources;
    std::vector<std::string> names;
};

}  // namespace

TEST_F(BGLoadingDownloadTest, ThePlayerAllowsTheDownloadInTheDialogAndWatchesItComplete) {
    network.set(true);
    auto rm = makeManager();
    // The loader gets a bare pointer to the manager, so the manager is declared first and
    // destroyed after it.
    auto loader = std::make_shared<BackgroundLoader>(rm.get(), ResourceDataStorage(sources), ResourceManager::ProcessingHook{},
                                                     [](const std::vector<std::string>&) {});
    BGLoadingController download(&networkManager, std::make_shared<SharedObjectSaveManager>(), loader);
    download.init();
    BGLoadingDialogController controller(download, &lm);

    controller.showDialogFirstTime();
    auto dialog = controller.currentDialog();
    ASSERT_NE(dialog, nullptr);
    advance(0.6);
    EXPECT_TRUE(dialog->startViewShown());
    EXPECT_EQ(requests.load(), 0) << "nothing is fetched before the player allows it";

    tap(dialog->startView().startButton()->target().get());
    // The real controller changes its status within the tap, so no frame has to run before this
    // check or the two on the view.
    EXPECT_EQ(download.status(), BGLoadingStatus::LOADING);
    EXPECT_FALSE(dialog->startViewShown());
    EXPECT_EQ(art::clip(dialog->view(), "download_content.btns").currentSequence(), std::optional<std::string>("pause"));

    ASSERT_TRUE(runUntil([&] { return download.status() == BGLoadingStatus::COMPLETE; }));
    // Together with the check of the files below, this shows that each name was fetched, and none
    // a second time.
    EXPECT_EQ(requests.load(), int(names.size()));
    for (const auto& n : names) EXPECT_TRUE(std::filesystem::exists(cacheDir.path() / fileName(n))) << n;
    EXPECT_EQ(percent(*dialog), "100%");
    EXPECT_EQ(art::text(dialog->view(), "download_content.description").text(),
              loc("download_dialog_complete_desc"));
    EXPECT_EQ(art::clip(dialog->view(), "download_content.btns").currentSequence(), std::optional<std::string>("confirm"));
    tap(dialog->progressView().button("btn_yes")->target().get());
    advance(0.8);
    EXPECT_FALSE(lm.isDialogOpenOrQueued(dialog.get()));
    EXPECT_FALSE(controller.needToShowDownloadButton());
}
