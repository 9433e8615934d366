/*
 * Runs LevelRoad with a real Player, TotemController and LayerManager, and compares what it asks
 * of the map, the HUD and the dialogs with expected lines. A typical test places the player with
 * standOn(), starts a round, clears the journal, ends the round and reads the lines written since.
 * Steps of the recording world call their Done at once, or wait for finishStep() when holdSteps is
 * set. Config, Constants and IslandsStorage are global, so the fixture resets them before and
 * after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../screen/layers/LayerFixtures.h"
#include "app/Config.h"
#include "app/LevelRoad.h"
#include "app/StandInLevelRoadWorld.h"
#include "app/TotemController.h"
#include "screen/layers/LayerManager.h"
#include "core/notifications/NotificationCenter.h"
#include "screen/resources/BGLoadingController.h"
#include "configuration/Constants.h"
#include "configuration/IslandsStorage.h"
#include "game_management/module/GameModuleServices.h"
#include "player/Player.h"

using namespace game;
using runtime::Json;

namespace {

// Gives "1-5" for a story level and "e1-2" for an expert one, which keeps the two kinds apart in
// the journal.
std::string name(const LevelId& id) {
    return (id.expert() ? "e" : "") + std::to_string(id.island()) + "-" + std::to_string(id.level());
}

// The map, HUD and dialogs as a journal of what the road asked of them. Steps
// end at once unless `holdSteps` is set; then they wait in `pending`.
class RecordingWorld : public ILevelRoadWorld {
public:
    explicit RecordingWorld(layertest::Journal& layerJournal, LayerManager& layers)
        : layerJournal_(layerJournal), layers_(layers) {}

    bool hasMainLayer() const override { return mainLayer != nullptr; }
    // The map is made once and then shown again as the same object, so tests can compare its
    // address. A test may also set mainLayer itself to have the map there from the start.
    void showMainLayer() override {
        if (!mainLayer) mainLayer = std::make_shared<layertest::FakeLayer>("map", layerJournal_);
        layers_.showLayer(mainLayer);
    }
    void mainLayerInputEnabled(bool enabled) override { add(enabled ? "input on" : "input off"); }
    std::optional<uint32_t> mainLayerShownIsland() const override { return shownIsland; }
    // shownIsland changes before the step is journalled, so mainLayerShownIsland() already gives
    // the new island while the step is still waiting.
    void mainLayerShowIsland(uint32_t island, Done done) override {
        shownIsland = island;
        step("showIsland " + std::to_string(island), done);
    }
    void mainLayerShowPassedLevelStars(const LevelId& id, const LevelStars& stars, Done done) override {
        step("stars " + name(id) + " " + std::to_string(stars.mask()), done);
    }
    void mainLayerShowLastLevelPassed(Done done) override { step("lastLevelPassed", done); }
    void mainLayerUnlockLevel(const LevelId& id, Done done) override { step("unlock " + name(id), done); }
    void mainLayerStartTotemAnimation(const LevelId& id, Done done) override { step("totemAnimation " + name(id), done); }
    void mainLayerHideTotem() override { add("hideTotem"); }

    // Not journalled, so the expected lines say nothing about the frame rate.
    void frameRateMainLayerShown() override {}
    void frameRateReset() override {}

    // HUD calls go to a list of their own: their order among themselves is checked, but not their
    // place among the journal's lines.
    void commonHUDVisible(bool visible) override { hud.push_back(visible ? "visible" : "hidden"); }
    void commonHUDUnattachView() override { hud.push_back("unattach"); }
    void commonHUDShowPlayerCoins() override { hud.push_back("playerCoins"); }
    // Compares addresses with the fake map; a null layer counts as "moveOn other".
    void commonHUDMoveViewOn(const ILayer* layer) override {
        hud.push_back(layer && layer == mainLayer.get() ? "moveOn map" : "moveOn other");
    }
    void destroyLevelBackgroundData() override { add("dropBackground"); }

    bool isTutorialPassed() const override { return tutorialPassed; }
    bool isFirstLevelPassed() const override { return firstLevelPassed; }
    // The fixture sets makeRound to its own maker, so tutorial rounds end up in rounds beside the
    // ordinary ones. With no maker set the road gets null.
    std::shared_ptr<ILevelRound> createTutorialGameFacade(const LevelId& id) override {
        add("tutorialRound " + name(id));
        return makeRound ? makeRound() : nullptr;
    }
    void storyLevelPassed(const LevelId& id, Done done) override { step("story " + name(id), done); }

    // A missing preview, or one for another level, adds " wrong preview" to the line. Any test
    // that expects the plain line therefore checks the preview as well.
    void showStartLevelDialog(const LevelPreviewPtr& preview, const LevelStars& stars, const LevelId& id,
                              bool expert) override {
        add("startDialog " + name(id) + (expert ? " expert" : "") + " stars " + std::to_string(stars.mask()) +
            (preview && preview->levelId() == id ? "" : " wrong preview"));
    }
    bool isStartLevelDialogCurrent() const override { return startDialogOpen; }
    void showMoreLivesDialog(bool over) override { add(std::string("moreLives") + (over ? " over start" : "")); }
    void showMoreCoinsControllerDialog() override { add("moreCoins"); }
    void openCoinShop() override { add("coinShop"); }
    void showBgLoadingDialog() override { add("bgDialog"); }
    void showBgLoadingDialogFirstTime(Done done) override { step("bgFirstTime", done); }
    void showTotemDialog() override { add("totemDialog"); }
    void showInfiniteLivesDialog(uint32_t count) override { add("infiniteLives " + std::to_string(count)); }

    void showExpertLevelsDialog(bool openPacks, Done callback) override {
        step(std::string("expertDialog") + (openPacks ? " packs" : ""), callback);
    }
    void showExpertProgressText() override { add("expertProgress"); }
    bool isExpertLevelNewlyUnlocked(const LevelId&) const override { return expertUnlocked; }
    void showExpertLevelsUnlockedDialog() override { add("expertUnlocked"); }
    void showExpertLevelsOffer(const LevelId& id) override { add("expertOffer " + name(id)); }

    void luckyCardCheckActivation(Done done) override { step("lucky", done); }
    bool isSaleRunning() const override { return saleRunning; }
    void saleLevelPassed(const LevelId& id, Done done) override { step("sale " + name(id), done); }
    void rateUsTrigger(Done done) override { step("rateUs", done); }
    void updateInbox() override { add("inbox"); }

    void loadTotemBackground(const LevelId& id) override { add("totemBackground " + name(id)); }
    std::shared_ptr<ITotemRound> createTotemGameFacade() override { return totemRound; }

    // Ends the oldest waiting step.
    void finishStep() {
        // ASSERT_FALSE returns from this function only: with nothing pending the test is marked as
        // failed but goes on after the call.
        ASSERT_FALSE(pending.empty());
        // Taken out of pending before it is called, because it may start the next step, which
        // pushes onto the same vector and could move the element being run.
        Done done = std::move(pending.front());
        pending.erase(pending.begin());
        if (done) done();
    }

    std::vector<std::string> journal, hud;
    std::vector<Done> pending;
    std::shared_ptr<layertest::FakeLayer> mainLayer;
    std::optional<uint32_t> shownIsland;
    // The defaults describe a player past the tutorial and the first level, with no sale running;
    // tests of other states change single flags.
    bool holdSteps = false, tutorialPassed = true, firstLevelPassed = true, saleRunning = false;
    bool expertUnlocked = false, startDialogOpen = false;
    std::function<std::shared_ptr<ILevelRound>()> makeRound;
    std::shared_ptr<ITotemRound> totemRound;

private:
    void add(std::string line) { journal.push_back(std::move(line)); }
    // The line is written before Done runs, so the lines of follow-up steps come after it even
    // when every step ends at once. Calls that take no Done use add() and are never held back. An
    // empty Done may be queued too, which is why finishStep() tests it.
    void step(std::string line, Done done) {
        add(std::move(line));
        if (holdSteps)
            pending.push_back(std::move(done));
        else if (done)
            done();
    }
    // Goes to the fake map only; the world's own lines are kept in journal.
    layertest::Journal& layerJournal_;
    LayerManager& layers_;
};

// A round that records how it was started; like the real one it plays the
// current level when the player stands on it at the start.
class FakeRound : public ILevelRound {
public:
    explicit FakeRound(Player& player) : player_(player) {}
    // Whether this is the current level is settled here and kept. play() records a win before it
    // ends the round, which moves the player on to the next level, so a comparison made at the end
    // would say no for the level just won.
    void start(const LevelId& id, uint32_t price, std::optional<std::vector<std::string>> boosters) override {
        levelId_ = id;
        current_ = player_.getPlayerProgress(id.expert()).currentLevel() == id;
        // Absent boosters and an empty list both read as "boosters 0".
        started = name(id) + " price " + std::to_string(price) + " boosters " + std::to_string(boosters ? boosters->size() : 0);
    }
    const LevelId& levelId() const override { return levelId_; }
    bool isCurrentLevel() const override { return current_; }
    // Counted, not flagged, so that a round destroyed twice shows up as 2.
    void destroy() override { ++destroyed; }

    std::string started;
    int destroyed = 0;

private:
    Player& player_;
    LevelId levelId_;
    bool current_ = false;
};

// Does nothing but count; the end of a totem round is played by the test through
// onTotemGameFinished().
class FakeTotemRound : public ITotemRound {
public:
    void start() override { ++started; }
    void destroy() override { ++destroyed; }
    int started = 0, destroyed = 0;
};

// A download in whatever state status_ names. The fixture sets COMPLETE, so the loading dialog
// appears only where a test changes the status.
class FakeBgLoading : public IBGLoadingController {
public:
    void init() override {}
    void startLoading(bool) override {}
    void stopLoading(bool) override {}
    double progress() const override { return 0; }
    const std::string& status() const override { return status_; }
    const std::optional<LoadingError>& error() const override { return error_; }
    bool needToUpdateAlreadyLoaded() const override { return false; }
    std::vector<std::string> getResourcesToLoad() override { return {}; }
    void destroy() override {}
    std::string status_ = BGLoadingStatus::LOADING;
    std::optional<LoadingError> error_;
};

// Counts the posts of one key during its own lifetime. The destructor removes the registration, as
// the handler captures this and must not be called afterwards.
class Counter : public NotificationObserver {
public:
    explicit Counter(const std::string& key) { NotificationCenter::addObserver(key, *this, "on"); }
    ~Counter() override { NotificationCenter::removeObserverForAllNotifications(this); }
    NotificationHandler notificationHandler(std::string_view) override {
        return [this](const std::any&) { ++count; };
    }
    int count = 0;
};

// Ids count from 1 and each level costs 100: catalogue(3, 18) holds the 54 levels from 1-1 to
// 3-18.
Json catalogue(int islands, int levels) {
    Json list = Json::array();
    for (int i = 1; i <= islands; ++i) {
        Json ls = Json::array();
        for (int l = 1; l <= levels; ++l) ls.push_back({{"id", l}, {"price", 100}});
        list.push_back({{"id", i}, {"levels", ls}});
    }
    return list;
}

// A progress in which the player stands on `current` (every level before it passed with one star).
Json progressTo(const LevelId& current) {
    // Islands before the current one get 18 levels, the size of the story islands here, and the
    // current one gets level() - 1. LevelId(2, 4) gives 18 entries under "1" and three under "2",
    // while LevelId(1, 1) gives an empty object. Expert progress is built for island 1 only, where
    // the 18 plays no part.
    Json progress = Json::object();
    for (uint32_t i = 1; i <= current.island(); ++i)
        for (uint32_t l = 1; l <= (i < current.island() ? 18 : current.level() - 1); ++l)
            progress[std::to_string(i)][std::to_string(l)] = {{"score", 10}, {"stars", 1}};
    return progress;
}

class LevelRoadTest : public ::testing::Test {
protected:
    LevelRoadTest()
        : layers(std::make_shared<layertest::GpuDisplayManager>(), std::make_shared<layertest::Config>()),
          world(layerJournal, layers),
          totem([this] { return player.progress().currentLevel(); }) {
        // Earlier tests may have left values in these globals, so each is reset before it is
        // filled, and all are ready before the road is built.
        Config::reset();
        Constants::reset();
        Constants::init(Json::object());
        IslandsStorage::reset();
        IslandsStorage::init(catalogue(3, 18));
        IslandsStorage::initExperts(catalogue(2, 5));
        // The test of unpaid starts asks for 501 coins and 6 lives, one more than the player gets
        // here.
        player.updateProfile({{"coins", 500}, {"lives", {{"count", 5}}}});
        world.makeRound = [this] { return makeRound(); };
        road = std::make_unique<LevelRoad>(
            player, totem, world, [this](const LevelId&) -> std::shared_ptr<ILevelRound> { return makeRound(); }, &layers,
            &bgLoading);
        bgLoading.status_ = BGLoadingStatus::COMPLETE;
    }
    ~LevelRoadTest() override {
        // The road goes first, while the global storages and the members it refers to are still in
        // place.
        road.reset();
        IslandsStorage::reset();
        Constants::reset();
        Config::reset();
    }

    // rounds keeps a share of each round, so a test can still read its counters after the road has
    // dropped it.
    std::shared_ptr<FakeRound> makeRound() {
        rounds.push_back(std::make_shared<FakeRound>(player));
        return rounds.back();
    }
    void standOn(const LevelId& level) { player.updateProgress(progressTo(level)); }
    // One booster always goes along, hence "boosters 1" in the rounds' records; the default price
    // equals that of the catalogue's levels.
    void start(const LevelId& level, Price price = Price(100)) { road->startLevel({level, price, std::vector<std::string>{"Hammer"}}); }
    // Plays `level` to its end; a won round records its stars as the end-of-round controller does.
    void play(const LevelId& level, LevelEndData end) {
        // The win is recorded before onLevelEnd, since the road's steps depend on the player's
        // progress. The journal is cleared in between, so it holds only what the end brings about.
        // Mask 3 is the last number in a line such as "stars 1-5 3".
        start(level);
        if (end.won) player.getPlayerProgress(level.expert()).updateLevelScore(level, 300, LevelStars::createFromMask(3));
        world.journal.clear();
        road->onLevelEnd(end);
    }

    // The order of the members matters: world refers to layerJournal and layers, the totem's
    // function reads player, and road is built on all of them, so it comes last.
    layertest::Journal layerJournal;
    LayerManager layers;
    RecordingWorld world;
    Player player;
    TotemController totem;
    FakeBgLoading bgLoading;
    std::vector<std::shared_ptr<FakeRound>> rounds;
    std::unique_ptr<LevelRoad> road;
};

using Lines = std::vector<std::string>;

// The arguments are won, retry, next: end(true, false, true) is a won round after which the player
// goes on to the next level.
LevelEndData end(bool won, bool retry, bool next) {
    LevelEndData data;
    data.won = won;
    data.retry = retry;
    data.next = next;
    return data;
}

}  // namespace

TEST_F(LevelRoadTest, StartsARoundWithThePriceAndBoostersAndReplacesTheOldOne) {
    standOn(LevelId(1, 5));
    start(LevelId(1, 5));
    ASSERT_EQ(rounds.size(), 1u);
    EXPECT_EQ(rounds[0]->started, "1-5 price 100 boosters 1");
    EXPECT_EQ(road->currentGameFacade(), rounds[0]);
    // No level end comes in between; the new start alone has to destroy the round in play.
    start(LevelId(1, 3), Price(0));
    ASSERT_EQ(rounds.size(), 2u);
    EXPECT_EQ(rounds[0]->destroyed, 1);
    EXPECT_EQ(road->currentGameFacade(), rounds[1]);

    // Before the tutorial is passed the round comes from the world's createTutorialGameFacade and
    // not from the factory given to the road, yet it becomes the current round just the same.
    world.tutorialPassed = false;
    start(LevelId(1, 1), Price(0));
    EXPECT_EQ(world.journal, (Lines{"tutorialRound 1-1"}));
    EXPECT_EQ(road->currentGameFacade(), rounds.back());
}

TEST_F(LevelRoadTest, ShortOfCoinsOrLivesOffersThemAndKeepsTheRound) {
    struct Case {
        const char* build;
        bool livesAnnouncement;
        bool overStartDialog;
        Price price;
        const char* offer;
    };
    // One flag matters in each build. With coins, the lives announcement changes the offer from
    // moreCoins to the coin shop; with lives, an open start dialog has the offer shown over it.
    const Case cases[] = {
        {"coins", false, false, Price(501), "moreCoins"},
        {"coins", true, false, Price(501), "coinShop"},
        {"lives", false, true, Price(6, Currency::LIVES), "moreLives over start"},
        {"lives", false, false, Price(6, Currency::LIVES), "moreLives"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offer);
        Config::reset();
        ASSERT_TRUE(Config::load(std::string("<build><params game_type=\"") + c.build + "\"/></build>"));
        Constants::reset();
        Constants::init({{"lives_announcement", c.livesAnnouncement}});
        world.startDialogOpen = c.overStartDialog;
        // Rebuilt for each row after Config and Constants are set, so the row's build is in force
        // for everything this road does.
        road = std::make_unique<LevelRoad>(
            player, totem, world, [this](const LevelId&) -> std::shared_ptr<ILevelRound> { return makeRound(); }, &layers);
        rounds.clear();
        // A free round begins first, so that there is one to lose when the next two starts are
        // refused.
        start(LevelId(1, 2), Price(0));
        world.journal.clear();
        Counter pregame(MainLayerNotifications::PREGAME_ANIMATION_COMPLETE);

        // Tried twice, as a second refusal must neither make a round nor add another observer for
        // LEVEL_LOADED.
        start(LevelId(1, 3), c.price);
        start(LevelId(1, 3), c.price);
        EXPECT_EQ(world.journal, (Lines{c.offer, c.offer}));
        ASSERT_EQ(rounds.size(), 1u) << "no round for an unpaid start";
        EXPECT_EQ(rounds[0]->destroyed, 0);
        EXPECT_EQ(road->currentGameFacade(), rounds[0]);
        EXPECT_EQ(NotificationCenter::observerCount(GameFacadeNotifications::LEVEL_LOADED), 1u);

        NotificationCenter::post(GameFacadeNotifications::LEVEL_LOADED);
        NotificationCenter::post(GameFacadeNotifications::LEVEL_LOADED);
        EXPECT_EQ(pregame.count, 1) << "the pre-game wait is skipped once";
    }
}

TEST_F(LevelRoadTest, TheMapGoesUnderTheGameLayerAndTheHUDComesBackOntoIt) {
    standOn(LevelId(1, 5));
    Counter pregame(MainLayerNotifications::PREGAME_ANIMATION_COMPLETE);
    start(LevelId(1, 5));
    NotificationCenter::post(GameFacadeNotifications::LEVEL_LOADED);
    EXPECT_EQ(pregame.count, 1);
    EXPECT_EQ(world.mainLayer, nullptr) << "the map waits for the game layer";
    NotificationCenter::post(GameFacadeNotifications::GAME_LAYER_READY);
    ASSERT_NE(world.mainLayer, nullptr);
    // Put on top of the map as in a running round, so that the level's end has a layer to leave.
    layers.showLayer(std::make_shared<layertest::FakeLayer>("game", layerJournal, false));

    world.journal.clear();
    road->onLevelEnd(end(false, false, false));
    EXPECT_EQ(layers.currentLayer(), world.mainLayer);
    EXPECT_EQ(world.hud, (Lines{"visible", "unattach", "playerCoins", "moveOn map"}));
    // Nothing was won and nothing chosen, so the lucky card is the only step between locking and
    // releasing the map's input.
    EXPECT_EQ(world.journal, (Lines{"dropBackground", "input off", "lucky", "input on"}));
    EXPECT_EQ(rounds[0]->destroyed, 1);
    EXPECT_EQ(road->currentGameFacade(), nullptr);

    // This call asks for a retry, yet no start dialog may follow: the round was already given up
    // by the first call.
    road->onLevelEnd(end(false, true, false));
    EXPECT_EQ(world.journal.size(), 4u) << "a second level end of the same round is ignored";
}

TEST_F(LevelRoadTest, ListensToTheMapAndTheRound) {
    standOn(LevelId(1, 2));
    // The posts below reach the road through this registration; most other tests call its methods
    // directly.
    road->listen();
    NotificationCenter::post(MainLayerNotifications::START_LEVEL_CLICKED, LevelId(1, 2));
    NotificationCenter::post(MainLayerNotifications::START_LEVEL,
                                         StartLevelData{LevelId(1, 2), Price(100), std::nullopt});
    ASSERT_EQ(rounds.size(), 1u);
    EXPECT_EQ(rounds[0]->started, "1-2 price 100 boosters 0");
    NotificationCenter::post(MainLayerNotifications::LEVEL_END, end(false, true, false));
    // The first dialog line comes from the click and the last from the retry; the start itself
    // writes nothing to the journal.
    EXPECT_EQ(world.journal, (Lines{"startDialog 1-2 stars 0", "dropBackground", "input off", "lucky", "input on",
                                    "startDialog 1-2 stars 0"}));
    EXPECT_EQ(player.selectedLevelId(), LevelId(1, 2));
}

TEST_F(LevelRoadTest, BeforeTheFirstLevelIsPassedItStartsAgainForFree) {
    world.firstLevelPassed = false;
    world.tutorialPassed = false;
    // Next, retry and no choice at all must lead to the same restart.
    const LevelEndData ends[] = {end(true, false, true), end(false, true, false), end(false, false, false)};
    for (const char* build : {"coins", "lives"}) {
        Config::reset();
        ASSERT_TRUE(Config::load(std::string("<build><params game_type=\"") + build + "\"/></build>"));
        // A lives build with no lives left still restarts: the price is 0 lives.
        player.updateProfile({{"coins", 0}, {"lives", {{"count", 0}}}});
        for (const LevelEndData& e : ends) {
            SCOPED_TRACE(build);
            start(LevelId(1, 1), Price(0));
            // Held separately, because rounds.back() is the restarted round once onLevelEnd has
            // returned.
            auto played = rounds.back();
            world.journal.clear();
            world.hud.clear();
            road->onLevelEnd(e);
            EXPECT_EQ(played->destroyed, 1);
            // Neither an input line nor the lucky card appears: the restart skips the map's whole
            // queue.
            EXPECT_EQ(world.journal, (Lines{"tutorialRound 1-1"}));
            EXPECT_TRUE(world.hud.empty()) << "the map is never reached";
            EXPECT_EQ(rounds.back()->started, "1-1 price 0 boosters 0");
            EXPECT_EQ(road->currentGameFacade(), rounds.back());
        }
    }
}

// The queue runs between "input off" and "input on", and the player's choice is acted on only
// after it. Stars are shown for any won story level, whereas story and unlock come only if it was
// the current one: winning 1-3 while standing on 1-5 shows stars alone.
TEST_F(LevelRoadTest, TheMapQueueAndWhatFollowsIt) {
    struct Case {
        const char* what;
        LevelId current;  // where the player stands before the round
        LevelId played;
        LevelEndData end;
        std::optional<LevelId> totemLevel;
        bool sale;
        // The island on the map's screen. A next level on another island needs a showIsland step
        // before its dialog.
        std::optional<uint32_t> shownIsland;
        Lines expected;
    };
    // Winning 1-18 as the current level unlocks 2-1, adds rateUs and turns the map to island 2.
    // 3-18 has no successor, so lastLevelPassed takes the place of unlock. With a totem on 1-6
    // there is no unlock, and the totem round replaces the start dialog. After 2-1 comes 2-2, the
    // 18 + 2 = 20th level, where bgFirstTime precedes the dialog.
    const Case cases[] = {
        {"lost, nothing chosen", LevelId(1, 5), LevelId(1, 5), end(false, false, false), {}, false, 1,
         {"input off", "lucky", "input on"}},
        {"lost with a sale, retry", LevelId(1, 5), LevelId(1, 5), end(false, true, false), {}, true, 1,
         {"input off", "lucky", "sale 1-5", "input on", "startDialog 1-5 stars 0"}},
        {"won the current level, next", LevelId(1, 5), LevelId(1, 5), end(true, false, true), {}, false, 1,
         {"input off", "stars 1-5 3", "story 1-5", "unlock 1-6", "lucky", "input on", "startDialog 1-6 stars 0"}},
        {"won a replayed level, next", LevelId(1, 5), LevelId(1, 3), end(true, false, true), {}, true, 1,
         {"input off", "stars 1-3 3", "lucky", "sale 1-3", "input on", "startDialog 1-4 stars 1"}},
        {"won an island's last level, next", LevelId(1, 18), LevelId(1, 18), end(true, false, true), {}, false, 1,
         {"input off", "stars 1-18 3", "story 1-18", "unlock 2-1", "lucky", "rateUs", "input on", "showIsland 2",
          "startDialog 2-1 stars 0"}},
        {"won a replayed last level of an island", LevelId(2, 3), LevelId(1, 18), end(true, false, false), {}, false, 1,
         {"input off", "stars 1-18 3", "lucky", "input on"}},
        {"won the last level of the last island", LevelId(3, 18), LevelId(3, 18), end(true, false, true), {}, false, 3,
         {"input off", "stars 3-18 3", "story 3-18", "lastLevelPassed", "lucky", "input on", "expertOffer 3-18"}},
        {"totem on the next level", LevelId(1, 5), LevelId(1, 5), end(true, false, true), LevelId(1, 6), false, 1,
         {"input off", "stars 1-5 3", "story 1-5", "lucky", "input on", "input off", "totemAnimation 1-6",
          "totemBackground 1-6"}},
        {"the 20th level is reached", LevelId(2, 1), LevelId(2, 1), end(true, false, true), {}, false, 2,
         {"input off", "stars 2-1 3", "story 2-1", "unlock 2-2", "lucky", "input on", "bgFirstTime",
          "startDialog 2-2 stars 0"}},
        {"expert level won", LevelId(1, 2, true), LevelId(1, 2, true), end(true, false, false), {}, false, 1,
         {"input off", "expertProgress", "expertDialog packs", "lucky", "input on"}},
    };
    auto totemRound = std::make_shared<FakeTotemRound>();
    world.totemRound = totemRound;
    // No game-layer notification is posted in this test, so the map is put in place by hand.
    world.mainLayer = std::make_shared<layertest::FakeLayer>("map", layerJournal);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The expert row needs both progresses: the story one at 1-5, and the expert one set
        // separately on the next line.
        standOn(c.current.expert() ? LevelId(1, 5) : c.current);
        if (c.current.expert()) player.updateExpertProgress(progressTo(c.current));
        // An empty Json stands for no totem, so the row after the totem row starts without one.
        totem.update(c.totemLevel ? Json{{"island", c.totemLevel->island()}, {"level", c.totemLevel->level()}} : Json());
        world.saleRunning = c.sale;
        world.shownIsland = c.shownIsland;
        play(c.played, c.end);
        // The rows leave "dropBackground" out; other tests check its place ahead of "input off".
        Lines steps;
        for (const auto& line : world.journal)
            if (line != "dropBackground") steps.push_back(line);
        EXPECT_EQ(steps, c.expected);
    }
    // All rows share this one totem round, so a total of 1 means that only the totem row started
    // it.
    EXPECT_EQ(totemRound->started, 1);
}

// With the last level won the expert levels are open: the round that first
// wins it brings the unlocked message, a later round of it, won or lost, the offer.
TEST_F(LevelRoadTest, TheLastLevelsFirstWinBringsTheUnlockedMessageAndLaterRoundsTheOffer) {
    world.mainLayer = std::make_shared<layertest::FakeLayer>("map", layerJournal);
    world.expertUnlocked = true;
    standOn(LevelId(3, 18));
    struct Round {
        const char* what;
        bool won;
        const char* expected;
    } rounds[] = {{"the first win", true, "expertUnlocked"},
                  {"won again", true, "expertOffer 3-18"},
                  {"lost", false, "expertOffer 3-18"}};
    // The rounds build on each other: play() records the first win, which makes the other two
    // replays of a level already won.
    for (const Round& r : rounds) {
        SCOPED_TRACE(r.what);
        play(LevelId(3, 18), end(r.won, false, false));
        ASSERT_FALSE(world.journal.empty());
        EXPECT_EQ(world.journal.back(), r.expected);
        // The last line has been compared above; the count also rules out the unlocked message
        // earlier in the same journal.
        EXPECT_EQ(std::count(world.journal.begin(), world.journal.end(), std::string("expertUnlocked")),
                  r.won && std::string(r.what) == "the first win" ? 1 : 0);
    }
}

TEST_F(LevelRoadTest, TheNextLevelWaitsForTheWholeQueue) {
    world.mainLayer = std::make_shared<layertest::FakeLayer>("map", layerJournal);
    world.shownIsland = 1;
    standOn(LevelId(1, 5));
    world.holdSteps = true;
    play(LevelId(1, 5), end(false, true, false));
    EXPECT_EQ(world.journal, (Lines{"dropBackground", "input off", "lucky"}));
    // Only the lucky card is waiting. Its end releases the input and opens the dialog with no
    // further step in between.
    world.finishStep();
    EXPECT_EQ(world.journal.back(), "startDialog 1-5 stars 0");

    standOn(LevelId(1, 18));
    play(LevelId(1, 18), end(true, false, true));
    for (int i = 0; i < 5; ++i) world.finishStep();  // stars, story, unlock, lucky, rate-us
    EXPECT_EQ(world.journal.back(), "showIsland 2") << "the map turns to the next island first";
    world.finishStep();
    EXPECT_EQ(world.journal.back(), "startDialog 2-1 stars 0");

    play(LevelId(1, 5), end(false, true, false));
    // The lucky step is still pending when the road goes. Its Done then runs without a road and
    // must add no line.
    road.reset();
    world.finishStep();
    EXPECT_EQ(world.journal.back(), "lucky") << "a destroyed road leaves its queue";
}

TEST_F(LevelRoadTest, TheBackgroundLoadingLevelWaitsForTheDownload) {
    // progressTo() gives each passed level one star, hence "stars 1" for 3-17 and "stars 0" for
    // 3-18, where the player stands.
    standOn(LevelId(3, 18));
    const std::pair<const char*, const char*> cases[] = {
        {BGLoadingStatus::LOADING, "bgDialog"},
        {BGLoadingStatus::PAUSED, "bgDialog"},
        {BGLoadingStatus::NOT_ALLOWED, "bgDialog"},
        {BGLoadingStatus::COMPLETE, "startDialog 3-18 stars 0"},
    };
    for (auto [status, shown] : cases) {
        bgLoading.status_ = status;
        world.journal.clear();
        road->onStartLevelClicked(LevelId(3, 18));
        // Clicked in every state for comparison: this level's dialog opens whatever the download
        // is doing.
        road->onStartLevelClicked(LevelId(3, 17));
        EXPECT_EQ(world.journal, (Lines{shown, "startDialog 3-17 stars 1"})) << status;
    }
}

TEST_F(LevelRoadTest, ClickRoutesToTheTotemOrTheStartDialog) {
    standOn(LevelId(2, 4));
    totem.update({{"island", 2}, {"level", 5}});
    auto totemRound = std::make_shared<FakeTotemRound>();
    world.totemRound = totemRound;
    road->onStartLevelClicked(LevelId(2, 3));
    EXPECT_EQ(world.journal, (Lines{"startDialog 2-3 stars 1"}));

    world.journal.clear();
    road->onTotemClicked();  // the player is not on the totem level yet
    EXPECT_EQ(world.journal, (Lines{"totemDialog"}));
    EXPECT_EQ(totemRound->started, 0);

    world.journal.clear();
    // A click on the totem's level starts the totem round although the player stands on 2-4. The
    // animation runs for 2-4, while the background is loaded for 2-5.
    road->onStartLevelClicked(LevelId(2, 5));
    EXPECT_EQ(world.journal, (Lines{"input off", "totemAnimation 2-4", "totemBackground 2-5"}));
    EXPECT_EQ(totemRound->started, 1);
    EXPECT_EQ(road->totemGameFacade(), totemRound);

    world.totemRound = nullptr;
    totem.clear();
    world.journal.clear();
    road->startTotemGame();
    EXPECT_EQ(world.journal, (Lines{"input on"})) << "without a totem game the map takes input again";
}

TEST_F(LevelRoadTest, TotemGameEndReturnsToTheMap) {
    struct Case {
        LevelId totemLevel;
        std::optional<RewardData> reward;
        Lines expected;
    };
    // The reward's type decides on the dialog: infinite lives get one, coins do not. A totem on
    // 2-5 ends with that level unlocked, while on 3-18, the last of the catalogue, lastLevelPassed
    // comes in its place.
    const Case cases[] = {
        {LevelId(2, 5), RewardData{RewardData::INFINITE_LIVES, 2},
         {"hideTotem", "infiniteLives 2", "input on", "unlock 2-5", "inbox"}},
        {LevelId(2, 5), RewardData{"coins", 300}, {"hideTotem", "input on", "unlock 2-5", "inbox"}},
        {LevelId(3, 18), std::nullopt, {"hideTotem", "input on", "lastLevelPassed", "inbox"}},
    };
    world.mainLayer = std::make_shared<layertest::FakeLayer>("map", layerJournal);
    layers.showLayer(world.mainLayer);
    for (const Case& c : cases) {
        standOn(c.totemLevel);
        totem.update({{"island", c.totemLevel.island()}, {"level", c.totemLevel.level()}});
        auto totemRound = std::make_shared<FakeTotemRound>();
        world.totemRound = totemRound;
        // The player stands on the totem's own level, so the click starts the round and does not
        // open the totem dialog.
        road->onTotemClicked();
        layers.showLayer(std::make_shared<layertest::FakeLayer>("totem", layerJournal, false));
        world.journal.clear();
        world.hud.clear();
        road->onTotemGameFinished(c.reward);
        EXPECT_EQ(world.journal, c.expected);
        // Here the view is unattached before the HUD turns visible, the reverse of the order at a
        // level's end.
        EXPECT_EQ(world.hud, (Lines{"unattach", "visible", "playerCoins", "moveOn map"}));
        EXPECT_EQ(totemRound->destroyed, 1);
        EXPECT_EQ(road->totemGameFacade(), nullptr);
        EXPECT_FALSE(totem.hasTotem());
    }
    world.journal.clear();
    road->onTotemGameFinished(std::nullopt);
    EXPECT_EQ(world.journal, (Lines{"inbox"})) << "without a totem round only the inbox is asked for";
}

TEST_F(LevelRoadTest, NoLivesAndAFreeRefillOfferLivesOnTheWayBack) {
    struct Case {
        Json lives;
        bool offered;
    };
    // The offer needs no lives, a free refill and no infinite time left, all at once; each row
    // after the first breaks just one of the three.
    const Case cases[] = {
        {{{"count", 0}, {"refillFree", true}}, true},
        {{{"count", 0}, {"refillFree", false}}, false},
        {{{"count", 1}, {"refillFree", true}}, false},
        {{{"count", 0}, {"refillFree", true}, {"infiniteTimeLeft", 3600000}}, false},
    };
    standOn(LevelId(1, 5));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lives.dump());
        // At price 0 the round starts whatever number of lives the row before has left.
        start(LevelId(1, 5), Price(0));
        player.updateProfile({{"lives", c.lives}});
        world.journal.clear();
        road->onLevelEnd(end(false, false, false));
        // The offer is looked for in second place, straight after "dropBackground" and ahead of
        // the map's queue.
        const bool offered = !world.journal.empty() && world.journal[1] == "moreLives";
        EXPECT_EQ(offered, c.offered);
    }
}

TEST_F(LevelRoadTest, TheStandInWorldLetsTheRoadRunThrough) {
    // This world keeps no journal, so the outcome is read from the player and from the road's own
    // getters.
    StandInLevelRoadWorld standIn;
    LevelRoad plain(player, totem, standIn, [this](const LevelId&) -> std::shared_ptr<ILevelRound> { return makeRound(); });
    standOn(LevelId(1, 5));
    plain.startLevel({LevelId(1, 5), Price(100), std::nullopt});
    // Recorded by hand, since play() works on the fixture's road and not on this one.
    player.progress().updateLevelScore(LevelId(1, 5), 300, LevelStars::createFromMask(1));
    plain.onLevelEnd(end(true, false, true));
    EXPECT_EQ(plain.currentGameFacade(), nullptr);
    EXPECT_EQ(player.selectedLevelId(), LevelId(1, 6)) << "the next level's dialog was reached";
    totem.update({{"island", 1}, {"level", 6}});
    plain.onTotemClicked();
    EXPECT_EQ(plain.totemGameFacade(), nullptr);
}

TEST_F(LevelRoadTest, RoundsOverTheGameFacade) {
    GameModuleServices services;
    services.player = &player;
    standOn(LevelId(1, 5));
    LevelRoad real(player, totem, world, GameFacadeRound::factory(services), &layers);
    // The player stands on 1-5 and 1-2 is a replay, so isCurrentLevel() has to be true and then
    // false. The second start also replaces the first round without a level end.
    for (const LevelId& level : {LevelId(1, 5), LevelId(1, 2)}) {
        real.startLevel({level, Price(0), std::nullopt});
        ASSERT_NE(real.currentGameFacade(), nullptr);
        EXPECT_EQ(real.currentGameFacade()->levelId(), level);
        EXPECT_EQ(real.currentGameFacade()->isCurrentLevel(), level == LevelId(1, 5));
    }
    // This share keeps the round alive after the road has let go of it, so that destroy() can be
    // called once more.
    auto round = std::dynamic_pointer_cast<GameFacadeRound>(real.currentGameFacade());
    ASSERT_NE(round, nullptr);
    real.onLevelEnd(end(false, false, false));
    EXPECT_EQ(real.currentGameFacade(), nullptr);
    round->destroy();  // a second destroy does nothing
}
