// The island backgrounds' streaming over a resource manager the test answers by
// hand: the 250 ms wait, the shared queue of one load and two waiting places,
// frees at every step of a request, and the locked look.
#include "MapFixture.h"

#include <map>
#include <string>
#include <vector>

#include "anim/MovieClip.h"
#include "map/StarlingMapIslandBgView.h"

using namespace game;
using State = StarlingMapIslandBgView::RequestState;

namespace {

class BackgroundStreaming : public maptest::MapTest {
protected:
    void SetUp() override {
        maptest::MapTest::SetUp();
        services.loadResource = [this](const std::string& name, std::function<void()> done) {
            loads.push_back(name);
            pendingLoads[name] = std::move(done);
        };
        services.createAtlas = [this](const std::string& name, std::function<void()> done) {
            atlases.push_back(name);
            pendingAtlases[name] = std::move(done);
        };
        services.cancelResourceLoading = [this](const std::string& name) {
            cancelled.push_back(name);
            pendingLoads.erase(name);
            return true;
        };
        services.disposeResource = [this](const std::string& name) { disposed.push_back(name); };
    }
    void TearDown() override {
        for (auto& view : views) view->dispose();
        views.clear();
        maptest::MapTest::TearDown();
    }
    StarlingMapIslandBgView& view(const std::string& bad, bool locked = false) {
        views.push_back(std::make_shared<StarlingMapIslandBgView>(
            runtime::Json{{"bad", bad}, {"route", "R"}, {"interactive", runtime::Json::object()}}, locked));
        return *views.back();
    }
    void finishLoad(const std::string& name) {
        auto done = std::move(pendingLoads.at(name));
        pendingLoads.erase(name);
        done();
    }
    void finishAtlas(const std::string& name) {
        auto done = std::move(pendingAtlases.at(name));
        pendingAtlases.erase(name);
        done();
    }

    std::vector<std::shared_ptr<StarlingMapIslandBgView>> views;
    std::vector<std::string> loads, atlases, cancelled, disposed;
    std::map<std::string, std::function<void()>> pendingLoads, pendingAtlases;
};

}  // namespace

TEST_F(BackgroundStreaming, TwoRequestsWithinTheWaitStartOneLoadAndTheLaterCallbackRuns) {
    auto& lake = view("lake_island");
    std::vector<int> heard;
    lake.requestView([&] { heard.push_back(1); });
    step(0.1);
    lake.requestView([&] { heard.push_back(2); });
    step(0.2);
    EXPECT_TRUE(loads.empty()) << "each request restarts the wait";
    step(0.1);
    ASSERT_EQ(loads, std::vector<std::string>{"lake_island"});
    EXPECT_EQ(lake.requestState(), State::REQUESTING_RESOURCE);
    finishLoad("lake_island");
    EXPECT_EQ(lake.requestState(), State::REQUESTING_TEXTURE);
    finishAtlas("lake_island");
    EXPECT_TRUE(lake.isRequested());
    EXPECT_NE(lake.clip(), nullptr) << "the full clip is built";
    EXPECT_EQ(heard, std::vector<int>{2});
    // A request in that state answers at once after the wait; a free lets the clip go.
    lake.requestView([&] { heard.push_back(3); });
    step(0.3);
    EXPECT_EQ(heard, (std::vector<int>{2, 3}));
    lake.freeView();
    EXPECT_EQ(lake.requestState(), State::NO_REQUESTED);
    EXPECT_EQ(lake.clip(), nullptr);
    EXPECT_EQ(disposed, std::vector<std::string>{"lake_island"});
}

TEST_F(BackgroundStreaming, AFreeWithinTheWaitAndALockedViewStartNoLoad) {
    auto& lake = view("lake_island");
    lake.requestView();
    step(0.1);
    lake.freeView();
    step(0.5);
    EXPECT_TRUE(loads.empty());
    auto& locked = view("whirlpool_island", true);
    bool heard = false;
    locked.requestView([&] { heard = true; });
    step(0.5);
    EXPECT_TRUE(loads.empty());
    EXPECT_FALSE(heard) << "a locked view never calls back";
    locked.unlock();  // unlocking requests the full background after the wait
    step(0.3);
    EXPECT_EQ(loads, std::vector<std::string>{"whirlpool_island"});
    finishLoad("whirlpool_island");
    finishAtlas("whirlpool_island");
    EXPECT_TRUE(locked.isRequested());
    locked.lock();
    EXPECT_EQ(locked.requestState(), State::NO_REQUESTED);
    EXPECT_EQ(locked.clip(), nullptr);
}

TEST_F(BackgroundStreaming, OneLoadsTwoWaitAndTheNewestTakesTheLastPlace) {
    auto& a = view("lake_island");
    auto& b = view("whirlpool_island");
    auto& c = view("tomb_island");
    auto& d = view("lion_island");
    for (auto* v : {&a, &b, &c}) v->requestView();
    step(0.3);
    EXPECT_EQ(loads, std::vector<std::string>{"lake_island"}) << "one load at a time, two wait";
    d.requestView();  // the queue is full: d takes c's place
    step(0.3);
    finishLoad("lake_island");
    EXPECT_EQ(loads, (std::vector<std::string>{"lake_island", "whirlpool_island"}));
    // Freeing the running load cancels it and starts the next waiting one at once.
    b.freeView();
    EXPECT_EQ(cancelled, std::vector<std::string>{"whirlpool_island"});
    EXPECT_EQ(b.requestState(), State::NO_REQUESTED);
    EXPECT_EQ(loads.back(), "lion_island") << "the newest request, not the overwritten one";
    EXPECT_EQ(c.requestState(), State::REQUESTING_RESOURCE) << "the overwritten view hears nothing";
    c.freeView();
    EXPECT_EQ(c.requestState(), State::NO_REQUESTED) << "its free forgets the dropped task";
    finishLoad("lion_island");
    finishAtlas("lake_island");
    finishAtlas("lion_island");
    EXPECT_TRUE(a.isRequested() && d.isRequested());
    EXPECT_EQ(loads.size(), 3u) << "the overwritten island never loaded";
}

TEST_F(BackgroundStreaming, AFreeWhileTheAtlasesAreBuiltEndsInNoClip) {
    auto& lake = view("lake_island");
    lake.pause();
    lake.requestView();
    step(0.3);
    finishLoad("lake_island");
    lake.freeView();
    EXPECT_EQ(lake.requestState(), State::REQUESTING_TEXTURE) << "the free waits for the build";
    finishAtlas("lake_island");
    EXPECT_EQ(lake.requestState(), State::NO_REQUESTED);
    EXPECT_EQ(lake.clip(), nullptr);
    EXPECT_EQ(disposed, std::vector<std::string>{"lake_island"});
    // The next request starts afresh; a view paused before its clip exists builds it stopped.
    lake.requestView();
    step(0.3);
    finishLoad("lake_island");
    finishAtlas("lake_island");
    ASSERT_NE(lake.clip(), nullptr);
    EXPECT_FALSE(lake.clip()->inPlay());
}
