// The island backgrounds' streaming over a resource manager the test answers by
// hand: the 250 ms wait, the shared queue of one load and two waiting places,
// frees at every step of a request, and the locked look.
#include "MapFixture.h"

#include <map>
#include <string>
#include <vector>

#include "anim/MovieClip.h"
#include "screen/graphics/PreviewTextureProvider.h"
#include "screen/graphics/TextureFactories.h"
#include "screen/resources/ResourceProcessor.h"
#include "display/CompressedTexture.h"
#include "display/Texture.h"
#include "map/StarlingMapIslandBgView.h"
#include "runtime/Xml.h"

using namespace game;
using State = StarlingMapIslandBgView::RequestState;

namespace {

// The service hooks note each name and keep the completion callback, so a load or an atlas build
// ends only when a test calls finishLoad() or finishAtlas(). Time moves by step(), in seconds,
// which lets a test stop on either side of the 250 ms wait.
class BackgroundStreaming : public maptest::MapTest {
protected:
    void SetUp() override {
        // The base set-up runs first, so nothing it does to the services can undo the hooks below.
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
            // With the callback dropped, a cancelled load can no longer finish: finishLoad() for
            // it would throw.
            pendingLoads.erase(name);
            return true;
        };
        services.disposeResource = [this](const std::string& name) { disposed.push_back(name); };
    }
    void TearDown() override {
        // The views are disposed of and released before the base tear-down runs.
        for (auto& view : views) view->dispose();
        views.clear();
        maptest::MapTest::TearDown();
    }
    StarlingMapIslandBgView& view(const std::string& bad, bool locked = false) {
        // The list holds pointers, so a reference returned earlier stays valid when later views
        // make the vector grow.
        views.push_back(std::make_shared<StarlingMapIslandBgView>(
            runtime::Json{{"bad", bad}, {"route", "R"}, {"interactive", runtime::Json::object()}}, locked));
        return *views.back();
    }
    void finishLoad(const std::string& name) {
        // The callback is taken out and its entry erased before it runs, because it may start the
        // next load and so write to the same map. For a name with no pending load, at() throws and
        // the test fails.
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
    // These lists are never cleared within a test, so expectations on them cover everything since
    // its start.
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
    // Now 0.3 s have passed since the first request but only 0.2 s since the second: a wait
    // counted from the first would be over.
    step(0.2);
    EXPECT_TRUE(loads.empty()) << "each request restarts the wait";
    step(0.1);
    ASSERT_EQ(loads, std::vector<std::string>{"lake_island"});
    EXPECT_EQ(lake.requestState(), State::REQUESTING_RESOURCE);
    finishLoad("lake_island");
    // The request has two stages: the end of the load starts the atlas build, and the end of the
    // build makes the clip.
    EXPECT_EQ(lake.requestState(), State::REQUESTING_TEXTURE);
    finishAtlas("lake_island");
    EXPECT_TRUE(lake.isRequested());
    EXPECT_NE(lake.clip(), nullptr) << "the full clip is built";
    EXPECT_EQ(heard, std::vector<int>{2});
    // A request in that state answers at once after the wait; a free lets the clip go.
    lake.requestView([&] { heard.push_back(3); });
    // No load or build is finished by hand here: the clip already exists, so the callback needs
    // nothing but the wait.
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
    // Twice the wait, so a request that had survived the free would have started its load by now.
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
    // A single entry: the freed lake request has not come back, and the request made under the
    // lock added no load of its own.
    EXPECT_EQ(loads, std::vector<std::string>{"whirlpool_island"});
    finishLoad("whirlpool_island");
    finishAtlas("whirlpool_island");
    EXPECT_TRUE(locked.isRequested());
    // Locking a view whose clip is built lets the clip go, as a free does.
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
    // The end of the load is enough to start the next one. The lake's atlas is still being built
    // and is finished only further down.
    finishLoad("lake_island");
    EXPECT_EQ(loads, (std::vector<std::string>{"lake_island", "whirlpool_island"}));
    // Freeing the running load cancels it and starts the next waiting one at once.
    b.freeView();
    EXPECT_EQ(cancelled, std::vector<std::string>{"whirlpool_island"});
    EXPECT_EQ(b.requestState(), State::NO_REQUESTED);
    // The lake loaded first with the whirlpool and the tomb waiting, then the lion took the tomb's
    // place. With the whirlpool cancelled, the lion is next.
    EXPECT_EQ(loads.back(), "lion_island") << "the newest request, not the overwritten one";
    EXPECT_EQ(c.requestState(), State::REQUESTING_RESOURCE) << "the overwritten view hears nothing";
    c.freeView();
    EXPECT_EQ(c.requestState(), State::NO_REQUESTED) << "its free forgets the dropped task";
    finishLoad("lion_island");
    finishAtlas("lake_island");
    finishAtlas("lion_island");
    EXPECT_TRUE(a.isRequested() && d.isRequested());
    // The three are the lake, the cancelled whirlpool and the lion.
    EXPECT_EQ(loads.size(), 3u) << "the overwritten island never loaded";
}

TEST_F(BackgroundStreaming, AFreeWhileTheAtlasesAreBuiltEndsInNoClip) {
    auto& lake = view("lake_island");
    // Paused before any clip exists. The pause has to last through the free and the second
    // request, down to the check that the new clip is not playing.
    lake.pause();
    lake.requestView();
    step(0.3);
    finishLoad("lake_island");
    lake.freeView();
    EXPECT_EQ(lake.requestState(), State::REQUESTING_TEXTURE) << "the free waits for the build";
    // The end of the build completes the free: the resource is disposed of, once, and no clip is
    // made from it.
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

namespace {

// A one-colour preview texture in the GPU container form, at the size the
// provider cuts the shown part from.
std::shared_ptr<runtime::Bytes> previewBytes() {
    display::CompressedTexture texture;
    texture.width = 910;
    texture.height = 670;
    // One level of 4 bytes a pixel, 910 x 670 x 4 = 2438800 bytes, all opaque white.
    texture.levels.push_back(std::vector<uint8_t>(size_t(910) * 670 * 4, 0xFF));
    return std::make_shared<runtime::Bytes>(display::CompressedTexture::encode(texture));
}

class IslandPreviews : public BackgroundStreaming {
protected:
    void SetUp() override {
        BackgroundStreaming::SetUp();
        // A raw pointer to a member. The provider goes with the fixture object, after TearDown()
        // has disposed of the views that use it.
        services.islandPreview = &previews;
    }
    // A view made after this call finds the picture at once; a view that already exists is told of
    // it when createAtlas() reports the id.
    void registerPreview(const std::string& id) {
        previews.registerTexture(id, std::make_shared<ATFTextureFactory>(previewBytes(), true, false, id));
    }
    PreviewTextureProvider previews;
};

}  // namespace

TEST_F(IslandPreviews, TheStillPictureStandsInForTheFullBackgroundAndFollowsTheLock) {
    // Both pictures are registered before the view is made, so that the swap at the unlock finds
    // its texture ready.
    for (const char* id : {"lake_island_preview_locked", "lake_island_preview_unlocked"}) registerPreview(id);
    auto& lake = view("lake_island", true);
    ASSERT_NE(lake.preview(), nullptr) << "a locked island shows its locked picture";
    EXPECT_EQ(lake.previewId(), "lake_island_preview_locked");
    EXPECT_TRUE(lake.preview()->visible());
    EXPECT_FALSE(lake.preview()->touchable());
    // 870 of the 910 columns are shown; the other 40 are cut away.
    EXPECT_FLOAT_EQ(lake.preview()->width(), 870) << "the shown part of the picture is the design screen";
    const auto* lockedPicture = lake.preview().get();

    lake.unlock();
    EXPECT_EQ(lake.previewId(), "lake_island_preview_unlocked");
    EXPECT_EQ(lake.preview().get(), lockedPicture) << "one image; only its texture changes";
    // There is no requestView() here: unlock() has made the request itself, and only its wait has
    // to pass.
    step(0.3);
    finishLoad("lake_island");
    EXPECT_TRUE(lake.preview()->visible()) << "the picture stays while the background streams in";
    finishAtlas("lake_island");
    ASSERT_NE(lake.clip(), nullptr);
    EXPECT_FALSE(lake.preview()->visible()) << "the full clip hides the picture";
    const auto* layer = lake.clip()->parent();
    ASSERT_NE(layer, nullptr);
    // Children are drawn in index order, so the lower index lies beneath.
    EXPECT_LT(layer->getChildIndex(lake.clip().get()), layer->getChildIndex(lake.preview().get()))
        << "the clip lies beneath the picture";

    lake.freeView();
    EXPECT_TRUE(lake.preview()->visible()) << "letting the background go brings the picture back";
    // Checked apart from visible(), as a picture faded to nothing would still count as visible.
    EXPECT_FLOAT_EQ(lake.preview()->alpha(), 1);
    lake.lock();
    EXPECT_EQ(lake.previewId(), "lake_island_preview_locked");
    EXPECT_TRUE(lake.preview()->visible());
}

TEST_F(IslandPreviews, APictureMadeLaterShowsWhenItsOwnIdIsReported) {
    auto& lake = view("lake_island");
    EXPECT_EQ(lake.preview(), nullptr) << "no texture yet: the island shows the sea";
    registerPreview("tomb_island_preview_unlocked");
    previews.createAtlas("tomb_island_preview_unlocked", {});
    EXPECT_EQ(lake.preview(), nullptr) << "another island's picture is not this island's";
    registerPreview("lake_island_preview_unlocked");
    previews.createAtlas("lake_island_preview_unlocked", {});
    ASSERT_NE(lake.preview(), nullptr);
    EXPECT_EQ(lake.previewId(), "lake_island_preview_unlocked");
    EXPECT_TRUE(lake.preview()->visible());
    // A view gone before its picture arrives is not called.
    registerPreview("whirlpool_island_preview_unlocked");
    auto& whirlpool = view("whirlpool_island");
    whirlpool.dispose();
    // Releases the fixture's pointer too, so whirlpool must not be used after this. The report
    // below must not reach the view; nothing is expected explicitly, and a call into a destroyed
    // view would be the failure.
    views.pop_back();
    previews.createAtlas("whirlpool_island_preview_unlocked", {});
}

// The generator's previews, read as the game reads them: listed at a texture
// scale of one half, so that a picture of half the pixels fills the design screen,
// and the locked one toned sepia.
TEST_F(IslandPreviews, TheGeneratedPreviewsFillTheScreenAndTheLockedOneIsSepia) {
    const std::filesystem::path packed = maptest::binDir() / "content" / "packed";
    auto list = runtime::Files::readFile(packed / ".." / "config" / "build.xml");
    ASSERT_TRUE(list.has_value());
    const auto doc = runtime::XmlDocument::parse(std::string(list->begin(), list->end()));
    // Maps each preview's name to its path, which is relative to the packed folder.
    std::map<std::string, std::string> files;
    for (const auto& res : doc.root().child("resources").children("res")) {
        const std::string name = res.attribute("name");
        if (name.find("_preview_") == std::string::npos) continue;
        EXPECT_EQ(res.attribute("originalHD"), "true") << name << " is drawn at half its size";
        files[name] = res.attribute("path");
    }
    EXPECT_EQ(files.size(), 26u) << "a locked and an unlocked picture for each of the 13 islands";

    // At a scale of 0.5 a picture of 455 x 335 pixels measures 910 x 670, the same size as the
    // one-colour previews above.
    IslandPreviewProcessor processor(&previews, [](const std::string&) { return 0.5; });
    for (const char* id : {"lake_island_preview_locked", "lake_island_preview_unlocked"}) {
        auto bytes = runtime::Files::readFile(packed / files[id]);
        ASSERT_TRUE(bytes.has_value()) << id;
        bool processed = false;
        processor.process(id, ProcessingDone([&] { processed = true; }),
                          ResourceContent::ofBytes(std::move(*bytes)), std::nullopt);
        // Checked right after the call, so process() has to finish within it and not on a later
        // step.
        EXPECT_TRUE(processed);
    }
    auto& lake = view("lake_island", true);
    ASSERT_NE(lake.preview(), nullptr);
    EXPECT_FLOAT_EQ(lake.preview()->width(), 870);
    EXPECT_FLOAT_EQ(lake.preview()->height(), 670);

    // The land at the screen's centre: opaque, and in the locked picture red over green over blue.
    auto pixelAtCentre = [&](const std::string& id) {
        // Read from disk again, since the bytes read earlier were moved into the processor.
        auto bytes = runtime::Files::readFile(packed / files[id]);
        display::CompressedTexture texture;
        std::string error;
        EXPECT_TRUE(display::CompressedTexture::parse(*bytes, id, texture, error)) << error;
        EXPECT_EQ(texture.width, 455);
        EXPECT_EQ(texture.height, 335);
        const auto rgba = display::CompressedTexture::decodeToRgba(texture.format, texture.width, texture.height,
                                                                   texture.levels.at(0));
        // The row is 335 / 2 = 167. The column is 20 cut away at the left plus 435, half of the
        // shown 870, halved again for the half-size picture: 455 / 2 = 227. The byte offset is
        // (167 x 455 + 227) x 4 = 304848.
        const size_t at = (size_t(335 / 2) * 455 + (20 + 435) / 2) * 4;
        return std::vector<int>{rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
    };
    const auto locked = pixelAtCentre("lake_island_preview_locked");
    const auto unlocked = pixelAtCentre("lake_island_preview_unlocked");
    EXPECT_EQ(locked[3], 255);
    EXPECT_EQ(unlocked[3], 255);
    EXPECT_GT(locked[0], locked[1]);
    EXPECT_GT(locked[1], locked[2]);
    // The same spot has green over red when unlocked, so the red-first order of the locked picture
    // comes from its toning and not from the land's own colour.
    EXPECT_GT(unlocked[1], unlocked[0]) << "the lake island's land is green";
}
