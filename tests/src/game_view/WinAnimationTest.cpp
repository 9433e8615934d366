// The victory sequence on the manual clock: when stars blink and coins leave,
// how taps skip, the ads answer, the final flight into the coins plate, and
// the victory character.
#include "support/ArtParts.h"
#include "OverlayFixture.h"
#include "screen/stage3d/GameButton.h"
#include "game_view/overlay/win/TotalCoinsView.h"
#include "game_view/overlay/win/WinAnimation.h"
#include "game_view/overlay/win/WinGirlAnimation.h"
#include "graphics/characters/ChamGameEnd.h"
#include "graphics/particles/ParticleRenderer.h"
#include "graphics/particles/ParticlesLookup.h"

using namespace game;
using namespace overlaytest;

namespace {

GameFinishInfo finish(uint32_t stars, std::vector<uint32_t> starCoins, uint32_t scoreBonus) {
    GameFinishInfo info;
    info.won = true;
    info.levelStars = LevelStars::createFromMask(stars);
    info.starCoins = std::move(starCoins);
    info.scoreBonusCoins = scoreBonus;
    return info;
}

class WinAnimationTest : public OverlayTest {
protected:
    std::shared_ptr<WinAnimation> make(uint32_t before, GameFinishInfo info, bool ads = false) {
        data = std::make_shared<FakeCoinsData>(LevelStars::createFromMask(before), info, &now);
        sequence = std::make_shared<WinAnimation>(data, ads, services);
        sequence->setCallback([this] { ++ended; endedAt = now; });
        stage->addChild(sequence);
        return sequence;
    }
    // Runs until the sequence idles (or `limit` seconds) and answers when.
    double runToIdle(double limit = 8) {
        while (sequence->phase() == WinAnimation::COUNTING && now < limit) run(1.0 / 60);
        return now;
    }
    void tapScreen() { tap(100, 600); }

    std::shared_ptr<FakeCoinsData> data;
    std::shared_ptr<WinAnimation> sequence;
    int ended = 0;
    double endedAt = -1;
};

}  // namespace

TEST(WinAnimationCounts, SplitIntoAtMostFiveCoinsThatSumToTheAmount) {
    struct Row {
        int64_t value;
        std::vector<int64_t> coins;
    };
    const std::vector<Row> rows = {{0, {}},           {1, {1}},           {3, {1, 1, 1}},
                                   {5, {1, 1, 1, 1, 1}}, {7, {1, 2, 1, 2, 1}}, {12, {2, 3, 2, 3, 2}},
                                   {25, {5, 5, 5, 5, 5}}, {-4, {}}};
    for (const Row& row : rows) EXPECT_EQ(WinAnimation::getCounts(row.value), row.coins) << row.value;
}

TEST_F(WinAnimationTest, TwoNewStarsAndAScoreBonusKeepTheirTimeline) {
    // Star 0 was held; stars 1 and 2 are new, worth 3 and 12 coins; the score bonus is 7.
    make(1, finish(7, {0, 3, 12}, 7));
    sequence->start();
    EXPECT_EQ(data->timeOf("moveStarMeterTo"), 0);
    EXPECT_TRUE(plate->has("open market off") && plate->has("menu off") && plate->has("moveViewOn"));
    runToIdle();
    EXPECT_NEAR(data->timeOf("activateStar 1"), 0.5, 0.02);
    EXPECT_NEAR(data->timeOf("getStarPivot 1"), 0.75, 0.02) << "its coins leave";
    EXPECT_NEAR(data->timeOf("activateStar 2"), 1.5833, 0.02);
    EXPECT_NEAR(data->timeOf("getStarPivot 2"), 1.8333, 0.02);
    EXPECT_NEAR(data->timeOf("scoreBlink"), 3.1333, 0.02);
    EXPECT_NEAR(data->timeOf("getScoresPivot"), 3.3833, 0.02);
    EXPECT_NEAR(now, 4.4167, 0.05) << "idle when the last score coin lands";
    EXPECT_EQ(data->count("activateStar 0"), 0) << "a star held before does not blink";
    // The first star lit plays member 1, the second member 2, whatever their indexes.
    EXPECT_NEAR(soundTime("level_star_1_mp3"), 0.5, 0.02);
    EXPECT_NEAR(soundTime("level_star_2_mp3"), 1.5833, 0.02);
    EXPECT_EQ(sequence->phase(), WinAnimation::IDLE);
    EXPECT_LT(sequence->totalCoins()->tweeningValue(), 22u) << "the counter is still rolling";
    run(0.4);
    EXPECT_EQ(sequence->totalCoins()->tweeningValue(), 22u);
    EXPECT_EQ(sequence->totalCoins()->counterText(), "22");
}

TEST_F(WinAnimationTest, NoNewStarAndNoScoreBonusStillBlinksTheScore) {
    make(7, finish(7, {0, 0, 0}, 0));
    sequence->start();
    runToIdle();
    EXPECT_NEAR(data->timeOf("scoreBlink"), 0.5 + 14.0 / 60, 0.02);
    EXPECT_NEAR(now, 0.5 + 14.0 / 60 + 0.25, 0.03);
    EXPECT_EQ(data->count("getStarPivot 0") + data->count("getStarPivot 1") + data->count("getStarPivot 2"), 0);
    EXPECT_FALSE(sequence->totalCoins()->counterTextVisible()) << "nothing to count: the counter stays hidden";
}

TEST_F(WinAnimationTest, ATapInTheCountingShowsTheTotalAtOnceAndStopsTheFlights) {
    make(0, finish(1, {12, 0, 0}, 5));
    sequence->start();
    run(1.0);  // the star's coins are in the air
    tapScreen();
    EXPECT_EQ(sequence->phase(), WinAnimation::IDLE);
    EXPECT_EQ(sequence->totalCoins()->tweeningValue(), 17u);
    const int blinksBefore = data->count("scoreBlink");
    run(4);
    EXPECT_EQ(sequence->totalCoins()->tweeningValue(), 17u) << "no coin still in flight counts after the skip";
    EXPECT_EQ(data->count("scoreBlink"), blinksBefore) << "the skipped timers never run";
}

// The big coin and its rays lie above the tap zone: a tap on them skips like a
// tap anywhere else, through the stage's hit test, while the buttons keep theirs.
TEST_F(WinAnimationTest, ATapOnTheBigCoinOrItsRaysSkipsLikeATapElsewhere) {
    struct Row {
        const char* where;  // of the idle tap
        bool onRays;        // else the middle of the coin
    };
    for (const Row& row : {Row{"the coin", false}, Row{"the rays", true}}) {
        make(0, finish(1, {12, 0, 0}, 5));
        sequence->start();
        run(1.0);  // the star's coins are in the air
        const display::Point coin = sequence->totalCoins()->getCoinsArrivalPoint();
        tap(coin.x, coin.y);
        EXPECT_EQ(sequence->phase(), WinAnimation::IDLE) << "a tap on the coin skips the counting";
        EXPECT_EQ(sequence->totalCoins()->tweeningValue(), 17u);
        run(0.5);
        display::Point p = coin;
        if (row.onRays) {
            auto* rays = sequence->totalCoins()->view()->clip("rays");
            ASSERT_TRUE(rays && rays->visible()) << "the idle coin shows its rays";
            const display::Rectangle b = rays->getBounds(nullptr);
            const display::Rectangle c = art::part(sequence->totalCoins()->view(), "coin").getBounds(nullptr);
            // Right of the coin, inside the rays.
            p.x = (c.x + c.width + b.x + b.width) / 2;
            ASSERT_GT(p.x, c.x + c.width) << "the rays reach beyond the coin";
        }
        tap(p.x, p.y);
        EXPECT_EQ(sequence->phase(), WinAnimation::FINAL) << row.where << ": the idle coin closes";
        run(3);
        EXPECT_EQ(ended, 1) << row.where << ": the sequence ends";
        EXPECT_TRUE(plate->has("fakeAdd 17")) << row.where << ": the total flies into the plate";
        sequence->destroy();
        ended = 0;
        plate->calls.clear();
    }
}

TEST_F(WinAnimationTest, WithAnAdOfferedTapsWaitForTheIdle) {
    make(0, finish(1, {3, 0, 0}, 0), true);
    sequence->start();
    run(0.9);
    tapScreen();
    EXPECT_EQ(sequence->phase(), WinAnimation::COUNTING);
    runToIdle();
    EXPECT_EQ(sequence->phase(), WinAnimation::IDLE);
}

TEST_F(WinAnimationTest, TheAdsAnswerAddsItsCoinsAndNeverTakesAny) {
    struct Row {
        bool shown;
        int32_t coins;
        uint32_t total;
        bool offerStays;
    };
    for (const Row& row : {Row{true, 20, 40, false}, Row{false, 0, 20, true}, Row{true, -50, 20, false}}) {
        make(0, finish(3, {10, 10, 0}, 0), true);
        WinAnimation::AdsAnswer answer;
        int clicks = 0;
        sequence->setAdsClick([&](WinAnimation::AdsAnswer a) {
            ++clicks;
            answer = std::move(a);
        });
        sequence->start();
        runToIdle(now + 8);
        run(0.5);
        // The ads button, pressed where it shows on the screen.
        auto* button = sequence->totalCoins()->adsButton();
        ASSERT_TRUE(button);
        const display::Rectangle b = button->target()->getBounds(nullptr);
        tap(b.x + b.width / 2, b.y + b.height / 2);
        ASSERT_EQ(clicks, 1);
        EXPECT_FALSE(sequence->skippable()) << "no skip while the ad runs";
        answer(row.shown, row.coins);
        EXPECT_TRUE(sequence->skippable());
        EXPECT_EQ(sequence->totalCoinsReward(), row.total);
        run(0.7);
        EXPECT_EQ(sequence->totalCoins()->tweeningValue(), row.total);
        tap(b.x + b.width / 2, b.y + b.height / 2);
        EXPECT_EQ(clicks, row.offerStays ? 2 : 1) << "the offer stays only when the ad gave nothing";
        // Continue, pressed where it shows, ends the sequence after any answer.
        auto* go = sequence->totalCoins()->continueButton();
        ASSERT_TRUE(go);
        const display::Rectangle c = go->target()->getBounds(nullptr);
        if (row.offerStays) answer(false, 0);
        tap(c.x + c.width / 2, c.y + c.height / 2);
        EXPECT_EQ(sequence->phase(), WinAnimation::FINAL) << row.shown;
        sequence->destroy();
    }
}

TEST_F(WinAnimationTest, TheIdleTapFliesSevenCoinsIntoThePlateThenEnds) {
    make(0, finish(1, {10, 0, 0}, 0));
    sequence->start();
    runToIdle();
    run(0.5);
    tapScreen();
    EXPECT_EQ(sequence->phase(), WinAnimation::FINAL);
    const double tapped = now;
    while (ended == 0 && now < tapped + 5) run(1.0 / 60);
    ASSERT_EQ(ended, 1);
    EXPECT_TRUE(plate->has("fakeAdd 10"));
    EXPECT_NEAR(endedAt - tapped, 22.0 / 60 + 83.0 / 60, 0.05) << "the last of the seven coins lands";
    EXPECT_NEAR(plate->resumeTime, sequence->marketButtonAccrualTime(), 1e-9);
    EXPECT_GT(plate->resumeTime, 0);
    EXPECT_LT(plate->resumeTime, 83.0 / 60);
    // Order: held counter raised, released at the first landing, the coin stops with the last.
    auto at = [&](const std::string& call) {
        return std::find(plate->calls.begin(), plate->calls.end(), call) - plate->calls.begin();
    };
    EXPECT_LT(at("fakeAdd 10"), at("resume"));
    EXPECT_LT(at("resume"), at("start coin"));
    EXPECT_LT(at("start coin"), at("stop coin"));
    EXPECT_TRUE(plate->has("open market on") && plate->has("menu on"));
    EXPECT_EQ(data->count("moveStarMeterBack"), 1);
}

TEST_F(WinAnimationTest, WithTheCommonHUDHiddenItEndsWithoutAFlight) {
    plate->shown = false;
    make(0, finish(1, {10, 0, 0}, 0));
    sequence->start();
    runToIdle();
    tapScreen();
    const double tapped = now;
    while (ended == 0 && now < tapped + 5) run(1.0 / 60);
    ASSERT_EQ(ended, 1);
    EXPECT_NEAR(endedAt - tapped, 22.0 / 60 + 0.8, 0.05);
    EXPECT_FALSE(plate->has("fakeAdd 10"));
    EXPECT_TRUE(std::isnan(plate->resumeTime)) << "released with its own duration";
}

TEST_F(WinAnimationTest, DestroyedMidFlightItStopsEverythingOnceAndForAll) {
    make(0, finish(3, {12, 12, 0}, 9));
    sequence->start();
    run(1.0);
    sequence->destroy();
    sequence->destroy();
    EXPECT_TRUE(data->destroyed);
    EXPECT_EQ(data->count("destroy"), 1);
    EXPECT_EQ(sequence->parent(), nullptr);
    const auto callsBefore = data->calls.size();
    run(5);
    EXPECT_EQ(data->calls.size(), callsBefore) << "no timer of the destroyed sequence runs";
    EXPECT_EQ(ended, 0) << "destroyed before its end, it does not finish";
}

TEST_F(WinAnimationTest, TheVictoryCharacterEndsOnATouchOnce) {
    int calls = 0;
    auto girl = std::make_shared<WinGirlAnimation>([&] { ++calls; }, services);
    stage->addChild(girl);
    run(0.5);
    ASSERT_TRUE(girl->clip());
    const display::Rectangle b = girl->clip()->getBounds(nullptr);
    EXPECT_GT(b.width, 0);
    touches->enqueue(1, display::TouchPhase::Began, 435, 500);
    touches->advanceTime(0);
    EXPECT_EQ(calls, 1);
    touches->enqueue(1, display::TouchPhase::Ended, 435, 500);
    touches->advanceTime(0);
    run(0.1);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(girl->destroyInvoked());
    EXPECT_FALSE(girl->clip());
}

TEST_F(WinAnimationTest, TheVictoryCharacterPlaysToItsEndWithTheJingle) {
    // The sparks follow the art on the animation clock.
    ParticleRenderer::juggler = juggler;
    struct ClockBack {
        ~ClockBack() { ParticleRenderer::juggler.reset(); }
    } clockBack;
    int calls = 0;
    auto girl = std::make_shared<WinGirlAnimation>([&] { ++calls; }, services);
    stage->addChild(girl);
    EXPECT_EQ(soundTime("win_mp3"), 0);
    run(1);
    EXPECT_EQ(calls, 0);
    // Both bursts of sparks fly from the art's placeholders.
    ASSERT_TRUE(girl->particles1() && girl->particles2());
    EXPECT_TRUE(girl->particles1()->rendererOf("particles_1")) << "no sparks from the first placeholder";
    EXPECT_TRUE(girl->particles2()->rendererOf("particles_2")) << "no sparks from the second placeholder";
    run(2);
    EXPECT_EQ(calls, 1) << "150 frames, one a display frame";
}

TEST(ChamGameEndPlacement, WiderThanSixteenByNineStandsAtTheLeftEdge) {
    struct Row {
        double screenW, screenH;
        double expected;
    };
    // The game area is 670 high, its width the screen's aspect ratio times that.
    for (const Row& row : {Row{2340, 1080, 0}, Row{1920, 1080, (670 * 1920 / 1080.0 - 1920 * 670 / 1080.0) / 2},
                           Row{1024, 768, (670 * 1024 / 768.0 - 1920 * 670 / 1080.0) / 2}}) {
        const double gameWidth = 670 * row.screenW / row.screenH;
        EXPECT_NEAR(ChamGameEnd::xFor(gameWidth, 670, row.screenW, row.screenH), row.expected, 1e-9) << row.screenW;
    }
    EXPECT_LT(ChamGameEnd::xFor(670 * 1024 / 768.0, 670, 1024, 768), 0) << "narrower than 16:9: negative";
}

TEST_F(WinAnimationTest, TheGameEndMascotTurnsSadOnceAndLeavesWithHope) {
    ChamGameEnd::Placement placement;
    placement.overlay = stage;
    ChamGameEnd mascot(placement);
    mascot.getSad();
    EXPECT_TRUE(mascot.shown()) << "sad before it was ever shown, it comes in";
    ASSERT_TRUE(mascot.clip());
    EXPECT_FALSE(mascot.clip()->touchable());
    run(1.5);
    auto* view = mascot.clip()->clip("view");
    ASSERT_TRUE(view);
    const int sadFrom = view->getFrameByLabel("toSad");
    EXPECT_GE(view->currentFrame(), sadFrom) << "it went straight to sad";
    mascot.getSad();
    EXPECT_TRUE(mascot.sad());
    int hidden = 0;
    mascot.hide([&] { ++hidden; }, true);
    EXPECT_FALSE(mascot.shown()) << "not shown from the moment it is asked to go";
    run(1);
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(mascot.clip()->visible());
    EXPECT_EQ(view->currentFrame(), view->getFrameByLabel("outNewGameEnd"));
    mascot.destroy();
    mascot.destroy();
    EXPECT_FALSE(mascot.clip());
}

// The mascot as it rests, worried, in the game area of each window shape:
// whole inside it, on its bottom edge. Wider than 16:9 it keeps the design's
// place at the left edge; in a tall area it stands at the left edge at the
// design's size, below the band the dialogs stand in; in a narrow landscape
// one it keeps the design's right edge, clear of the dialogs, and is made
// smaller.
TEST_F(WinAnimationTest, TheGameEndMascotStandsWholeInEveryWindowShape) {
    struct Row {
        double screenW, screenH;
        const char* where;
    };
    for (const Row& row : {Row{2340, 1080, "design"}, Row{1920, 1080, "design"}, Row{1152, 720, "narrow"},
                           Row{800, 600, "narrow"}, Row{720, 1280, "tall"}, Row{600, 1000, "tall"}}) {
        SCOPED_TRACE(std::to_string(int(row.screenW)) + "x" + std::to_string(int(row.screenH)));
        // The game area: 670 high in landscape, 870 wide in portrait.
        ChamGameEnd::Placement placement;
        placement.overlay = stage;
        placement.screenWidth = row.screenW;
        placement.screenHeight = row.screenH;
        const bool tall = row.screenW / row.screenH < 870.0 / 670;
        placement.gameWidth = tall ? 870 : 670 * row.screenW / row.screenH;
        placement.gameHeight = tall ? 870 * row.screenH / row.screenW : 670;
        ChamGameEnd mascot(placement);
        mascot.show();
        ASSERT_TRUE(mascot.clip());
        anim::MovieClip* view = mascot.clip()->clip("view");
        ASSERT_TRUE(view);
        const int worried = view->getFrameByLabel("worried");
        for (int i = 0; i < 600 && view->currentFrame() < worried; ++i) run(1.0 / 60);
        ASSERT_GE(view->currentFrame(), worried) << "it did not come in";
        const display::Rectangle drawn = view->getBounds(stage.get());
        EXPECT_GE(drawn.x, -0.5) << "off the left edge";
        EXPECT_LE(drawn.right(), placement.gameWidth + 0.5) << "off the right edge";
        EXPECT_NEAR(drawn.bottom(), placement.gameHeight, drawn.height * 0.02) << "not on the bottom edge";
        const double designScale = 670 / 1080.0;
        const double scale = mascot.clip()->scaleX();
        if (std::string(row.where) == "design") {
            EXPECT_NEAR(mascot.clip()->x(),
                        ChamGameEnd::xFor(placement.gameWidth, 670, row.screenW, row.screenH), 1e-3);
            EXPECT_NEAR(scale, designScale, 1e-6);
        } else if (std::string(row.where) == "tall") {
            EXPECT_NEAR(drawn.x, 0, 0.5) << "at the left edge";
            EXPECT_NEAR(scale, designScale, 1e-6) << "at the design's size";
            EXPECT_GE(drawn.y, (placement.gameHeight - 670) / 2 + 670) << "its top below the dialogs' band";
        } else {
            // Its right edge where the design's place puts it.
            const display::Rectangle rest = view->getBounds(mascot.clip().get());
            const double designRight = ChamGameEnd::xFor(placement.gameWidth, 670, row.screenW, row.screenH) +
                                       rest.right() * designScale;
            EXPECT_NEAR(drawn.right(), designRight, 0.5);
            EXPECT_NEAR(drawn.x, 0, 0.5) << "at the left edge";
            EXPECT_LT(scale, designScale) << "made smaller";
        }
        mascot.destroy();
    }
}
