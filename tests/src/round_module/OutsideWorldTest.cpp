#include <gtest/gtest.h>

#include "ModuleFixture.h"
#include "configuration/IslandsStorage.h"
#include "game_management/module/GameEndController.h"
#include "game_management/module/GameExternalWorldService.h"

using namespace round_test;

namespace {
std::shared_ptr<GameExternalWorldService> worldOf(ModuleRound& round) {
    return round.facade->context()->injector().getInstance<GameExternalWorldService>();
}
void pressBack(ModuleRound& round) {
    runtime::Event key(ApplicationEvents::KEY_DOWN, false, false, ApplicationEvents::BACK_KEY);
    round.application.dispatchEvent(key);
}
}  // namespace

TEST(GameExternalWorldService, TheBackKeyAsksToLeaveOnlyWhenLeavingIsOpen) {
    struct Row {
        const char* name;
        std::function<void(ModuleRound&)> arrange;
        bool asks;
    };
    const std::vector<Row> rows = {
        {"playing", [](ModuleRound&) {}, true},
        {"HUD hidden", [](ModuleRound& r) {
             for (auto& v : r.facade->gameLayer()->views())
                 if (auto hud = std::dynamic_pointer_cast<StandInHUDView>(v)) hud->visible = false;
         }, false},
        {"model paused", [](ModuleRound& r) { r.model()->pause(); }, false},
        {"exit closed by an animation", [](ModuleRound& r) { worldOf(r)->setExitAvailable(false); }, false},
        {"common HUD offers no exit", [](ModuleRound& r) { r.hud.exit = false; }, false},
        {"a dialog is current", [](ModuleRound& r) { r.layers.showDialog(std::make_shared<GameDialog>("SettingsDialog")); }, false},
    };
    for (const Row& row : rows) {
        ModuleRound round;
        round.startRound();
        row.arrange(round);
        const size_t before = round.layers.history().size();
        pressBack(round);
        pressBack(round);
        size_t exits = 0;
        for (size_t i = before; i < round.layers.history().size(); ++i)
            exits += round.layers.history()[i]->isKind(GameDialog::EXIT_GAME);
        EXPECT_EQ(exits, row.asks ? 1u : 0u) << row.name;
    }
}

TEST(GameExternalWorldService, DialogsPauseTheRoundAndClosingExitHidesItsDialog) {
    ModuleRound round;
    round.startRound();
    auto model = round.model();
    round.layers.showDialog(std::make_shared<GameDialog>("SettingsDialog"));
    EXPECT_TRUE(model->isPaused());
    round.layers.hideDialog();
    EXPECT_FALSE(model->isPaused());

    NotificationCenter::post(CommonHUDNotifications::EXIT_GAME_CLICKED);
    ASSERT_TRUE(round.layers.currentDialog() && round.layers.currentDialog()->isKind(GameDialog::EXIT_GAME));
    worldOf(round)->setExitAvailable(false);
    EXPECT_EQ(round.layers.currentDialog(), nullptr);
    EXPECT_FALSE(model->isPaused());
}

TEST(GameExternalWorldService, NoTurnsOfferComesHalfASecondLaterAndPlayOnClosesIt) {
    ModuleRound round;
    round.startRound();
    auto world = worldOf(round);
    world->showNoTurnsDialog(3, Price(40), std::nullopt);
    round.clock.advance(499);
    round.timers.update();
    EXPECT_EQ(round.layers.currentDialog(), nullptr);
    round.clock.advance(1);
    round.timers.update();
    auto offer = round.layers.currentDialog();
    ASSERT_TRUE(offer && offer->isKind(GameDialog::NO_TURNS));
    EXPECT_EQ(offer->content["cardsLeft"], 3);
    EXPECT_EQ(offer->content["price"], 40);
    // A second offer refreshes the open dialog.
    world->showNoTurnsDialog(2, Price(60), std::nullopt);
    round.clock.advance(500);
    round.timers.update();
    EXPECT_EQ(round.layers.shownDialogs().size(), 1u);
    EXPECT_EQ(offer->content["price"], 60);

    round.traceBus();
    offer->press("playOn");
    EXPECT_NE(std::find(round.trace.begin(), round.trace.end(), GameHUDEvent::PLAY_ON_CLICKED), round.trace.end());
    world->playOn();
    EXPECT_EQ(round.layers.currentDialog(), nullptr);
    EXPECT_EQ(world->endController()->noTurnsDialog(), nullptr);
}

TEST(GameExternalWorldService, PlayOnHidesItsOwnOfferNotTheDialogAboveIt) {
    ModuleRound round;
    round.startRound();
    auto world = worldOf(round);
    world->showNoTurnsDialog(3, Price(40), std::nullopt);
    round.clock.advance(500);
    round.timers.update();
    auto offer = round.layers.currentDialog();
    ASSERT_TRUE(offer && offer->isKind(GameDialog::NO_TURNS));
    auto above = std::make_shared<GameDialog>("SettingsDialog");
    round.layers.showDialog(above, false, true);
    world->playOn();
    EXPECT_EQ(round.layers.currentDialog(), above) << "the dialog above stays";
    ASSERT_EQ(round.layers.shownDialogs().size(), 1u);
    EXPECT_EQ(world->endController()->noTurnsDialog(), nullptr);
}

namespace {
class RetryDialogController : public IStartLevelDialogController {
public:
    void setLevel(const std::shared_ptr<LevelPreviewData>&, const LevelStars& stars, const LevelId& id) override {
        this->stars = stars;
        levelId = id;
    }
    std::shared_ptr<GameDialog> getDialog(bool retry) override {
        this->retry = retry;
        return dialog = std::make_shared<GameDialog>(GameDialog::START_LEVEL);
    }
    void setCloseHandler(CloseHandler h) override { close = std::move(h); }
    void setBeforePlay(BeforePlay h) override { beforePlay = std::move(h); }
    LevelStars stars;
    LevelId levelId;
    bool retry = false;
    std::shared_ptr<GameDialog> dialog;
    CloseHandler close;
    BeforePlay beforePlay;
};

struct EndOfRound {
    runtime::ManualClock clock;
    Player player;
    StackLayerManager layers;
    RetryDialogController retryDialog;
    std::shared_ptr<StillGameEndCharacter> character;
    GameModuleServices services;
    std::vector<std::tuple<bool, bool, bool, bool>> confirmed;  // won, retry, next, share
    std::unique_ptr<GameEndController> controller;
    explicit EndOfRound(const LevelId& id) {
        services.player = &player;
        services.layerManager = &layers;
        services.hubInitialised = true;
        services.startLevelDialog = &retryDialog;
        services.makeGameEndCharacter = [this] { return character = std::make_shared<StillGameEndCharacter>(); };
        controller = std::make_unique<GameEndController>(id, services);
    }
    GameEndController::EndHandler handler() {
        return [this](const GameFinishInfo& info, bool retry, bool next, bool share) {
            confirmed.emplace_back(info.won, retry, next, share);
        };
    }
};
}  // namespace

namespace {
struct CountingAnalytics : IAnalytics {
    void onLevelPassed(const LevelId&, uint32_t score) override { scores.push_back(score); }
    std::vector<uint32_t> scores;
};
struct TotemAt : ITotemController {
    explicit TotemAt(LevelId id) : id(id) {}
    bool isTotemLevel(const LevelId& levelId) const override { return levelId == id; }
    LevelId id;
};
}  // namespace

TEST(GameEndController, AWonRoundIsRecordedAndConfirmedAtOnce) {
    struct Row {
        const char* name;
        LevelId level;
        LevelId totem;
        bool next;
        bool analytics;
    };
    // The player stands on 1-1; the catalogue is empty, so the next level is the following number.
    const std::vector<Row> rows = {
        {"current level, totem next", LevelId(1, 1), LevelId(1, 2), true, true},
        {"current level", LevelId(1, 1), LevelId(3, 3), false, true},
        {"replayed level", LevelId(1, 3), LevelId(1, 4), true, false},
    };
    for (const Row& row : rows) {
        EndOfRound end(row.level);
        CountingAnalytics analytics;
        TotemAt totem(row.totem);
        end.services.analytics = &analytics;
        end.services.totem = &totem;
        // A level played before holds its first star (recording it moves a current level on).
        if (!row.analytics) end.player.progress().updateLevelScore(row.level, 100, LevelStars::createFromMask(1));
        GameFinishInfo info;
        info.won = true;
        info.totalScore = 900;
        info.levelStars = LevelStars::createFromMask(2);
        end.controller->showGameEnd(info, end.handler());
        EXPECT_EQ(end.confirmed, (std::vector<std::tuple<bool, bool, bool, bool>>{{true, false, row.next, false}}))
            << row.name;
        EXPECT_EQ(analytics.scores, row.analytics ? std::vector<uint32_t>{900} : std::vector<uint32_t>{}) << row.name;
        EXPECT_EQ(end.player.progress().levelStars(row.level).mask(), row.analytics ? 2u : 3u) << "stars merged";
        EXPECT_EQ(end.player.progress().levelScore(row.level), 900u);
    }
}

TEST(GameEndController, ALostRoundOffersARetryWithTheStarsFromBefore) {
    EndOfRound end(LevelId(1, 3));
    end.player.progress().updateLevelScore(LevelId(1, 3), 100, LevelStars::createFromMask(1));
    GameFinishInfo info;
    info.won = false;
    info.levelStars = LevelStars::createFromMask(7);
    end.controller->showGameEnd(info, end.handler());
    EXPECT_TRUE(end.retryDialog.retry);
    EXPECT_EQ(end.retryDialog.stars.mask(), 1u);
    ASSERT_EQ(end.layers.currentDialog(), end.retryDialog.dialog);
    EXPECT_THROW(end.controller->showGameEnd(info, end.handler()), std::logic_error);
    ASSERT_TRUE(end.character && end.character->sad());
    end.character->show();

    // A dialog above the retry dialog hides the character; closing it brings the character back.
    end.layers.showDialog(std::make_shared<GameDialog>("SettingsDialog"), false, true);
    EXPECT_FALSE(end.character->shown());
    end.layers.hideDialog();
    EXPECT_TRUE(end.character->shown());

    EXPECT_TRUE(end.confirmed.empty());
    end.retryDialog.close();
    EXPECT_EQ(end.confirmed, (std::vector<std::tuple<bool, bool, bool, bool>>{{false, false, false, false}}));
    EXPECT_EQ(end.layers.currentDialog(), nullptr);
    EXPECT_EQ(end.player.progress().levelStars(LevelId(1, 3)).mask(), 1u) << "a lost round records nothing";
}

TEST(ValidateGameCommand, TheAdsBonusGoesAfterTheEndAnimationWhicheverComesFirst) {
    for (bool animationFirst : {false, true}) {
        ModuleRound round;
        round.startRound();
        round.model()->extraBonusCoins = 15;
        StandInHUDView* hud = nullptr;
        for (auto& v : round.facade->gameLayer()->views())
            if (auto h = std::dynamic_pointer_cast<StandInHUDView>(v)) hud = h.get();
        hud->endAnimationRunsByItself = false;
        round.playToTheEnd();
        ASSERT_TRUE(round.model()->won());
        ASSERT_TRUE(round.runUntil([&] { return !round.connection.sentWith("game", "end").empty(); }));
        if (animationFirst) round.send(GameViewEvent(GameViewEvent::END_ANIMATION_FINISHED));
        for (int i = 0; i < 5; ++i) round.frame();
        EXPECT_EQ(round.connection.sentWith("game", "win_game_bonus_coins_multiplier").size(), animationFirst ? 1u : 0u);
        EXPECT_EQ(round.notifications.has(MainLayerNotifications::LEVEL_END), animationFirst);
        if (!animationFirst) round.send(GameViewEvent(GameViewEvent::END_ANIMATION_FINISHED));
        ASSERT_TRUE(round.runUntil([&] { return round.notifications.has(MainLayerNotifications::LEVEL_END); }));
        auto bonus = round.connection.sentWith("game", "win_game_bonus_coins_multiplier");
        ASSERT_EQ(bonus.size(), 1u);
        EXPECT_EQ(bonus[0].data(), runtime::Json({{"coins", 15}, {"level", 3}, {"island", 1}}));
    }
}

namespace {
struct LessonLearning : PassedRoundLearning {
    bool secondLevelPassed = true;
    std::optional<std::string> lesson;
    std::vector<std::string> shown;
    bool isSecondLevelPassed() const override { return secondLevelPassed; }
    std::optional<std::string> specialCardLearningInLevel(const LevelId&, const std::vector<std::string>&) override {
        return lesson;
    }
    bool isSkipAvailable(const std::string&) const override { return false; }
    void specialCardLearningShown(const std::string& type) override { shown.push_back(type); }
};
}  // namespace

TEST(GameFacade, LessonsAndTheStreakMeterAtTheStart) {
    struct Row {
        const char* name;
        LevelId level;
        bool secondLevelPassed;
        std::optional<std::string> lesson;
        bool hidesStreakMeter;
    };
    const std::vector<Row> rows = {
        {"tutorial passed", LevelId(1, 5), true, std::nullopt, false},
        {"tutorial not passed", LevelId(1, 5), false, std::nullopt, true},
        {"the streak level of the tutorial", LevelId(1, 2), false, std::nullopt, false},
        {"a special card to teach", LevelId(1, 5), true, std::string("BonusGoldenCard"), false},
    };
    for (const Row& row : rows) {
        ModuleRound round;
        LessonLearning learning;
        learning.secondLevelPassed = row.secondLevelPassed;
        learning.lesson = row.lesson;
        round.services.learning = &learning;
        runtime::Json lessonShown;
        bool streakHidden = false;
        auto& bus = round.facade->context()->dispatcher();
        bus.addEventListener(ExternalEvent::HIDE_STREAK_METER, [&](runtime::Event&) { streakHidden = true; });
        bus.addEventListener(GameOverlayEvent::SHOW_SPECIAL_CARD_LEARNING, [&](runtime::Event& e) {
            lessonShown = std::any_cast<runtime::Json>(e.data());
        });
        round.startRound(row.level);
        EXPECT_EQ(streakHidden, row.hidesStreakMeter) << row.name;
        // The round starts after the lesson, or at once without one.
        ASSERT_TRUE(round.model()) << row.name;
        EXPECT_EQ(round.model()->actionsLog().front()["action_name"], "GameStartAction") << row.name;
        if (row.lesson) {
            EXPECT_EQ(lessonShown, runtime::Json({{"cardType", *row.lesson}, {"couldSkip", false}}));
            EXPECT_EQ(learning.shown, std::vector<std::string>{*row.lesson});
        } else {
            EXPECT_TRUE(lessonShown.is_null()) << row.name;
        }
    }
}
