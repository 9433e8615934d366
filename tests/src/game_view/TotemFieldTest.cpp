// The totem round's mediators through the whole context, over fake views that
// record what they were asked and finish their animations when the test says;
// and the prize wheel's arithmetic.
#include <gtest/gtest.h>

#include <map>

#include "core/notifications/NotificationCenter.h"
#include "game_management/module/outside/IGameLayer.h"
#include "game_management/module/outside/StackLayerManager.h"
#include "game_management/module/standin/StandInGameLayer.h"
#include "game_management/module/totem/TotemEvents.h"
#include "game_management/module/totem/TotemGameBackgroundDataStorage.h"
#include "game_management/module/totem/TotemGameFacade.h"
#include "game_management/module/totem/TotemGameModel.h"
#include "game_view/totem/FortuneItemsManager.h"
#include "game_view/totem/TotemDealTiming.h"
#include "game_view/totem/ITotemGameFieldView.h"
#include "game_view/totem/TotemGameFieldMediator.h"
#include "game_view/totem/TotemGameMediators.h"
#include "src/round_module/ModuleFixture.h"
#include "src/round_module/TotemFixture.h"

using namespace game;
using namespace game::totem;
using namespace totem_test;
using runtime::Json;

namespace {

// Plays totem rounds through the real facade and mediators, with a scripted server, a manual clock
// and fake views, and then checks the prize wheel's movement, reward order and icons by calling
// its code directly. In a round the test acts as both player and animation: it dispatches field
// events such as clicks, and runs the callbacks the fakes have stored when a face or title should
// end. Results are read from the fakes' records, the requests sent, the sounds and the posted
// notifications. FieldRound holds these parts together, and its startOn must run before cards are
// clicked.
Json card(const char* type, Json reward = nullptr) {
    Json c{{"type", type}};
    if (!reward.is_null()) c["reward"] = std::move(reward);
    return c;
}
Json coins(int n) { return {{"type", "coins"}, {"count", n}}; }

// Each openCard call adds one entry to both opened and faceEnds, so index n means the same card in
// the two lists. Nothing ends by itself: a face stays in play until the test calls faceEnd.
struct FakeField : ITotemGameFieldView {
    void prepare(std::shared_ptr<TotemGameData> data) override { prepared = data; }
    void showStartAnimation() override { ++deals; }
    void openCard(int32_t cardId, const CardData& card, std::function<void()> end) override {
        opened.emplace_back(cardId, card.type);
        faceEnds.push_back(std::move(end));
    }
    void lockField(bool lock) override { locked = lock; }
    void showWheelOfFortuneAnimation(const RewardData& reward) override { wheels.push_back(reward); }
    void showLooseAnimation(std::function<void()> callback) override { loose = std::move(callback); }
    runtime::EventDispatcher& events() override { return dispatcher; }

    // The payload travels as std::any, which can only be read back as the exact type put in. That
    // is why click takes an int32_t and passes it on unchanged; a std::size_t slot would not match
    // a listener that casts to int32_t.
    void tell(const char* type, std::any data = {}) {
        runtime::Event e(type, false, false, std::move(data));
        dispatcher.dispatchEvent(e);
    }
    void click(int32_t slot) { tell(StarlingTotemCardClickedEvent::CARD_CLICKED, slot); }
    // The face animation of the n-th opened card ends.
    void faceEnd(std::size_t n) {
        // The index counts opened cards, not slots, and at() throws if that card was never opened.
        // The callback stays in the list, so a second call for the same n would run it again.
        if (auto end = faceEnds.at(n)) end();
    }

    runtime::EventDispatcher dispatcher;
    std::shared_ptr<TotemGameData> prepared;
    int deals = 0;
    // Starts locked, so finding it false after the deal proves that lockField(false) was really
    // called.
    bool locked = true;
    std::vector<std::pair<int32_t, std::string>> opened;
    std::vector<std::function<void()>> faceEnds;
    std::vector<RewardData> wheels;
    // Empty until showLooseAnimation is called, so the tests also use it as the sign that the
    // closing animation has been asked for.
    std::function<void()> loose;
};

struct FakeBackground : ITotemGameBackgroundView {
    void init(std::shared_ptr<TotemGameBackgroundDataProvider> p) override { provider = p; }
    void skipStartAnimation(const std::string& name) override { skipped.push_back(name); }
    void shake() override {}
    runtime::EventDispatcher& events() override { return dispatcher; }
    runtime::EventDispatcher dispatcher;
    std::shared_ptr<TotemGameBackgroundDataProvider> provider;
    std::vector<std::string> skipped;
};

struct FakeOverlay : ITotemGameOverlayView {
    void showTitleText(const std::string& text, const std::string& type, std::function<void()> cb) override {
        titles.push_back(text + "/" + type);
        ends.push_back(std::move(cb));
    }
    // The end callback is dropped on purpose: no tutorial text ever reports its end here, so the
    // steps must move on through clicks, events and timers.
    void showLearningText(int32_t step, const std::string& text, std::function<void()>) override {
        learning.push_back("show " + std::to_string(step) + " " + text);
    }
    void hideLearningText() override { learning.push_back("hide"); }
    void showLearningChameleon() override { mascot = true; }
    void hideLearningChameleon() override { mascot = false; }
    // The oldest title still playing ends.
    void titleEnds() {
        // The callback is moved out and erased before it runs, because ending one title may show
        // the next, which appends to this same vector. There must be a title playing, as front()
        // on an empty vector is undefined.
        auto end = std::move(ends.front());
        ends.erase(ends.begin());
        if (end) end();
    }
    std::vector<std::string> titles, learning;
    std::vector<std::function<void()>> ends;
    bool mascot = false;
};

struct FakeHUD : ITotemGameHUDView {
    bool isVisible() const override { return visible; }
    void show() override { visible = true; }
    void hide() override { visible = false; }
    bool visible = true;
};

// Each layer is new, but it gets the same four shared views, so a test can keep reaching them
// through these members. The mediators come from mapTotemViewMediators, so the real ones are
// attached to the fakes.
struct FakeViews : ITotemGameViews {
    std::shared_ptr<IGameLayer> createTotemGameLayer() override {
        auto layer = std::make_shared<StandInGameLayer>();
        layer->addView(background);
        layer->addView(field);
        layer->addView(hud);
        layer->addView(overlay);
        return layer;
    }
    void mapMediators(mvc::MediatorMap& map) override { mapTotemViewMediators(map); }
    std::shared_ptr<FakeBackground> background = std::make_shared<FakeBackground>();
    std::shared_ptr<FakeField> field = std::make_shared<FakeField>();
    std::shared_ptr<FakeHUD> hud = std::make_shared<FakeHUD>();
    std::shared_ptr<FakeOverlay> overlay = std::make_shared<FakeOverlay>();
};

// Member order matters. The timers are built on the clock, and services keeps plain pointers to
// the server, layers, HUD, learning store and views, so all of these are declared before the
// facade and outlive it when the members are destroyed in reverse order.
struct FieldRound {
    runtime::ManualClock clock{0, 1'700'000'000'000};
    runtime::Timers timers{clock};
    ScriptedTotemProxy server;
    StackLayerManager layers;
    RecordingTotemHUD hud;
    MemoryTotemLearning learning;
    FakeViews views;
    TotemModuleServices services;
    std::vector<std::string> sounds;
    std::unique_ptr<TotemGameFacade> facade;
    round_test::NotificationLog notifications{{TotemGameFacadeNotifications::TOTEM_GAME_FINISHED.name()}};

    explicit FieldRound(bool learningPassed) : learning(learningPassed) {
        // The background data is reached through a static call and so isn't owned by the round. It
        // is cleared here and again in the destructor, so that one test's scenery data can't reach
        // the next.
        TotemGameBackgroundDataStorage::destroyBgDataProvider();
        services.proxy = &server.proxy;
        services.layerManager = &layers;
        services.timers = &timers;
        services.commonHUD = &hud;
        services.learning = &learning;
        services.views = &views;
        // Texts become their own keys in angle brackets, such as "<totem_tutorial_step_1>", so the
        // tests check which key was used without needing the string table.
        services.loc = [](const std::string& key) { return "<" + key + ">"; };
        services.playSound = [this](const std::string& name) { sounds.push_back(name); };
        services.totemLevel = [] { return std::optional<LevelId>(LevelId(1, 12)); };
        facade = std::make_unique<TotemGameFacade>(services);
    }
    ~FieldRound() {
        // One test destroys the facade itself before this runs, so destroy() has to accept a
        // second call.
        facade->destroy();
        TotemGameBackgroundDataStorage::destroyBgDataProvider();
    }
    // The clock moves in one jump and the timers are updated once after it. Advancing the clock
    // without the update would leave due timers waiting.
    void wait(int64_t ms) {
        clock.advance(ms);
        timers.update();
    }
    // The start answer, the scenery's start and the deal: the field is unlocked.
    void startOn(const Json& cards) {
        // The order is that of a real start: the request goes out before it is answered, and the
        // scenery finishes before the deal does. The field's own event comes last and leaves the
        // cards ready to click.
        facade->start();
        server.answer({{"confirmed", true}, {"cards", cards}});
        runtime::Event started(StarlingTotemGameBackgroundViewEvent::START_ANIMATION_FINISHED);
        views.background->dispatcher.dispatchEvent(started);
        views.field->tell(StarlingTotemGameViewEvent::START_ANIMATION_FINISHED);
    }
    // The two optionals mean different things: an empty outer one says that no finish was posted,
    // while an empty inner one says that the round finished without a reward. If there were
    // several posts, the first would be returned.
    std::optional<std::optional<RewardData>> finished() const {
        for (const auto& [name, data] : notifications.posted)
            if (name == TotemGameFacadeNotifications::TOTEM_GAME_FINISHED.name())
                return std::any_cast<std::optional<RewardData>>(data);
        return std::nullopt;
    }
};

}  // namespace

// Cards come in the order of the server's list, whichever slot is clicked: slots 7, 2 and 0 turn
// up Coins, Totem and Death. The test walks through one such round and checks at each stage that
// the next one hasn't started early.
TEST(TotemFieldMediator, APassedTutorialRoundPlaysTitlesTheWheelAndTheFall) {
    FieldRound round(true);
    round.startOn({card("Coins", coins(25)), card("Totem", coins(900)), card("Death")});
    FakeViews& v = round.views;
    EXPECT_EQ(v.background->skipped, (std::vector<std::string>{"start_animation"}));
    EXPECT_EQ(v.field->deals, 1);
    EXPECT_FALSE(v.field->locked);
    EXPECT_TRUE(v.hud->visible) << "the HUD's place shows once the deal has ended";
    EXPECT_TRUE(v.overlay->learning.empty()) << "no tutorial text";

    v.field->click(7);
    EXPECT_EQ(round.server.sentCount("card_opened"), 0u) << "reported when its face has played";
    v.field->faceEnd(0);
    EXPECT_EQ(round.server.sentCount("card_opened"), 1u);
    round.server.answer({{"confirmed", true}});

    v.field->click(2);
    EXPECT_TRUE(v.field->locked) << "locked from the totem card to the wheel's end";
    v.field->faceEnd(1);
    EXPECT_EQ(v.overlay->titles, (std::vector<std::string>{"<help_dialog_totem_wheel_title>/YELLOW"}));
    EXPECT_TRUE(v.field->wheels.empty()) << "the wheel waits for the title";
    v.overlay->titleEnds();
    ASSERT_EQ(v.field->wheels.size(), 1u);
    EXPECT_EQ(v.field->wheels[0].count, 900) << "the wheel stops on the opened totem card's reward";
    EXPECT_EQ(round.server.sentCount("card_opened"), 1u) << "the totem card is reported after the wheel";
    v.field->tell(StarlingTotemGameViewEvent::WHEEL_OF_FORTUNE_ANIMATION_FINISHED);
    EXPECT_EQ(round.server.sentCount("card_opened"), 2u);
    round.server.answer({{"confirmed", true}});

    v.field->click(0);
    v.field->faceEnd(2);
    EXPECT_EQ(round.server.sentCount("card_opened"), 3u) << "the death card is reported before its title";
    EXPECT_EQ(v.overlay->titles.back(), "<help_dialog_totem_end_card_title>/BLACK");
    EXPECT_FALSE(v.field->loose);
    v.overlay->titleEnds();
    ASSERT_TRUE(v.field->loose);
    EXPECT_FALSE(round.finished());
    // The event is sent before the callback runs. The tutorial test below runs the callback alone
    // and its round still finishes, so it is the callback that matters for the result.
    v.field->tell(StarlingTotemGameViewEvent::LOOSE_ANIMATION_FINISHED);
    v.field->loose();
    ASSERT_TRUE(round.finished());
    // The result is the totem card's 900 and not 925: the 25 from the coins card isn't part of the
    // reward posted at the end.
    EXPECT_EQ((*round.finished())->count, 900);
    EXPECT_EQ(v.field->opened, (std::vector<std::pair<int32_t, std::string>>{{7, "Coins"}, {2, "Totem"}, {0, "Death"}}));
    // The number in get_card_N counts opened cards, not slots, so slots 7, 2 and 0 play 1, 2 and
    // 3. The vector comparison also fixes the order in which the other sounds fall between them.
    const std::vector<std::string> expectedSounds{"get_card_1_mp3", "get_card_2_mp3", "totem_card_found_mp3", "booster_used_mp3",
                                                  "get_card_3_mp3", "totem_curse_card_found_mp3", "loose_mp3"};
    EXPECT_EQ(round.sounds, expectedSounds);
}

// After startOn the server answers nothing, and the first two faces never end. The round must
// still reach its finish, so neither an unanswered report nor a face still playing may hold up the
// later cards.
TEST(TotemFieldMediator, AFirstRoundTeachesInThreeStepsAndEndsOnTimers) {
    FieldRound round(false);
    round.startOn({card("Coins", coins(25)), card("Life", {{"type", "lives"}, {"count", 1}}), card("Totem", coins(300)),
                   card("Death")});
    FakeViews& v = round.views;
    EXPECT_EQ(v.overlay->learning, (std::vector<std::string>{"show 1 <totem_tutorial_step_1>"}));
    EXPECT_TRUE(v.overlay->mascot);
    v.field->click(1);
    v.field->click(3);
    EXPECT_EQ(v.overlay->learning.size(), 1u);
    v.field->click(5);  // the third card hides step 1 at once
    EXPECT_EQ(v.overlay->learning.back(), "hide");
    round.wait(TotemGameFieldMediator::AUTO_HIDE_CHAMELEON_TIMEOUT);
    EXPECT_FALSE(v.overlay->mascot) << "the mascot goes 2 s after the text";
    // The click has already hidden step 1, so its own time limit must not hide it a second time.
    // The record stays at two entries, one show and one hide.
    round.wait(TotemGameFieldMediator::STEP_1_TIMEOUT);
    EXPECT_EQ(v.overlay->learning.size(), 2u) << "10 s later nothing more is hidden";
    v.field->faceEnd(2);  // the totem card's face has played
    EXPECT_EQ(v.overlay->learning.back(), "show 2 <totem_tutorial_step_2>");
    EXPECT_TRUE(v.overlay->titles.empty());
    // Stops 100 ms short of the delay and then adds just that much, so a wheel that starts too
    // early fails as surely as one that starts too late.
    round.wait(TotemGameFieldMediator::WHEEL_DELAY_IN_TUTORIAL - 100);
    EXPECT_TRUE(v.field->wheels.empty());
    round.wait(100);
    ASSERT_EQ(v.field->wheels.size(), 1u);
    v.field->tell(StarlingTotemGameViewEvent::WHEEL_OF_FORTUNE_ANIMATION_FINISHED);
    v.field->click(6);
    v.field->faceEnd(3);
    EXPECT_EQ(v.overlay->learning.back(), "show 3 <totem_tutorial_step_3>");
    EXPECT_FALSE(v.field->loose);
    // Learning counts as passed only once the end delay has run out, not when step 3 appears. A
    // round dropped in between would still be a first round next time.
    EXPECT_FALSE(round.learning.isTotemLearningPassed());
    round.wait(TotemGameFieldMediator::GAME_END_DELAY_IN_TUTORIAL);
    ASSERT_TRUE(v.field->loose) << "the round ends 3 s after the death card, without a title";
    EXPECT_TRUE(v.overlay->titles.empty());
    EXPECT_TRUE(round.learning.isTotemLearningPassed());
    v.field->loose();
    ASSERT_TRUE(round.finished());
    EXPECT_EQ((*round.finished())->count, 300);
}

// The titles are sent straight to the facade's bus, without any card, so the queue is tested apart
// from the field. The second must wait until the first one's end callback has been run.
TEST(TotemFieldMediator, TitlesPlayOneAfterAnotherAndDestroyCancelsTheTimers) {
    FieldRound round(false);
    round.startOn(Json::array({card("Death")}));
    auto& bus = *round.facade->bus();
    std::vector<std::string> calls;
    TotemGameOverlayEvent a(TotemGameOverlayEvent::SHOW_TITLE_TEXT, TotemTitleData{"a", "YELLOW", [&] { calls.push_back("a"); }});
    TotemGameOverlayEvent b(TotemGameOverlayEvent::SHOW_TITLE_TEXT, TotemTitleData{"b", "GREEN", [&] { calls.push_back("b"); }});
    bus.dispatch(a);
    bus.dispatch(b);
    EXPECT_EQ(round.views.overlay->titles, (std::vector<std::string>{"a/YELLOW"}));
    // Emptied here so that the later check covers only what happens when "a" ends and "b" takes
    // its place.
    round.sounds.clear();
    // This one call does two things: it runs the callback of "a" and brings "b" onto the screen,
    // as the two checks after it show.
    round.views.overlay->titleEnds();
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
    EXPECT_EQ(round.views.overlay->titles, (std::vector<std::string>{"a/YELLOW", "b/GREEN"}));
    EXPECT_TRUE(round.sounds.empty()) << "another label plays no sound";
    round.views.overlay->titleEnds();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
    // A death card's scheduled end never fires once the round is gone.
    round.views.field->click(0);
    ASSERT_EQ(round.views.field->opened.size(), 1u);
    // Learning isn't passed in this round, so the death card's face ending schedules the closing
    // on a timer. Destroying the facade must cancel it; the 10 s wait is well past the 3 s delay.
    round.views.field->faceEnd(0);
    round.facade->destroy();
    round.wait(10'000);
    EXPECT_FALSE(round.views.field->loose);
}

TEST(PrizeWheel, StopsWithTheListsFirstRewardInTheMiddle) {
    // Lists of one and two rewards are shorter than the three slots, so rewards have to repeat
    // within the window; the longer ones make the slots change their rewards as they go round.
    for (std::size_t n : {1u, 2u, 3u, 5u, 9u}) {
        // A list of n distinct coin rewards; the first is the totem card's.
        std::vector<RewardData> list;
        for (std::size_t i = 0; i < n; ++i) list.push_back(RewardData(coins(int(100 + i))));
        display::Sprite window;
        FortuneItemsManager strip(window, list);
        for (std::size_t i = 0; i < 3; ++i) strip.addItem(std::make_shared<FortuneItem>(), i);
        // The way to travel is 320 for each reward plus 120, the x of the window's middle: 440 for
        // one reward and 3000 for nine.
        EXPECT_EQ(strip.toPoint(), int32_t(320 * n + 120)) << n;
        bool finished = false;
        strip.setAnimationFinishCallback([&] { finished = true; });
        strip.start();
        // A scroll of 5 s at 60 frames a second, eased as the tween eases (any monotone path holds).
        const int frames = 300;
        for (int f = 1; f <= frames; ++f) {
            const double t = double(f) / frames;
            // The path slows down towards its end: halfway through the time it has covered three
            // quarters of the way, or 330 of 440 for one reward. The last frame sets the end point
            // outright, since the finish depends on reaching it.
            strip.setPosition(f == frames ? strip.toPoint() : strip.toPoint() * (1 - (1 - t) * (1 - t)));
            strip.update();
        }
        EXPECT_TRUE(finished) << n << ": the strip tells its end once it reaches TO";
        EXPECT_FALSE(strip.started());
        // The slot standing in the window's middle.
        const FortuneItem* middle = nullptr;
        // Looks for the slot by position and not through currentItem(), so that the two can be
        // compared afterwards. If no slot stands within 0.001 of the middle, the pointer stays
        // null and the next check fails.
        for (const auto& item : strip.items())
            if (std::abs(item->x() - 120) < 1e-3) middle = static_cast<const FortuneItem*>(item.get());
        ASSERT_NE(middle, nullptr) << n;
        ASSERT_TRUE(middle->icon());
        EXPECT_EQ(middle->icon()->text(), "100") << n << ": the totem reward is in the middle";
        if (n >= 2) {
            EXPECT_EQ(strip.currentItem(), middle) << n;
        } else {
            EXPECT_GT(strip.currentItem()->x(), 120.f) << "one reward: the right-hand slot took it last";
            for (const auto& item : strip.items())
                EXPECT_EQ(static_cast<const FortuneItem&>(*item).icon()->text(), "100") << "one reward shows in every slot";
        }
    }
    // The slot's curve: level at both ends, 16 lower and glowing in the middle, tilted ±12.5° at the ends.
    const auto middle = FortuneItemsManager::place(120, 0);
    EXPECT_DOUBLE_EQ(middle.x, 120);
    EXPECT_NEAR(middle.y, 16, 1e-9);
    EXPECT_NEAR(middle.glow, 0.8, 1e-9);
    EXPECT_NEAR(middle.skewB, 0, 1e-9);
    const auto right = FortuneItemsManager::place(0, 0);
    EXPECT_DOUBLE_EQ(right.x, 240);
    EXPECT_NEAR(right.glow, -0.8, 1e-9);
    // skewB is the tangent of the tilt, so it goes through atan before being compared in degrees;
    // at this end it is about -0.2217.
    EXPECT_NEAR(std::atan(right.skewB) * 180 / 3.14159265358979323846, -12.5, 1e-9);
    EXPECT_GT(FortuneItemsManager::place(0, 80).x, 240) << "a slot not yet in stands beyond the window";
}

TEST(PrizeWheel, TheRewardListPutsTheTotemRewardFirst) {
    const auto reward = [](const char* type, int count, const char* name = "", int min = 0, int max = 0) {
        RewardData r;
        r.type = type;
        r.count = count;
        r.name = name;
        r.randomCountMin = min;
        r.randomCountMax = max;
        return r;
    };
    // Named rewards are written by name and the others by count, giving "booster:Hammer" but
    // "coins:300". A booster's count is therefore not compared.
    const auto describe = [](const std::vector<RewardData>& list) {
        std::vector<std::string> out;
        for (const auto& r : list) out.push_back(r.type + ":" + (r.name.empty() ? std::to_string(r.count) : r.name));
        return out;
    };
    // Worked through: "any" opens into Hammer and MagicEye, and Hammer goes because it is the
    // totem's own. For 500 coins the 400 to 600 range is dropped, or, without a range, 700 as the
    // first count not below 500, while 900 stays. For 2 coins the 5 wild cards stay, as only the
    // coins entry of 3 is a match. For lives the count plays no part, so 1 goes although the totem
    // gives 2.
    struct Case {
        const char* name;
        RewardData totem;
        std::vector<RewardData> server;
        std::vector<std::string> expected;  // unshuffled
    } cases[] = {
        {"a booster entry becomes the level's boosters, less the totem's",
         reward("booster", 1, "Hammer"),
         {reward("booster", 1, "any"), reward("coins", 300)},
         {"booster:Hammer", "coins:300", "booster:MagicEye"}},
        {"a coins reward removes the range that holds it", reward("coins", 500),
         {reward("coins", 100), reward("coins", 0, "", 400, 600), reward("coins", 700)},
         {"coins:500", "coins:100", "coins:700"}},
        {"else the first coins entry that reaches it", reward("coins", 500),
         {reward("coins", 100), reward("coins", 700), reward("coins", 900)},
         {"coins:500", "coins:100", "coins:900"}},
        {"a coins match compares the type too", reward("coins", 2),
         {reward("wild_cards", 5), reward("coins", 3)},
         {"coins:2", "wild_cards:5"}},
        {"other types by type", reward("lives", 2),
         {reward("lives", 1), reward("infinite_lives", 2)},
         {"lives:2", "infinite_lives:2"}},
        {"nothing but the totem reward", reward("wild_cards", 1), {reward("wild_cards", 3)}, {"wild_cards:1"}},
    };
    for (const auto& c : cases) {
        TotemGameData data(Json{{"cards", {{{"type", "Totem"}, {"reward", c.totem.toObject()}}}}});
        data.totemRewards() = c.server;
        data.availableBoosters = {"Hammer", "MagicEye"};
        int shuffles = 0;
        const auto& list = FortuneItemsManager::createRewardList(data, std::nullopt, [&shuffles](std::vector<RewardData>&) { ++shuffles; });
        EXPECT_EQ(describe(list), c.expected) << c.name;
        // The result is a reference to the list inside data, so it is valid only as long as data
        // is, and the server's order is lost after the call.
        EXPECT_EQ(&list, &data.totemRewards()) << "reordered in place";
        EXPECT_EQ(shuffles, 1);
    }
    // The opened totem card's reward leads, not the deal's first.
    TotemGameData two(Json{{"cards", {{{"type", "Totem"}, {"reward", coins(10)}}, {{"type", "Totem"}, {"reward", coins(20)}}}}});
    // With two totem cards in the deal the reward passed in decides, so 20 leads and not 10. No
    // shuffle is supplied here, and only the front entry is checked.
    EXPECT_EQ(FortuneItemsManager::createRewardList(two, RewardData(coins(20)), nullptr).front().count, 20);
}

TEST(PrizeWheel, IconsByRewardAndTheDealsTiming) {
    const auto text = [](int64_t minutes) { return std::to_string(minutes) + "m"; };
    const auto half = [] { return 0.5; };
    // Coins change to the big clip at 1000, so 999 still gets the small one. A random range
    // replaces the count: with the fixed 0.5, 1000 to 3000 gives 2000 and the 5 is ignored.
    // Infinite lives are counted in hours and formatted in minutes, 24 becoming 1440. A single
    // booster shows no number, and an unknown type gives an empty clip name and text.
    struct Case {
        Json reward;
        const char* clip;
        const char* label;
    } cases[] = {
        {{{"type", "coins"}, {"count", 999}}, "TotemCoins", "999"},
        {{{"type", "coins"}, {"count", 1000}}, "TotemBigCoins", "1000"},
        {{{"type", "coins"}, {"count", 5}, {"random_count", {{"min", 1000}, {"max", 3000}}}}, "TotemBigCoins", "2000"},
        {{{"type", "lives"}, {"count", 2}}, "TotemLives", "2"},
        {{{"type", "infinite_lives"}, {"count", 24}}, "TotemLives", "1440m"},
        {{{"type", "wild_cards"}, {"count", 3}}, "TotemWild", ""},
        {{{"type", "booster"}, {"count", 2}, {"name", "Hammer"}}, "HammerBoosterIcon", "2"},
        {{{"type", "booster"}, {"count", 1}, {"name", "Hammer"}}, "HammerBoosterIcon", ""},
        {{{"type", "mystery"}}, "", ""},
    };
    for (const auto& c : cases) {
        const FortuneItemsManager::IconSpec spec = FortuneItemsManager::iconSpec(RewardData(c.reward), half, text);
        EXPECT_EQ(spec.clip, c.clip) << c.reward.dump();
        EXPECT_EQ(spec.text, c.label) << c.reward.dump();
    }
    EXPECT_DOUBLE_EQ(TotemDealTiming::duration(11), 1.8);
    EXPECT_DOUBLE_EQ(TotemDealTiming::duration(5), 1.25);
    // Starts are spread evenly, 1.05 * (index + 1) / 11 here: about 0.095 for the first card and
    // the full 1.05 for the last, which leaves 0.75 of the 1.8 total after the last start.
    EXPECT_NEAR(TotemDealTiming::delay(0, 11), 1.05 / 11, 1e-12) << "the first card starts after one step";
    EXPECT_NEAR(TotemDealTiming::delay(10, 11), 1.05, 1e-12);
    EXPECT_NEAR(TotemDealTiming::fallDuration(11), 1.4, 1e-12);
}
