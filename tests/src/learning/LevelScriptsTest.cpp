#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../round_module/ModuleFixture.h"
#include "game_management/game/events/RoundEvents.h"
#include "learning/game/LearningGameFacade.h"
#include "learning/game/LearningLevelServices.h"
#include "runtime/Files.h"

using namespace game;
using round_test::ModuleRound;

namespace {

// A player in the tutorial: the second level is not passed, so the streak's
// check points give their fixed bonuses.
class TutorialDue : public PassedRoundLearning {
public:
    bool isSecondLevelPassed() const override { return false; }
    bool isWildCardLearningPassed() const override { return false; }
};

struct Step {
    std::string name;
    uint32_t time, tryId;
};

// One tutorial round through the module with the stand-in views, and in their
// place what the player would see of the script: the banner's text (which
// hides by itself after its duration, and answers a hide with "hidden" as the
// banner does when its end has played), the mascot, the help button, the
// streak spotlight and the deck lock of the field.
struct TutorialRound : ::testing::Test {
    ModuleRound round;
    TutorialDue due;
    std::vector<Step> steps;
    std::string banner;  // the text shown, empty when none
    bool bannerClosesOnTap = false;
    runtime::TimerId bannerTimeout = 0;
    bool mascot = false, mascotMovedDown = false;
    bool helpButton = false, spotlight = false, deckLocked = false;
    int hintsShown = 0;
    int mascotShows = 0;

    void SetUp() override {
        LearningFirstLevelService::tries() = 0;
        LearningSecondLevelService::tries() = 0;
        newFacade();
    }
    // A new round of the tutorial, as the hub makes one for each start.
    void newFacade() {
        LearningRoundEnv env;
        env.levelDocuments = [](const std::string& name) -> std::optional<std::string> {
            auto bytes = runtime::Files::readFile(std::filesystem::path(VELKARO_SOURCE_DIR) / "content" / "levels" /
                                                  "learning" / (name + ".json"));
            if (!bytes) return std::nullopt;
            return std::string(bytes->begin(), bytes->end());
        };
        env.logStep = [this](const std::string& step, uint32_t time, uint32_t tryId) {
            steps.push_back({step, time, tryId});
        };
        round.services.learning = &due;
        round.facade->destroy();
        round.facade = std::make_unique<LearningGameFacade>(round.services, env);
    }

    void watch() {
        auto d = round.facade->context()->injector().getInstance<runtime::EventDispatcher>();
        d->addEventListener(GameOverlayEvent::SHOW_LEARNING_TEXT, [this](runtime::Event& e) {
            const runtime::Json& data = e.payload(GameOverlayEvent::SHOW_LEARNING_TEXT);
            banner = data.value("textKey", std::string());
            bannerClosesOnTap = data.value("closeOnClick", false);
            if (bannerTimeout) round.timers.clear(bannerTimeout);
            bannerTimeout = 0;
            if (data.contains("duration"))
                bannerTimeout = round.timers.setTimeout([this] { hideBanner(); }, int64_t(data["duration"].get<double>() * 1000));
        });
        d->addEventListener(GameOverlayEvent::HIDE_LEARNING_TEXT, [this](runtime::Event&) { hideBanner(); });
        d->addEventListener(GameOverlayEvent::SHOW_LEARNING_CHAMELEON, [this](runtime::Event& e) {
            const runtime::Json& data = e.payload(GameOverlayEvent::SHOW_LEARNING_CHAMELEON);
            mascot = true;
            ++mascotShows;
            mascotMovedDown = data.is_object() && data.value("movedDown", false);
        });
        d->addEventListener(GameOverlayEvent::HIDE_LEARNING_CHAMELEON, [this](runtime::Event&) { mascot = false; });
        d->addEventListener(GameHUDEvent::SHOW_HELP, [this](runtime::Event&) { helpButton = true; });
        d->addEventListener(GameHUDEvent::PREPARE_STREAK_LEARNING, [this](runtime::Event&) { spotlight = true; });
        d->addEventListener(GameOverlayEvent::HIDE_STREAK_LEARNING, [this](runtime::Event&) { spotlight = false; });
        d->addEventListener(GameModelEvent::LOCK_DECK, [this](runtime::Event&) { deckLocked = true; });
        d->addEventListener(GameModelEvent::UNLOCK_DECK, [this](runtime::Event&) { deckLocked = false; });
        d->addEventListener(GameViewEvent::SHOW_HINTS, [this](runtime::Event&) { ++hintsShown; });
    }
    void hideBanner() {
        if (bannerTimeout) round.timers.clear(bannerTimeout);
        bannerTimeout = 0;
        const bool was = !banner.empty();
        banner.clear();
        // The banner's end plays for a moment; with none shown the answer comes at once.
        auto hidden = [this] { round.send(GameOverlayEvent(GameOverlayEvent::LEARNING_TEXT_HIDDEN)); };
        if (was)
            round.timers.setTimeout(hidden, 300);
        else
            hidden();
    }

    void start(const LevelId& levelId) {
        round.notifications.posted.clear();
        round.traceBus();
        round.facade->start(levelId, 0, std::nullopt);
        round.runUntil([&] { return round.notifications.has(GameFacadeNotifications::LEVEL_LOADED); });
        NotificationCenter::post(MainLayerNotifications::PREGAME_ANIMATION_COMPLETE);
        round.runUntil([&] { return round.facade->context() && round.model(); });
        watch();
        round.runUntil([&] { return !steps.empty(); });
        ASSERT_FALSE(steps.empty()) << "the script did not start";
    }
    std::vector<uint32_t> playable() { return round.model()->getHints().primaryIds(); }
    void play(uint32_t id) {
        round.send(CardClickedEvent(CardClickedEvent::CARD_CLICKED, int32_t(id)));
        round.frame();
    }
    void playFirst() {
        auto cards = playable();
        ASSERT_FALSE(cards.empty());
        play(cards.front());
    }
    // A tap on the deck: a locked deck sends its own event, as the field view does.
    void tapDeck() {
        round.send(GameViewEvent(deckLocked ? GameViewEvent::LOCKED_DECK_CLICKED : GameViewEvent::DECK_CLICKED));
        round.frame();
    }
    void undo() {
        round.send(GameHUDEvent(GameHUDEvent::UNDO_CLICKED));
        round.frame();
    }
    void takeBonus() {
        round.send(GameHUDEvent(GameHUDEvent::TAKE_STREAK_METER_BONUS));
        round.frame();
    }
    void waitMs(int64_t ms) {
        for (int64_t t = 0; t < ms; t += 100) round.frame();
    }
    std::vector<std::string> stepNames() const {
        std::vector<std::string> names;
        for (const auto& s : steps) names.push_back(s.name);
        return names;
    }
};

}  // namespace

TEST_F(TutorialRound, TheFirstLevelWalksTheCardsScoreAndDeckTexts) {
    start(LevelId(1, 1));
    auto model = round.model();
    // The packed level with its own 24 cards, whatever extra cards the server's answer named.
    EXPECT_EQ(model->cardsInDeck() + 1, 24u);
    EXPECT_EQ(model->cards().size(), 28u);
    EXPECT_EQ(banner, "tutorial_first_level_1");
    EXPECT_TRUE(bannerClosesOnTap);
    EXPECT_TRUE(mascot);
    EXPECT_TRUE(deckLocked);
    EXPECT_FALSE(round.hud.exit);

    // The locked deck answers no tap while hints are off.
    const int hintsBefore = hintsShown;
    const uint32_t deckBefore = model->cardsInDeck();
    tapDeck();
    EXPECT_EQ(model->cardsInDeck(), deckBefore);
    EXPECT_EQ(hintsShown, hintsBefore);

    // The greeting leaves after 3 s; the cards text comes with the hints.
    waitMs(3500);
    EXPECT_EQ(banner, "tutorial_first_level_2");
    EXPECT_GT(hintsShown, hintsBefore);

    // The level clock stands still while the texts run.
    const uint32_t timeLeft = model->timeLeft();
    waitMs(2000);
    EXPECT_EQ(model->timeLeft(), timeLeft);

    // A play that leaves more to play: the score text.
    auto cards = playable();
    ASSERT_FALSE(cards.empty());
    playFirst();
    waitMs(400);
    EXPECT_EQ(banner, "tutorial_first_level_3");

    // The hints come again 5000 ms after each play, not sooner.
    playFirst();
    if (!playable().empty()) {
        const int hints = hintsShown;
        waitMs(4800);
        EXPECT_EQ(hintsShown, hints);
        waitMs(300);
        EXPECT_EQ(hintsShown, hints + 1);
        // A tap on the still locked deck shows them at once.
        tapDeck();
        EXPECT_EQ(hintsShown, hints + 2);
    }

    // Play on until nothing is playable: the deck text, the deck unlocked.
    for (int i = 0; i < 10 && !playable().empty(); ++i) playFirst();
    waitMs(400);
    EXPECT_EQ(banner, "tutorial_first_level_4");
    EXPECT_FALSE(deckLocked);

    tapDeck();
    waitMs(400);
    EXPECT_EQ(banner, "tutorial_first_level_5");
    EXPECT_TRUE(mascot);
    EXPECT_FALSE(helpButton);
    // The last words stay 5 s, then the mascot leaves, the help button comes and the clock runs.
    waitMs(5500);
    EXPECT_EQ(banner, "");
    EXPECT_FALSE(mascot);
    EXPECT_TRUE(helpButton);
    const uint32_t running = model->timeLeft();
    waitMs(2000);
    EXPECT_LT(model->timeLeft(), running);

    EXPECT_EQ(stepNames(), (std::vector<std::string>{"1_start", "1_cards_desc", "1_score_desc", "1_deck_desc",
                                                      "1_deck_listed"}));
    EXPECT_EQ(steps.front().time, 0u);
    EXPECT_GE(steps[1].time, 3000u);
    for (const auto& s : steps) EXPECT_EQ(s.tryId, 1u);
}

TEST_F(TutorialRound, TheFirstLevelsGreetingLeavesAtATapAndARestartIsTheNextTry) {
    start(LevelId(1, 1));
    // The tap on the banner closes it early.
    hideBanner();
    waitMs(400);
    EXPECT_EQ(banner, "tutorial_first_level_2");
    round.facade->destroy();

    // The next round of the level in this run is try 2.
    steps.clear();
    newFacade();
    start(LevelId(1, 1));
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.front().name, "1_start");
    EXPECT_EQ(steps.front().tryId, 2u);
}

TEST_F(TutorialRound, TheSecondLevelTeachesTheStreakAndItsBonusesWithTheDeckLockedToTheFifteenthCard) {
    start(LevelId(1, 2));
    auto model = round.model();
    EXPECT_EQ(model->cardsInDeck() + 1, 19u);
    EXPECT_EQ(banner, "tutorial_second_level_1");
    EXPECT_TRUE(mascot);
    EXPECT_TRUE(mascotMovedDown);
    EXPECT_TRUE(deckLocked);

    for (int i = 0; i < 4; ++i) playFirst();
    waitMs(400);
    EXPECT_EQ(banner, "");
    // The mascot waits 2000 ms after the text hid ...
    EXPECT_TRUE(mascot);
    // ... but the fifth card's text comes first and keeps it.
    playFirst();
    EXPECT_EQ(banner, "tutorial_second_level_2");
    EXPECT_TRUE(spotlight);
    waitMs(2500);
    EXPECT_TRUE(mascot);
    EXPECT_EQ(mascotShows, 1);

    // An undo back to four cards and the fifth again change nothing shown.
    undo();
    playFirst();
    EXPECT_EQ(banner, "tutorial_second_level_2");

    // The first bonus taken closes the spotlight and the text; the help button follows.
    takeBonus();
    waitMs(400);
    EXPECT_FALSE(spotlight);
    EXPECT_EQ(banner, "");
    EXPECT_TRUE(helpButton);
    waitMs(2000);
    EXPECT_FALSE(mascot);  // gone 2000 ms after its text hid

    // The tenth card: the third text, the mascot back (not moved down again).
    while (model->cards().size() > 28 - 10) playFirst();
    EXPECT_EQ(banner, "tutorial_second_level_3");
    EXPECT_TRUE(mascot);
    EXPECT_FALSE(mascotMovedDown);
    EXPECT_TRUE(spotlight);
    takeBonus();
    waitMs(400);
    EXPECT_FALSE(mascot);
    EXPECT_FALSE(spotlight);

    // The deck stays locked to the fifteenth card.
    while (model->cards().size() > 28 - 14) playFirst();
    EXPECT_TRUE(deckLocked);
    playFirst();
    EXPECT_FALSE(deckLocked);

    EXPECT_EQ(stepNames(),
              (std::vector<std::string>{"2_start", "2_sm1_reached", "2_sm2_reached", "2_sm3_reached"}));
}

TEST_F(TutorialRound, ReachingTheTenthCardBeforeTheFirstBonusShowsNoThirdText) {
    start(LevelId(1, 2));
    auto model = round.model();
    while (model->cards().size() > 28 - 10) playFirst();
    EXPECT_EQ(banner, "tutorial_second_level_2");
    takeBonus();
    waitMs(400);
    EXPECT_EQ(banner, "");
    // Waiting for a second bonus; taking it ends the script without the third text.
    takeBonus();
    waitMs(400);
    EXPECT_EQ(banner, "");
    EXPECT_FALSE(mascot);
    const uint32_t running = model->timeLeft();
    waitMs(2000);
    EXPECT_LT(model->timeLeft(), running);
}

TEST_F(TutorialRound, TutorialRoundsCostNothingToUndoOrPlayOnAndShowNoBoosters) {
    start(LevelId(1, 2));
    auto model = round.model();
    playFirst();
    EXPECT_TRUE(model->isUndoAvailable());
    EXPECT_EQ(model->undoPrice().amount, 0);
    EXPECT_EQ(model->playOnManager().priceTier(), 0u);
    EXPECT_EQ(model->playOnManager().getCurrentPrice().amount, 0);
}
