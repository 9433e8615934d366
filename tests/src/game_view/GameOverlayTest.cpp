// The overlay in a real round: the won round's chain through the game layer
// from the last card to the level's end, the title queue, and the teardown.
#include <algorithm>

#include "OverlayFixture.h"
#include "display/Stage.h"
#include "screen/stage3d/GameButton.h"
#include "game_management/game/core/cards/DeckBonusCards.h"
#include "game_view/field/GameFieldCardsView.h"
#include "game_view/field/GameFieldDeckView.h"
#include "game_view/field/GameFieldView.h"
#include "game_view/layer/GameLayer.h"
#include "game_view/overlay/learning/LearningHeaderOverlay.h"
#include "game_view/overlay/learning/LessonOverlays.h"
#include "game_view/layer/GameViews.h"
#include "game_view/overlay/GameOverlayMediator.h"
#include "game_view/overlay/GameOverlayView.h"
#include "game_view/overlay/learning/LearningChameleonView.h"
#include "game_view/overlay/OverlayPayloads.h"
#include "game_view/overlay/win/CommonHUDCoinsPlate.h"
#include "game_view/overlay/win/WinAnimation.h"
#include "graphics/hud/CommonHUDController.h"
#include "player/Player.h"
#include "dialogs/no_turns/PlayOnBonuses.h"
#include "game_management/module/GameExternalWorldService.h"
#include "game_management/module/outside/GameDialog.h"
#include "game_view/hud/GameHUDMediator.h"
#include "game_view/hud/StarlingGameHUDView.h"
#include "game_view/overlay/StreakEffectOverlay.h"
#include "graphics/starling/ShadowSwapLayerSelection.h"
#include "mvc/MediatorMap.h"
#include "runtime/Random.h"
#include "src/round_module/ModuleFixture.h"

using namespace game;
using round_test::ModuleRound;

namespace {

// A round of a short level on the level screen's views, its display list on a
// stage with touches, the views' clocks stepped with the round's.
class OverlayRoundTest : public overlaytest::OverlayTest {
protected:
    struct Round : ModuleRound {
        GameViews views;
        explicit Round(std::shared_ptr<const OverlayServices> overlay) {
            views.overlayServices = std::move(overlay);
            services.gameViews = &views;
            facade = std::make_unique<GameFacade>(services);
        }
        std::shared_ptr<GameLayer> layer() const { return std::dynamic_pointer_cast<GameLayer>(facade->gameLayer()); }
        std::shared_ptr<GameOverlayView> overlay() const { return layer() ? layer()->findView<GameOverlayView>() : nullptr; }
    };

    void SetUp() override {
        overlaytest::OverlayTest::SetUp();
        // The field's popups and fireworks during the round.
        ASSERT_EQ(viewtest::loadArchive("field_effects_"), "");
        round = std::make_unique<Round>(services);
        // The views' clocks move with every frame of the round, the deal's included.
        round->onFrame = [this](double seconds) { run(seconds); };
    }
    void TearDown() override {
        round.reset();
        overlaytest::OverlayTest::TearDown();
    }
    // One round frame (100 ms) with the views' six display frames.
    // A test may take a frame itself (answering true), as one that holds the server's answers does.
    std::function<bool()> frameOverride;
    void frame() {
        if (frameOverride && frameOverride()) return;
        round->frame();
    }
    template <typename Done>
    bool frameUntil(Done done, int frames = 300) {
        for (int i = 0; i < frames && !done(); ++i) frame();
        return done();
    }
    void showLayer() {
        auto layer = round->layer();
        ASSERT_TRUE(layer);
        stage->addChild(layer->starlingSprite());
    }
    // Waits for the deal, then plays the first hint, else draws from the deck,
    // each step once the field has shown the one before.
    void playToTheEnd() {
        ASSERT_TRUE(frameUntil([&] {
            return std::find(round->trace.begin(), round->trace.end(), GameModelEvent::GAME_STARTED) !=
                   round->trace.end();
        }));
        for (int step = 0; step < 200; ++step) {
            auto m = round->model();
            if (!m || m->isFinished()) return;
            auto hints = m->getHints().primaryIds();
            if (!hints.empty())
                round->send(CardClickedEvent(CardClickedEvent::CARD_CLICKED, int32_t(hints.front())));
            else
                round->send(GameViewEvent(GameViewEvent::DECK_CLICKED));
            for (int i = 0; i < 10; ++i) frame();
        }
    }
    std::vector<std::string> traced(const std::vector<std::string>& types) const {
        std::vector<std::string> out;
        for (const auto& t : round->trace)
            if (std::find(types.begin(), types.end(), t) != types.end()) out.push_back(t);
        return out;
    }

    // Waits for the deal and the appear of the HUD: the player may play.
    void waitForPlay() {
        auto field = round->layer()->findView<GameFieldView>();
        ASSERT_TRUE(field);
        ASSERT_TRUE(frameUntil([&] {
            return std::find(round->trace.begin(), round->trace.end(), GameModelEvent::GAME_STARTED) != round->trace.end() &&
                   field->lockCounter() == 0;
        }));
    }
    // Draws from the deck until a card on the field can be played; answers whether one can.
    bool drawUntilPlayable() {
        for (int i = 0; i < 20 && round->model()->getHints().primaryIds().empty(); ++i) {
            round->send(GameViewEvent(GameViewEvent::DECK_CLICKED));
            for (int f = 0; f < 10; ++f) frame();
        }
        return !round->model()->getHints().primaryIds().empty();
    }
    std::shared_ptr<StarlingGameHUDView> hud() const { return round->layer()->findView<StarlingGameHUDView>(); }
    GameBonusPtr bonusCard(const std::string& type) { return std::make_shared<GameBonus>(type, 1, runtime::Json::object(), seeded); }
    static bool inside(const display::DisplayObject* object, const display::DisplayObject* root) {
        for (; object; object = object->parent())
            if (object == root) return true;
        return false;
    }

    std::unique_ptr<Round> round;
    runtime::SeededRandom seeded{5};
};

}  // namespace

TEST_F(OverlayRoundTest, AWonRoundEndsThroughTheVictoryAndReportsTheLevelEnd) {
    round->startRound();
    showLayer();
    auto overlay = round->overlay();
    ASSERT_TRUE(overlay);
    EXPECT_FALSE(overlay->touchable()) << "during play taps reach the field and the HUD";
    playToTheEnd();
    ASSERT_TRUE(round->model()->won());
    ASSERT_TRUE(frameUntil([&] { return overlay->winGirl() != nullptr; }, 3000));
    EXPECT_TRUE(overlay->touchable());
    ASSERT_TRUE(overlay->shadow());
    EXPECT_NEAR(overlay->shadow()->alpha(), 0.5, 1e-6);
    EXPECT_EQ(overlay->getChildIndex(overlay->shadow().get()), 0) << "the shade lies at the bottom";
    // The character plays to its end, then the sequence counts to its idle.
    ASSERT_TRUE(frameUntil([&] {
        return overlay->winAnimation() && overlay->winAnimation()->phase() == WinAnimation::IDLE;
    }));
    EXPECT_TRUE(overlay->shadow()) << "the shade stays from the character to the sequence's end";
    EXPECT_FALSE(round->notifications.has(MainLayerNotifications::LEVEL_END)) << "the sequence waits for a tap";
    tap(100, 600);
    ASSERT_TRUE(frameUntil([&] { return round->notifications.has(MainLayerNotifications::LEVEL_END); }));
    EXPECT_FALSE(overlay->shadow());
    EXPECT_EQ(overlay->touchHolders(), 0);

    const std::vector<std::string> chain = {
        GameOverlayEvent::SHOW_END_GAME_WIN_GIRL,      GameOverlayEvent::PREPARE_END_GAME_COINS,
        GameHUDEvent::PREPARE_END_GAME_COINS_ANIMATION, GameOverlayEvent::SHOW_END_GAME_COINS,
        GameViewEvent::GAME_COMPLETE,                   GameViewEvent::END_ANIMATION_FINISHED};
    EXPECT_EQ(traced(chain), chain) << "each step once, in this order";
    EXPECT_EQ(round->connection.sentWith("game", "end").size(), 1u) << "validated once";
}

// The server's verdict comes seconds after the victory has ended (a slow or
// retried validation): the common HUD the victory borrowed is back on the level
// screen while the verdict is awaited, and whole when the level's end puts it
// on the map, its coins plate on show.
TEST_F(OverlayRoundTest, AVerdictThatComesLateFindsTheCommonHUDWholeForTheMap) {
    ASSERT_EQ(viewtest::loadArchive("common_hud_"), "");
    Player player(nullptr, clock);
    player.updateProfile({{"coins", 500}});
    CommonHUDEnv env;
    env.clock = &clock;
    env.timers = &timers;
    env.isMainLayerCurrent = [] { return false; };
    env.maxLives = [] { return 5u; };
    auto commonHUD = createCommonHUDController(true, player, env);
    CommonHUDCoinsPlate plate(*commonHUD);
    auto withHUD = std::make_shared<OverlayServices>(*services);
    withHUD->coinsPlate = &plate;
    round = std::make_unique<Round>(withHUD);
    round->onFrame = [this](double seconds) { run(seconds); };
    // The verdict is held from the moment the round is sent for it.
    bool held = false;
    round->connection.onSent = [&](const BackendMessage& m) { held = held || m.event() == "end"; };
    auto heldStep = [&] {
        round->http.waitAndPoll(0);
        round->clock.advance(100);
        run(0.1);
        round->timers.update();
    };
    // A won round is sent for its verdict as its last card falls: from then on
    // every frame holds the answer back.
    frameOverride = [&] {
        if (!held) return false;
        heldStep();
        return true;
    };
    struct Reset {
        std::function<bool()>& f;
        ~Reset() { f = nullptr; }
    } reset{frameOverride};  // the locals it holds end with the test
    auto step = [&] { frame(); };
    auto stepUntil = [&](auto done) {
        for (int i = 0; i < 3000 && !done(); ++i) step();
        return done();
    };

    round->startRound();
    showLayer();
    // During the round the common HUD stands on the round's HUD, as the round's start puts it.
    commonHUD->moveViewOn(CommonHUDHost(hud().get()));
    playToTheEnd();
    ASSERT_TRUE(round->model()->won());
    auto overlay = round->overlay();
    ASSERT_TRUE(stepUntil([&] { return overlay->winAnimation() && overlay->winAnimation()->phase() == WinAnimation::IDLE; }));
    ASSERT_TRUE(held) << "the round was sent for its verdict";
    tap(100, 600);
    ASSERT_TRUE(stepUntil([&] { return !traced({GameViewEvent::END_ANIMATION_FINISHED}).empty(); }));
    for (int i = 0; i < 30; ++i) step();  // three seconds without an answer
    ASSERT_FALSE(round->notifications.has(MainLayerNotifications::LEVEL_END));
    CommonHUDView& view = commonHUD->hudView();
    EXPECT_FALSE(overlay->winAnimation()) << "the sequence is gone";
    // While the verdict is awaited the level screen keeps its common HUD.
    EXPECT_TRUE(inside(&view, hud().get())) << "the common HUD left the screen with the victory";
    EXPECT_TRUE(view.stage());

    held = false;
    ASSERT_TRUE(frameUntil([&] { return round->notifications.has(MainLayerNotifications::LEVEL_END); }));
    // The level's end puts the common HUD on the map.
    auto map = std::make_shared<display::Sprite>();
    stage->addChild(map);
    commonHUD->moveViewOn(CommonHUDHost(map.get()));
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_FALSE(view.isDisposed()) << "the victory took the common HUD with it";
    ASSERT_TRUE(view.clip());
    EXPECT_TRUE(inside(view.clip().get(), map.get()));
    auto* coins = dynamic_cast<anim::MovieClip*>(view.clip()->partByPath("coins.content"));
    ASSERT_TRUE(coins) << "the map's common HUD has no coins plate";
    EXPECT_TRUE(coins->visible());
    anim::ClipTextField* count = coins->textField("count");
    ASSERT_TRUE(count);
    EXPECT_FALSE(count->text().empty());
}

TEST_F(OverlayRoundTest, ThreeTitlesInOneFrameShowOneAfterAnotherEachWithItsSoundAsItStarts) {
    round->startRound();
    showLayer();
    auto overlay = round->overlay();
    ASSERT_TRUE(overlay);
    // The round's own title (it starts with the magic-eye booster) plays out first.
    ASSERT_TRUE(frameUntil([&] { return !overlay->titlePlaying(); }));
    sounds.clear();
    std::vector<std::string> order;
    for (const char* name : {"a", "b", "c"}) {
        TitleTextPayload title;
        title.text = name;
        title.sound = std::string("sound_") + name;
        title.callback = [&order, name] { order.push_back(std::string("end ") + name); };
        round->send(GameOverlayEvent(GameOverlayEvent::SHOW_TITLE_TEXT, title));
    }
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].first, "sound_a") << "the first starts at once";
    EXPECT_TRUE(overlay->titlePlaying());
    ASSERT_TRUE(frameUntil([&] { return order.size() == 1; }));
    const auto soundOf = [&](const std::string& name) {
        return std::find_if(sounds.begin(), sounds.end(), [&](const auto& s) { return s.first == name; });
    };
    ASSERT_NE(soundOf("sound_b"), sounds.end());
    EXPECT_GE(soundOf("sound_b")->second, now - 0.2) << "the second's sound waits for the first's end";
    ASSERT_TRUE(frameUntil([&] { return order.size() == 3; }));
    EXPECT_EQ(order, (std::vector<std::string>{"end a", "end b", "end c"}));
    EXPECT_FALSE(overlay->titlePlaying());
}

TEST_F(OverlayRoundTest, TheViewAndItsMediatorGoOnceAndCallNothingAfterwards) {
    round->startRound();
    showLayer();
    auto overlay = round->overlay();
    ASSERT_TRUE(overlay);
    int calls = 0;
    TitleTextPayload title;
    title.text = "t";
    title.callback = [&] { ++calls; };
    round->send(GameOverlayEvent(GameOverlayEvent::SHOW_TITLE_TEXT, title));
    overlay->showEndGameGirlAnimation([&] { ++calls; });
    round->facade->destroy();
    overlay->destroy();
    overlay->destroy();
    run(4);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(overlay->touchable());
    EXPECT_EQ(overlay->numChildren(), 0);
}

TEST_F(OverlayRoundTest, EachLessonPausesTheRoundAndUnpausesInItsOwnOrder) {
    round->startRound();
    showLayer();
    auto overlay = round->overlay();
    ASSERT_TRUE(overlay);
    const std::string marker = "lesson callback";
    const std::vector<std::string> watched = {ExternalEvent::PAUSE_GAME, ExternalEvent::UNPAUSE_GAME, marker,
                                              GameOverlayEvent::SPECIAL_CARD_LEARNING_HIDDEN};
    auto confirm = [&](GameButton* button) {
        ASSERT_TRUE(button);
        const display::Rectangle b = button->target()->getBounds(nullptr);
        tap(b.x + b.width / 2, b.y + b.height / 2);
    };
    auto mark = [&] { round->trace.push_back(marker); };

    // A bonus card: its callback runs while the round is still paused.
    round->trace.clear();
    BonusLearningTextData bonus;
    bonus.card = std::make_shared<BonusGoldenCard>();
    bonus.position = {435, 600};
    bonus.callback = mark;
    round->send(GameOverlayEvent(GameOverlayEvent::SHOW_BONUS_LEARNING_TEXT, bonus));
    frameUntil([&] { return false; }, 20);
    confirm(overlay->bonusCardLearning()->messageCard()->confirmButton());
    frameUntil([&] { return false; }, 20);
    EXPECT_EQ(traced(watched), (std::vector<std::string>{ExternalEvent::PAUSE_GAME, marker, ExternalEvent::UNPAUSE_GAME}));

    // The undo lesson: the round goes on before the callback.
    round->trace.clear();
    TargetLearningPayload undo{ViewComponentData::createFromPoint({700, 600}, *stage), false, mark};
    round->send(GameOverlayEvent(GameOverlayEvent::SHOW_UNDO_LEARNING, undo));
    frameUntil([&] { return false; }, 20);
    confirm(overlay->undoLearning()->messageCard()->confirmButton());
    frameUntil([&] { return false; }, 20);
    EXPECT_EQ(traced(watched), (std::vector<std::string>{ExternalEvent::PAUSE_GAME, ExternalEvent::UNPAUSE_GAME, marker}));

    // A special card: unpaused before the level start hears the lesson is over.
    round->trace.clear();
    round->send(GameOverlayEvent(GameOverlayEvent::SHOW_SPECIAL_CARD_LEARNING,
                                 runtime::Json{{"cardType", "LockedCard"}, {"couldSkip", false}}));
    frameUntil([&] { return false; }, 30);
    confirm(overlay->specialCardLearning()->messageCard()->confirmButton());
    frameUntil([&] { return false; }, 20);
    EXPECT_EQ(traced(watched), (std::vector<std::string>{ExternalEvent::PAUSE_GAME, ExternalEvent::UNPAUSE_GAME,
                                                         GameOverlayEvent::SPECIAL_CARD_LEARNING_HIDDEN}));
    EXPECT_FALSE(overlay->touchable());
}

TEST_F(OverlayRoundTest, AWildCardFliesFromTheHUDToTheDeckAndTheFieldGoesOnWhenItLands) {
    round->player.updateProfile({{"coins", 500}, {"boosters", {"MagicEye"}}, {"wildCards", 1}});
    round->startRound();
    showLayer();
    auto overlay = round->overlay();
    auto field = round->layer()->findView<GameFieldView>();
    ASSERT_TRUE(overlay && field);
    ASSERT_TRUE(frameUntil([&] {
        return std::find(round->trace.begin(), round->trace.end(), GameModelEvent::GAME_STARTED) != round->trace.end() &&
               field->lockCounter() == 0;
    }));
    const int childrenBefore = overlay->numChildren();
    round->send(GameHUDEvent(GameHUDEvent::WILD_CARD_CLICKED));
    round->trace.clear();
    frame();
    EXPECT_GT(field->lockCounter(), 0u) << "the field waits for the flight";
    EXPECT_GT(overlay->numChildren(), childrenBefore) << "the wild card is in the air";
    // Once it has landed the field's own steps run: the hints come back.
    ASSERT_TRUE(frameUntil([&] {
        return std::find(round->trace.begin(), round->trace.end(), GameOverlayEvent::SHOW_HINTS) != round->trace.end();
    }, 200));
    EXPECT_LE(overlay->numChildren(), childrenBefore) << "the flight is gone once it has landed";
}

// Nothing but the overlay keeps the wild card's record once the model's list
// has been handled: the field must still hear the landing and free itself.
TEST_F(OverlayRoundTest, AfterTheWildCardLandsTheFieldTakesTapsAgainAndAFieldCardGoesOntoIt) {
    round->player.updateProfile({{"coins", 500}, {"boosters", {"MagicEye"}}, {"wildCards", 1}});
    round->startRound();
    showLayer();
    waitForPlay();
    auto field = round->layer()->findView<GameFieldView>();
    round->send(GameHUDEvent(GameHUDEvent::WILD_CARD_CLICKED));
    frame();
    ASSERT_GT(field->lockCounter(), 0u) << "the field waits for the flight";
    ASSERT_TRUE(frameUntil([&] { return field->lockCounter() == 0; }, 200)) << "the field is unlocked after the landing";
    EXPECT_TRUE(field->touchable());
    const auto& pile = field->deckView()->openedDeckCards();
    ASSERT_FALSE(pile.empty());
    ASSERT_TRUE(pile.back()->card());
    EXPECT_EQ(pile.back()->card()->kind(), CardKind::WildCard) << "the wild card tops the pile";

    // Any open field card goes onto it, by a tap on the card.
    const auto open = round->model()->getHints().primaryIds();
    ASSERT_FALSE(open.empty());
    CardSpritePtr sprite = field->cardsView()->getCardById(open.front());
    ASSERT_TRUE(sprite);
    const display::Rectangle b = sprite->getBounds(nullptr);
    tap(b.x + b.width / 2, b.y + b.height / 2);
    ASSERT_TRUE(frameUntil([&] {
        const CardPtr top = round->model()->openedDeckCard();
        return top && top->id() == open.front();
    }, 50)) << "the tapped card is on the pile";
    EXPECT_TRUE(frameUntil([&] { return !pile.empty() && pile.back()->id() == open.front(); }, 50))
        << "the tapped card lies on the pile";
    EXPECT_TRUE(frameUntil([&] { return field->lockCounter() == 0; }, 50));
}

TEST_F(OverlayRoundTest, LearningTextsEndByTheirTimeOrATapAndEveryHideIsAnswered) {
    round->startRound();
    showLayer();
    auto overlay = round->overlay();
    ASSERT_TRUE(overlay);
    auto hiddenCount = [&] {
        return std::count(round->trace.begin(), round->trace.end(), std::string(GameOverlayEvent::LEARNING_TEXT_HIDDEN));
    };
    // Before any banner exists, a hide is still answered, at once.
    round->send(GameOverlayEvent(GameOverlayEvent::HIDE_LEARNING_TEXT));
    EXPECT_EQ(hiddenCount(), 1);

    // The greeting: 3 s, closed by a tap; a later text with 5 s replaces it
    // and its own time limit is the only one that runs.
    round->send(GameOverlayEvent(GameOverlayEvent::SHOW_LEARNING_TEXT,
                                 runtime::Json{{"textKey", "tutorial_first_level_1"}, {"duration", 3}, {"closeOnClick", true},
                                               {"swallowClicks", true}}));
    ASSERT_TRUE(overlay->learningTextOverlay());
    EXPECT_TRUE(overlay->touchable()) << "a banner that closes on a tap takes the taps";
    frameUntil([&] { return false; }, 10);
    round->send(GameOverlayEvent(GameOverlayEvent::SHOW_LEARNING_TEXT,
                                 runtime::Json{{"text", "Last words"}, {"duration", 5}}));
    EXPECT_EQ(overlay->learningTextOverlay()->text(), "Last words");
    EXPECT_FALSE(overlay->touchable()) << "a text without a click action leaves the taps to the field";
    frameUntil([&] { return false; }, 30);  // 4 s after the first text
    EXPECT_EQ(hiddenCount(), 1) << "the first text's 3 s limit was stopped";
    frameUntil([&] { return hiddenCount() == 2; }, 40);
    EXPECT_EQ(hiddenCount(), 2) << "hidden after its own 5 s and the banner's fade";

    // A tap on a banner that closes on a tap hides it.
    round->send(GameOverlayEvent(GameOverlayEvent::SHOW_LEARNING_TEXT,
                                 runtime::Json{{"text", "Tap me"}, {"closeOnClick", true}}));
    tap(400, 400);
    frameUntil([&] { return hiddenCount() == 3; }, 10);
    EXPECT_EQ(hiddenCount(), 3);
    // A hide while the banner shows no text is answered at once.
    round->send(GameOverlayEvent(GameOverlayEvent::HIDE_LEARNING_TEXT));
    EXPECT_EQ(hiddenCount(), 4);
    EXPECT_FALSE(overlay->touchable());
}

// A text asked for while the last one still fades out replaces it at once; the
// hide that was under way is answered all the same, and only once.
TEST_F(OverlayRoundTest, ATextShownDuringTheBannersFadeStillAnswersTheHideItCutShort) {
    round->startRound();
    showLayer();
    auto overlay = round->overlay();
    ASSERT_TRUE(overlay);
    auto hiddenCount = [&] {
        return std::count(round->trace.begin(), round->trace.end(), std::string(GameOverlayEvent::LEARNING_TEXT_HIDDEN));
    };
    round->send(GameOverlayEvent(GameOverlayEvent::SHOW_LEARNING_TEXT, runtime::Json{{"text", "First"}}));
    round->send(GameOverlayEvent(GameOverlayEvent::HIDE_LEARNING_TEXT));
    EXPECT_EQ(hiddenCount(), 0) << "the banner fades out first";
    round->send(GameOverlayEvent(GameOverlayEvent::SHOW_LEARNING_TEXT, runtime::Json{{"text", "Second"}}));
    frameUntil([&] { return false; }, 10);
    EXPECT_EQ(hiddenCount(), 1) << "the hide the new text cut short is answered";
    ASSERT_TRUE(overlay->learningTextOverlay());
    EXPECT_EQ(overlay->learningTextOverlay()->text(), "Second") << "the new text stands";
    EXPECT_TRUE(overlay->learningTextOverlay()->showsText());
    // The new text's own hide is answered after its fade, once.
    round->send(GameOverlayEvent(GameOverlayEvent::HIDE_LEARNING_TEXT));
    frameUntil([&] { return false; }, 10);
    EXPECT_EQ(hiddenCount(), 2);
    EXPECT_FALSE(overlay->learningTextOverlay()->showsText());
}

// The tutorial's mascot from the level scripts' events: made once above the
// banner, shown lower by 60 for each show asked to move down, leaving and
// coming back, played back in when a show comes while it leaves.
TEST_F(OverlayRoundTest, TheTutorialMascotComesAndGoesOnTheScriptsEvents) {
    round->startRound();
    showLayer();
    auto overlay = round->overlay();
    ASSERT_TRUE(overlay);
    const bool touchableBefore = overlay->touchable();
    round->send(GameOverlayEvent(GameOverlayEvent::SHOW_LEARNING_CHAMELEON, runtime::Json()));
    LearningChameleonView* mascot = overlay->learningChameleon();
    ASSERT_TRUE(mascot);
    ASSERT_TRUE(overlay->learningTextOverlay()) << "the banner is made with the mascot";
    EXPECT_GT(overlay->getChildIndex(mascot), overlay->getChildIndex(overlay->learningTextOverlay()));
    EXPECT_FLOAT_EQ(mascot->x(), 100);
    EXPECT_FLOAT_EQ(mascot->y(), 150);
    EXPECT_EQ(mascot->state(), LearningChameleonView::STATE_SHOWING);
    EXPECT_TRUE(mascot->content()->visible());
    EXPECT_FLOAT_EQ(mascot->content()->y(), 0) << "no payload: not moved down";
    frameUntil([&] { return false; }, 5);
    EXPECT_EQ(mascot->state(), LearningChameleonView::STATE_SHOWN);
    EXPECT_EQ(overlay->touchable(), touchableBefore) << "the mascot leaves the taps to the field";

    // A show while shown only moves it down.
    round->send(GameOverlayEvent(GameOverlayEvent::SHOW_LEARNING_CHAMELEON, runtime::Json{{"movedDown", true}}));
    EXPECT_EQ(mascot->state(), LearningChameleonView::STATE_SHOWN);
    EXPECT_FLOAT_EQ(mascot->content()->y(), 60);

    round->send(GameOverlayEvent(GameOverlayEvent::HIDE_LEARNING_CHAMELEON));
    EXPECT_EQ(mascot->state(), LearningChameleonView::STATE_HIDING);
    frameUntil([&] { return false; }, 5);
    EXPECT_EQ(mascot->state(), LearningChameleonView::STATE_HIDDEN);
    EXPECT_FALSE(mascot->content()->visible());
    EXPECT_EQ(mascot->content()->currentFrame(), 1) << "back to its first frame";

    // Shown again moved down (the same mascot, at the same offset: it is not
    // added up show after show), then a show while it leaves.
    round->send(GameOverlayEvent(GameOverlayEvent::SHOW_LEARNING_CHAMELEON, runtime::Json{{"movedDown", true}}));
    EXPECT_EQ(overlay->learningChameleon(), mascot);
    EXPECT_FLOAT_EQ(mascot->content()->y(), 60);
    frameUntil([&] { return false; }, 5);
    round->send(GameOverlayEvent(GameOverlayEvent::HIDE_LEARNING_CHAMELEON));
    frame();
    ASSERT_EQ(mascot->state(), LearningChameleonView::STATE_HIDING);
    round->send(GameOverlayEvent(GameOverlayEvent::SHOW_LEARNING_CHAMELEON, runtime::Json()));
    EXPECT_EQ(mascot->state(), LearningChameleonView::STATE_SHOWING);
    frameUntil([&] { return false; }, 3);
    EXPECT_EQ(mascot->state(), LearningChameleonView::STATE_SHOWN);
    EXPECT_TRUE(mascot->content()->visible());
    const int loop = mascot->content()->getFrameByLabel("loop"), out = mascot->content()->getFrameByLabel("out");
    EXPECT_GE(mascot->content()->currentFrame(), loop);
    EXPECT_LT(mascot->content()->currentFrame(), out) << "idling in its loop";
}

// The HUD's requests to the overlay, each through the path the round takes.

TEST_F(OverlayRoundTest, APlayedCardsTrailFliesToTheStreakMeterWhichStepsOnWhenItArrives) {
    round->startRound();
    showLayer();
    auto overlay = round->overlay();
    auto meter = hud() ? hud()->streakMeter() : nullptr;
    ASSERT_TRUE(overlay && meter);
    waitForPlay();
    ASSERT_TRUE(drawUntilPlayable());
    const uint32_t before = meter->labelValue();
    auto hints = round->model()->getHints().primaryIds();
    round->send(CardClickedEvent(CardClickedEvent::CARD_CLICKED, int32_t(hints.front())));
    ASSERT_TRUE(frameUntil([&] {
        return overlay->streakEffectOverlay() && overlay->streakEffectOverlay()->flightsUnderWay() > 0;
    }, 30)) << "the played card's trail is on its way to the meter";
    EXPECT_GT(overlay->streakEffectOverlay()->numChildren(), 0) << "its particles are on the screen";
    ASSERT_TRUE(frameUntil([&] { return overlay->streakEffectOverlay()->flightsUnderWay() == 0; }, 30)) << "it arrives";
    EXPECT_EQ(meter->labelValue(), before + 1) << "the meter counts the card";
}

TEST_F(OverlayRoundTest, AStreakBonusShowsItsCardAtTheMetersEmitterWithoutAShade) {
    round->startRound();
    showLayer();
    auto overlay = round->overlay();
    auto meter = hud() ? hud()->streakMeter() : nullptr;
    ASSERT_TRUE(overlay && overlay->gameBonusAnimator() && meter);
    waitForPlay();
    GameBonusAnimator& bonuses = *overlay->gameBonusAnimator();
    const int before = bonuses.container()->numChildren();  // the shade
    hud()->showStreakMeterBonus(bonusCard(GameBonus::GOLDEN_CARD), StreakMeterData{});
    ASSERT_EQ(bonuses.bonusesShown(), 1u);
    ASSERT_EQ(bonuses.container()->numChildren(), before + 1) << "the won card is on the screen";
    const display::Point shown = bonuses.container()->getChildAt(before)->localToGlobal({0, 0});
    const display::Point emitter = meter->getCardEmitter().pivot();
    EXPECT_NEAR(shown.x, emitter.x, 0.5);
    EXPECT_NEAR(shown.y, emitter.y, 0.5);
    EXPECT_EQ(bonuses.shadedBonuses(), 0) << "a streak bonus shows over the field, not over a shade";
}

TEST_F(OverlayRoundTest, ThePlayOnOffersBonusCardsShowOverAShadeWhereTheDialogShowedThem) {
    round->player.updateProfile({{"coins", 50000}, {"boosters", {"MagicEye"}}, {"wildCards", 0}});
    round->startRound();
    showLayer();
    auto overlay = round->overlay();
    ASSERT_TRUE(overlay && overlay->gameBonusAnimator());
    waitForPlay();
    auto world = round->facade->context()->injector().getInstance<GameExternalWorldService>();
    const GameBonusPtr golden = bonusCard(GameBonus::GOLDEN_CARD);
    world->showNoTurnsDialog(3, Price(40), std::vector<GameBonusPtr>{golden});
    ASSERT_TRUE(frameUntil([&] {
        auto offer = round->layers.currentDialog();
        return offer && offer->isKind(GameDialog::NO_TURNS);
    }, 20));
    // The no-turns dialog answers with the card it showed and where its slot stood.
    auto answer = std::make_shared<PlayOnBonuses>();
    answer->cards.push_back({golden, CardSlotSnapshot{display::Matrix::translation(640, 300), display::Rectangle(610, 258, 60, 84)}});
    GameBonusAnimator& bonuses = *overlay->gameBonusAnimator();
    const int before = bonuses.container()->numChildren();  // the shade
    round->layers.currentDialog()->press("playOn", std::any(PlayOnBonusesPtr(answer)));
    ASSERT_EQ(bonuses.container()->numChildren(), before + 1) << "the bought card is on the screen";
    const display::Point shown = bonuses.container()->getChildAt(before)->localToGlobal({0, 0});
    EXPECT_NEAR(shown.x, 640, 0.5);
    EXPECT_NEAR(shown.y, 300, 0.5);
    ASSERT_TRUE(bonuses.shadow());
    EXPECT_TRUE(bonuses.shadow()->visible()) << "the play-on bonuses show over a half-dark shade";
}

TEST_F(OverlayRoundTest, TheWildCardLessonStartsWhenTheDealIsOverAndPausesTheRound) {
    struct WildCardLessonDue : round_test::PassedRoundLearning {
        bool isWildCardLearningPassed() const override { return false; }
    } due;
    round->services.learning = &due;
    round->player.updateProfile({{"coins", 500}, {"boosters", {"MagicEye"}}, {"wildCards", 1}});
    round->startRound(LevelId(1, 3));
    showLayer();
    auto overlay = round->overlay();
    ASSERT_TRUE(overlay);
    ASSERT_TRUE(frameUntil([&] { return overlay->wildCardLearning() != nullptr; }, 100)) << "the lesson is on the screen";
    EXPECT_TRUE(round->model()->isPaused());
    EXPECT_TRUE(overlay->touchable()) << "the lesson takes the taps";
}

TEST_F(OverlayRoundTest, TheStreakLessonLiftsTheHUDsMeterIntoTheOverlayAndGivesItBack) {
    round->startRound();
    showLayer();
    auto overlay = round->overlay();
    auto meter = hud() ? hud()->streakMeter() : nullptr;
    ASSERT_TRUE(overlay && meter);
    waitForPlay();
    ASSERT_TRUE(inside(meter->target().get(), hud().get()));
    round->send(GameHUDEvent(GameHUDEvent::PREPARE_STREAK_LEARNING));
    EXPECT_TRUE(inside(meter->target().get(), overlay.get())) << "the meter stands above the lesson's shade";
    round->send(GameOverlayEvent(GameOverlayEvent::HIDE_STREAK_LEARNING));
    frameUntil([&] { return inside(meter->target().get(), hud().get()); }, 30);
    EXPECT_TRUE(inside(meter->target().get(), hud().get())) << "the HUD has its meter back";
}

namespace {

// A round whose HUD is told that the undo lesson is due.
struct UndoLessonDue : IHudLessons {
    bool needWildCardLearning(const LevelId&, int32_t) const override { return false; }
    void wildCardLearningShown() override {}
    bool needUndoLearning(const LevelId&) const override { return true; }
};
class UndoLessonFacade : public GameFacade {
public:
    using GameFacade::GameFacade;

protected:
    void configureContext(mvc::Context& context) override {
        GameFacade::configureContext(context);
        context.injector().mapValue<IHudLessons>(std::make_shared<UndoLessonDue>());
    }
};

}  // namespace

TEST_F(OverlayRoundTest, TheUndoLessonStartsWhenADeckCardIsDrawnWhileCardsCouldBePlayed) {
    round->facade = std::make_unique<UndoLessonFacade>(round->services);
    round->startRound();
    showLayer();
    auto overlay = round->overlay();
    ASSERT_TRUE(overlay);
    waitForPlay();
    ASSERT_TRUE(drawUntilPlayable());
    ASSERT_EQ(overlay->undoLearning(), nullptr);
    round->send(GameViewEvent(GameViewEvent::DECK_CLICKED));
    ASSERT_TRUE(frameUntil([&] { return overlay->undoLearning() != nullptr; }, 50)) << "the lesson is on the screen";
    EXPECT_TRUE(round->model()->isPaused());
}

namespace {

// The level screen's views with no mediator for the overlay: nobody shows a lesson.
struct ViewsWithoutOverlayMediator : GameViews {
    void mapMediators(mvc::MediatorMap& map) override {
        GameViews::mapMediators(map);
        map.unmap<GameOverlayView>();
    }
};

}  // namespace

TEST_F(OverlayRoundTest, WithNobodyToShowTheUndoLessonTheSpotlightStillLeadsToTheUndoButton) {
    static ViewsWithoutOverlayMediator views;  // outlives the round, which keeps a pointer to it
    views.overlayServices = services;
    round->services.gameViews = &views;
    round->facade = std::make_unique<UndoLessonFacade>(round->services);
    round->startRound();
    showLayer();
    waitForPlay();
    ASSERT_TRUE(drawUntilPlayable());
    round->send(GameViewEvent(GameViewEvent::DECK_CLICKED));
    auto* spotlight = hud()->selection();
    ASSERT_TRUE(spotlight);
    // The spotlight's layer lies on the stage above everything, where the layer manager puts it.
    stage->addChild(spotlight->view().sharedSelf());
    ASSERT_TRUE(frameUntil([&] { return spotlight->target() != nullptr; }, 50)) << "the spotlight is on the undo button";
    EXPECT_FALSE(round->model()->isPaused());
    // The player follows it: the undo takes the drawn card back and the spotlight goes.
    frameUntil([&] { return !hud()->undoButtonLocked(); }, 20);  // the drawn card has turned over
    const uint32_t inDeck = round->model()->cardsInDeck();
    GameButton* undo = hud()->undoButton();
    ASSERT_TRUE(undo);
    const display::Rectangle b = undo->target()->getBounds(nullptr);
    tap(b.x + b.width / 2, b.y + b.height / 2);
    frameUntil([&] { return false; }, 10);
    EXPECT_EQ(spotlight->target(), nullptr);
    EXPECT_EQ(round->model()->cardsInDeck(), inDeck + 1) << "the undo took the drawn card back";
}

// A listener reads its event through the key: an event of the name that
// carries another payload is a broken invariant, not a request to skip.
TEST_F(OverlayRoundTest, AnOverlayRequestWithAnotherPayloadTypeIsABrokenInvariant) {
    round->startRound();
    showLayer();
    ASSERT_TRUE(round->overlay());
    struct Row {
        const char* what;
        std::function<void()> send;
    } rows[] = {
        {"hints as text", [&] { round->send(runtime::Event(GameOverlayEvent::SHOW_HINTS.name(), false, false, std::string("x"))); }},
        {"a lesson without its payload", [&] { round->send(runtime::Event(GameOverlayEvent::SHOW_UNDO_LEARNING.name())); }},
        {"actions of another class", [&] { round->send(GameModelEvent(GameModelActionEvent::ACTIONS_PERFORMED)); }},
    };
    for (const Row& row : rows) EXPECT_THROW(row.send(), runtime::EventPayloadError) << row.what;
}
