// Loads the generated content from a local HTTP server into a temporary
// platform cache, the way start-up does.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/loading/LoadingController.h"
#include "screen/resources/RMLoaders.h"
#include "screen/resources/ResourceManager.h"
#include "screen/resources/ResourcesLoadingQueue.h"
#include "platform/runtime/LocalHttpServer.h"
#include "runtime/Clock.h"
#include "runtime/Files.h"
#include "runtime/Http.h"
#include "runtime/Xml.h"
#include "src/screen/resources/TempDir.h"

namespace game {
namespace {

// The generated content lies in the install folder, beside the test programs.
std::filesystem::path contentFolder() {
    // Starts from the running program's own path, so the working directory does not matter: a test
    // at /opt/t/bin/x looks in /opt/t/bin/content/packed.
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "content" / "packed";
}

class RecordingView : public ILoadingView {
public:
    void setPercent(double p) override { shown.push_back(p); }
    std::vector<double> shown;
};

// Serves the packed content under /res and builds the manager's list from the same resources.xml,
// with each path turned into a URL on that server. Real sockets carry the files while the timers
// run on a manual clock, so tests must poll both through runUntil. Cache and install folders are
// temporary and start empty.
class ContentServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes the framework skip the test body, so missing content is
        // reported once, with its folder.
        ASSERT_TRUE(std::filesystem::exists(contentFolder() / "resources.xml")) << contentFolder();
        ASSERT_TRUE(server.server.set_mount_point("/res", contentFolder().string()));
        // Counted before the answer goes out, so the client never sees an uncounted one.
        server.server.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
            // The search is pinned to position 0, which makes it a prefix test. Returning
            // Unhandled lets the mounted folder answer the request as usual.
            if (req.path.rfind("/res/", 0) == 0) ++requests;
            return httplib::Server::HandlerResponse::Unhandled;
        });
        // The list is built from server.url, so the server is started before it is read.
        server.start();
        readResourceList();
    }

    // A resource may name its files in a path attribute, in path children or in both. fileCount
    // counts files and not resources, because it is later compared with the number of requests and
    // of cache entries. A failed assertion returns only from this function, yet still keeps the
    // test body from running.
    void readResourceList() {
        auto text = runtime::Files::readFile(contentFolder() / "resources.xml");
        ASSERT_TRUE(text);
        runtime::XmlDocument doc = runtime::XmlDocument::parse(runtime::toString(*text), "resources.xml");
        for (const runtime::XmlElement& res : doc.root().children("res")) {
            ResourceInfo info(res.attribute("name"));
            if (res.hasAttribute("path")) {
                info.paths.push_back(server.url("/res/" + res.attribute("path")));
                ++fileCount;
            }
            for (const runtime::XmlElement& p : res.children("path")) {
                info.paths.push_back(server.url("/res/" + p.attribute("path")));
                ++fileCount;
            }
            (res.attribute("font") == "true" ? fonts : others).push_back(info.name);
            list.push_back(info);
        }
        // Both queues need something to load, or the progress check between them would prove
        // nothing.
        ASSERT_FALSE(fonts.empty());
        ASSERT_FALSE(others.empty());
    }

    // The install folder is empty, so a file comes either from the server or from the cache. Each
    // manager starts with nothing in memory but shares the HTTP client, the timers and the cache
    // folder with the one before.
    std::unique_ptr<ResourceManager> makeManager() {
        ResourceLoadingEnvironment env;
        env.timers = &timers;
        env.loaders = std::make_shared<RMLoaderFactory>(timers, http);
        env.installDirectory = installDir.path();
        return std::make_unique<ResourceManager>(env, list, std::string("packed"));
    }

    // Frames until `done` or a generous bound; network answers arrive between frames.
    template <typename Done>
    void runUntil(Done done) {
        // Gives up silently after 3000 rounds, so the caller has to assert the condition it waited
        // for.
        for (int i = 0; i < 3000 && !done(); ++i) {
            http.waitAndPoll(10);
            timers.update();
        }
    }

    // Start-up's shape: the font queue runs first ("high"), then the rest.
    struct Run {
        std::shared_ptr<RecordingView> view = std::make_shared<RecordingView>();
        std::unique_ptr<LoadingController> controller = std::make_unique<LoadingController>(view);
        bool complete = false;
        std::vector<OptionalLoadingError> errors;
    };
    // Weights of 10 and 50 make the finished font queue worth 10 / 60 of the bar. The queues keep
    // a raw pointer to the manager, so it must outlive the returned Run.
    std::unique_ptr<Run> startUp(ResourceManager& rm) {
        auto run = std::make_unique<Run>();
        // The callbacks take the plain pointer because the unique_ptr is moved out to the caller,
        // while the Run itself stays at the same address. The Run owns the controller that holds
        // these callbacks.
        Run* r = run.get();
        run->controller->registerLoadableComponent(std::make_shared<ResourcesLoadingQueue>(&rm, fonts), 10, {},
                                                   LoadingController::PRIORITY_HIGH);
        run->controller->registerLoadableComponent(std::make_shared<ResourcesLoadingQueue>(&rm, others), 50);
        run->controller->setLoadingCompleteCallback([r] { r->complete = true; });
        run->controller->setLoadingErrorCallback([r](const OptionalLoadingError& e) { r->errors.push_back(e); });
        run->controller->startLoading();
        return run;
    }

    testing::TempDir cacheHome;
    // Declared after the folder it points to, so the setting is undone before the folder is
    // removed.
    testing::ScopedCacheHome scopedCache{cacheHome.path()};
    testing::TempDir installDir;
    runtime::ManualClock clock;
    runtime::Timers timers{clock};
    LocalHttpServer server;
    runtime::HttpClient http;  // closes its connections before the server stops
    // Atomic because the server's handler counts on a thread of its own while the test reads.
    std::atomic<int> requests{0};
    std::vector<ResourceManager::Entry> list;
    std::vector<std::string> fonts, others;
    int fileCount = 0;
};

TEST_F(ContentServerTest, ResourceListLoadsIntoTheCacheWithWeightedProgressThenComesFromIt) {
    {
        auto rm = makeManager();
        auto run = startUp(*rm);
        // Stops on an error as well, so a failed load is reported without using up all the rounds.
        runUntil([&] { return run->complete || !run->errors.empty(); });
        ASSERT_TRUE(run->complete);
        EXPECT_TRUE(run->errors.empty());
        // Holds only if each file is requested exactly once, with no retries and no path listed
        // twice.
        EXPECT_EQ(requests.load(), fileCount);

        const std::vector<double>& shown = run->view->shown;
        EXPECT_EQ(shown.front(), 0.0);
        EXPECT_EQ(shown.back(), 1.0);
        for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_GE(shown[i], shown[i - 1]) << "at " << i;
        // The font queue finished alone: its weight of 10 out of 60 is shown before the rest moves.
        EXPECT_NE(std::find(shown.begin(), shown.end(), 10.0 / 60), shown.end());

        // Fonts are expected to be loaded, while the rest are only checked for being in the cache.
        for (const std::string& name : fonts) EXPECT_TRUE(rm->isResLoaded(name)) << name;
        for (const std::string& name : others) EXPECT_TRUE(rm->isResCached(name)) << name;
        // Images arrive checked: every PNG file of a loaded font is kept as
        // its file, with the picture's size its header gives, for its texture
        // to decode at its first draw.
        int images = 0;
        for (const std::string& name : fonts) {
            ResourceContent font = rm->getContent(name);
            ASSERT_EQ(font.kind(), ResourceContent::Kind::Record) << name;
            for (const std::string& path : font.record()->paths) {
                // The length is tested first because size() - 4 would wrap around for a shorter
                // path and make compare throw.
                if (path.size() < 4 || path.compare(path.size() - 4, 4, ".png") != 0) continue;
                auto decoded = font.record()->getData(path).decoded();
                ASSERT_TRUE(decoded && decoded->png) << path;
                EXPECT_EQ(decoded->bitmap, nullptr) << path;
                EXPECT_GT(decoded->width, 0);
                EXPECT_GT(decoded->height, 0);
                ++images;
            }
        }
        // One picture for each font resource. This also catches the case where the loop above
        // skipped every path and so checked nothing.
        EXPECT_EQ(images, int(fonts.size()));
        std::size_t cached = 0;
        for (const auto& entry : std::filesystem::directory_iterator(runtime::Files::cacheFolder())) {
            // A name with "tmp" in it would mean a partly written file was left behind.
            EXPECT_EQ(entry.path().filename().string().find("tmp"), std::string::npos);
            ++cached;
        }
        EXPECT_EQ(cached, std::size_t(fileCount));
        EXPECT_EQ(runtime::Files::cacheFolder(), cacheHome.path() / "velkaro");
    }
    // A second start: every file is in the cache, nothing is transferred.
    requests = 0;
    // A new manager has no loaded content, so completing with zero requests means that the files
    // came from disk.
    auto rm = makeManager();
    auto run = startUp(*rm);
    runUntil([&] { return run->complete; });
    EXPECT_TRUE(run->complete);
    EXPECT_EQ(requests.load(), 0);
}

TEST_F(ContentServerTest, MissingFileIsRetriedOnTheManualClockThenFailsItsQueue) {
    // Replaces the list from SetUp with one file the folder does not have, so the real server
    // answers 404.
    list = {ResourceInfo("lost", server.url("/res/lost_0123456789abcdef0123456789abcdef.json"))};
    auto rm = makeManager();
    // Two retries on top of the first attempt, three requests in all.
    rm->setNumTriesToReload(2);
    rm->setCheckNetworkFunction([] { return true; });
    std::vector<LoadingError> errors;
    auto queue = std::make_shared<ResourcesLoadingQueue>(rm.get(), std::vector<std::string>{"lost"});
    queue->startLoading([](ILoadableComponent*, double) {},
                        [&](const OptionalLoadingError& e) { errors.push_back(e.value_or(LoadingError{})); });
    // Waits for the answer too, not just the request, since the retry delay can begin only after
    // the failure is known.
    runUntil([&] { return requests.load() == 1 && http.activeCount() == 0; });
    // With tries = 2 the count must stay at 1 for 20 frames, then reach 2 once the clock moves by
    // 1000 ms. With tries = 3 it goes from 2 to 3 the same way.
    for (int tries = 2; tries <= 3; ++tries) {
        for (int frame = 0; frame < 20; ++frame) {  // no retry before its second is up
            http.waitAndPoll(1);
            timers.update();
        }
        EXPECT_EQ(requests.load(), tries - 1);
        clock.advance(1000);
        runUntil([&] { return requests.load() == tries && http.activeCount() == 0 && !timers.size(); });
    }
    runUntil([&] { return !errors.empty(); });
    // The queue reports once, after the last attempt, and not for each failed one.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].code, 404);
    EXPECT_EQ(errors[0].message.rfind("RM IO_ERROR " + server.url("/res/lost_"), 0), 0u);
    EXPECT_EQ(requests.load(), 3);
    // The body of the 404 answer must not be stored under the file's name, or a later start would
    // take it for the content.
    EXPECT_FALSE(runtime::Files::readFile(runtime::Files::cacheFolder() / "lost_0123456789abcdef0123456789abcdef.json"));
}

}  // namespace
}  // namespace game
