// The level HUD of the classic display list on a small vector movie of its
// parts: clicks through the classic stage become HUD events, and the setters
// drive the timer, the streak bar, the score, the wild card, the boosters and
// the free-cards offer on the tweening clock.
#include <gtest/gtest.h>

#include <cmath>

#include "dialogs/start_level/StartLevelDialog.h"
#include "game_management/game/core/boosters/Booster.h"
#include "game_management/game/events/RoundEvents.h"
#include "game_view/ViewEnv.h"
#include "game_view/hud/GameHUDView.h"
#include "graphics/vector/SWFStorage.h"
#include "runtime/Clock.h"
#include "runtime/Json.h"
#include "vector/MovieLibrary.h"
#include "vector/SimpleButton.h"
#include "vector/Stage.h"
#include "vector/TextField.h"

using namespace game;
using Json = nlohmann::json;

namespace {

Json rect(float w, float h, const char* color = "#808080") {
    return {{"type", "shape"},
            {"graphics", Json::array({{{"op", "fill"}, {"color", color}},
                                      {{"op", "rect"}, {"x", 0}, {"y", 0}, {"width", w}, {"height", h}},
                                      {{"op", "endFill"}}})}};
}
Json textSymbol(float w) {
    return {{"type", "text"}, {"text", "0"}, {"font", "DejaVu Sans"},
            {"size", 14},     {"width", w},  {"height", 20}};
}
Json child(int depth, const std::string& symbol, const std::string& name, float x = 0, float y = 0) {
    return {{"depth", depth}, {"symbol", symbol}, {"name", name}, {"x", x}, {"y", y}};
}
Json sprite(Json children) {
    return {{"type", "sprite"}, {"frames", Json::array({{{"children", children}}})}};
}
// All frames carry the same children, so a named part is found in whichever frame the clip stands,
// and the tests can tell frames apart by their number alone.
Json clip(int frames, Json children) {
    Json all = Json::array();
    for (int i = 0; i < frames; ++i) all.push_back({{"children", children}});
    return {{"type", "movieclip"}, {"frames", all}};
}

// The HUD's parts by their instance names, each a small box where it can be clicked.
std::string hudMovie() {
    // Symbols refer to one another by key, while the view's paths follow instance names.
    // "btn_wild_card.btn_wild.price.tf" goes from WildButton to Wild, then to Priced and its Text.
    // Renaming an instance here breaks the lookups, while renaming a symbol only needs its
    // references changed too.
    Json s = Json::object();
    s["Box"] = rect(40, 40);
    s["Button"] = sprite(Json::array({child(1, "Box", "bg")}));
    s["Coin"] = rect(20, 20, "#F0C040");
    s["Text"] = textSymbol(60);
    s["Priced"] = sprite(Json::array({child(1, "Text", "tf")}));
    s["Wild"] = sprite(Json::array({child(1, "Box", "bg"), child(2, "Priced", "price", 4, 4),
                                    child(3, "Coin", "coin", 30, 4), child(4, "Priced", "counter", 4, 24)}));
    s["WildButton"] = clip(3, Json::array({child(1, "Wild", "btn_wild")}));
    s["Check"] = clip(2, Json::array({child(1, "Text", "tf")}));
    s["Container"] = sprite(Json::array({child(1, "Coin", "mark")}));
    s["BoosterContent"] = sprite(Json::array({child(1, "Container", "container")}));
    s["Booster"] = clip(3, Json::array({child(1, "Box", "bg"), child(2, "BoosterContent", "content"),
                                        child(3, "Check", "check", 20, 20)}));
    s["MoreState"] = sprite(
        Json::array({child(1, "Box", "bg"), child(2, "Text", "price", 42, 0), child(3, "Coin", "coin")}));
    // The hit state is the 40 x 40 box alone, so the price text, which starts at x 42, does not
    // widen the clickable area.
    s["MoreCards"] = {{"type", "button"},
                      {"up", "MoreState"},
                      {"over", "MoreState"},
                      {"down", "MoreState"},
                      {"hit", "Box"}};
    s["UndoPrice"] = sprite(Json::array({child(1, "Text", "price")}));
    s["Star"] = clip(4, Json::array({child(1, "Coin", "shape")}));
    s["Time"] = sprite(Json::array({child(1, "Text", "label")}));
    s["Timer"] = sprite(
        Json::array({child(1, "Star", "star"), child(2, "Star", "anim"), child(3, "Time", "time", 20, 0)}));
    s["Bar"] = clip(2, Json::array({child(1, "Coin", "shape")}));
    s["Meter"] =
        sprite(Json::array({child(1, "Bar", "bar"), child(2, "Box", "cp_1", 0), child(3, "Box", "cp_2", 50),
                            child(4, "Box", "cp_3", 100), child(5, "Star", "x2", 150)}));
    s["Pane"] = sprite(Json::array({child(1, "Timer", "timer"), child(2, "Meter", "streak_meter", 0, 60)}));
    s["Score"] = sprite(Json::array({child(1, "Text", "value")}));
    s["Cham"] = clip(6, Json::array({child(1, "Box", "body")}));
    s["FreeText"] = sprite(Json::array({child(1, "Text", "tf__game_more_cards_free_desc")}));
    s["ChamMoreCards"] = clip(5, Json::array({child(1, "Box", "body"), child(2, "FreeText", "dialog_text")}));
    s["BoosterIconA"] = rect(10, 10);
    // The clickable parts stand 60 apart and are 40 wide, so a click 20 in from a part's left edge
    // meets its middle. The undo price at y 45, the pane at y 100 and the character at y 200 stay
    // below that row and catch none of these clicks.
    Json parts = Json::array(
        {child(1, "Button", "btn_settings", 0, 0), child(2, "WildButton", "btn_wild_card", 60, 0),
         child(3, "Booster", "btn_booster_1", 120, 0), child(4, "Booster", "btn_booster_2", 180, 0),
         child(5, "Booster", "btn_booster_3", 240, 0), child(6, "Button", "btn_end_game", 300, 0),
         child(7, "MoreCards", "btn_5_cards", 360, 0), child(8, "Button", "btn_undo", 420, 0),
         child(9, "UndoPrice", "undo_price", 420, 45), child(10, "Button", "help_btn", 480, 0),
         child(11, "Cham", "cham", 0, 200), child(12, "Pane", "top_pane", 0, 100),
         child(13, "Score", "score", 540, 0)});
    // The two labelled frames hold the same parts, so the checks do not depend on which one the
    // view picks.
    Json frames =
        Json::array({{{"label", "coins"}, {"children", parts}}, {{"label", "lives"}, {"children", parts}}});
    s["GameLayerHUD"] = {{"type", "movieclip"}, {"frames", frames}};
    return Json{{"format", "vector-movie"}, {"version", 1}, {"symbols", s}}.dump();
}

// Lets a test choose the id and whether the booster is single-use, the property that decides how a
// used one is shown.
class NamedBooster : public Booster {
public:
    NamedBooster(std::string id, bool single) : Booster(std::move(id)), single_(single) {}
    bool isSingleUse() const override { return single_; }

private:
    bool single_;
};

// Gives the view an environment owned by the test. The factory is a raw pointer to the storage and
// the overlay callback captures the fixture, so both must outlive the view; TearDown therefore
// destroys the view first. The overlay is never put on the stage: the tests only compare parents
// and places in it.
class GameHUDViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The movie has to be registered before make() builds a view from it. The registry is
        // shared by the process, so TearDown empties it again for the next test.
        library_ = vector::MovieLibrary::parse(hudMovie(), "hud");
        ASSERT_TRUE(library_->valid()) << library_->error();
        SWFStorage::registerLibrary(library_);
        // The tweening clock is shared too; tweens left by an earlier test would otherwise go on
        // running in this one.
        ViewEnv::tweens().killAll();
        env.factory = &storage;
        env.loc = [](const std::string& key) { return "[" + key + "]"; };
        env.wildCardAllowed = true;
        env.addToOverlay = [this](const std::shared_ptr<vector::DisplayObject>& o) { overlay.addChild(o); };
        env.removeFromOverlay = [](const std::shared_ptr<vector::DisplayObject>& o) {
            o->removeFromParent();
        };
    }
    void TearDown() override {
        if (view) view->destroy();
        view.reset();
        SWFStorage::clearRegistry();
    }
    void make() {
        view = std::make_shared<GameHUDView>(env);
        stage.addChild(view);
        // This event is recorded together with its payload, for example
        // "GameOverlayEvent_CHANGE_HINTS_VISIBILITY false", so that hiding and showing the hints
        // can be told apart.
        view->addEventListener(GameOverlayEvent::CHANGE_HINTS_VISIBILITY, [this](runtime::Event& e) {
            events.push_back(std::string(e.type()) + (e.payload(GameOverlayEvent::CHANGE_HINTS_VISIBILITY) ? " true" : " false"));
        });
        for (const char* type : std::initializer_list<const char*>{
                 GameHUDEvent::SETTINGS_CLICKED, GameHUDEvent::WILD_CARD_CLICKED, GameHUDEvent::BOOSTER_CLICKED,
                 GameHUDEvent::PLAY_ON_CLICKED, GameHUDEvent::UNDO_CLICKED, GameHUDEvent::HELP_CLICKED})
            view->addEventListener(type, [this](runtime::Event& e) {
                std::string text = e.type();
                // The booster's id is added to the text, as in "GameHUDEventBOOSTER_CLICKED A",
                // because all booster buttons share one event type. A payload without the key adds
                // an empty id instead of throwing.
                if (e.type() == GameHUDEvent::BOOSTER_CLICKED)
                    text += " " + e.payload(GameHUDEvent::BOOSTER_CLICKED).value("booster", std::string());
                events.push_back(text);
            });
    }
    // A click at a stage point, as the pointer gives it.
    void click(float x, float y) {
        stage.pointerMoved(x, y, false);
        stage.pointerDown(x, y);
        stage.pointerUp(x, y);
    }
    // Advances in whole frames of 1/60 s, rounding a partial frame up: 0.1875 s is 11.25 frames
    // and runs 12. The small tolerance stops the summed rounding error from adding a frame, so 0.5
    // s stays at 30.
    void run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60) ViewEnv::tweens().advanceTime(1.0 / 60);
    }
    std::string textOf(const std::string& path) const {
        auto* t = view->text(path);
        return t ? t->text() : "<none>";
    }

    SWFStorage storage;
    std::shared_ptr<vector::MovieLibrary> library_;
    vector::Stage stage{870, 670};
    vector::Sprite overlay;
    GameHUDView::Env env;
    std::shared_ptr<GameHUDView> view;
    std::vector<std::string> events;
};

}  // namespace

TEST_F(GameHUDViewTest, ClicksOnItsButtonsBecomeHudEvents) {
    make();
    view->setHelpButtonVisible(true);
    StartLevelBoosters boosters;
    boosters.boosters = {std::make_shared<NamedBooster>("A", true),
                         std::make_shared<NamedBooster>("B", false)};
    view->showBoosters(boosters);
    // The clip stands at (14, 11); each part 40 x 40 from its place in the clip.
    const struct {
        float x;
        std::string event;
    } rows[] = {{0, "GameHUDEventSETTINGS_CLICKED"},    {60, "GameHUDEventWILD_CARD_CLICKED"},
                {120, "GameHUDEventBOOSTER_CLICKED A"}, {180, "GameHUDEventBOOSTER_CLICKED B"},
                {300, "GameHUDEventPLAY_ON_CLICKED"},   {360, "GameHUDEventPLAY_ON_CLICKED"},
                {420, "GameHUDEventUNDO_CLICKED"},      {480, "GameHUDEventHELP_CLICKED"}};
    for (const auto& row : rows) {
        // The list is cleared before each click, so a stray second event from one button fails the
        // comparison as well.
        events.clear();
        click(14 + row.x + 20, 11 + 20);
        EXPECT_EQ(events, std::vector<std::string>{row.event}) << "at x " << row.x;
    }
    // A third button without a booster is hidden; an inactive wild card takes no clicks.
    EXPECT_FALSE(view->part("btn_booster_3")->visible());
    view->setWildCardActive(false);
    events.clear();
    click(14 + 60 + 20, 31);
    EXPECT_TRUE(events.empty());
    EXPECT_FLOAT_EQ(view->part("btn_wild_card")->alpha(), 0.5f);
    // After destroy nothing is dispatched.
    view->destroy();
    events.clear();
    click(14 + 20, 31);
    EXPECT_TRUE(events.empty());
}

TEST_F(GameHUDViewTest, TheTimerLeavesOutTheUncountedSecondsAndItsStarMarksTheEnd) {
    make();
    auto* star = dynamic_cast<vector::MovieClip*>(view->part("top_pane.timer.star"));
    ASSERT_TRUE(star);
    // The uncounted seconds are subtracted and the result stops at zero: 30 - 45 shows 00:00,
    // which also starts the star.
    view->setNonCountedSeconds(45);
    view->setSecondsLeft(30);
    EXPECT_EQ(textOf("top_pane.timer.time.label"), "00:00");
    EXPECT_TRUE(star->isPlaying()) << "the star plays once at the end";
    // Moving the star off its first frame makes it visible that a running timer sets it back to
    // frame 1.
    star->gotoAndStop(3);
    view->setNonCountedSeconds(0);
    view->setSecondsLeft(31);
    EXPECT_EQ(textOf("top_pane.timer.time.label"), "00:31");
    EXPECT_EQ(star->currentFrame(), 1);
    // 3725 s is 1 h, 2 min and 5 s. The hours appear only in this check; 31 s was shown as 00:31
    // without them.
    view->setSecondsLeft(3725);
    EXPECT_EQ(textOf("top_pane.timer.time.label"), "01:02:05");
}

TEST_F(GameHUDViewTest, TheStreakBarAndTheScoreMoveOnTheTweeningClock) {
    make();
    auto* bar = view->part("top_pane.streak_meter.bar");
    ASSERT_TRUE(bar);
    EXPECT_FLOAT_EQ(bar->x(), -93);
    // The bar rests at -93. Progress above 1 counts as full, which adds 102, and the 3 adds two
    // steps of 18, so it ends at 45.
    view->updateStreakMeter(1.5, 3);
    run(0.5);
    EXPECT_NEAR(bar->x(), 45, 0.01) << "-93 + 18 x 2 + 102";
    // Half progress adds 51 and a second argument of 0 adds no step: -93 + 51 = -42. After 0.25 s
    // the bar is still on its way, and by 0.55 s it has arrived.
    view->updateStreakMeter(0.5, 0);
    run(0.25);
    EXPECT_GT(bar->x(), -42);
    run(0.3);
    EXPECT_NEAR(bar->x(), -42, 0.01);

    // The first score is written plainly; later ones count over 0.75 x f seconds.
    struct Row {
        uint32_t from, to;
        double time, scale;
        std::string shown;
    };
    // The gain of 50 runs at f = 0.5: 0.75 x 0.5 = 0.375 s and a scale of 1 + 0.35 x 0.5 = 1.175.
    // The gain of 4000 runs at f = 1, giving 0.75 s and 1.35.
    for (const Row& row : {Row{950, 1000, 0.375, 1.175, "1 000"}, Row{1000, 5000, 0.75, 1.35, "5 000"}}) {
        SCOPED_TRACE(row.to);
        // In the first row this is the view's first score; in the second it equals the score
        // already shown. The 1.1 s lets any movement settle before the measured change.
        view->setScore(row.from);
        run(1.1);
        ASSERT_EQ(view->shownScore(), row.from);
        view->setScore(row.to);
        EXPECT_NEAR(view->part("score")->scaleX(), row.scale, 1e-3);
        run(row.time / 2);
        EXPECT_GT(view->shownScore(), row.from);
        EXPECT_LT(view->shownScore(), row.to);
        // One frame more than the second half makes sure that the end of the count has been
        // passed. The text then groups thousands with a space, while the wild card's price is
        // written without one.
        run(row.time / 2 + 1.0 / 60);
        EXPECT_EQ(view->shownScore(), row.to);
        EXPECT_EQ(textOf("score.value"), row.shown);
        run(1.1);
        EXPECT_NEAR(view->part("score")->scaleX(), 1, 1e-3);
    }
}

TEST_F(GameHUDViewTest, TheWildCardShowsItsPriceOrItsCount) {
    make();
    // With none owned, the price and its coin are shown; once the count is above zero, the counter
    // takes their place. Later steps build on this state, so their order matters.
    view->setWildCardPrice(Price(2000));
    view->setWildCardCount(0);
    EXPECT_EQ(textOf("btn_wild_card.btn_wild.price.tf"), "2000");
    EXPECT_TRUE(view->part("btn_wild_card.btn_wild.price")->visible());
    EXPECT_TRUE(view->part("btn_wild_card.btn_wild.coin")->visible());
    EXPECT_FALSE(view->part("btn_wild_card.btn_wild.counter")->visible());
    view->setWildCardCount(3);
    EXPECT_EQ(textOf("btn_wild_card.btn_wild.counter.tf"), "3");
    EXPECT_FALSE(view->part("btn_wild_card.btn_wild.price")->visible());
    EXPECT_FALSE(view->part("btn_wild_card.btn_wild.coin")->visible());
    EXPECT_TRUE(view->part("btn_wild_card.btn_wild.counter")->visible());
    // An unlimited count shows 0 and leaves the price and the counter as they were.
    view->setWildCardCount(GameHUDView::UNLIMITED);
    EXPECT_EQ(textOf("btn_wild_card.btn_wild.counter.tf"), "0");
    EXPECT_TRUE(view->part("btn_wild_card.btn_wild.counter")->visible());
    EXPECT_FALSE(view->part("btn_wild_card.btn_wild.price")->visible());
    // Without a price the text is emptied and the coin stays hidden.
    view->setWildCardPrice(std::nullopt);
    EXPECT_EQ(textOf("btn_wild_card.btn_wild.price.tf"), "");
    EXPECT_FALSE(view->part("btn_wild_card.btn_wild.coin")->visible());
}

TEST_F(GameHUDViewTest, BoostersShowTheirCountsAndAUsedOneItsMark) {
    make();
    StartLevelBoosters boosters;
    boosters.boosters = {std::make_shared<NamedBooster>("A", true),
                         std::make_shared<NamedBooster>("B", false)};
    // Repeated ids are counted, so B shows 2 and A shows 1. The buttons follow the order of the
    // booster list, not the order of purchase.
    boosters.purchasedIds = {"B", "A", "B"};
    view->showBoosters(boosters);
    EXPECT_EQ(view->boosterIds(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(textOf("btn_booster_1.check.tf"), "1");
    EXPECT_EQ(textOf("btn_booster_2.check.tf"), "2");
    EXPECT_FALSE(view->part("btn_booster_3")->visible());
    // A is single-use, so once used its check goes to frame 1 and its button stops taking the
    // mouse. B is not, and its count only falls from 2 to 1.
    view->removeBooster(*boosters.boosters[0], 0);
    auto* check = dynamic_cast<vector::MovieClip*>(view->part("btn_booster_1.check"));
    EXPECT_EQ(check->currentFrame(), 1) << "a used single booster shows its mark";
    EXPECT_FALSE(view->part("btn_booster_1")->mouseEnabled());
    view->removeBooster(*boosters.boosters[1], 1);
    EXPECT_EQ(textOf("btn_booster_2.check.tf"), "1");
    view->hideBoosters();
    EXPECT_FALSE(view->part("btn_booster_1")->visible());
    EXPECT_FALSE(view->part("btn_booster_2")->visible());
}

TEST_F(GameHUDViewTest, TheFreeCardsOfferComesOnceAndGivesTheButtonBack) {
    make();
    view->setEndGameButtonsVisible(true);
    // The shared pointer follows this one button through its changes of parent, and its x is noted
    // before the first move so that the return can be checked.
    auto more = view->part("btn_5_cards")->shared_from_this();
    const float x = more->x();
    view->setCardsFreeVisible(true);
    EXPECT_EQ(events, std::vector<std::string>{"GameOverlayEvent_CHANGE_HINTS_VISIBILITY false"});
    ASSERT_TRUE(view->freeCardsCharacter());
    EXPECT_EQ(view->freeCardsCharacter()->parent(), &overlay);
    EXPECT_FLOAT_EQ(view->freeCardsCharacter()->x(), 220);
    EXPECT_FLOAT_EQ(view->freeCardsCharacter()->y(), 670 - 114);
    EXPECT_EQ(more->parent(), &overlay) << "the button stands above the shade";
    // The clip stands at x 14, so adding 14 keeps the button at the same place on the screen while
    // the overlay is its parent.
    EXPECT_FLOAT_EQ(more->x(), x + 14);
    EXPECT_FALSE(view->part("btn_end_game")->visible());
    // The shade belongs to the view and covers the clip, which is why the button has to leave the
    // clip to stay above it.
    ASSERT_EQ(view->shade()->parent(), view.get());
    run(0.5);
    EXPECT_FLOAT_EQ(view->shade()->alpha(), 1);

    // Within 0.55 s the shade is gone, the button is back in the clip at its old x, and the hints
    // are allowed again.
    view->setCardsFreeVisible(false);
    run(0.55);
    EXPECT_EQ(view->shade()->parent(), nullptr);
    EXPECT_EQ(more->parent(), view->clip().get());
    EXPECT_FLOAT_EQ(more->x(), x);
    EXPECT_EQ(events.back(), "GameOverlayEvent_CHANGE_HINTS_VISIBILITY true");

    // The offer comes up once per view.
    events.clear();
    // The earlier character is still held, so an equal pointer after the second call shows that no
    // new one was made.
    auto character = view->freeCardsCharacter();
    view->setCardsFreeVisible(true);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(view->freeCardsCharacter(), character);
    EXPECT_NE(more->parent(), &overlay);
}
