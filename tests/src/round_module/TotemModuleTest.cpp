// The totem round through its module: the deal as read and sent, the model's
// click order, the proxy's report queue, and whole rounds over the stand-in
// views, from the start answer to the finish notification.
#include <gtest/gtest.h>

#include <deque>

#include "backend/proxies/BackendTotemGameProxy.h"
#include "core/logger/Logger.h"
#include "core/notifications/NotificationCenter.h"
#include "game_management/module/ContextRoundBus.h"
#include "game_management/module/outside/StackLayerManager.h"
#include "game_management/module/standin/StandInGameLayer.h"
#include "game_management/module/totem/StandInTotemViews.h"
#include "game_management/module/totem/TotemEvents.h"
#include "game_management/module/totem/TotemGameBackendService.h"
#include "game_management/module/totem/TotemGameBackgroundDataStorage.h"
#include "game_management/module/totem/TotemGameData.h"
#include "game_management/module/totem/TotemGameFacade.h"
#include "game_management/module/totem/TotemGameModel.h"
#include "game_management/module/totem/TotemModuleServices.h"
#include "src/round_module/ModuleFixture.h"
#include "src/round_module/TotemFixture.h"

using namespace game;
using namespace game::totem;
using runtime::Json;

namespace {
using namespace totem_test;

Json coinsCard(int count) { return {{"type", "Coins"}, {"reward", {{"type", "coins"}, {"count", count}}}}; }
Json totemCard(Json reward) { return {{"type", "Totem"}, {"reward", std::move(reward)}}; }
// Has no "reward" key at all, so a null reward on the wire comes from its absence.
Json deathCard() { return {{"type", "Death"}, {"ends_game", true}}; }

// One totem round through the facade on the stand-in views and layer manager.
struct TotemRound {
    // The order of the members matters: the timers refer to the clock, and `services` points at
    // the members around it. The facade is declared after them and so is destroyed before them.
    runtime::ManualClock clock{0, 1'700'000'000'000};
    runtime::Timers timers{clock};
    ScriptedTotemProxy server;
    StackLayerManager layers;
    RecordingTotemHUD hud;
    MemoryTotemLearning learning{true};
    TotemModuleServices services;
    std::vector<std::string> loaded;
    std::unique_ptr<TotemGameFacade> facade;
    // Built before the constructor body creates the facade, so a finish posted at any point of the
    // round is logged.
    round_test::NotificationLog notifications{{TotemGameFacadeNotifications::TOTEM_GAME_FINISHED.name()}};

    TotemRound() {
        // The background provider is static and outlives a round. It is cleared here and again in
        // the destructor, or one left by another test could spare this round its load and change
        // `loaded`.
        TotemGameBackgroundDataStorage::destroyBgDataProvider();
        services.proxy = &server.proxy;
        services.layerManager = &layers;
        services.timers = &timers;
        services.commonHUD = &hud;
        services.learning = &learning;
        services.totemLevel = [] { return std::optional<LevelId>(LevelId(1, 12)); };
        services.levelBoosters = [](const LevelId&) { return std::vector<std::string>{"MagicEye", "Hammer"}; };
        // Calls `done` before returning, so no frames are needed for a resource to arrive.
        services.loadResource = [this](const std::string& name, std::function<void()> done) {
            loaded.push_back(name);
            done();
        };
        facade = std::make_unique<TotemGameFacade>(services);
    }
    ~TotemRound() {
        // Destroyed explicitly while all members still exist; a test may already have done so
        // itself, so destroy() has to bear a second call.
        if (facade) facade->destroy();
        TotemGameBackgroundDataStorage::destroyBgDataProvider();
    }
    void frames(int n = 3) {
        // Time is manual: each pass moves the clock by 100 ms and then runs the timers now due, so
        // the default of 3 covers 300 ms.
        for (int i = 0; i < n; ++i) {
            clock.advance(100);
            timers.update();
        }
    }
    // Starts the round on the deal and plays up to the field's unlocking.
    void startOn(const Json& cards, Json rewards = Json::array()) {
        // The start request has to be in the queue before answer() can take it. The cards and the
        // random reward types travel in the same answer, and the frames that follow let the timed
        // steps run.
        facade->start();
        server.answer({{"confirmed", true}, {"cards", cards}, {"totem_random_reward_types", std::move(rewards)}});
        frames();
    }
    std::shared_ptr<StandInTotemFieldView> field() const {
        for (const auto& view : std::dynamic_pointer_cast<StandInGameLayer>(facade->gameLayer())->views())
            if (auto f = std::dynamic_pointer_cast<StandInTotemFieldView>(view)) return f;
        return nullptr;
    }
    std::shared_ptr<TotemGameModel> model() const {
        // Null as long as there is no context, which is how a test can tell that a refused start
        // built none.
        return facade->context() ? facade->context()->injector().tryGetInstance<TotemGameModel>() : nullptr;
    }
    // The finish notification's reward; none when not posted.
    std::optional<std::optional<RewardData>> finished() const {
        // The outer optional says whether the notification was posted, the inner one whether it
        // carried a reward. The first match counts, and any_cast throws if the payload has another
        // type.
        for (const auto& [name, data] : notifications.posted)
            if (name == TotemGameFacadeNotifications::TOTEM_GAME_FINISHED.name())
                return std::any_cast<std::optional<RewardData>>(data);
        return std::nullopt;
    }
};

}  // namespace

// Each reward is parsed from the server's JSON and written back, so one table covers both
// directions. The wire form has exactly three keys, and the name is sent even when empty.
TEST(TotemGameData, ReadsTheDealAndSendsOnlyTheWireForm) {
    struct Expected {
        std::string type;
        int32_t count, randomCountMin, randomCountMax;
        std::string name;
    };
    struct Case {
        const char* name;
        Json object;
        Expected expected;
        Json wire;
    } rewards[] = {
        {"no range", {{"type", "coins"}, {"count", 25}}, {"coins", 25, 0, 0, ""}, {{"type", "coins"}, {"count", 25}, {"name", ""}}},
        {"a range is read, never sent", {{"type", "coins"}, {"count", 10}, {"random_count", {{"min", 100}, {"max", 500}}}},
         {"coins", 10, 100, 500, ""}, {{"type", "coins"}, {"count", 10}, {"name", ""}}},
        {"a fraction is cut off", {{"type", "lives"}, {"count", 2.9}}, {"lives", 2, 0, 0, ""}, {{"type", "lives"}, {"count", 2}, {"name", ""}}},
        {"a booster by name", {{"type", "booster"}, {"count", 1}, {"name", "MagicEye"}}, {"booster", 1, 0, 0, "MagicEye"},
         {{"type", "booster"}, {"count", 1}, {"name", "MagicEye"}}},
        {"null leaves the defaults", nullptr, {"", 0, 0, 0, ""}, {{"type", ""}, {"count", 0}, {"name", ""}}},
        {"a count out of range is 0", {{"type", "coins"}, {"count", 1e12}}, {"coins", 0, 0, 0, ""}, {{"type", "coins"}, {"count", 0}, {"name", ""}}},
    };
    for (const auto& c : rewards) {
        // Built from the raw JSON each time, null included: the constructor must cope with
        // whatever the answer holds.
        const RewardData r(c.object);
        EXPECT_EQ(r.type, c.expected.type) << c.name;
        EXPECT_EQ(r.count, c.expected.count) << c.name;
        EXPECT_EQ(r.randomCountMin, c.expected.randomCountMin) << c.name;
        EXPECT_EQ(r.randomCountMax, c.expected.randomCountMax) << c.name;
        EXPECT_EQ(r.name, c.expected.name) << c.name;
        EXPECT_EQ(r.toObject(), c.wire) << c.name;
    }
    // A death card's reward is null on the wire.
    EXPECT_EQ(CardData(deathCard()).toObject(), Json({{"type", "Death"}, {"reward", nullptr}}));
    // The flag is read from "ends_game" but, as the line above shows, is not written back.
    EXPECT_TRUE(CardData(deathCard()).endsGame);
    // A reward that is a string and not an object counts as no reward.
    EXPECT_EQ(CardData({{"type", "Coins"}, {"reward", "25"}}).toObject(), Json({{"type", "Coins"}, {"reward", nullptr}}));

    // Two Totem cards with different rewards, at 1 and 2, so the check below can tell which of
    // them is picked.
    const TotemGameData deal(Json{{"cards", {coinsCard(25), totemCard({{"type", "lives"}, {"count", 1}}),
                                         totemCard({{"type", "coins"}, {"count", 900}}), deathCard()}}});
    EXPECT_EQ(deal.length(), 4u);
    ASSERT_TRUE(deal.getRewardTotemCard());
    EXPECT_EQ(deal.getRewardTotemCard()->type, "lives") << "the first Totem card's reward";
    // Four cards have the ids 0 to 3, so 4 is the first one past the end: it gives null and an
    // error in the log.
    EXPECT_EQ(deal.getCard(4), nullptr);
    // Only the newest log entry is looked at, so nothing that logs may come between this and the
    // getCard() call.
    EXPECT_NE(Logger::instance().lastLogs(1).front().find("Totem game data error: _cards length(4) exceeded with id = 4"),
              std::string::npos);
    EXPECT_TRUE(TotemGameData(Json::object()).isEmpty());
    // An answer is bounded: a deal of 10,000 cards keeps the first 64.
    Json many = Json::array();
    for (int i = 0; i < 10000; ++i) many.push_back(coinsCard(i));
    // The same long list also serves as the reward types, but length() is compared with the limit
    // for cards alone.
    EXPECT_EQ(TotemGameData(Json{{"cards", many}, {"totem_random_reward_types", many}}).length(), TotemGameData::MAX_CARDS);
}

TEST(TotemGameModel, ShowsTheDealsCardsInClickOrderWhateverTheSlot) {
    EventDispatcherBus bus;
    TotemGameModel model;
    model.setBus(&bus);
    std::vector<std::pair<int32_t, int32_t>> opened;  // slot, the card's coins
    bus.dispatcher.addEventListener(TotemGameCardEvent::CARD_OPENED, [&](runtime::Event& e) {
        const auto& card = runtime::eventAs<TotemGameCardEvent>(e);
        // Both pointers are followed unchecked, which holds because the deal of this test has only
        // coin cards, each with a reward.
        opened.emplace_back(card.cardId, card.cardData->reward->count);
    });
    std::vector<std::string> phases;
    for (const char* type : {TotemGameModelEvent::GAME_PREPARED, TotemGameModelEvent::GAME_STARTED, TotemGameModelEvent::GAME_END})
        bus.dispatcher.addEventListener(type, [&phases](runtime::Event& e) { phases.push_back(e.type()); });
    // A click before prepareGame() must pass without an event and without using up a card: slot 7
    // still gets the first one below.
    model.openCard(3);
    EXPECT_TRUE(opened.empty()) << "no deal yet";
    model.prepareGame(std::make_shared<TotemGameData>(Json{{"cards", {coinsCard(10), coinsCard(20), coinsCard(30)}}}));
    model.start();
    // The slot is only passed through, and the model's own count picks the card: slot 7 gets the
    // first card (10) and, clicked again, the third (30).
    for (int slot : {7, 2, 7, 5}) model.openCard(slot);
    EXPECT_EQ(opened, (std::vector<std::pair<int32_t, int32_t>>{{7, 10}, {2, 20}, {7, 30}})) << "the fourth click finds no card";
    // Only a missing or failed answer ends the round.
    BackendResponse fine(Json{{"data", {{"confirmed", true}}}});
    model.onResultUseCard(&fine);
    EXPECT_EQ(phases, (std::vector<std::string>{TotemGameModelEvent::GAME_PREPARED, TotemGameModelEvent::GAME_STARTED}));
    BackendResponse failed(Json{{"error", "bad card"}});
    model.onResultUseCard(&failed);
    model.onResultUseCard(nullptr);
    // The error and the null answer post one GAME_END each, hence 2: the model does not merge
    // repeated ends.
    EXPECT_EQ(std::count(phases.begin(), phases.end(), std::string(TotemGameModelEvent::GAME_END)), 2);
}

// The service holds back later reports until the one in flight is settled, by an answer or by
// being swallowed.
TEST(TotemGameBackendService, CardReportsGoOutFirstInFirstOut) {
    ScriptedTotemProxy server;
    TotemGameBackendService service(server.proxy);
    std::vector<std::string> answered;
    for (const char* type : {"Coins", "Life", "Death"})
        service.sendCardOpened(CardData(type, std::nullopt), [&answered, type](const BackendResponse* r) {
            answered.push_back(std::string(type) + (r ? "" : " (no answer)"));
        });
    // All three were handed over, but just the first has reached the proxy; the other two wait
    // inside the service.
    EXPECT_EQ(server.sentCount("card_opened"), 1u) << "one report in flight";
    EXPECT_EQ(server.sent[0].data(), Json({{"type", "Coins"}, {"reward", nullptr}}));
    server.answer({{"confirmed", true}});
    EXPECT_EQ(server.sentCount("card_opened"), 2u);
    // Swallowing settles the Life report: its callback gets null, and the Death report goes out
    // all the same. Otherwise the next answer() would find an empty queue.
    server.swallow();
    server.answer({{"confirmed", true}});
    EXPECT_EQ(answered, (std::vector<std::string>{"Coins", "Life (no answer)", "Death"}));
    EXPECT_EQ(server.sent[2].data()["type"], "Death");
    // A second start while one waits is ignored: the first callback stays.
    int starts = 0;
    // The steps of 1 and 100 show which callback ran: 1 means the first alone, 100 the second
    // alone, 101 both.
    service.requestTotemGameStart([&starts](const Json&, const Json&) { starts += 1; });
    service.requestTotemGameStart([&starts](const Json&, const Json&) { starts += 100; });
    EXPECT_EQ(server.sentCount("start"), 1u);
    EXPECT_EQ(server.sent.back().data(), nullptr);
    server.answer({{"confirmed", true}});
    EXPECT_EQ(starts, 1);
}

// The round's context over the stand-in views: every command of the table runs
// in turn, and the finish notification carries the won reward.
TEST(TotemGameFacade, ARoundRunsFromTheStartAnswerToTheFinishWithTheWheelsReward) {
    TotemRound round;
    // The Totem card lies second and the Death card last, so the reward has to survive another
    // card before the round ends.
    round.startOn({coinsCard(25), totemCard({{"type", "coins"}, {"count", 900}}), coinsCard(50), deathCard()});
    ASSERT_TRUE(round.model());
    EXPECT_FALSE(round.layers.loadingOverlay().hasProcess(round.facade.get()));
    EXPECT_EQ(round.layers.shownLayer(), round.facade->gameLayer());
    EXPECT_EQ(round.facade->totemGameData()->levelId, LevelId(1, 12));
    EXPECT_EQ(round.facade->totemGameData()->availableBoosters, (std::vector<std::string>{"MagicEye", "Hammer"}));
    EXPECT_EQ(round.loaded, (std::vector<std::string>{"minigame_day"})) << "level 12: (12 - 1) mod 9 = 2";
    // The common HUD is taken over for the round.
    EXPECT_NE(round.hud.attached, nullptr);
    EXPECT_FALSE(round.hud.exit || round.hud.menu || round.hud.market || round.hud.moreLives);
    auto field = round.field();
    ASSERT_FALSE(field->locked);
    // The frames after the click let the card report go out, as answer() fails on an empty queue.
    // Each report is answered before the next click, so none waits behind another.
    for (int slot : {7, 2, 7, 0}) {
        field->click(slot);
        round.frames();
        round.server.answer({{"confirmed", true}});
        round.frames();
    }
    EXPECT_EQ(field->opened, (std::vector<std::pair<int32_t, std::string>>{{7, "Coins"}, {2, "Totem"}, {7, "Coins"}, {0, "Death"}}));
    EXPECT_EQ(round.server.sentCount("card_opened"), 4u);
    // sent[0] is the start request, so the second card's report is at index 2.
    EXPECT_EQ(round.server.sent[2].data(), Json({{"type", "Totem"}, {"reward", {{"type", "coins"}, {"count", 900}, {"name", ""}}}}));
    const auto finished = round.finished();
    // The first check is that the finish was posted, the second that it carries a reward.
    ASSERT_TRUE(finished);
    ASSERT_TRUE(*finished);
    EXPECT_EQ((*finished)->count, 900);
    // At the finish the menu, the market and the lives button come back, while the exit stays off.
    EXPECT_FALSE(round.hud.exit);
    EXPECT_TRUE(round.hud.menu && round.hud.market && round.hud.moreLives);
    // Destroying the facade runs the destroy command once and leaves no mapping.
    auto context = round.facade->context();
    round.facade->destroy();
    // The local `context` keeps the object reachable after the facade has let go of it, so its
    // final state can be read.
    EXPECT_TRUE(context->isDestroyed());
    EXPECT_FALSE(context->commandMap().hasCommandFor(TotemGameModelActionEvent::USE_TOTEM_CARD));
}

// Only a "confirmed" that is the boolean true starts a round. Any other start answer ends it with
// an alert and an empty reward, before a context exists.
TEST(TotemGameFacade, EndsWithoutARewardWhenTheRoundCannotStartOrAReportFails) {
    struct Case {
        const char* name;
        Json startData;
        Json startError;
        bool alert;
    } starts[] = {
        {"an error", nullptr, "totem is closed", true},
        {"neither an error nor a confirmation", {{"cards", Json::array({deathCard()})}}, nullptr, true},
        {"confirmed false", {{"confirmed", false}}, nullptr, true},
        {"a confirmation that is no flag", {{"confirmed", "yes"}, {"cards", Json::array({deathCard()})}}, nullptr, true},
    };
    for (const auto& c : starts) {
        // A new round for each case, because posted notifications and shown dialogs pile up within
        // one.
        TotemRound round;
        round.facade->start();
        // The overlay is keyed by the facade's address; it must be up while the answer is awaited
        // and gone after it, even on failure.
        EXPECT_TRUE(round.layers.loadingOverlay().hasProcess(round.facade.get())) << c.name;
        round.server.answer(c.startData, c.startError);
        EXPECT_FALSE(round.layers.loadingOverlay().hasProcess(round.facade.get())) << c.name;
        ASSERT_TRUE(round.finished()) << c.name;
        // Posted, but with the inner optional empty: the round is over and nothing was won.
        EXPECT_FALSE(*round.finished()) << c.name;
        ASSERT_EQ(round.layers.shownDialogs().size(), 1u) << c.name;
        EXPECT_EQ(round.layers.shownDialogs()[0]->kind(), GameDialog::ALERT) << c.name;
        EXPECT_FALSE(round.model()) << c.name << ": no context was built";
    }
    // A failed report ends the round at once with the reward won so far.
    TotemRound round;
    // The first click draws the Totem card with 3 lives, the second the coins. The second report
    // is refused, so the Death card is not drawn and the lives are the reward.
    round.startOn({totemCard({{"type", "lives"}, {"count", 3}}), coinsCard(25), deathCard()});
    round.field()->click(4);
    round.frames();
    round.server.answer({{"confirmed", true}});
    round.field()->click(5);
    round.frames();
    round.server.answer(nullptr, "card refused");
    // No frames run after the refusal, so the finish has to be posted within the answer itself.
    ASSERT_TRUE(round.finished());
    ASSERT_TRUE(*round.finished());
    EXPECT_EQ((*round.finished())->type, "lives");
}

// The table maps the exact strings: the blank in the card report's type is part of it.
TEST(TotemGameFacade, TheCommandTableRunsOnTheExactTypes) {
    TotemRound round;
    round.startOn({coinsCard(25), deathCard()});
    // Events are dispatched straight onto the round's bus, without a click on the field, so that
    // only the command table decides what happens.
    auto& bus = *round.facade->bus();
    TotemGameModelActionEvent withoutBlank("TotemCardModelEvent_USETOTEM_CARD", CardData(coinsCard(5)));
    bus.dispatch(withoutBlank);
    EXPECT_EQ(round.server.sentCount("card_opened"), 0u);
    TotemGameModelActionEvent report(TotemGameModelActionEvent::USE_TOTEM_CARD, CardData(coinsCard(5)));
    bus.dispatch(report);
    EXPECT_EQ(round.server.sentCount("card_opened"), 1u);
    // "OPENED" shares the class of "CARD_CLICKED" but runs no command.
    const std::size_t before = round.model()->field().cardCounter();
    TotemGameCardEvent opened(TotemGameCardEvent::CARD_OPENED, std::nullopt, 3);
    bus.dispatch(opened);
    // The counter moves on when a card is drawn, so an unchanged value shows that no click was
    // handled.
    EXPECT_EQ(round.model()->field().cardCounter(), before);
    TotemGameCardEvent clicked(TotemGameCardEvent::CARD_CLICKED, std::nullopt, 3);
    bus.dispatch(clicked);
    EXPECT_EQ(round.model()->field().cardCounter(), before + 1);
}

// The scenery follows (level - 1) mod 9, three levels to each resource: level 6 gives 5, the
// sunset, and level 18 gives 8, the night.
TEST(TotemGameBackgroundDataStorage, ChoosesTheSceneryByLevelAndLoadsItOnce) {
    struct Case {
        uint32_t level;
        const char* resource;
        const char* dayTime;
    } cases[] = {{1, "minigame_day", "day"},       {3, "minigame_day", "day"},     {4, "minigame_sunset", "sunset"},
                 {6, "minigame_sunset", "sunset"}, {7, "minigame_night", "night"}, {9, "minigame_night", "day"},
                 {10, "minigame_day", "day"},      {18, "minigame_night", "day"}};
    for (const auto& c : cases) {
        // Without this, the provider kept from the previous case could be handed out again.
        TotemGameBackgroundDataStorage::destroyBgDataProvider();
        EXPECT_EQ(TotemGameBackgroundDataStorage::levelResName(LevelId(2, c.level)), c.resource) << c.level;
        auto provider = TotemGameBackgroundDataStorage::prepareBgDataProvider(LevelId(2, c.level), true, nullptr);
        EXPECT_EQ(provider->res(), c.resource) << c.level;
        // Checked apart from the resource because the two can differ: levels 9 and 18 use the
        // night resource with the time "day".
        EXPECT_EQ(provider->dayTime(), c.dayTime) << c.level;
        EXPECT_TRUE(provider->withMask());
        EXPECT_EQ(provider->framesCount(), 1u);
        EXPECT_EQ(provider->scaleX(), 1.0);
    }
    EXPECT_EQ(TotemGameBackgroundDataStorage::resourcesList(),
              (std::vector<std::string>{"minigame_day", "minigame_sunset", "minigame_night"}));
    // Levels 12 and 20 (both by day) share a document: the second round loads nothing.
    TotemGameBackgroundDataStorage::destroyBgDataProvider();
    std::vector<std::string> loads, releases;
    auto load = [&loads](const std::string& name, std::function<void()> done) {
        loads.push_back(name);
        done();
    };
    auto release = [&releases](const TotemGameBackgroundDataProvider& p) { releases.push_back(p.res()); };
    int ready = 0;
    // Level 12 gives 2 and level 20 gives 1, both the day resource; level 5 gives 4, the sunset.
    // So the second call gets the first one's provider, and the third replaces it and releases the
    // day resource once.
    auto a = TotemGameBackgroundDataStorage::prepareBgDataProvider(LevelId(1, 12), true, [&](auto) { ++ready; }, load, release);
    auto b = TotemGameBackgroundDataStorage::prepareBgDataProvider(LevelId(2, 20), true, [&](auto) { ++ready; }, load, release);
    EXPECT_EQ(a, b);
    TotemGameBackgroundDataStorage::prepareBgDataProvider(LevelId(1, 5), true, [&](auto) { ++ready; }, load, release);
    // The ready callback runs for each call, also for the one that loaded nothing.
    EXPECT_EQ(ready, 3);
    EXPECT_EQ(loads, (std::vector<std::string>{"minigame_day", "minigame_sunset"}));
    EXPECT_EQ(releases, (std::vector<std::string>{"minigame_day"}));
    // `load` and `release` refer to locals of this test, so the shared provider is dropped while
    // those still exist.
    TotemGameBackgroundDataStorage::destroyBgDataProvider();
}
