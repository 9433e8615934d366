// The classic display list's island view on a small vector movie of its
// parts: the lock with its sepia tint and its fade, the level marks' looks and
// clicks through the classic stage, the player's hop, and the friends' marks
// with their sides; and a picture of the locked island.
#include <gtest/gtest.h>

#include <cmath>

#include "core/localization/BaseLocProvider.h"
#include "core/localization/Localization.h"
#include "core/notifications/NotificationCenter.h"
#include "screen/stage3d/StarlingEnv.h"
#include "configuration/Constants.h"
#include "display/DisplayHost.h"
#include "graphics/vector/SWFStorage.h"
#include "map/MapIslandView.h"
#include "map/MapIslandViewBg.h"
#include "map/MapIslandsInfoStorage.h"
#include "map/MapPlayerMark.h"
#include "map/MapServices.h"
#include "player/PlayerProgress.h"
#include "runtime/Clock.h"
#include "tween/TweenManager.h"
#include "vector/ColorMatrixFilter.h"
#include "vector/MovieLibrary.h"
#include "vector/Stage.h"
#include "vector/TextField.h"
#include "vector/VectorLayer.h"

using namespace game;
using Json = nlohmann::json;

namespace {

Json rect(float w, float h, const char* color) {
    return {{"type", "shape"},
            {"graphics", Json::array({{{"op", "fill"}, {"color", color}},
                                      {{"op", "rect"}, {"x", 0}, {"y", 0}, {"width", w}, {"height", h}},
                                      {{"op", "endFill"}}})}};
}
Json text(float w) { return {{"type", "text"}, {"text", ""}, {"size", 12}, {"width", w}, {"height", 16}}; }
Json child(int depth, const std::string& symbol, const std::string& name = "", float x = 0, float y = 0) {
    Json c = {{"depth", depth}, {"symbol", symbol}, {"x", x}, {"y", y}};
    if (!name.empty()) c["name"] = name;
    return c;
}
Json sprite(Json children) { return {{"type", "sprite"}, {"frames", Json::array({{{"children", children}}})}}; }
Json clip(int frames, Json children) {
    Json all = Json::array();
    for (int i = 0; i < frames; ++i) all.push_back({{"children", children}});
    return {{"type", "movieclip"}, {"frames", all}};
}

constexpr float kLevelX[3] = {100, 200, 300}, kLevelY[3] = {300, 250, 200};

// A route of three level marks on a red path, a totem place, the title plate and the lock.
std::string islandMovie() {
    Json s = Json::object();
    s["Path"] = rect(400, 60, "#FF0000");
    s["Box"] = rect(30, 30, "#FFFFFF");
    s["Mark"] = rect(10, 10, "#FFFF00");
    s["Digits"] = text(30);
    s["State"] = sprite(Json::array({child(1, "Box"), child(2, "Digits", "level")}));
    s["LevelButton"] = {{"type", "button"}, {"up", "State"}, {"over", "State"}, {"down", "State"}, {"hit", "Box"}};
    s["Star"] = clip(2, Json::array({child(1, "Mark")}));
    s["Level"] = clip(3, Json::array({child(1, "LevelButton", "btn"), child(2, "Star", "star_1", 0, 32),
                                      child(3, "Star", "star_2", 10, 32), child(4, "Star", "star_3", 20, 32)}));
    s["TotemPlace"] = sprite(Json::array({child(1, "Mark")}));
    Json route = Json::array({child(1, "Path", "path", 0, 360)});
    for (int i = 0; i < 3; ++i)
        route.push_back(child(2 + i, "Level", "level_" + std::to_string(i + 1), kLevelX[i], kLevelY[i]));
    route.push_back(child(5, "TotemPlace", "totem_2", 230, 250));
    s["TestIslandRoute"] = sprite(route);
    s["MapIslandTitle"] =
        sprite(Json::array({child(1, "Digits", "label"), child(2, "Digits", "stars_tf", 40), child(3, "Mark", "star")}));
    s["LockBox"] = rect(60, 60, "#2040C0");
    s["MapIslandLock"] =
        sprite(Json::array({child(1, "LockBox", "", 20, 20), child(2, "Digits", MapIslandView::LOCK_LABEL, 0, 90)}));
    return Json{{"format", "vector-movie"}, {"version", 1}, {"symbols", s}}.dump();
}

class MapIslandViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        library_ = vector::MovieLibrary::parse(islandMovie(), "island");
        ASSERT_TRUE(library_->valid()) << library_->error();
        SWFStorage::registerLibrary(library_);
        StarlingEnv::setTweens(tweens);
        Constants::init(runtime::Json{{"islands_count", 13}});
        services.progress = &progress;
        MapServices::install(&services);
        stage = std::make_shared<vector::Stage>(870, 670);
        Localization::init(std::make_shared<LocProvider>(R"({"loc": {
            "lang": {"en": "en"}, "tooltip_map_island_locked": {"en": "Locked"}, "island_is_not_available_label": {"en": "Soon"},
            "mobile_island_title_1": {"en": "Lake"}}})",
                                                         "strings.json"),
                           VLocale::EN);
    }
    void TearDown() override {
        if (view) view->destroy();
        view.reset();
        stage.reset();
        tweens->killAll();
        MapServices::install(nullptr);
        Constants::reset();
        StarlingEnv::setTweens(nullptr);
        SWFStorage::clearRegistry();
        Localization::reset();
    }
    void make(uint32_t island = 1) {
        view = std::make_shared<MapIslandView>(Json{{"bad", "test_island"}, {"route", "TestIslandRoute"}}, island,
                                               [this](uint32_t id) { selected.push_back(id); }, storage);
        stage->addChild(view);
    }
    void run(double seconds) {
        for (int f = int(std::lround(seconds * 60)); f > 0; --f) tweens->advanceTime(1.0 / 60);
    }
    // A click at a stage point, as the pointer gives it.
    void click(float x, float y) {
        stage->pointerMoved(x, y, false);
        stage->pointerDown(x, y);
        stage->pointerUp(x, y);
    }
    void clickLevel(int n) { click(kLevelX[n - 1] + 15, kLevelY[n - 1] + 15); }
    // The friends' progress: each friend stands one level after the last one given.
    void friendsAt(const std::vector<std::pair<std::string, std::pair<int, int>>>& standing) {
        Json list = Json::array();
        for (const auto& [id, at] : standing)
            list.push_back({{"id", id}, {"lastLevel", {{"island", at.first}, {"level", at.second - 1}}}});
        progress.initFriendsProgress(list);
    }
    vector::MovieClip& star(int level, int k) {
        return *std::dynamic_pointer_cast<vector::MovieClip>(
            view->levelClip(level)->getChildByName("star_" + std::to_string(k)));
    }
    std::string digits(int level) {
        auto button = std::dynamic_pointer_cast<vector::SimpleButton>(view->levelClip(level)->getChildByName("btn"));
        auto up = std::dynamic_pointer_cast<vector::DisplayObjectContainer>(button->upState());
        return std::dynamic_pointer_cast<vector::TextField>(up->getChildByName("level"))->text();
    }
    static bool sepia(const vector::DisplayObject& o) {
        if (o.filters().size() != 1) return false;
        auto* f = dynamic_cast<const vector::ColorMatrixFilter*>(o.filters()[0].get());
        return f && f->matrix() == sepiaFilterMatrix4x5();
    }

    std::shared_ptr<const vector::MovieLibrary> library_;
    SWFStorage storage;
    std::shared_ptr<tween::TweenManager> tweens = std::make_shared<tween::TweenManager>();
    PlayerProgress progress;
    MapServices services;
    std::shared_ptr<vector::Stage> stage;
    std::shared_ptr<MapIslandView> view;
    std::vector<uint32_t> selected;
};

}  // namespace

// Locking tints the route, the title and the marks container and puts the lock
// on with its label hidden; unlocking clears the tint at once, fades the lock
// out in 0.5 s, and only then makes the level current and calls back.
TEST_F(MapIslandViewTest, LockAndUnlock) {
    make();
    auto title = view->titleMC();
    EXPECT_TRUE(title->visible());
    EXPECT_EQ(std::dynamic_pointer_cast<vector::TextField>(title->getChildByName("label"))->text(), "Lake");
    auto starsText = std::dynamic_pointer_cast<vector::TextField>(title->getChildByName("stars_tf"));
    EXPECT_FALSE(starsText->visible() || title->getChildByName("star")->visible());
    view->setStars(7, 54);
    EXPECT_TRUE(starsText->visible() && title->getChildByName("star")->visible());
    EXPECT_EQ(starsText->text(), "7 / 54");
    view->lock();
    EXPECT_TRUE(view->isLocked());
    EXPECT_TRUE(view->bg()->locked());
    EXPECT_TRUE(sepia(*view->routeView()) && sepia(*view->titleMC()) && sepia(*view->marksContainer()));
    ASSERT_TRUE(view->lockMC());
    EXPECT_EQ(view->lockMC()->parent(), view.get());
    auto label = std::dynamic_pointer_cast<vector::TextField>(view->lockMC()->getChildByName(MapIslandView::LOCK_LABEL));
    EXPECT_FALSE(label->visible());
    view->showLockedLabel();
    EXPECT_TRUE(label->visible());
    EXPECT_EQ(label->text(), "Locked");
    view->showWillBeAddedSoonLabel();
    EXPECT_EQ(label->text(), "Soon");
    view->lock();  // a second lock adds no second lock clip
    EXPECT_EQ(view->numChildren(), 4);

    auto lockClip = view->lockMC();
    int called = 0;
    view->unlockLevel(1, [&] { ++called; });
    EXPECT_FALSE(view->isLocked());
    EXPECT_FALSE(view->bg()->locked());
    EXPECT_TRUE(view->routeView()->filters().empty() && view->titleMC()->filters().empty() &&
                view->marksContainer()->filters().empty());
    run(0.25);
    EXPECT_GT(lockClip->alpha(), 0.05f);
    EXPECT_LT(lockClip->alpha(), 0.95f);
    EXPECT_EQ(called, 0);
    EXPECT_EQ(view->levelClip(1)->currentFrame(), 1);
    run(0.3);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(lockClip->parent(), nullptr);
    EXPECT_EQ(view->lastCurrentLevelId(), 1u);
    EXPECT_EQ(view->levelClip(1)->currentFrame(), MapIslandView::BTN_CURRENT_LEVEL_FRAME);
    ASSERT_TRUE(view->playerMark());
    EXPECT_FLOAT_EQ(view->playerMark()->x(), kLevelX[0] + 21);
    EXPECT_FLOAT_EQ(view->playerMark()->y(), kLevelY[0] + 14);
}

// Each look of a level mark: its frame, its stars, its number and whether a
// click through the stage selects it.
TEST_F(MapIslandViewTest, LevelMarkLooks) {
    make(2);
    EXPECT_FALSE(view->titleMC()->visible());  // no title for this island
    for (uint32_t n = 1; n <= 3; ++n) view->setLevelId(n, 18 + n);
    view->lockLevel(2);
    view->setLevelAsPassed(1, LevelStars::createFromMask(5));
    view->setLevelAsCurrent(3, {}, LevelStars::createFromMask(2));
    struct Row {
        int level, frame;
        bool starsShown;
        int starFrames[3];
        const char* number;
        bool selects;
    };
    const Row rows[] = {
        {1, 2, true, {2, 1, 2}, "19", true},
        {2, 1, false, {0, 0, 0}, "20", false},
        {3, 3, true, {1, 2, 1}, "21", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.level);
        EXPECT_EQ(view->levelClip(row.level)->currentFrame(), row.frame);
        for (int k = 1; k <= 3; ++k) {
            EXPECT_EQ(star(row.level, k).visible(), row.starsShown);
            if (row.starsShown) {
                EXPECT_EQ(star(row.level, k).currentFrame(), row.starFrames[k - 1]);
            }
        }
        EXPECT_EQ(digits(row.level), row.number);
        selected.clear();
        clickLevel(row.level);
        EXPECT_EQ(selected, row.selects ? std::vector<uint32_t>{uint32_t(row.level)} : std::vector<uint32_t>{});
    }
    EXPECT_TRUE(view->levelClip(2)->cacheAsBitmap());
    EXPECT_FALSE(view->levelClip(3)->cacheAsBitmap());
    // A locked mark passed later takes clicks again; a mark the route lacks calls back at once.
    view->setLevelAsPassed(2, LevelStars());
    selected.clear();
    clickLevel(2);
    EXPECT_EQ(selected, std::vector<uint32_t>{2});
    int called = 0;
    view->setLevelAsCurrent(7, [&] { ++called; });
    EXPECT_EQ(called, 1);
    EXPECT_EQ(view->lastCurrentLevelId(), 3u);
}

// The player's mark stands at its first current level at once; to the next it
// hops in 0.5 s up to the half-way point 20 higher, stretched to 1.1, and in
// 0.5 s down onto the level, then calls back.
TEST_F(MapIslandViewTest, PlayerMarkHops) {
    make();
    int called = 0;
    view->setLevelAsCurrent(1, [&] { ++called; });
    EXPECT_EQ(called, 1);
    auto mark = view->playerMark();
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->parent(), view->marksLayer().get());
    EXPECT_TRUE(mark->hasPlayer());
    view->setLevelAsCurrent(2, [&] { ++called; });
    run(0.5);
    const display::Point a = view->markPosition(1), b = view->markPosition(2);
    EXPECT_NEAR(mark->x(), (a.x + b.x) / 2, 0.5);
    EXPECT_NEAR(mark->y(), (a.y + b.y) / 2 - 20, 0.5);
    EXPECT_NEAR(mark->scaleY(), 1.1, 0.01);
    EXPECT_EQ(called, 1);
    run(0.55);
    EXPECT_EQ(called, 2);
    EXPECT_FLOAT_EQ(mark->x(), b.x);
    EXPECT_FLOAT_EQ(mark->y(), b.y);
    EXPECT_FLOAT_EQ(mark->scaleY(), 1);
    EXPECT_EQ(mark->levelId(), 2);
}

// Friends' marks come when the friends' progress does: one stack a level, on
// the side the island's table names, with stars above them up to the current
// level and none on a locked island; a stack on top at the player's level
// takes the player's picture, and the player's own mark hides.
TEST_F(MapIslandViewTest, FriendsMarks) {
    make(6);
    EXPECT_TRUE(view->friendsMarks().empty());
    friendsAt({{"a", {6, 1}}, {"b", {6, 1}}, {"c", {6, 3}}, {"d", {7, 1}}});
    NotificationCenter::post(PlayerNotifications::FRIENDS_PROGRESS_FETCHED);
    ASSERT_EQ(view->friendsMarks().size(), 2u);
    // Sorted by height: level 3 stands highest.
    auto high = view->friendsMarks()[0], low = view->friendsMarks()[1];
    EXPECT_EQ(high->levelId(), 3);
    EXPECT_EQ(high->side(), MapPlayerMark::LEFT);
    EXPECT_EQ(low->levelId(), 1);
    EXPECT_EQ(low->side(), MapPlayerMark::TOP);
    EXPECT_EQ(low->friendIds(), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(high->haveStars() && low->haveStars());
    EXPECT_FLOAT_EQ(high->x(), view->markPosition(3).x);

    view->setLevelAsCurrent(1);
    ASSERT_EQ(view->friendsMarks().size(), 2u);
    EXPECT_FALSE(view->friendsMarks()[0]->haveStars());  // level 3, beyond the current one
    EXPECT_TRUE(view->friendsMarks()[1]->haveStars());
    EXPECT_TRUE(view->friendsMarks()[1]->hasPlayer());
    EXPECT_FALSE(view->playerMark()->visible());
    view->removePlayerMark();
    EXPECT_FALSE(view->playerMark());
    EXPECT_FALSE(view->friendsMarks()[1]->hasPlayer());

    view->lock();
    for (const auto& m : view->friendsMarks()) EXPECT_FALSE(m->haveStars());
}

TEST(MapIslandsInfoStorageTest, SidesAndPlaces) {
    const std::tuple<uint32_t, uint32_t, int> sides[] = {
        {6, 3, 3}, {6, 17, 3}, {6, 11, 1}, {6, 12, 1}, {6, 5, 0}, {7, 13, 3}, {8, 5, 3},
        {9, 2, 3}, {9, 9, 1},  {9, 11, 1}, {9, 12, 0}, {1, 3, 0}, {13, 9, 0}};
    for (const auto& [island, level, side] : sides)
        EXPECT_EQ(MapIslandsInfoStorage::getFriendMarkDirection(island, level), side) << island << "-" << level;
    struct Place {
        int side;
        bool stars;
        int index;
        float step, x, y;
    };
    const Place places[] = {
        {0, true, 0, 6, 6, -32},  {0, true, 2, 6, 6, -44},  {0, false, 1, 30, 6, -50}, {1, true, 0, 6, 30, 0},
        {1, true, 1, 6, 62, 34},  {2, true, 1, 6, 6, 24},   {3, false, 0, 6, -23, 0},  {3, true, 2, 30, -55, -20},
    };
    for (const Place& p : places) {
        const display::Point got = MapPlayerMark::placeOf(p.side, p.stars, p.index, p.step);
        EXPECT_FLOAT_EQ(got.x, p.x) << p.side << " " << p.index;
        EXPECT_FLOAT_EQ(got.y, p.y) << p.side << " " << p.index;
    }
}

namespace {
::testing::AssertionResult near(uint32_t got, uint32_t expected, int tolerance = 6) {
    for (int shift : {16, 8, 0})
        if (std::abs(static_cast<int>((got >> shift) & 255) - static_cast<int>((expected >> shift) & 255)) > tolerance)
            return ::testing::AssertionFailure() << std::hex << got << " is not " << expected;
    return ::testing::AssertionSuccess();
}
}  // namespace

// A picture of the locked island: the red path and the white marks are drawn
// in sepia, the lock above them in its own colour; unlocked, they are red again.
TEST_F(MapIslandViewTest, LockedIslandPicture) {
    // One window for the program, kept to its end.
    static display::DisplayHost* host = [] {
        display::DisplayHostOptions o;
        o.window.width = 870;
        o.window.height = 670;
        o.window.highDpi = false;
        o.window.vsync = false;
        o.color = 0xFF000000;
        static runtime::ManualClock clock;
        return display::DisplayHost::create(o, clock).release();
    }();
    if (!host) GTEST_SKIP() << "no OpenGL ES context";
    auto layer = vector::VectorLayer::attach(*host);
    make();
    layer->vectorStage()->addChild(view);
    view->setX(200);
    view->lock();
    const display::Bitmap locked = host->screenshot();
    EXPECT_TRUE(near(locked.getPixel(250, 400), 0x66594D));   // the path, (255, 0, 0) in sepia
    EXPECT_TRUE(near(locked.getPixel(315, 315), 0xFFFFE6));   // a white mark: (306, 268, 230) clamped
    EXPECT_TRUE(near(locked.getPixel(250, 50), 0x2040C0));    // the lock, untinted
    view->unlockLevel(1);
    run(0.6);
    const display::Bitmap open = host->screenshot();
    EXPECT_TRUE(near(open.getPixel(250, 400), 0xFF0000));
    EXPECT_TRUE(near(open.getPixel(250, 50), 0x000000));  // the lock is gone
    view->destroy();
    view->removeFromParent();
    layer.reset();
}
