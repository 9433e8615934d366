/*
 * Builds an mvc context with the round's configuration but no facade, then checks which command
 * each event on the round bus starts and in which order teardown takes things apart. Commands are
 * recognised by the lines they leave in the console log, so the first test installs its own log
 * output and reads the names back. For teardown, a probe mediator and a probe parallax note what
 * is still mapped at the moment their destroy() runs. Both probes write through one file-level
 * pointer, which has to be set before the context is destroyed and cleared before the vector
 * behind it goes away.
 */
#include <gtest/gtest.h>

#include <map>

#include "core/logger/IConsoleLogOutput.h"
#include "core/logger/Log.h"
#include "game_management/game/events/RoundEvents.h"
#include "game_management/game/model/GameModel.h"
#include "game_management/game/model/GamePlayerBudget.h"
#include "game_management/module/ContextRoundBus.h"
#include "game_management/module/GameContextConfig.h"
#include "game_management/module/GameModuleServices.h"
#include "game_management/module/outside/OutsideServices.h"
#include "game_management/module/standin/StandInGameLayer.h"
#include "game_management/module/standin/StandInViews.h"
#include "mvc/Context.h"
#include "player/Player.h"
#include "ModuleFixture.h"

using namespace game;

namespace {

// Keeps the names of the commands as they run.
class CommandLog : public IConsoleLogOutput {
public:
    void logError(const std::string&, const std::string&) override {}
    void logWarn(const std::string&, const std::string&) override {}
    void logDebug(const std::string&, const std::string&) override {}
    // Keeps everything after the mark to the end of the line: "Execute: game::PauseCommand" has a
    // 15-character mark and adds "PauseCommand". Lines without the mark are dropped, so other info
    // output does not disturb the comparison.
    void logInfo(const std::string& line, const std::string&) override {
        const std::string mark = "Execute: game::";
        if (auto at = line.find(mark); at != std::string::npos) ran.push_back(line.substr(at + mark.size()));
    }
    // Names in the order they were logged; the test clears it before each dispatch so that names
    // from one row cannot pass for another's.
    std::vector<std::string> ran;
};

// Where the probes write their teardown lines. It does not own the vector, and while it is null
// the probes stay silent, which is the case in the command table test.
std::vector<std::string>* teardown = nullptr;

class ProbeView : public mvc::IView {};
class ProbeMediator : public mvc::Mediator {
public:
    // The command map is fetched here and held by shared pointer, so destroy() can still question
    // it even if its mapping has already left the injector.
    explicit ProbeMediator(mvc::Injector& injector)
        : injector_(injector), commands_(injector.getInstance<mvc::EventCommandMap>()) {}
    // Records the state at the mediator's turn. One event type, CARD_CLICKED, stands as the sample
    // for the command mappings, and GameModel for the injected values.
    void destroy() override {
        if (teardown)
            teardown->push_back(std::string("mediator: commands ") + (commands_->hasCommandFor(CardClickedEvent::CARD_CLICKED) ? "mapped" : "gone") +
                                ", model " + (injector_.hasMapping<GameModel>() ? "mapped" : "gone"));
    }

private:
    mvc::Injector& injector_;
    std::shared_ptr<mvc::EventCommandMap> commands_;
};

class ProbeParallax : public ICardsParallax {
public:
    explicit ProbeParallax(mvc::Context& context) : context_(context) {}
    void setLayersConfig(const CardsParallaxLayers& c) override { config = c; }
    // A mediator count of 0 here proves the mediators went first, and a missing GamePlayerBudget
    // mapping proves the injections were already removed.
    void destroy() override {
        if (teardown)
            teardown->push_back(std::string("parallax: mediators ") + std::to_string(context_.mediatorMap().mediatorCount()) +
                                ", budget " + (context_.injector().hasMapping<GamePlayerBudget>() ? "mapped" : "gone"));
    }
    // The last layer settings received, kept so the test can compare them with the expected
    // numbers.
    CardsParallaxLayers config;

private:
    mvc::Context& context_;
};

class ProbeConfig : public GameContextConfig {
public:
    using GameContextConfig::GameContextConfig;

protected:
    // The base mappings must stay, because the teardown test counts one mediator for each of the
    // three views on the layer; the probe is added on top of them.
    void mapMediators() override {
        GameContextConfig::mapMediators();
        mediatorMap_->map<ProbeView, ProbeMediator>();
    }
};

// A context configured as a round's, without the facade.
struct ConfiguredContext {
    // Member order matters. The timers are built from the clock, and since members are destroyed
    // in reverse, the context goes before the services, player, timers and clock it was given as
    // plain pointers.
    runtime::ManualClock clock{0};
    runtime::Timers timers{clock};
    runtime::SeededRandom random{3};
    Player player;
    GameModuleServices services;
    mvc::Context context;
    std::shared_ptr<StandInGameLayer> layer = std::make_shared<StandInGameLayer>();
    // Stays null unless the factory set in the constructor is called.
    std::shared_ptr<ProbeParallax> parallax;

    explicit ConfiguredContext(bool withParallax) {
        services.clock = &clock;
        services.timers = &timers;
        services.random = &random;
        services.player = &player;
        // The factory stores the new parallax in the field and returns that same object, so a test
        // can compare the injected pointer with it. The lambda captures this, so a
        // ConfiguredContext must stay where it was built.
        if (withParallax)
            services.makeCardsParallax = [this] { return parallax = std::make_shared<ProbeParallax>(context); };
        // Aliasing an empty shared pointer gives a pointer with no owner: the injector can hand
        // out the services, but releasing it never deletes the member.
        context.injector().mapValue<GameModuleServices>(
            std::shared_ptr<GameModuleServices>(std::shared_ptr<GameModuleServices>(), &services));
        layer->addView(std::make_shared<StandInFieldView>());
        layer->addView(std::make_shared<StandInHUDView>());
        layer->addView(std::make_shared<ProbeView>());
        context.configure<ProbeConfig>();
        context.setContextView(layer);
        // Sends the DESTROY event on the bus while the injector can still resolve it. The teardown
        // test calls only context.destroy(), so its DESTROY event comes from this hook.
        context.beforeDestroying([this] {
            ExternalEvent destroy(ExternalEvent::DESTROY);
            context.injector().getInstance<IRoundBus>()->dispatch(destroy);
        });
        context.initialize();
    }
    IRoundBus& bus() { return *context.injector().getInstance<IRoundBus>(); }
};

}  // namespace

// All rows run against one context in the order listed, so state left by one command is what the
// next one meets. DESTROY has to be the last row, because no command runs after it.
TEST(GameContextConfig, EveryRowOfTheTableReachesItsCommand) {
    ConfiguredContext round(false);
    auto log = std::make_shared<CommandLog>();
    Log::consoleOutput(log);
    auto level = std::make_shared<LevelData>(LevelData::fromText(round_test::easyLevel()));

    using E = std::shared_ptr<runtime::Event>;
    struct Row {
        E event;
        std::string command;
    };
    // Several events may lead to one command: PAUSE_GAME and UNPAUSE_GAME both expect
    // PauseCommand. The 40 rows therefore name only 36 different commands.
    const std::vector<Row> rows = {
        {std::make_shared<LevelReceivedEvent>(LevelReceivedEvent::LEVEL_RECEIVED, std::make_shared<const RoundSetup>(RoundSetup::of(level, LevelId(1, 3)))), "PrepareLevelCommand"},
        {std::make_shared<GameViewEvent>(GameViewEvent::FIELD_PREPARED), "GameReadyCommand"},
        {std::make_shared<ExternalEvent>(ExternalEvent::INIT_BACKGROUND), "InitGameBackgroundCommand"},
        {std::make_shared<GameBackgroundViewEvent>(StarlingGameBackgroundViewEvent::BACKGROUND_INITED), "BackgroundInitedCommand"},
        {std::make_shared<ExternalEvent>(ExternalEvent::START_ANIMATION), "StartAnimationCommand"},
        {std::make_shared<GameBackgroundViewEvent>(StarlingGameBackgroundViewEvent::START_ANIMATION_FINISHED), "StartAnimationFinishedCommand"},
        {std::make_shared<GameViewEvent>(GameViewEvent::START_ANIMATION_FINISHED), "StartGameCommand"},
        {std::make_shared<GameHUDEvent>(GameHUDEvent::APPLY_BOOSTERS, runtime::Json{{"boosters", runtime::Json::array()}}), "ApplyActiveBoostersCommand"},
        {std::make_shared<CardClickedEvent>(CardClickedEvent::CARD_CLICKED, 1), "UseCardCommand"},
        {std::make_shared<GameViewEvent>(GameViewEvent::DECK_CLICKED), "OpenNextDeckCard"},
        {std::make_shared<GameViewEvent>(GameViewEvent::DECK_OPENED_CARD_CLICKED), "TryUseDeckOpenedCard"},
        {std::make_shared<GameViewEvent>(GameViewEvent::SHAKE_BACKGROUND), "StartBackgroundShakeAnimationCommand"},
        {std::make_shared<GameViewEvent>(GameViewEvent::LUCKY_CARD_GAINED), "ShowLuckyCardDialogCommand"},
        {std::make_shared<GameViewEvent>(GameViewEvent::SURPLUS_ANIMATION_SHOWN), "UpdateSurplusesScoreCountCommand"},
        {std::make_shared<GameViewEvent>(GameViewEvent::GOOD_GAME_BONUS_SHOWN), "UpdateGoodGameBonusCountCommand"},
        {std::make_shared<GameViewEvent>(GameViewEvent::CARD_ACTION_SHOWN, runtime::Json{{"id", 0}}), "UpdateUseCardScoreCountCommand"},
        {std::make_shared<GameCoinsUpdateEvent>(GameCoinsUpdateEvent::COINS_RECEIVED, 5), "AddCoinsCommand"},
        {std::make_shared<GameCoinsUpdateEvent>(GameCoinsUpdateEvent::COINS_REMOVED_BY_UNDO, 5), "AddCoinsCommand"},
        {std::make_shared<GameModelActionEvent>(GameModelActionEvent::ACTIONS_PERFORMED, ActionList{}), "GameActionPerformedCommand"},
        {std::make_shared<GameHUDEvent>(GameHUDEvent::SETTINGS_CLICKED), "ShowSettingsCommand"},
        {std::make_shared<GameHUDEvent>(GameHUDEvent::WILD_CARD_CLICKED), "UseWildCardCommand"},
        {std::make_shared<WildCardManagerEvent>(WildCardManagerEvent::PURCHASE_SUCCESS), "UseWildCardCommand"},
        {std::make_shared<GameHUDEvent>(GameHUDEvent::BOOSTER_CLICKED, runtime::Json{{"booster", "MagicEye"}}), "UseBoosterCommand"},
        {std::make_shared<GameHUDEvent>(GameHUDEvent::UNDO_CLICKED), "UndoCommand"},
        {std::make_shared<GameHUDEvent>(GameHUDEvent::HELP_CLICKED), "OpenHelpCommand"},
        {std::make_shared<GameHUDEvent>(GameHUDEvent::TAKE_STREAK_METER_BONUS), "TakeStreakBonusCommand"},
        {std::make_shared<GameOverlayEvent>(GameOverlayEvent::SPECIAL_CARD_LEARNING_HIDDEN), "SpecialCardLearningEndCommand"},
        {std::make_shared<GameOverlayEvent>(GameOverlayEvent::PREPARE_END_GAME_COINS), "PrepareEndGameCoinsAnimationCommand"},
        {std::make_shared<ExternalEvent>(ExternalEvent::PAUSE_GAME), "PauseCommand"},
        {std::make_shared<ExternalEvent>(ExternalEvent::UNPAUSE_GAME), "PauseCommand"},
        {std::make_shared<ExternalEvent>(ExternalEvent::FREE_UNDO), "FreeUndoCommand"},
        {std::make_shared<ExternalEvent>(ExternalEvent::FREE_ADD_CARDS), "FreeAddCardsCommand"},
        {std::make_shared<GameModelEvent>(GameModelEvent::NO_TURNS), "NoTurnsCommand"},
        {std::make_shared<GameHUDEvent>(GameHUDEvent::PLAY_ON_CLICKED, PlayOnBonusesPtr()), "PlayOnCommand"},
        {std::make_shared<GameHUDEvent>(GameHUDEvent::EXIT_CLICKED), "EndGameCommand"},
        {std::make_shared<GameModelEvent>(GameModelEvent::GAME_END), "GameEndCommand"},
        {std::make_shared<GameViewEvent>(GameViewEvent::GAME_COMPLETE), "ValidateGameCommand"},
        {std::make_shared<GameModelEvent>(GameModelEvent::FINISH_GAME), "FinishGameCommand"},
        {std::make_shared<GameModelEvent>(GameModelEvent::GAME_INVALID), "FinishGameCommand"},
        {std::make_shared<ExternalEvent>(ExternalEvent::DESTROY), "DestroyGameCommand"},
    };
    std::map<std::string, int> typesSeen;
    for (const Row& row : rows) {
        log->ran.clear();
        round.bus().dispatch(*row.event);
        // Stops the test when nothing ran, since front() on an empty vector is undefined.
        ASSERT_FALSE(log->ran.empty()) << row.event->type();
        // Only the first name is compared, so a command may set off further commands without
        // failing its row.
        EXPECT_EQ(log->ran.front(), row.command) << row.event->type();
        ++typesSeen[row.event->type()];
    }
    // Rows are counted by type string, so two events sharing one string would leave fewer than 40
    // entries. This also keeps the two START_ANIMATION_FINISHED constants, from different event
    // classes, distinct.
    EXPECT_EQ(typesSeen.size(), 40u) << "every mapped type once";

    // After the destroy event no command runs any more.
    log->ran.clear();
    // The same event type ran UseCardCommand earlier in the table, so silence now means its
    // mapping is gone and not that it never existed.
    round.bus().dispatch(*std::make_shared<CardClickedEvent>(CardClickedEvent::CARD_CLICKED, 2));
    EXPECT_TRUE(log->ran.empty());
    EXPECT_EQ(round.context.mediatorMap().mediatorCount(), 0u);
    // The log output is shared by the whole process; without this, later tests would go on writing
    // into this capture.
    Log::consoleOutput(nullptr);
}

TEST(GameContextConfig, TeardownGoesCommandsMediatorsInjectionsParallaxModel) {
    std::vector<std::string> order;
    teardown = &order;
    {
        ConfiguredContext round(true);
        // A filled pointer shows that the factory was called while the context was being set up.
        ASSERT_TRUE(round.parallax);
        EXPECT_EQ(round.parallax->config.layerDeltaX, 70);
        EXPECT_EQ(round.parallax->config.layerDeltaC, 0.8);
        EXPECT_EQ(round.parallax->config.layerZeroDeltaY, 45);
        EXPECT_EQ(round.context.injector().getInstance<ICardsParallax>(), round.parallax);
        auto model = round.context.injector().getInstance<GameModel>();
        // One each for the field, the HUD and the probe view.
        EXPECT_EQ(round.context.mediatorMap().mediatorCount(), 3u);
        round.context.destroy();
        // Comparing the whole vector checks order and number together: each probe is destroyed
        // exactly once, the mediator before the parallax.
        EXPECT_EQ(order, (std::vector<std::string>{"mediator: commands gone, model mapped",
                                                   "parallax: mediators 0, budget gone"}));
        EXPECT_FALSE(round.context.commandMap().hasCommandFor(ExternalEvent::DESTROY));
    }
    {
        // Without a parallax the type is mapped to none.
        ConfiguredContext round(false);
        EXPECT_TRUE(round.context.injector().hasMapping<ICardsParallax>());
        // An existing mapping that yields null lets code ask for the parallax and test the result,
        // instead of meeting an unmapped type.
        EXPECT_EQ(round.context.injector().getInstance<ICardsParallax>(), nullptr);
    }
    // Cleared only after both contexts are gone and before order itself is destroyed, so no probe
    // can write through a dangling pointer.
    teardown = nullptr;
}
