/*
 * Checks the way from a vector symbol to a cached raster animation. The storage looks symbols up
 * by linkage name in registered libraries, adds button sounds and translates texts. The
 * rasterizator turns a clip's frames into bitmaps, at once or in tasks spread over several frames,
 * and keeps them by name for animations to play. Registry, cache, factory and drawer are static,
 * so the fixture resets them after each test. Its own drawer records frames and moves a manual
 * clock, which makes the time budget exact.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/localization/BaseLocProvider.h"
#include "core/localization/Localization.h"
#include "core/logger/Logger.h"
#include "graphics/vector/AnimationRasterizator.h"
#include "graphics/vector/SWFStorage.h"
#include "runtime/Clock.h"
#include "vector/MovieLibrary.h"
#include "vector/TextField.h"

namespace {

// Spin carries the edge cases: its third frame has nothing to draw, the second stands at a
// fraction of a pixel, and only frames 1 and 4 set a label, so 2 and 3 still carry "a".
const char* MOVIE = R"({"format": "vector-movie", "version": 1, "symbols": {
  "Box":   {"type": "shape", "graphics": [{"op": "fill", "color": "#FF0000"},
                                           {"op": "rect", "x": 0, "y": 0, "width": 10, "height": 5}, {"op": "endFill"}]},
  "Empty": {"type": "shape", "graphics": []},
  "Ok":    {"type": "button", "up": "Box", "over": "Box", "down": "Box", "hit": "Box"},
  "Title": {"type": "text", "text": "x", "width": 100, "height": 20},
  "Dialog": {"type": "movieclip", "frames": [{"label": "show", "children": [
      {"depth": 1, "symbol": "Box"}, {"depth": 2, "symbol": "Ok", "name": "okButton"},
      {"depth": 3, "symbol": "Title", "name": "tf__title"}]}]},
  "Spin": {"type": "movieclip", "frames": [
      {"label": "a", "children": [{"depth": 1, "symbol": "Box", "x": 0}]},
      {"children": [{"depth": 1, "symbol": "Box", "x": 1.5}]},
      {"children": [{"depth": 1, "symbol": "Empty"}]},
      {"label": "d", "children": [{"depth": 1, "symbol": "Box", "x": 3}]}]}
}})";

std::shared_ptr<vector::MovieLibrary> library() {
    // Parsed once and held here, so clearing the registry does not lose it.
    static auto lib = vector::MovieLibrary::parse(MOVIE, "test.movie");
    return lib;
}

std::vector<std::string> lastLogs(std::size_t n) { return game::Logger::instance().lastLogs(n); }

// A warning's text as the log prints it.
bool endsWith(const std::string& line, const std::string& text) {
    // The message must follow "- " and end the line with one space after it. The searches run
    // first: a match proves the line longer than the text, so the subtraction cannot wrap below
    // zero.
    return line.find("WARNING") != std::string::npos && line.find("- " + text + " ") != std::string::npos &&
           line.compare(line.size() - text.size() - 1, text.size() + 1, text + " ") == 0;
}

struct VectorFixture : ::testing::Test {
    runtime::ManualClock clock;
    runtime::ScopedClock scoped{clock};
    game::SWFStorage storage;
    std::vector<std::pair<int, std::string>> drawn;  // (clip frame, label) per drawn frame
    VectorFixture() {
        game::SWFStorage::registerLibrary(library());
        // The drawer captures this fixture, so the destructor must clear it. The cast holds
        // because these tests rasterize movie clips only.
        game::FrameData::drawer = [this](vector::DisplayObject& o, vector::BitmapData&, const vector::Matrix&) {
            auto& mc = static_cast<vector::MovieClip&>(o);
            drawn.emplace_back(mc.currentFrame(), mc.currentLabel());
            clock.advance(3);  // every frame takes 3 ms to draw
        };
    }
    ~VectorFixture() override {
        game::FrameData::drawer = nullptr;
        game::AnimationRasterizator::reset();
        game::SWFStorage::clearRegistry();
        game::SWFStorage::buttonSoundsHook = nullptr;
        game::Localization::reset();
    }
};

}  // namespace

TEST_F(VectorFixture, SymbolsByLinkageName) {
    // The fixture has already registered the library; clearing it shows that names are found
    // through the registry alone.
    game::SWFStorage::clearRegistry();
    EXPECT_FALSE(storage.haveSWFLinkage("Dialog"));
    game::SWFStorage::registerLibrary(library());
    EXPECT_TRUE(storage.haveSWFLinkage("Dialog"));

    EXPECT_NE(storage.createMovieClip("Dialog"), nullptr);
    EXPECT_NE(storage.createSprite("Spin"), nullptr);  // a clip is a container too
    EXPECT_NE(storage.createSimpleButton("Ok"), nullptr);

    EXPECT_EQ(storage.createMovieClip("Nope"), nullptr);
    // One failed request leaves two warnings: first the lookup finds no symbol, then the type
    // check has no clip to return.
    auto logs = lastLogs(2);
    EXPECT_TRUE(endsWith(logs[0], "No such resource Nope")) << logs[0];
    EXPECT_TRUE(endsWith(logs[1], "Nope is not MovieClip")) << logs[1];

    const std::size_t before = game::Logger::instance().size();
    auto empty = storage.createSprite("Nope");
    // Unlike the movie clip request, a missing sprite gives an empty one instead of null, so
    // callers can use it unchecked. It logs one line.
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->numChildren(), 0);
    EXPECT_EQ(game::Logger::instance().size(), before + 1);

    // Box exists but has the wrong type, so the result is null with a single warning.
    EXPECT_EQ(storage.createSimpleButton("Box"), nullptr);
    EXPECT_TRUE(endsWith(lastLogs(1)[0], "Box is not SimpleButton"));
    EXPECT_EQ(storage.createSound("Dialog"), nullptr);
    EXPECT_TRUE(endsWith(lastLogs(1)[0], "Resource Dialog is not Sound"));
    EXPECT_EQ(storage.getFontClass("Dialog"), "");
}

TEST_F(VectorFixture, ObjectsGetButtonSoundsAndTranslatedTexts) {
    game::Localization::init(
        std::make_shared<game::LocProvider>(R"({"loc": {"lang": {"en": "en"}, "title": {"en": "Welcome"}}})", "t.json"),
        game::VLocale::EN);
    int hooked = 0;
    game::SWFStorage::buttonSoundsHook = [&](vector::SimpleButton&) { ++hooked; };

    // The false argument turns off only the button sounds; texts are still translated. The field
    // "tf__title" takes the text of the key "title", the part after its prefix.
    auto quiet = storage.createMovieClip("Dialog", false);
    EXPECT_EQ(hooked, 0);
    auto* title = dynamic_cast<vector::TextField*>(quiet->getChildByName("tf__title").get());
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "Welcome");

    storage.createMovieClip("Dialog");
    // The hook is called for the button nested in the dialog.
    EXPECT_EQ(hooked, 1);
    storage.createSimpleButton("Ok");  // the button itself
    EXPECT_EQ(hooked, 2);
}

TEST_F(VectorFixture, DrawsNowWrappingNestedClips) {
    auto spin = library()->createMovieClip("Spin");
    // Ten frames from a clip of four run through it twice and then take frames 1 and 2 again. The
    // blank third frame is passed twice without drawing, which leaves eight draws.
    game::AnimationRasterizator::processMC(*spin, "spin", 10);
    const auto* frames = game::AnimationRasterizator::getFrames("spin");
    ASSERT_NE(frames, nullptr);
    ASSERT_EQ(frames->size(), 10u);
    std::vector<int> order;
    for (const auto& d : drawn) order.push_back(d.first);
    // Frame 3 holds nothing to draw; the clip wraps after frame 4.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 4, 1, 2, 4, 1, 2}));
    // Index 3 is the clip's frame 4; index 4 is already frame 1 of the second round.
    EXPECT_EQ((*frames)[3]->label(), "d");
    EXPECT_EQ((*frames)[4]->label(), "a");
    EXPECT_EQ((*frames)[1]->x(), 1);  // floor of the bounds' left edge
    EXPECT_EQ((*frames)[1]->bmd()->width(), 10);
    // A frame with nothing to draw shares the blank bitmap.
    EXPECT_TRUE((*frames)[2]->blank());

    game::AnimationRasterizator::releaseAnimation("spin");
    EXPECT_FALSE(game::AnimationRasterizator::has("spin"));
    // Releasing an animation leaves the shared blank bitmap usable.
    EXPECT_EQ(game::FrameData::BLANK_FRAME_BMD()->width(), 1);
}

TEST_F(VectorFixture, FactoryRequestsKeepTheFirstFactoryAndTheCachedFrames) {
    // Without a factory the request only logs a warning, and the same request succeeds once one is
    // set.
    game::AnimationRasterizator::processMCFromRM("Spin");
    EXPECT_TRUE(endsWith(lastLogs(1)[0], "IDisplayObjectFactory not set"));
    game::SWFStorage other;
    game::AnimationRasterizator::setDisplayObjectFactory(&storage);
    game::AnimationRasterizator::setDisplayObjectFactory(&other);  // ignored
    game::AnimationRasterizator::processMCFromRM("Spin");
    const auto* frames = game::AnimationRasterizator::getFrames("Spin");
    ASSERT_NE(frames, nullptr);
    EXPECT_EQ(frames->size(), 4u);
    const auto first = (*frames)[0];
    game::AnimationRasterizator::processMCFromRM("Spin");
    EXPECT_TRUE(endsWith(lastLogs(1)[0], "Animation Spin already exist"));
    // The same frame object as before, so the second request did not draw the clip again.
    EXPECT_EQ(game::AnimationRasterizator::getFrames("Spin")->at(0), first);
    game::AnimationRasterizator::processMCFromRM("Nope");
    EXPECT_TRUE(endsWith(lastLogs(1)[0], "No such movieClip Nope"));
    EXPECT_EQ(game::AnimationRasterizator::createAnimation("Nope"), nullptr);
    EXPECT_TRUE(endsWith(lastLogs(1)[0], "Animation Nope not exist"));
}

TEST_F(VectorFixture, BackgroundTasksKeepToTheFrameBudget) {
    game::AnimationRasterizator::setDisplayObjectFactory(&storage);
    int done = 0;
    game::AnimationRasterizator::processListAsync({"Spin"}, [&] { ++done; });
    // 5 ms a frame, 3 ms a drawn frame: two frames, the second past the budget.
    game::AnimationRasterizator::onEnterFrame();
    EXPECT_EQ(drawn.size(), 2u);
    // The animation appears in the cache only when all its frames are done.
    EXPECT_FALSE(game::AnimationRasterizator::has("Spin"));
    game::AnimationRasterizator::onEnterFrame();  // frame 3 is blank: no time, then frame 4
    EXPECT_TRUE(game::AnimationRasterizator::has("Spin"));
    EXPECT_EQ(done, 1);
    EXPECT_EQ(game::AnimationRasterizator::pendingTasks(), 0u);

    // Everything cached: done in the first frame, whatever the budget.
    game::AnimationRasterizator::setAsyncTasksPriority(0);
    game::AnimationRasterizator::processListAsync({"Spin"}, [&] { ++done; });
    game::AnimationRasterizator::onEnterFrame();
    EXPECT_EQ(done, 2);

    // A task that finishes with time left lets the next one start in the same frame.
    game::AnimationRasterizator::setAsyncTasksPriority(game::AnimationRasterizator::ASYNC_TASK_PRIORITY_NORMAL);
    auto ready = library()->createMovieClip("Spin");
    // This list draws one frame in 3 ms. The 2 ms left allow the next list to begin in the same
    // call.
    game::AnimationRasterizator::processListAsync({game::AnimationRasterizator::ListEntry("one", ready, 1)}, [&] { ++done; });
    // A missing clip is reported when the list is handed over, but its callback still runs, so
    // whoever waits is not left hanging.
    game::AnimationRasterizator::processListAsync({game::AnimationRasterizator::ListEntry("two", nullptr, 0)}, [&] { ++done; });
    EXPECT_TRUE(endsWith(lastLogs(1)[0], "No such movieClip two"));
    drawn.clear();
    game::AnimationRasterizator::onEnterFrame();
    EXPECT_EQ(drawn.size(), 1u);
    EXPECT_EQ(done, 4);
    // Nothing to draw at all: the callback runs at once.
    game::AnimationRasterizator::processListAsync({}, [&] { ++done; });
    EXPECT_EQ(done, 5);
}

TEST_F(VectorFixture, RasterAnimationLoopsByLabelAndPlaysOnce) {
    auto spin = library()->createMovieClip("Spin");
    // Eight frames are two rounds of the clip: label "d" falls on frames 4 and 8, "a" on the
    // others.
    game::AnimationRasterizator::processMC(*spin, "spin", 8);
    auto anim = game::AnimationRasterizator::createAnimation("spin");
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->totalFrames(), 8);
    EXPECT_EQ(anim->currentFrame(), 1);
    EXPECT_FLOAT_EQ(anim->bitmap()->scaleX(), 0.99999999f);

    anim->loopByLabel("d");  // first carried by frame 4
    EXPECT_EQ(anim->loopFrame(), 4);
    // Frame 1 lies before the loop's start, so stepping back goes to frame 4.
    anim->previousFrame();
    EXPECT_EQ(anim->currentFrame(), 4);
    anim->gotoFrame(8);
    // Past the last frame, play returns to the loop's start at 4, not to frame 1.
    anim->nextFrame();
    EXPECT_EQ(anim->currentFrame(), 4);
    // An unknown label puts the loop back to the first frame.
    anim->loopByLabel("none");
    EXPECT_EQ(anim->loopFrame(), 1);

    int completed = 0;
    anim->gotoFrame(6);
    anim->playOnce([&] { ++completed; });
    // Two steps reach frame 8 and the remaining ones must neither wrap around nor call back again.
    for (int i = 0; i < 5; ++i) anim->advanceFrame();
    EXPECT_EQ(anim->currentFrame(), 8);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(anim->currentLabel(), "d");
    anim->destroy();
    // Destroying an animation leaves the cached frames for others.
    EXPECT_TRUE(game::AnimationRasterizator::has("spin"));
}
