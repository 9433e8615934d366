// The expert levels: which dialog the controller shows for the player's main
// progress, the progress text, the pack grid and the level grid with their
// locked, current and passed levels, paging, the back step from a level grid
// to the packs, the offer once per island, and the level start a chosen level
// asks for. The dialogs are the generated art's, tapped through the stage.
#include <gtest/gtest.h>

#include "DialogFixtures.h"
#include "configuration/Constants.h"
#include "configuration/IslandsStorage.h"
#include "core/notifications/NotificationCenter.h"
#include "core/save/ClientValuesStorage.h"
#include "dialogs/alert/AlertDialog.h"
#include "dialogs/expert_levels/ExpertLevelsController.h"
#include "dialogs/utils/ClipHelpers.h"
#include "display/ColorMatrixFilter.h"
#include "player/Player.h"

using namespace game;
using namespace dialogtest;
using runtime::Json;

namespace {

// A proxy that drops every reported change, so a test reads stored values back from
// ClientValuesStorage itself.
struct Values : IClientValuesProxy {
    void valueUpdated(const std::vector<ClientValue>&, const std::vector<std::string>&) override {}
};

// Records the level starts asked for.
class StartRecorder : public NotificationObserver {
public:
    // The name given here comes back to notificationHandler as `method`, so it has to match the
    // "onStart" entry of the table there.
    StartRecorder() { NotificationCenter::addObserver(MainLayerNotifications::START_LEVEL_CLICKED, *this, "onStart"); }
    // The centre was handed this object by reference, so it has to be taken off the list before
    // the object goes.
    ~StartRecorder() override { NotificationCenter::removeObserverForAllNotifications(this); }
    NotificationHandler notificationHandler(std::string_view method) override {
        // The table is static and shared by all recorders; bind ties the entry found to this
        // particular one.
        static const NotificationHandlers<StartRecorder> handlers{
            {"onStart", MainLayerNotifications::START_LEVEL_CLICKED, &StartRecorder::onStart}};
        return handlers.bind(*this, method);
    }
    // Kept in the order of the taps, so a test can check the size first and then the newest entry
    // by its index.
    std::vector<LevelId> starts;

private:
    void onStart(const LevelId& id) { starts.push_back(id); }
};

// Islands are numbered from 1 with 18 levels each, so islands(13) gives 13 * 18 = 234 main levels.
Json islands(uint32_t count) {
    Json list = Json::array();
    for (uint32_t i = 1; i <= count; ++i) {
        Json levels = Json::array();
        for (uint32_t l = 1; l <= 18; ++l) levels.push_back({{"id", l}, {"price", 100}, {"boosters", Json::array()}});
        list.push_back({{"id", i}, {"levels", levels}});
    }
    return list;
}

// Makes one pack per entry of `counts`, with pack ids from 1. Level ids start again at 1 in each
// pack, so an id alone is not the ordinal: with {100, 50, 50}, level 4 of pack 3 is the 154th.
Json packs(const std::vector<uint32_t>& counts) {
    Json list = Json::array();
    for (std::size_t p = 0; p < counts.size(); ++p) {
        Json levels = Json::array();
        for (uint32_t l = 1; l <= counts[p]; ++l) levels.push_back({{"id", l}, {"price", 900}, {"boosters", Json::array()}});
        list.push_back({{"id", p + 1}, {"levels", levels}});
    }
    return list;
}

// Results for every level up to (island, level) of a series, one star each.
Json passedUpTo(uint32_t island, uint32_t level, uint32_t perIsland = 18) {
    Json progress = Json::object();
    // Islands before the last are filled up to perIsland and the last only up to `level`: (2, 12,
    // 100) gives 100 + 12 = 112 results. For expert packs perIsland has to be the pack's size, or
    // the earlier packs get too few or too many results.
    for (uint32_t i = 1; i <= island; ++i)
        for (uint32_t l = 1; l <= (i == island ? level : perIsland); ++l)
            progress[std::to_string(i)][std::to_string(l)] = {{"score", 100}, {"stars", 1}};
    return progress;
}

// Dialog tests on a world of 13 islands and 12 expert levels. Expert packs are not loaded here: a
// test that needs the grids calls initExperts itself, and one test relies on their absence.
class ExpertLevels : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // The storages are static and shared by the tests of the process, so values left by an
        // earlier one, such as the last offer's island, are cleared first.
        ClientValuesStorage::reset();
        ClientValuesStorage::init(Json::array(), std::make_shared<Values>());
        world(13, 12);
    }
    void TearDown() override {
        ClientValuesStorage::reset();
        Constants::reset();
        IslandsStorage::reset();
    }
    // `islandCount` islands of 18 levels and `expertCount` expert levels in all.
    void world(uint32_t islandCount, int32_t expertCount) {
        // Constants and islands are reset before each init, so a test may call this again with
        // other counts after SetUp. Expert packs are loaded after this call, since it resets
        // IslandsStorage.
        Constants::reset();
        // The expert count is given apart from the packs; a test that loads packs keeps the two in
        // step, such as 101 for packs of 100 and 1.
        Constants::init({{"islands_count", islandCount}, {"expert_levels_count", expertCount}});
        IslandsStorage::reset();
        IslandsStorage::init(islands(islandCount));
    }
    // The last member is null, which leaves the controller no server to ask for expert levels. The
    // manager and the player belong to the fixture, so a controller made from this must not
    // outlive the test.
    ExpertLevelsController::Env env() { return {&lm, &player, nullptr}; }
    // The locked and the offer message share this base type. The result is null when no dialog is
    // current or when the current one is of another kind, such as the level dialog.
    std::shared_ptr<ExpertLevelsInfoDialog> infoDialog() const {
        return std::dynamic_pointer_cast<ExpertLevelsInfoDialog>(lm.currentDialog());
    }
    // A grid holds the items of all its pages and shows one page at a time, so the visible items
    // tell which page is open. The cast is right for the level grid only, as pack items are of
    // another type.
    static std::vector<uint32_t> visibleOrdinals(const ItemsContainer& grid) {
        std::vector<uint32_t> out;
        for (const auto& item : grid.items())
            if (item->clip()->visible()) out.push_back(static_cast<ExpertLevelItem&>(*item).ordinal());
        return out;
    }

    Player player;
    // Registered when the fixture is built, so it hears every start asked for during the test
    // body.
    StartRecorder recorder;
};

}  // namespace

TEST(ExpertLevelsTables, TheProgressTextNeverShowsANegativeCount) {
    EXPECT_EQ(ExpertLevelsController::progressText(12, 100), "12 / 100");
    EXPECT_EQ(ExpertLevelsController::progressText(0, 12), "0 / 12");
    // Only the first number is raised to zero; the total stays as given.
    EXPECT_EQ(ExpertLevelsController::progressText(-4, 100), "0 / 100");
}

TEST(ExpertLevelsTables, PackCellsCoverTheOrdinalsAndLockWhatLiesAhead) {
    // Two real packs of 100, the player in the second: six cells, the placeholders locked.
    const std::vector<ExpertPackCell> two = ExpertLevelsDialog::packCells({100, 100}, 1);
    // A cell runs from one past the previous cell's end, so the second pack is 101 to 200. Two
    // packs are filled up to six cells with placeholders of 100 levels. With current index 1,
    // cells 0 and 1 are open and those from index 2 on are locked.
    const std::vector<ExpertPackCell> expected = {{1, 100, false},   {101, 200, false}, {201, 300, true},
                                                  {301, 400, true}, {401, 500, true},  {501, 600, true}};
    EXPECT_EQ(two, expected);
    // In the first pack the second is locked too; more packs than a page are all listed.
    EXPECT_TRUE(ExpertLevelsDialog::packCells({100, 100}, 0)[1].locked);
    // The first six packs hold 10 + 20 + 30 + 10 + 10 + 10 = 90 levels, so the seventh covers 91
    // to 95. It is the current one (index 6) and so is open.
    const auto seven = ExpertLevelsDialog::packCells({10, 20, 30, 10, 10, 10, 5}, 6);
    ASSERT_EQ(seven.size(), 7u);
    EXPECT_EQ(seven[6], (ExpertPackCell{91, 95, false}));
}

TEST(ExpertLevelsTables, LevelCellsNumberAcrossPacksAndMarkTheCurrentLevel) {
    Constants::reset();
    IslandsStorage::reset();
    IslandsStorage::initExperts(packs({100, 50, 50}));
    // 100 + 50 levels lie in the packs before, plus level 4 of the third pack: 154.
    EXPECT_EQ(IslandsStorage::getLevelOrdinal(3, 4, true), 154u);
    // The flag makes this the expert series, so its current level is a LevelId with the expert
    // flag set too.
    PlayerProgress progress(true);
    progress.init(passedUpTo(2, 12, 100));  // the current expert level: pack 2, level 13
    ASSERT_EQ(progress.currentLevel(), LevelId(2, 13, true));
    const auto& all = IslandsStorage::EXPERTS();
    // Pack ids count from 1 and indexes from 0, so pack 2 is index 1.
    EXPECT_EQ(ExpertLevelsController::currentPackIndex(progress.currentLevel(), all), 1u);
    // A current pack past the last is the last; pack 0 is the first.
    EXPECT_EQ(ExpertLevelsController::currentPackIndex(LevelId(9, 1, true), all), 2u);
    EXPECT_EQ(ExpertLevelsController::currentPackIndex(LevelId(0, 1, true), all), 0u);

    using Kind = ExpertLevelItem::Kind;
    // The first pack lies wholly before the current level (2, 13), so all of its 100 cells are
    // passed.
    const auto first = ExpertLevelsController::levelCells(all, 0, progress);
    ASSERT_EQ(first.size(), 100u);
    EXPECT_TRUE(std::all_of(first.begin(), first.end(), [](const auto& c) { return c.kind == Kind::Passed; }));
    const auto second = ExpertLevelsController::levelCells(all, 1, progress);
    ASSERT_EQ(second.size(), 50u);
    // Ordinals go on across packs: the first level of the second pack is 100 + 1.
    EXPECT_EQ(second[0].ordinal, 101u);
    EXPECT_EQ(second[11].kind, Kind::Passed);
    // The stars of a result are a bit mask; the results made here have 1, the first star alone.
    EXPECT_EQ(second[11].stars.mask(), 1u);
    // Index 12 is level 13 of the pack, whose ordinal is 100 + 13 = 113. The cell before it is
    // passed and the one after it is locked.
    EXPECT_EQ(second[12].kind, Kind::Current);
    EXPECT_EQ(second[12].ordinal, 113u);
    EXPECT_EQ(second[13].kind, Kind::Locked);
    const auto third = ExpertLevelsController::levelCells(all, 2, progress);
    EXPECT_EQ(third[3].ordinal, 154u);
    EXPECT_TRUE(std::all_of(third.begin(), third.end(), [](const auto& c) { return c.kind == Kind::Locked; }));
    // Index 3 is past the last of three packs and gives an empty list.
    EXPECT_TRUE(ExpertLevelsController::levelCells(all, 3, progress).empty());
    IslandsStorage::reset();
}

// The threshold is the last main level's ordinal, read from the islands: the
// expert levels open once that level has been won, and standing on it is not
// enough (the current level never passes the last one).
TEST(ExpertLevelsTables, TheExpertLevelsOpenOnceTheLastMainLevelIsWon) {
    // One world and main progress, with the threshold and lock state they should give. The
    // threshold is islands * 18: 360 for 20 islands, 234 for 13.
    struct Case {
        uint32_t islands;
        Json progress;
        uint32_t threshold;
        bool unlocked;
    };
    // In the first row 16 * 18 + 12 = 300 levels are won, still 60 short of 360. The rows with 16,
    // 17 and 18 wins on island 13 step over the edge: 232 and 233 wins stay locked, 234 opens.
    // Empty progress is locked as well.
    const Case cases[] = {
        {20, passedUpTo(17, 12), 360, false},  // far past 300, short of the last level
        {20, passedUpTo(20, 18), 360, true},
        {13, passedUpTo(13, 16), 234, false},
        {13, passedUpTo(13, 17), 234, false},  // standing on the last level
        {13, passedUpTo(13, 18), 234, true},   // the last level won
        {13, Json::object(), 234, false},
    };
    for (const Case& c : cases) {
        Constants::reset();
        Constants::init({{"islands_count", c.islands}});
        IslandsStorage::reset();
        IslandsStorage::init(islands(c.islands));
        PlayerProgress progress;
        progress.init(c.progress);
        EXPECT_EQ(ExpertLevelsController::threshold(), c.threshold) << c.islands;
        EXPECT_EQ(ExpertLevelsController::isUnlocked(progress), c.unlocked) << c.islands << " " << c.progress.dump();
    }
    IslandsStorage::reset();
    // With no islands loaded there is no last level to read, so the threshold falls back to the
    // constant.
    EXPECT_EQ(ExpertLevelsController::threshold(), Constants::MIN_LEVEL_NUM_FOR_EXPERT_LEVELS) << "no islands known";
    // Newly unlocked: the last main level, once won (never an expert level).
    Constants::reset();
    Constants::init({{"islands_count", 13}});
    IslandsStorage::init(islands(13));
    Player player;
    // There is no layer manager here: checkUnlocked is asked about progress only and shows
    // nothing.
    ExpertLevelsController controller(ExpertLevelsController::Env{nullptr, &player, nullptr});
    // Level 18 has no result yet, as after a lost round. The answer depends on the player's stored
    // progress, so a won round has to be recorded before the check.
    player.updateProgress(passedUpTo(13, 17));
    EXPECT_FALSE(controller.checkUnlocked(LevelId(13, 18))) << "the round of the last level was lost";
    player.updateProgress(passedUpTo(13, 18));
    EXPECT_TRUE(controller.checkUnlocked(LevelId(13, 18)));
    // The expert levels are open by now, yet only the round of the last main level counts as the
    // one that opened them. The same numbers with the expert flag do not count either.
    EXPECT_FALSE(controller.checkUnlocked(LevelId(13, 17)));
    EXPECT_FALSE(controller.checkUnlocked(LevelId(13, 18, true)));
    Constants::reset();
    IslandsStorage::reset();
}

TEST(ExpertLevelsTables, TheOfferComesOncePerNewIslandWhileExpertLevelsAreLeft) {
    // The arguments are the level played, the expert levels passed, their total, and the island of
    // the last offer. Island 25 is due after 0 but not after 25, and island 26 is due again after
    // 25.
    EXPECT_TRUE(ExpertLevelsController::offerDue(LevelId(25, 18), 0, 100, 0));
    EXPECT_FALSE(ExpertLevelsController::offerDue(LevelId(25, 18), 0, 100, 25));
    EXPECT_TRUE(ExpertLevelsController::offerDue(LevelId(26, 18), 3, 100, 25));
    EXPECT_FALSE(ExpertLevelsController::offerDue(LevelId(26, 18), 100, 100, 0)) << "every expert level passed";
    EXPECT_FALSE(ExpertLevelsController::offerDue(LevelId(2, 5, true), 0, 100, 0)) << "an expert round offers nothing";
}

TEST_F(ExpertLevels, BeforeTheThresholdTheLockedMessageNamesTheLevelAndItsButtonCloses) {
    // 12 * 18 + 16 = 232 levels won, two short of the 234 that the message has to name.
    player.updateProgress(passedUpTo(13, 16));
    ExpertLevelsController controller(env());
    bool done = false;
    controller.showDialog(false, [&] { done = true; });
    advance(0.5);
    auto locked = infoDialog();
    ASSERT_TRUE(locked);
    // The controller's dialog() stands for the level dialog only; the locked message is reached
    // through the layer manager.
    EXPECT_EQ(controller.dialog(), nullptr);
    EXPECT_NE(locked->description().find("234"), std::string::npos) << locked->description();
    EXPECT_EQ(locked->header(), loc("expert_levels_unavailable_header"));
    tap(locked->continueButton()->target().get());
    // The hiding takes time, so the message is gone and the callback is checked only after this
    // step.
    advance(1);
    EXPECT_EQ(lm.currentDialog(), nullptr);
    EXPECT_TRUE(done) << "the caller's step goes on once the message has gone";
}

TEST_F(ExpertLevels, OneSmallPackOpensOnThePageOfTheCurrentLevelAndAChosenLevelStartsIt) {
    // A page holds 12 levels, so a pack of 13 puts the last one alone on a second page.
    world(13, 13);
    IslandsStorage::initExperts(packs({13}));
    player.updateProgress(passedUpTo(13, 18));
    player.updateExpertProgress(passedUpTo(1, 12, 13));
    ExpertLevelsController controller(env());
    bool opened = false;
    controller.showDialog(false, [&] { opened = true; });
    advance(0.6);
    auto dialog = controller.dialog();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(dialog->shown);
    // Here the callback has run with the dialog still open, while for the locked message it is
    // awaited after the closing.
    EXPECT_TRUE(opened);
    EXPECT_EQ(dialog->progress(), "Passed: 12 / 13");
    EXPECT_TRUE(dialog->showsLevels()) << "13 expert levels in all: no pack grid";
    // With no pack grid to return to there is no back step, so the close button hides the dialog
    // at once.
    EXPECT_FALSE(dialog->hasBackHandler());
    // Twelve levels are passed, so 13 is current and its page opens first, with a way back but
    // none forward.
    EXPECT_EQ(visibleOrdinals(dialog->levels()), std::vector<uint32_t>{13});
    EXPECT_TRUE(dialog->previousButton()->visible());
    EXPECT_FALSE(dialog->nextButton()->visible());

    tap(dialog->previousButton()->target().get());
    EXPECT_EQ(visibleOrdinals(dialog->levels()), (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_FALSE(dialog->previousButton()->visible());
    EXPECT_TRUE(dialog->nextButton()->visible());
    // A passed level shows its won star and starts on a tap.
    auto& passed = static_cast<ExpertLevelItem&>(*dialog->levels().items()[4]);
    EXPECT_EQ(passed.kind(), ExpertLevelItem::Kind::Passed);
    // Frame 2 is a won star and frame 1 an empty one; the result's mask of 1 wins the first star
    // only.
    EXPECT_EQ(passed.star(0)->currentFrame(), 2);
    EXPECT_EQ(passed.star(1)->currentFrame(), 1);
    tap(passed.clip()->partByPath("view.item"));
    // The recorder only notes the request and nothing here closes the dialog, so the test can go
    // on turning its pages.
    ASSERT_EQ(recorder.starts.size(), 1u);
    EXPECT_EQ(recorder.starts[0], LevelId(1, 5, true));

    tap(dialog->nextButton()->target().get());
    auto& current = static_cast<ExpertLevelItem&>(*dialog->levels().items()[12]);
    EXPECT_EQ(current.kind(), ExpertLevelItem::Kind::Current);
    // The item's view has a frame of its own for the current level.
    EXPECT_EQ(childClip(current.clip().get(), "view")->currentFrame(), 2);
    tap(current.clip()->partByPath("view.item"));
    ASSERT_EQ(recorder.starts.size(), 2u);
    EXPECT_EQ(recorder.starts[1], LevelId(1, 13, true));

    tap(dialog->closeButton()->target().get());
    advance(1);
    EXPECT_EQ(controller.dialog(), nullptr) << "the hidden dialog is forgotten";
}

TEST_F(ExpertLevels, LockedLevelsAreSepiaStarlessAndTakeNoTaps) {
    IslandsStorage::initExperts(packs({12}));
    player.updateProgress(passedUpTo(13, 18));
    // Levels 1 and 2 are passed and 3 is current, so 4 to 12 are locked; index 5 below is level 6.
    player.updateExpertProgress(passedUpTo(1, 2, 12));
    ExpertLevelsController controller(env());
    controller.showDialog();
    advance(0.6);
    auto dialog = controller.dialog();
    ASSERT_TRUE(dialog && dialog->shown);
    ASSERT_EQ(dialog->levels().items().size(), 12u);
    auto& locked = static_cast<ExpertLevelItem&>(*dialog->levels().items()[5]);
    EXPECT_EQ(locked.kind(), ExpertLevelItem::Kind::Locked);
    auto filter = std::dynamic_pointer_cast<display::ColorMatrixFilter>(locked.clip()->filter());
    ASSERT_TRUE(filter);
    // Both colours have channels 0x10, 0x20 and 0x30 in opposite order, with the sum 0x60. Equal
    // results mean red, green and blue weigh the same in each output channel.
    EXPECT_EQ(filter->apply(0xFF102030), filter->apply(0xFF302010)) << "the channels' sum alone decides the colour";
    // Grey 100 turns into 120, 105 and 90: red is raised and blue lowered, which gives the sepia.
    // The mask leaves alpha out of the comparison.
    EXPECT_EQ(filter->apply(0xFF646464) & 0xFFFFFF, 0x78695Au);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(locked.star(i)->visible());
    tap(locked.clip()->partByPath("view.item"));
    EXPECT_TRUE(recorder.starts.empty());
    // The passed and current ones are drawn as they are.
    EXPECT_EQ(dialog->levels().items()[2]->clip()->filter(), nullptr);
}

TEST_F(ExpertLevels, ManyLevelsOpenOnThePackGridAndCloseOnALevelGridGoesBackToIt) {
    // 101 levels in all are enough for the dialog to open on the pack grid, unlike the 12 and 13
    // of the tests above.
    world(13, 101);
    IslandsStorage::initExperts(packs({100, 1}));
    player.updateProgress(passedUpTo(13, 18));
    player.updateExpertProgress(passedUpTo(1, 40, 100));
    ExpertLevelsController controller(env());
    controller.showDialog();
    advance(0.6);
    auto dialog = controller.dialog();
    ASSERT_TRUE(dialog && dialog->shown);
    EXPECT_FALSE(dialog->showsLevels());
    // Two packs are loaded and the other four items are placeholders, which fill the page of six.
    ASSERT_EQ(dialog->packs().items().size(), 6u);
    auto& first = static_cast<ExpertPackItem&>(*dialog->packs().items()[0]);
    auto& second = static_cast<ExpertPackItem&>(*dialog->packs().items()[1]);
    EXPECT_EQ(first.intervalText(), "1-100");
    EXPECT_EQ(second.intervalText(), "101-101");
    EXPECT_TRUE(second.locked()) << "the player is still in the first pack";
    // A tap on a locked pack changes nothing: the pack grid stays.
    tap(second.clip().get());
    EXPECT_FALSE(dialog->showsLevels());

    tap(first.clip().get());
    ASSERT_TRUE(dialog->showsLevels());
    EXPECT_EQ(controller.selectedPack()->id(), 1u);
    EXPECT_TRUE(dialog->packs().items().empty()) << "the pack grid's items go";
    // The current level, 41, is on the fourth page.
    EXPECT_EQ(dialog->levels().offset(), -3);
    EXPECT_EQ(visibleOrdinals(dialog->levels()).front(), 37u);

    // A level grid reached from the packs makes the close button a back step: the level items go,
    // the six pack items are built again and the selected pack is cleared, with the same dialog
    // still current.
    tap(dialog->closeButton()->target().get());
    EXPECT_FALSE(dialog->showsLevels());
    EXPECT_EQ(dialog->packs().items().size(), 6u);
    EXPECT_TRUE(dialog->levels().items().empty());
    EXPECT_EQ(controller.selectedPack(), nullptr);
    EXPECT_EQ(lm.currentDialog(), dialog);
    // On the pack grid there is nothing to go back to, so the same button now hides the dialog.
    tap(dialog->closeButton()->target().get());
    advance(1);
    EXPECT_EQ(lm.currentDialog(), nullptr);
}

TEST_F(ExpertLevels, AfterAnExpertRoundTheCurrentPackOpensAtOnce) {
    world(13, 101);
    IslandsStorage::initExperts(packs({100, 1}));
    player.updateProgress(passedUpTo(13, 18));
    // The whole first pack is passed, so the current level is the first of pack 2, with ordinal
    // 101.
    player.updateExpertProgress(passedUpTo(1, 100, 100));
    ExpertLevelsController controller(env());
    // The flag skips the pack grid, which 101 levels would otherwise open on, and goes straight to
    // the current pack's levels.
    controller.showDialog(true);
    advance(0.6);
    auto dialog = controller.dialog();
    ASSERT_TRUE(dialog && dialog->shown);
    ASSERT_TRUE(dialog->showsLevels());
    EXPECT_EQ(controller.selectedPack()->id(), 2u);
    EXPECT_EQ(visibleOrdinals(dialog->levels()), std::vector<uint32_t>{101});
}

TEST_F(ExpertLevels, TheOfferIsStoredUnderLastExpertOfferAndItsContinueOpensTheExpertLevels) {
    IslandsStorage::initExperts(packs({12}));
    ExpertLevelsController controller(env());
    // Standing on the last level, not yet won: no "All islands passed!".
    player.updateProgress(passedUpTo(13, 17));
    controller.showOffer(LevelId(13, 18));
    advance(0.5);
    EXPECT_EQ(lm.currentDialog(), nullptr);
    // An offer that was not shown must not be stored, or island 13 would count as offered and the
    // real offer further down would never come.
    EXPECT_FALSE(ClientValuesStorage::getValue(ExpertLevelsController::LAST_OFFER_KEY));
    player.updateProgress(passedUpTo(13, 18));
    // The hub's handler of the continue's notification.
    struct Opener : NotificationObserver {
        ExpertLevelsController* c = nullptr;
        // The method name is ignored because this observer is registered for one notification
        // only; whatever arrives opens the dialog.
        NotificationHandler notificationHandler(std::string_view) override {
            return [this](const std::any&) { c->showDialog(); };
        }
    } opener;
    // Set before the observer is registered, as its handler uses the pointer without a check.
    opener.c = &controller;
    NotificationCenter::addObserver(MainLayerNotifications::EXPERT_LEVELS_CLICKED, opener, "open");

    controller.showOffer(LevelId(13, 18));
    advance(0.5);
    auto offer = infoDialog();
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->header(), loc("expert_levels_offer_header"));
    // The island's number is stored as soon as the offer is shown, before any button is tapped.
    EXPECT_EQ(ClientValuesStorage::getValue(ExpertLevelsController::LAST_OFFER_KEY), Json(13));
    tap(offer->continueButton()->target().get());
    // Long enough for both the offer to hide and the level dialog to finish opening after it.
    advance(1.5);
    ASSERT_TRUE(controller.dialog());
    EXPECT_EQ(lm.currentDialog(), controller.dialog());
    EXPECT_TRUE(controller.dialog()->shown);
    tap(controller.dialog()->closeButton()->target().get());
    advance(1);

    // Once per island: the same island again shows nothing.
    controller.showOffer(LevelId(13, 18));
    advance(0.5);
    EXPECT_EQ(lm.currentDialog(), nullptr);
    // The observer is local to this test and has to be taken off the centre while it still exists.
    NotificationCenter::removeObserverForAllNotifications(&opener);
}

TEST_F(ExpertLevels, WithNoServerToAskTheDialogGivesWayToAnAlertAtOnce) {
    // The main levels are all won, so the locked message does not come in the way; what is lacking
    // is the expert packs, which this test never loads.
    player.updateProgress(passedUpTo(13, 18));
    ExpertLevelsController controller(env());
    controller.showDialog();
    advance(1);
    EXPECT_NE(std::dynamic_pointer_cast<AlertDialog>(lm.currentDialog()), nullptr);
    // The controller has let go of its dialog, and the expert levels stay unloaded.
    EXPECT_EQ(controller.dialog(), nullptr);
    EXPECT_FALSE(IslandsStorage::isExpertLevelsInited());
}
