// The totem field's cards: their rows, the deal's timing and sounds, a tap's
// report, an opened card's face, and the fall at the end of the round.
#include <gtest/gtest.h>

#include "support/ArtParts.h"

#include <map>

#include "ViewFixture.h"
#include "anim/ClipParts.h"
#include "anim/MovieClip.h"
#include "display/Bitmap.h"
#include "display/TouchProcessor.h"
#include "game_management/module/totem/TotemEvents.h"
#include "game_view/FieldSounds.h"
#include "game_view/totem/TotemCardSprite.h"
#include "game_view/totem/TotemGameFieldView.h"
#include "game_view/totem/TotemGameLayer.h"
#include "game_management/module/outside/StackLayerManager.h"
#include "game_management/module/totem/TotemGameBackgroundDataStorage.h"
#include "game_management/module/totem/TotemGameFacade.h"
#include "src/round_module/ModuleFixture.h"
#include "src/round_module/TotemFixture.h"

using namespace game;
using namespace game::totem;
using runtime::Json;
namespace fs = std::filesystem;

namespace {

// Logs each sound with the clock's time in the order of the calls, so tests can check both
// sequence and timing. The end callback given to play is dropped, so nothing that waits for a
// sound to end will go on. Channels count up from 1 across sounds and loops.
class Sounds : public IFieldSounds {
public:
    explicit Sounds(const runtime::Clock& clock) : clock_(clock) {}
    Channel play(const std::string& name, std::function<void()>) override {
        played.push_back({name, clock_.monotonicMs()});
        return ++next_;
    }
    Channel startLoop(const std::string& name) override {
        played.push_back({"loop " + name, clock_.monotonicMs()});
        return ++next_;
    }
    void stopLoop(Channel, bool) override { played.push_back({"stop loop", clock_.monotonicMs()}); }
    std::vector<std::pair<std::string, int64_t>> played;

private:
    // Held by reference, so the clock must outlive this object. In the fixture it belongs to the
    // base class, which is built first and destroyed last.
    const runtime::Clock& clock_;
    Channel next_ = 0;
};

class TotemCards : public viewtest::ViewTest {
protected:
    // The sound log is installed before the cards view is made and prepared, so nothing the view
    // plays can miss it.
    void SetUp() override {
        viewtest::ViewTest::SetUp();
        ASSERT_EQ(viewtest::loadArchive("totem_game_"), "");
        ViewEnv::setSounds(&sounds);
        cards = std::make_shared<TotemGameFieldCardsView>();
        stage->addChild(cards);
        cards->prepare();
    }
    // Undoes the set-up in reverse: the cards go while the sound log is still installed, then the
    // pointer to it is cleared, because the log is a member that ends with the fixture.
    void TearDown() override {
        cards->destroy();
        ViewEnv::setSounds(nullptr);
        viewtest::ViewTest::TearDown();
    }
    std::string label(const TotemCardSprite& card) const {
        auto* clip = dynamic_cast<anim::MovieClip*>(card.front().get());
        return clip && clip->clip("card") && art::clip(clip, "card").textField("label") ? art::text(clip, "card.label").text()
                                                                                    : "<none>";
    }
    Sounds sounds{clock};
    std::shared_ptr<TotemGameFieldCardsView> cards;
};

}  // namespace

TEST_F(TotemCards, ElevenCardsInRowsOfFourThreeAndFourDealtIn1_8Seconds) {
    ASSERT_EQ(cards->cards().size(), 11u);
    const auto& c = cards->cards();
    // Ids equal positions in the list: 0 to 3 are the first row, 4 to 6 the second and 7 to 10 the
    // third.
    for (std::size_t i = 0; i < 11; ++i) {
        EXPECT_EQ(c[i]->id(), i);
        EXPECT_FALSE(c[i]->visible()) << "hidden until the deal";
        EXPECT_EQ(label(*c[i]), "25") << "the placeholder face";
    }
    EXPECT_FLOAT_EQ(c[0]->y(), c[3]->y());
    EXPECT_LT(c[0]->y(), c[4]->y());
    EXPECT_LT(c[4]->y(), c[7]->y());
    EXPECT_FLOAT_EQ(c[4]->x() - c[0]->x(), (c[1]->x() - c[0]->x()) / 2) << "the row of three sits between the columns";
    // The resting place is read before the deal starts, because showStartAnimation moves the cards
    // off to the right at once.
    const float restX = c[0]->x(), restY = c[0]->y();
    bool done = false;
    const int64_t start = clock.monotonicMs();
    cards->showStartAnimation([&] { done = true; });
    EXPECT_EQ(sounds.played.at(0).first, "totem_cards_layout_start_mp3");
    EXPECT_EQ(sounds.played.at(1).first, "loop totem_cards_layout_loop_mp3");
    EXPECT_GT(c[0]->x(), restX + 800) << "the cards come in from the right";
    step(0.08);
    EXPECT_GT(c[0]->x(), restX + 800) << "the first card waits one step (about 0.095 s)";
    // Now 0.98 s in: the first card has arrived, but the deal as a whole is not done.
    step(0.9);
    EXPECT_FLOAT_EQ(c[0]->x(), restX);
    EXPECT_FLOAT_EQ(c[0]->y(), restY);
    EXPECT_FALSE(done);
    // Brings the total to 0.08 + 0.9 + 0.82 = 1.8 s, the moment the callback is due.
    step(0.82);
    ASSERT_TRUE(done);
    const auto stop = std::find_if(sounds.played.begin(), sounds.played.end(), [](const auto& p) { return p.first == "stop loop"; });
    ASSERT_NE(stop, sounds.played.end());
    EXPECT_NEAR(double(stop->second - start), 1800, 16) << "the dealing loop stops at 1.8 s";
    EXPECT_EQ(std::next(stop)->first, "totem_cards_layout_stop_mp3");
    // The extra second lets the last cards settle, as the callback is not taken as proof that each
    // card is at rest.
    step(1);
    for (const auto& card : c) {
        EXPECT_TRUE(card->visible());
        EXPECT_NEAR(card->rotation(), 0, 1e-3);
        EXPECT_FLOAT_EQ(card->scaleX(), 1);
    }
}

TEST_F(TotemCards, ATapReportsTheSlotAndAnOpenedCardShowsItsFace) {
    cards->showStartAnimation({});
    step(3);
    std::vector<int32_t> clicked;
    // The slot travels in the event as an int32_t. any_cast needs exactly that type and throws for
    // another integer type.
    cards->addEventListener(StarlingTotemCardClickedEvent::CARD_CLICKED, [&](runtime::Event& e) {
        clicked.push_back(std::any_cast<int32_t>(e.data()));
    });
    auto& card = *cards->cards()[5];
    // Taken in stage coordinates, which are what the touch processor works with; the tap goes to
    // the middle of the card.
    const display::Rectangle b = card.getBounds(stage.get());
    display::TouchProcessor touches(*stage);
    const float x = b.x + b.width / 2, y = b.y + b.height / 2;
    // The press and the release are processed in separate frames, so the card sees a whole tap.
    touches.enqueue(0, display::TouchPhase::Began, x, y);
    touches.advanceTime(0.016);
    touches.enqueue(0, display::TouchPhase::Ended, x, y);
    touches.advanceTime(0.016);
    EXPECT_EQ(clicked, (std::vector<int32_t>{5}));

    bool ended = false;
    cards->openCard(5, CardData(Json{{"type", "BigCoins"}, {"reward", {{"type", "coins"}, {"count", 500}}}}), [&] { ended = true; });
    // Checked before any step: the face gets its count and the card is locked within the call,
    // while the end action waits for the animation.
    EXPECT_EQ(label(card), "500");
    EXPECT_FALSE(card.touchable()) << "an opened card is locked for good";
    EXPECT_FALSE(card.highlight());
    step(0.5);
    EXPECT_TRUE(ended) << "the end action runs when the face has played";
    EXPECT_FALSE(card.back()->visible());
    EXPECT_TRUE(card.front()->visible());
    step(1);
    EXPECT_FLOAT_EQ(card.front()->scaleX(), 1);
    // A Life face shows no count; a kind without a face still turns over.
    cards->openCard(6, CardData(Json{{"type", "Life"}, {"reward", {{"type", "lives"}, {"count", 1}}}}), {});
    EXPECT_EQ(label(*cards->cards()[6]), "");
    bool unknownEnded = false;
    // No step follows, so the end action has to run inside the call. If it did not, a round would
    // wait for a face that never plays.
    cards->openCard(7, CardData("Mystery", std::nullopt), [&] { unknownEnded = true; });
    EXPECT_TRUE(unknownEnded);
}

TEST_F(TotemCards, TheFallTumblesEveryCardAndEndsAfter1_4Seconds) {
    cards->showStartAnimation({});
    step(3);
    std::vector<float> before;
    // The fall is measured from each card's own place, since the rows start at different heights.
    for (const auto& card : cards->cards()) before.push_back(card->y());
    bool fallen = false;
    cards->showLooseAnimation([&] { fallen = true; });
    // rfind with position 0 can match only at the start of the string, so a result of 0 means that
    // the name begins with this prefix.
    EXPECT_EQ(FieldSounds::fallingSound(0).rfind("card_falling_cards_", 0), 0u);
    EXPECT_EQ(sounds.played.back().first.rfind("card_falling_cards_", 0), 0u);
    // The two steps bracket the end: not yet at 1.35 s, done at 1.45 s.
    step(1.35);
    EXPECT_FALSE(fallen);
    step(0.1);
    EXPECT_TRUE(fallen);
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_GT(cards->cards()[i]->y(), before[i] + 600) << "card " << i << " has fallen off the screen";
    // Face-down cards flipped over during the tumble show their placeholder face.
    EXPECT_EQ(label(*cards->cards()[0]), "25");
}

TEST_F(TotemCards, TheFieldDealsGrowsTheTotemTurnsTheWheelToTheOpenedCardsRewardAndFalls) {
    auto field = std::make_shared<TotemGameFieldView>();
    stage->addChild(field);
    // One totem card worth 900 coins and three random rewards. The wheel is expected to hold all
    // four, with the totem card's reward in front.
    auto data = std::make_shared<TotemGameData>(Json{
        {"cards", Json::array({{{"type", "Totem"}, {"reward", {{"type", "coins"}, {"count", 900}}}}})},
        {"totem_random_reward_types",
         Json::array({{{"type", "coins"}, {"count", 300}}, {{"type", "wild_cards"}, {"count", 1}}, {{"type", "lives"}, {"count", 2}}})}});
    std::vector<std::string> told;
    for (const char* type : {StarlingTotemGameViewEvent::START_ANIMATION_FINISHED, StarlingTotemGameViewEvent::WHEEL_OF_FORTUNE_ANIMATION_FINISHED,
                             StarlingTotemGameViewEvent::LOOSE_ANIMATION_FINISHED})
        field->events().addEventListener(type, [&told](runtime::Event& e) { told.push_back(e.type()); });
    // Prepare builds the totem and leaves the field locked, and it stays so until something
    // unlocks it.
    field->prepare(data);
    ASSERT_TRUE(field->totemView()->totem()) << "the totem clip exists";
    EXPECT_TRUE(field->locked());
    field->showStartAnimation();
    // The deal alone takes 1.8 s, so at 1.9 s only the totem's growth can be holding back the
    // event; at 2.9 s both are over.
    step(1.9);
    EXPECT_TRUE(told.empty()) << "the totem grows after the deal";
    step(1);
    EXPECT_EQ(told, (std::vector<std::string>{StarlingTotemGameViewEvent::START_ANIMATION_FINISHED}));
    field->lockField(true);
    // Empties the log of the deal's sounds, so that entry 0 below is the first sound of the wheel.
    sounds.played.clear();
    field->showWheelOfFortuneAnimation(RewardData(Json{{"type", "coins"}, {"count", 900}}));
    const auto& totem = *field->totemView();
    ASSERT_EQ(totem.wheelList().size(), 4u);
    EXPECT_EQ(totem.wheelList().front().count, 900) << "the opened totem card's reward leads the list";
    EXPECT_EQ(sounds.played.at(0).first, "loop totem_roulette_loop_mp3");
    // The wheel turns for about 5 s: at 4.9 s it is still running, at 5.1 s it has stopped.
    step(4.9);
    EXPECT_FALSE(totem.wheelFinished());
    step(0.2);
    ASSERT_TRUE(totem.wheelFinished());
    ASSERT_NE(totem.rewardStrip(), nullptr);
    const FortuneItem* current = totem.rewardStrip()->currentItem();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->labelText(), "900") << "the wheel stops on the totem card's reward, which the highlight holds";
    EXPECT_NEAR(FortuneItemsManager::place(totem.rewardStrip()->toPoint(), current->offset()).x, 120.0, 1e-9)
        << "in the window's middle";
    ASSERT_NE(totem.textureStrip(), nullptr);
    EXPECT_EQ(totem.textureStrip()->position(), 0.0) << "the textures ran down to 0 beside it";
    EXPECT_TRUE(std::any_of(sounds.played.begin(), sounds.played.end(), [](const auto& p) { return p.first == "totem_roulette_win_mp3"; }));
    // The finished event comes later than the stop itself, within this extra second, and the field
    // is unlocked by then.
    step(1);
    EXPECT_EQ(told.back(), StarlingTotemGameViewEvent::WHEEL_OF_FORTUNE_ANIMATION_FINISHED);
    EXPECT_FALSE(field->locked()) << "the wheel's end unlocks the field";
    bool fell = false;
    // The order is checked inside the callback, because after it both have happened and nothing
    // would show which came first.
    field->showLooseAnimation([&] {
        EXPECT_EQ(told.back(), StarlingTotemGameViewEvent::LOOSE_ANIMATION_FINISHED) << "the event comes before the callback";
        fell = true;
    });
    step(3);
    EXPECT_TRUE(fell);
    field->destroy();
}

// A whole round on the real layer and views, through the facade and its
// context, with taps as the stage reports them.
TEST_F(TotemCards, ARoundPlaysOnTheRealViewsFromTheDealToTheFinish) {
    ASSERT_EQ(viewtest::loadArchive("minigame_day_"), "");
    ASSERT_EQ(viewtest::loadArchive("game_overlay_"), "");
    // The services keep plain pointers to these locals. The facade is declared after them and so
    // is destroyed before them, even when an assertion ends the test early.
    totem_test::ScriptedTotemProxy server;
    StackLayerManager layers;
    totem_test::RecordingTotemHUD hud;
    MemoryTotemLearning learning(true);
    TotemGameViews views;
    TotemModuleServices services;
    services.proxy = &server.proxy;
    services.layerManager = &layers;
    services.timers = &timers;
    services.commonHUD = &hud;
    services.learning = &learning;
    services.views = &views;
    services.totemLevel = [] { return std::optional<LevelId>(LevelId(1, 12)); };
    // The provider is static, so one left by another test is dropped before this round picks its
    // scenery.
    TotemGameBackgroundDataStorage::destroyBgDataProvider();
    // Starts listening before the facade exists, so no notification of the round can be missed.
    round_test::NotificationLog finished{{TotemGameFacadeNotifications::TOTEM_GAME_FINISHED.name()}};
    auto facade = std::make_unique<TotemGameFacade>(services);
    facade->start();
    // The cards come in the order of opening, not by slot: the taps below hit slots 3, 8 and 0 and
    // turn up Coins, Totem and Death.
    server.answer({{"confirmed", true},
                   {"cards", Json::array({{{"type", "Coins"}, {"reward", {{"type", "coins"}, {"count", 25}}}},
                                          {{"type", "Totem"}, {"reward", {{"type", "coins"}, {"count", 300}}}},
                                          {{"type", "Death"}}})},
                   {"totem_random_reward_types", Json::array({{{"type", "wild_cards"}, {"count", 1}}, {{"type", "lives"}, {"count", 1}}})}});
    auto layer = std::dynamic_pointer_cast<TotemGameLayer>(facade->gameLayer());
    ASSERT_TRUE(layer);
    EXPECT_EQ(layers.shownLayer(), facade->gameLayer());
    // The layer is put on the test's stage by hand, because the touch processor looks for the
    // cards there.
    stage->addChild(layer->starlingSprite());
    auto field = layer->findView<TotemGameFieldView>();
    auto background = layer->findView<TotemGameBackgroundView>();
    ASSERT_TRUE(field && background);
    EXPECT_TRUE(background->clip()) << "the day scenery of level 12";
    EXPECT_TRUE(field->locked());
    step(3.5);
    ASSERT_FALSE(field->locked()) << "the deal and the totem's growth are over";
    EXPECT_TRUE(layer->findView<TotemGameHUDView>()->visible());
    EXPECT_NE(hud.attached, nullptr) << "the common HUD stands in the round's HUD view";

    display::TouchProcessor touches(*stage);
    // Works out the bounds anew for each tap, so it hits the card where it stands at that moment.
    auto tap = [&](std::size_t slot) {
        auto& card = *field->cardsView()->cards()[slot];
        const display::Rectangle b = card.getBounds(stage.get());
        const float x = b.x + b.width / 2, y = b.y + b.height / 2;
        touches.enqueue(0, display::TouchPhase::Began, x, y);
        touches.advanceTime(0.016);
        touches.enqueue(0, display::TouchPhase::Ended, x, y);
        touches.advanceTime(0.016);
    };
    tap(3);
    step(0.5);
    ASSERT_EQ(server.sentCount("card_opened"), 1u) << "the coins card is reported when its face has played";
    EXPECT_EQ(label(*field->cardsView()->cards()[3]), "25");
    // The test plays the server, so each opened card is confirmed by hand before the next tap.
    server.answer({{"confirmed", true}});
    tap(8);
    step(0.5);
    EXPECT_TRUE(field->locked()) << "the totem card locks the field until the wheel's end";
    // Long enough for the wheel's 5 s of turning and the wait after it; only then is the totem
    // card reported.
    step(8);
    ASSERT_EQ(server.sentCount("card_opened"), 2u) << "the totem card is reported after the wheel";
    EXPECT_EQ(server.sent.back().data()["reward"]["count"], 300);
    server.answer({{"confirmed", true}});
    EXPECT_FALSE(field->locked());
    tap(0);
    step(0.5);
    EXPECT_EQ(server.sentCount("card_opened"), 3u) << "the death card goes out before its title";
    step(5);
    bool posted = false;
    // Other notifications may be in the log, so they are skipped by name. A flag is needed because
    // an empty log would otherwise pass without a check.
    for (const auto& [name, data] : finished.posted) {
        if (name != TotemGameFacadeNotifications::TOTEM_GAME_FINISHED.name()) continue;
        posted = true;
        // The payload is an optional reward, and the cast must name that exact type. Its count is
        // the totem card's 300; the 25 of the coins card is not added to it.
        const auto reward = std::any_cast<std::optional<RewardData>>(data);
        ASSERT_TRUE(reward);
        EXPECT_EQ(reward->count, 300);
    }
    EXPECT_TRUE(posted) << "the round ends after the death card's fall";
    EXPECT_TRUE(hud.menu && hud.market && hud.moreLives);
    facade->destroy();
    TotemGameBackgroundDataStorage::destroyBgDataProvider();
}

// The field drawn in the middle of a wheel's turn (written to the build's
// screenshots folder): the cards stand left of the totem, the totem is drawn.
TEST_F(TotemCards, TheFieldIsDrawnWithTheTotemBesideTheCards) {
    // Drawing needs a real graphics context. Without one the test is skipped instead of failing.
    display::DisplayHost* host = viewtest::sharedHost();
    if (!host) GTEST_SKIP() << "no OpenGL ES context";
    auto root = std::make_shared<display::Sprite>();
    // Stretches a scene 670 units high to 720, a factor of about 1.075.
    const float scale = 720.f / 670.f;
    root->setScale(scale);
    host->stage().addChild(root);
    auto field = std::make_shared<TotemGameFieldView>();
    root->addChild(field);
    auto data = std::make_shared<TotemGameData>(Json{
        {"cards", Json::array({{{"type", "Totem"}, {"reward", {{"type", "lives"}, {"count", 2}}}}})},
        {"totem_random_reward_types", Json::array({{{"type", "coins"}, {"count", 300}}, {{"type", "wild_cards"}, {"count", 1}}})}});
    field->prepare(data);
    field->showStartAnimation();
    // The start takes less than 2.9 s, so the field is at rest before the card is opened and the
    // wheel is set going.
    step(3);
    field->openCard(2, CardData(Json{{"type", "Coins"}, {"reward", {{"type", "coins"}, {"count", 75}}}}), {});
    field->showWheelOfFortuneAnimation(RewardData(Json{{"type", "lives"}, {"count", 2}}));
    // About half of the wheel's 5 s, so the picture shows it turning.
    step(2.5);
    // Renders the frame first; the screenshot then reads what has been drawn.
    host->step();
    const display::Bitmap shot = host->screenshot();
    // The link names the running program on Linux. Two levels up from it is the folder above its
    // own, so /build/bin/tests leads to /build/screenshots.
    const fs::path dir = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "screenshots";
    fs::create_directories(dir);
    display::PngCodec::save(shot, (dir / "totem-field-wheel.png").string());
    // Bounds are asked for in the host stage's coordinates, so they include the root's scale and
    // can be used to pick a pixel in the picture.
    const display::Rectangle totem = field->totemView()->getBounds(&host->stage());
    const display::Rectangle cards = field->cardsView()->getBounds(&host->stage());
    EXPECT_LT(cards.x + cards.width, totem.x + totem.width / 2) << "the cards stand left of the totem";
    const uint32_t pixel = shot.getPixel(int(totem.x + totem.width / 2), int(totem.y + totem.height * 0.8));
    EXPECT_NE(pixel, 0xFF1E6B45u) << "the totem is drawn";
    // The host is shared between tests, so the root is taken off its stage again. The field is
    // still held by its own pointer and can be destroyed after that.
    root->removeFromParent(true);
    field->destroy();
}
