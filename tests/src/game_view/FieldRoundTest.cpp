// A round of a first-island level played to its end by taps through the
// display tree's hit test: the round module's facade and context with the
// level screen's views (the game layer, the real field view and its mediator;
// the scenery, HUD and overlay still the module's stand-ins). Pictures at
// chosen moments go to the build's screenshots folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "OverlayFixture.h"
#include "ViewFixture.h"
#include "backend/BackendGameProxy.h"
#include "backend/ScriptedBackendConnection.h"
#include "backend/crypto/NullableDataCryptographer.h"
#include "core/localization/BaseLocProvider.h"
#include "core/localization/Localization.h"
#include "core/notifications/NotificationCenter.h"
#include "core/notifications/NotificationObserver.h"
#include "core/utils/Random.h"
#include "configuration/Constants.h"
#include "configuration/PricesStorage.h"
#include "screen/layers/ResizeComponent.h"
#include "display/Bitmap.h"
#include "display/DisplayHost.h"
#include "display/TouchProcessor.h"
#include "game_management/game/core/bonuses/GameBonus.h"
#include "game_management/game/events/RoundEvents.h"
#include "game_management/game/model/GameModel.h"
#include "game_management/module/ContextRoundBus.h"
#include "game_management/module/GameFacade.h"
#include "game_management/module/GameModuleServices.h"
#include "game_management/module/outside/IGameLayer.h"
#include "game_management/module/outside/OutsideServices.h"
#include "game_management/module/outside/StackLayerManager.h"
#include "game_view/FieldSounds.h"
#include "game_view/field/EffectPools.h"
#include "game_view/field/FieldEventData.h"
#include "game_view/field/GameFieldCardsView.h"
#include "game_view/field/GameFieldDeckView.h"
#include "game_view/field/GameFieldMediator.h"
#include "game_view/field/GameFieldView.h"
#include "game_view/background/GameBackgroundDataStorage.h"
#include "game_view/layer/GameLayer.h"
#include "game_view/layer/GameViews.h"
#include "player/Player.h"
#include "runtime/Http.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

int lightness(uint32_t argb) { return ((argb >> 16) & 255) + ((argb >> 8) & 255) + (argb & 255); }
int red(uint32_t argb) { return (argb >> 16) & 255; }
int blue(uint32_t argb) { return argb & 255; }

// Records that the level end was posted and whether it was a win. It registers and unregisters
// under the same key, so the observer is gone from the centre before the object is.
class LevelEndLog : public NotificationObserver {
public:
    LevelEndLog() { NotificationCenter::addObserver(MainLayerNotifications::LEVEL_END, *this, "end"); }
    ~LevelEndLog() override { NotificationCenter::removeObserver(MainLayerNotifications::LEVEL_END, *this, "end"); }
    NotificationHandler notificationHandler(std::string_view) override {
        // The handler captures this object, so it may only run while the log lives. The pointer
        // form of any_cast gives null for another payload type; ended is then still set and won
        // stays as it was.
        return [this](const std::any& data) {
            ended = true;
            if (auto* d = std::any_cast<LevelEndData>(&data)) won = d->won;
        };
    }
    bool ended = false, won = false;
};

// Today's level files place their cards in absolute design units with the
// peak tops as layer 0; the field takes places relative to its middle with
// layer 0 on top. A file in the field's convention is served as it is.
std::string inFieldConvention(const std::string& text) {
    runtime::Json level = runtime::Json::parse(text);
    auto& cards = level["cards"];
    double sumX = 0;
    // Start values beyond any design coordinate, so the first card replaces both. They are used
    // only when there are cards.
    int minY = 1 << 30, maxY = -(1 << 30);
    for (const auto& c : cards) {
        sumX += c["x"].get<double>();
        minY = std::min(minY, c["y"].get<int>());
        maxY = std::max(maxY, c["y"].get<int>());
    }
    // The mean x tells the two conventions apart: cards spread around 435 are converted, cards
    // spread around 0 are left alone. The emptiness check comes first to avoid dividing by zero.
    if (!cards.empty() && sumX / double(cards.size()) > 200) {
        for (auto& c : cards) {
            // The shift puts the field's middle at 0: x 500 becomes 65, and with y from 100 to 300
            // the middle 200 is taken off, leaving -100 to 100.
            c["x"] = c["x"].get<int>() - 435;
            c["y"] = c["y"].get<int>() - (minY + maxY) / 2;
        }
        // Reads the shifted places, which keep their order. An id without a card counts as 0.
        auto yOf = [&](uint32_t id) {
            for (const auto& c : cards)
                if (c["id"].get<uint32_t>() == id) return c["y"].get<int>();
            return 0;
        };
        auto& layers = level["layers"];
        // The size and emptiness checks guard the front() calls that follow. Only the first card
        // of the first and last layers is compared: at y -100 against 100 the first layer holds
        // the peak tops, so the list is turned round and the bottom row comes first. Otherwise the
        // order is kept.
        if (layers.size() > 1 && !layers.front().empty() && !layers.back().empty() &&
            yOf(layers.front().front().get<uint32_t>()) < yOf(layers.back().front().get<uint32_t>())) {
            runtime::Json reversed = runtime::Json::array();
            for (auto it = layers.rbegin(); it != layers.rend(); ++it) reversed.push_back(*it);
            layers = reversed;
        }
    }
    return level.dump();
}

// Wires a real round facade to scripted server answers and hand-driven time. The services hold
// plain pointers to members of this fixture, so those have to outlive the facade, which TearDown
// destroys first. Nothing moves unless a test calls frame() or one of the helpers built on it.
class FieldRoundTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { host = viewtest::sharedHost(); }

    void SetUp() override {
        // Here a missing window fails the test rather than skipping it. A failed assertion in
        // SetUp keeps the test body from running, yet TearDown still runs.
        ASSERT_TRUE(host) << "no OpenGL ES context";
        touches = std::make_unique<display::TouchProcessor>(host->stage());
        ASSERT_EQ(viewtest::loadArchive("cards_"), "");
        ASSERT_EQ(viewtest::loadArchive("field_effects_"), "");
        ASSERT_EQ(viewtest::loadArchive("game_HUD_"), "");
        ASSERT_EQ(viewtest::loadArchive("canyon_day_"), "");
        ASSERT_EQ(overlaytest::OverlayContent::instance().error, "") << "the overlay's art, fonts and particles";
        // The views animate on the same juggler and tween manager that frame() advances; with
        // others the deal would not move.
        StarlingEnv::setJuggler(juggler);
        StarlingEnv::setTweens(tweens);
        GameAnimationConfig::reset();
        const float scale = 720.f / 670.f;
        root = std::make_shared<display::Sprite>();
        root->setScale(scale);
        host->stage().addChild(root);
        ViewEnv::setGameSize(1280 / scale, 670);
        // The HUD lays itself out for the screen.
        ResizeComponent::setScreenSize(1280, 720);
        ResizeComponent::setCurrentSize(1280 / scale, 670);
        // From here on globals point at members of this fixture; TearDown has to clear them before
        // the members go.
        ViewEnv::setTimers(&timers);
        ViewEnv::setSounds(&sounds);
        Random::setSource(&random);
        // The action counter is static, so it starts afresh for each test.
        GameCardAction::resetUidCounter();
        Constants::reset();
        Constants::init(runtime::Json::object());
        PricesStorage::init(runtime::Json::object());
        GameBonusStorage::reset();
        GameBonusStorage::init(runtime::Json::object());
        auto table = runtime::Files::readFile(fs::path(VELKARO_SOURCE_DIR) / "content/strings/strings.json");
        ASSERT_TRUE(table);
        Localization::init(std::make_shared<LocProvider>(std::string(table->begin(), table->end()), "strings.json"), VLocale::EN);

        // The round reports its end to the server; the scripted answer accepts it.
        connection.on("game", "end", [](const BackendMessage&) { return BackendResponse(runtime::Json{{"data", {{"valid", true}}}}); });
        player.updateProfile({{"coins", 500}, {"wildCards", 0}});
        services.clock = &clock;
        services.timers = &timers;
        services.random = &random;
        services.http = &http;
        services.application = &application;
        services.gameProxy = &proxy;
        services.cryptographer = &cryptographer;
        services.player = &player;
        services.layerManager = &layers;
        services.learning = &learning;
        services.viewPreparation = &preparation;
        services.gameViews = &views;
        services.makeGameEndCharacter = [] { return std::make_shared<StillGameEndCharacter>(); };
        // The facade is built last, once all the services are filled in.
        facade = std::make_unique<GameFacade>(services);
    }
    // The order matters: the art faults are read before their counter is reset, the facade is
    // destroyed while the display root and the global services are still there, and the globals
    // are cleared only afterwards. The null checks cover a SetUp that stopped halfway.
    void TearDown() override {
        EXPECT_EQ(ArtContract::faults(), 0) << "every clip, part and label the views named exists in the art";
        ArtContract::reset();
        if (facade) facade->destroy();
        facade.reset();
        if (root) root->removeFromParent(true);
        root.reset();
        Localization::reset();
        EffectPools::reset();
        Random::setSource(nullptr);
        ViewEnv::setSounds(nullptr);
        ViewEnv::setTimers(nullptr);
        ViewEnv::setGameSize(870, 670);
        tweens->killAll();
        StarlingEnv::setTweens(nullptr);
        StarlingEnv::setJuggler(nullptr);
    }

    // Has to be called before the facade starts, since it installs the answer to the level
    // request.
    void serveLevel(const std::string& file) {
        auto text = runtime::Files::readFile(fs::path(VELKARO_SOURCE_DIR) / file);
        ASSERT_TRUE(text) << file;
        // The process id in the name keeps test programs running side by side from writing over
        // each other's level.
        levelFile = fs::temp_directory_path() / ("velkaro-field-round-" + std::to_string(::getpid()) + ".json");
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete before its address is handed out.
        std::ofstream(levelFile) << inFieldConvention(std::string(text->begin(), text->end()));
        const std::string url = "file://" + levelFile.string();
        // The address is captured by value because the handler runs long after this function has
        // returned.
        connection.on("game", "request_level", [url](const BackendMessage&) {
            return BackendResponse(runtime::Json{
                {"error", nullptr}, {"data", {{"url", url}, {"additional_deck_cards", 0}, {"free_additional_cards_available", false}}}});
        });
    }

    // One frame of 16 ms: server answers, files, the clock, tweens, clips and timers.
    void frame() {
        connection.deliver();
        http.waitAndPoll(0);
        // The clock moves before timers.update(), so a timer that falls due within these 16 ms
        // fires in this frame and not in the next.
        clock.advance(16);
        tweens->advanceTime(0.016);
        juggler->advanceTime(0.016);
        anim::Settings::animator()->advanceTime(0.016);
        timers.update();
    }
    void frames(double seconds) {
        // Rounds to the nearest whole frame: 0.5 s is 31.25 and gives 31 frames, 1.5 s is 93.75
        // and gives 94.
        for (int i = 0; i < int(seconds / 0.016 + 0.5); ++i) frame();
    }
    // Steps frames until the condition holds or the game time is used up, 312 frames for 5 s. The
    // condition is tested before each frame and once more at the end, so one met by the last frame
    // still counts.
    template <typename Done>
    bool runUntil(Done done, double seconds) {
        for (int i = 0; i < int(seconds / 0.016) && !done(); ++i) frame();
        return done();
    }

    // Looked up anew on each call, and null while the facade has no context or the context has no
    // model. Callers have to check it before use.
    std::shared_ptr<GameModel> model() const {
        auto& ctx = facade->context();
        return ctx ? ctx->injector().tryGetInstance<GameModel>() : nullptr;
    }
    // Null when there is no game layer, when it is of another class, or when it holds no field
    // view.
    std::shared_ptr<GameFieldView> fieldView() const {
        auto layer = std::dynamic_pointer_cast<GameLayer>(facade->gameLayer());
        return layer ? layer->findView<GameFieldView>() : nullptr;
    }
    // Takes a point in stage pixels, as localToGlobal returns it. Press and release are processed
    // in two separate steps, so the views see a touch begin and then end. Only the touch processor
    // moves here, not the game clock.
    void tap(display::Point stagePoint) {
        touches->enqueue(0, display::TouchPhase::Began, stagePoint.x, stagePoint.y);
        touches->advanceTime(0.016);
        touches->enqueue(0, display::TouchPhase::Ended, stagePoint.x, stagePoint.y);
        touches->advanceTime(0.016);
    }
    display::Bitmap shoot(const std::string& name) {
        display::Bitmap shot = host->screenshot();
        const fs::path dir = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "screenshots";
        fs::create_directories(dir);
        display::PngCodec::save(shot, (dir / name).string());
        return shot;
    }
    uint32_t pixelAt(const display::Bitmap& shot, display::Point p) const {
        return shot.getPixel(int(std::lround(p.x)), int(std::lround(p.y)));
    }

    static display::DisplayHost* host;
    std::shared_ptr<display::Sprite> root;
    std::shared_ptr<runtime::Juggler> juggler = std::make_shared<runtime::Juggler>();
    std::shared_ptr<tween::TweenManager> tweens = std::make_shared<tween::TweenManager>();
    // The timers and the scoped clock are built from this member, so it has to stay declared
    // before them.
    runtime::ManualClock clock{0, 1'700'000'000'000};
    runtime::ScopedClock scopedClock{clock};
    runtime::Timers timers{clock};
    runtime::SeededRandom random{11};
    runtime::HttpClient http;
    runtime::EventDispatcher application;
    ScriptedBackendConnection connection;
    BackendGameProxy proxy{connection};
    NullableDataCryptographer cryptographer;
    Player player;
    StackLayerManager layers;
    PassedRoundLearning learning;
    // The level's scenery from the scenery table, its art decoded beforehand.
    struct TableViewPreparation : IGameViewPreparation {
        void prepareBgDataProvider(const LevelId& levelId, bool,
                                   std::function<void(std::shared_ptr<GameBackgroundDataProvider>)> ready) override {
            // The provider is handed over before the call returns, so the round does not wait for
            // scenery to load; initPools answers in the same way.
            auto provider = std::make_shared<GameBackgroundDataProvider>();
            provider->levelId = levelId;
            provider->descriptor = GameBackgroundDataStorage::descriptorFor(levelId);
            if (ready) ready(provider);
        }
        void initPools(std::function<void()> ready) override {
            if (ready) ready();
        }
    } preparation;
    GameViews views;
    GameModuleServices services;
    std::unique_ptr<GameFacade> facade;
    std::unique_ptr<display::TouchProcessor> touches;
    // Plays nothing, but keeps the names given to play() so a test can look for a sound. The
    // completion callback is not called, and loops are not recorded.
    struct Silent : IFieldSounds {
        Channel play(const std::string& name, std::function<void()>) override {
            names.push_back(name);
            return 1;
        }
        Channel startLoop(const std::string&) override { return 2; }
        void stopLoop(Channel, bool) override {}
        std::vector<std::string> names;
    } sounds;
    fs::path levelFile;
    LevelEndLog levelEnd;
};

display::DisplayHost* FieldRoundTest::host = nullptr;

}  // namespace

TEST_F(FieldRoundTest, FirstIslandLevelPlayedToItsEndByTaps) {
    serveLevel("content/levels/encrypted/1/5.1.json");
    facade->start(LevelId(1, 5), 0, std::nullopt);
    // The level arrives over several frames: the request is answered, the file is fetched and then
    // parsed. The notification that the pregame animation is complete is posted only after that.
    ASSERT_TRUE(runUntil([&] { return facade->levelData() != nullptr; }, 5)) << "the level file is read";
    NotificationCenter::post(MainLayerNotifications::PREGAME_ANIMATION_COMPLETE);
    auto layer = std::dynamic_pointer_cast<GameLayer>(facade->gameLayer());
    ASSERT_TRUE(layer);
    // Hanging the layer under root gives it the window scale, which taps and samples rely on when
    // they convert points.
    root->addChild(layer->starlingSprite());
    auto field = fieldView();
    ASSERT_TRUE(field) << "the game layer mounts the real field view";

    // The deal: cards fly in, the field takes touches once play has started.
    ASSERT_TRUE(runUntil([&] { return field->touchable() && model() && !model()->actionsLog().empty(); }, 15));
    // A little more time after touches are accepted, so the cards have settled before they are
    // sampled.
    frames(0.5);
    const display::Bitmap dealt = shoot("field-round-dealt.png");
    int faces = 0, backs = 0;
    for (const auto& sprite : field->cardsView()->cards()) {
        const uint32_t top = pixelAt(dealt, sprite->localToGlobal({25, -30}));
        if (sprite->isUpTurned()) faces += lightness(top) > 450;
        else backs += blue(top) > red(top) + 40;
    }
    EXPECT_GT(faces, 0) << "open cards show their paper";
    EXPECT_GT(backs, 0) << "covered cards show their blue backs";

    // Play: the first playable field card, else a deck card, each by a tap where it shows.
    int plays = 0, turns = 0;
    bool undone = false;
    // Each pass makes at most one move. The limit of 400 ends the loop if the round stalls, and
    // the checks after it then report what was not reached.
    for (int i = 0; i < 400 && !levelEnd.ended; ++i) {
        // An open dialog comes before any move. The one for no turns left is answered with its end
        // button; for any other the loop just lets time pass.
        if (const auto& dialog = layers.currentDialog()) {
            if (dialog->isKind(GameDialog::NO_TURNS)) dialog->press("end");
            frames(0.1);
            continue;
        }
        auto m = model();
        // Tested before a move is sought, so no tap is sent to a finished round.
        if (m && m->isFinished()) break;
        if (!m || !field->touchable()) {
            frames(0.1);
            continue;
        }
        std::optional<uint32_t> playable;
        // Takes the first hinted card that the model can still find by its id. The lookup is
        // repeated and dereferenced for the tap, so a hint without a card has to be passed over
        // here.
        for (const CardPtr& c : m->getHints().primary())
            if (m->getCard(c->id())) {
                playable = c->id();
                break;
            }
        const std::size_t before = m->actionsLog().size();
        if (playable) {
            tap(field->cardsView()->getCardGlobalPosition(*m->getCard(*playable)));
            ++plays;
        } else if (m->cardsInDeck() > 0) {
            tap(field->deckView()->localToGlobal(GameFieldDeckView::LAST_BACK_POS));
            ++turns;
        } else {
            // No move and an empty deck: time passes until the round ends or a dialog opens.
            frames(0.1);
            continue;
        }
        // No frame runs between the tap and this check, so the action has to be logged during the
        // touch itself.
        EXPECT_GT(m->actionsLog().size(), before) << "each tap reached the engine through the hit test";
        frames(0.05);
        // With nothing playable, reaching this line means the deck was tapped. The undo is tried
        // once, on the first deck turn that allows it.
        if (!playable && !undone && m->isUndoAvailable()) {
            // The deck turn taken back: the card that lay open before shows again.
            frames(1.5);
            // The last card of the pile is the one just turned, so the one before it should
            // return: in a pile of A and B, index 0 is A. With a single card there is nothing to
            // compare, and the check below is left out.
            const CardPtr shownBefore = field->deckView()->openedDeckCards().size() > 1
                                            ? field->deckView()->openedDeckCards()[field->deckView()->openedDeckCards().size() - 2]->card()
                                            : nullptr;
            GameHUDEvent undo(GameHUDEvent::UNDO_CLICKED);
            // The undo goes straight onto the round's bus, the one step of play here that is not
            // made by a tap.
            facade->bus()->dispatch(undo);
            frames(1.5);
            undone = true;
            ASSERT_TRUE(m->openedDeckCard());
            EXPECT_EQ(field->deckView()->openedDeckCards().back()->id(), m->openedDeckCard()->id());
            if (shownBefore) {
                EXPECT_EQ(m->openedDeckCard()->id(), shownBefore->id());
            }
            EXPECT_NE(std::find(sounds.names.begin(), sounds.names.end(), FieldSounds::UNDO_SFX), sounds.names.end());
        }
        // The count stays at 3 through later deck turns; asking for a played card as well makes
        // the picture only once.
        if (plays == 3 && playable) {
            frames(1.5);
            const display::Bitmap played = shoot("field-round-three-plays.png");
            const auto& pile = field->deckView()->openedDeckCards();
            ASSERT_FALSE(pile.empty());
            EXPECT_EQ(pile.back()->id(), *playable) << "the third played card lies on the pile";
            EXPECT_GT(lightness(pixelAt(played, pile.back()->localToGlobal({-20, 30}))), 600) << "its face shows";
        }
    }
    // A round too short to exercise plays, a deck turn and the undo would prove little, so each is
    // required.
    EXPECT_GE(plays, 3);
    EXPECT_GE(turns, 1);
    EXPECT_TRUE(undone);
    ASSERT_TRUE(model() && model()->isFinished()) << "the round ends";
    // Kept now, because model() may return null once the round's context is gone.
    const bool won = model()->won();
    frames(0.5);
    const display::Bitmap end = shoot("field-round-end.png");
    if (won) {
        // Every field card has left; where the peaks stood the scenery shows,
        // neither a card's cream face nor its blue back.
        EXPECT_TRUE(field->cardsView()->cards().empty());
        const uint32_t middle = pixelAt(end, field->cardsView()->localToGlobal({0, 0}));
        EXPECT_LT(lightness(middle), 650) << "no card face";
        // Blue alone does not make a card back, as a pale sky is blue too: (150, 200, 240) adds up
        // to 590 and passes, while (60, 90, 180) adds up to 330 and counts as a back.
        EXPECT_FALSE(blue(middle) > red(middle) + 40 && lightness(middle) < 450) << "no card back";
    }
    // The field's closing animation hands the round on; a won round's victory then waits for a tap.
    for (int i = 0; i < 40 && !levelEnd.ended; ++i) {
        frames(1);
        if (won) tap({100, 600});
    }
    ASSERT_TRUE(levelEnd.ended) << "the round reaches the level's end";
    EXPECT_EQ(levelEnd.won, won);
    fs::remove(levelFile);
}
