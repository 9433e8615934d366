// The level's scenery view on the generated scenery art, its mediator on a
// round's bus, and the wild card's flight, all on the manual clock.
#include <cmath>

#include "ViewFixture.h"
#include "core/utils/Random.h"
#include "game_management/game/core/cards/DeckBonusCards.h"
#include "game_management/game/events/RoundEvents.h"
#include "game_view/background/GameBackgroundDataStorage.h"
#include "game_view/background/GameBackgroundMediator.h"
#include "game_view/background/StarlingGameBackgroundView.h"
#include "game_view/overlay/WildCardAnimation.h"
#include "mvc/Injector.h"
#include "runtime/Random.h"

using namespace game;

namespace {

// A parallax source moved by hand. It holds one listener, so a second onChange replaces the first.
// The function returned for unsubscribing captures this as a raw pointer, so the fake must still
// exist when the view calls it.
class FakeParallax : public ISceneryParallax {
public:
    double getX() const override { return x; }
    double getY() const override { return y; }
    std::function<void()> onChange(std::function<void()> listener) override {
        this->listener = std::move(listener);
        return [this] { this->listener = nullptr; };
    }
    // Both coordinates are set before the listener is told, so it never reads a new x with an old
    // y.
    void move(double nx, double ny) {
        x = nx;
        y = ny;
        if (listener) listener();
    }
    double x = 0, y = 0;
    std::function<void()> listener;
};

// An unknown name leaves the provider with its default descriptor instead of failing here.
std::shared_ptr<GameBackgroundDataProvider> provider(const std::string& res) {
    auto p = std::make_shared<GameBackgroundDataProvider>();
    auto d = GameBackgroundDataStorage::descriptorByName(res);
    if (d) p->descriptor = *d;
    return p;
}

class SceneryViewTest : public viewtest::ViewTest {
protected:
    // A failed assertion in SetUp keeps the test body from running, so a missing archive is
    // reported by name and not as a string of later failures.
    void SetUp() override {
        viewtest::ViewTest::SetUp();
        for (const char* art : {"volcano_day_", "jump_day_", "lions_day_", "game_HUD_", "cards_"})
            ASSERT_EQ(viewtest::loadArchive(art), "") << art;
    }
    // The order matters: the listeners are added before init because BACKGROUND_INITED can come
    // during that call, and the parallax is set before it so that the first layout already
    // includes the margin. Views made in one test share the events list.
    std::shared_ptr<StarlingGameBackgroundView> make(const std::string& res, std::shared_ptr<ISceneryParallax> parallax = nullptr) {
        auto view = std::make_shared<StarlingGameBackgroundView>();
        stage->addChild(view);
        for (const char* type : {StarlingGameBackgroundViewEvent::BACKGROUND_INITED,
                                 StarlingGameBackgroundViewEvent::START_ANIMATION_FINISHED})
            view->addEventListener(type, [this](runtime::Event& e) { events.push_back(e.type()); });
        if (parallax) view->setParallax(parallax);
        view->init(provider(res));
        return view;
    }
    std::vector<std::string> events;
};

}  // namespace

TEST_F(SceneryViewTest, CoverScalingCentresTheArtWithTheParallaxMargin) {
    auto withParallax = make("volcano_day", std::make_shared<FakeParallax>());
    ASSERT_TRUE(withParallax->movieClip()) << "the volcano's clip is made from its art";
    // The same numbers as the layout's own test for 870x670: 670 units plus 55 above and below
    // make 780. The tolerances are wider here because the clip stores floats.
    EXPECT_NEAR(withParallax->clip()->scale(), 780.0 / 670, 1e-4);
    EXPECT_NEAR(withParallax->clip()->x(), -71.4, 0.05);
    EXPECT_NEAR(withParallax->clip()->y(), -55, 1e-3);
    EXPECT_FLOAT_EQ(withParallax->clip()->pivotX(), -12) << "the descriptor's pivot";
    EXPECT_FLOAT_EQ(withParallax->clip()->pivotY(), -30);
    auto without = make("volcano_day");
    EXPECT_FLOAT_EQ(without->clip()->scale(), 1);
    EXPECT_FLOAT_EQ(without->clip()->x(), 0);
    EXPECT_EQ(events, (std::vector<std::string>{StarlingGameBackgroundViewEvent::BACKGROUND_INITED,
                                                StarlingGameBackgroundViewEvent::BACKGROUND_INITED}));
}

TEST_F(SceneryViewTest, SkippedStartPlaysOnlyItsLastFramesAndAPlayedOneRunsToTheEnd) {
    // The volcano's start is 55 frames long: skipped, it jumps to 54 and plays to 56.
    auto volcano = make("volcano_day");
    volcano->skipStartAnimation("start_animation");
    EXPECT_EQ(volcano->movieClip()->currentFrame(), 54);
    // Only BACKGROUND_INITED has arrived: with a start length the skip still has frames to play,
    // so its end is reported later, on the clock.
    EXPECT_EQ(events.size(), 1u);
    step(0.2);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events.back(), StarlingGameBackgroundViewEvent::START_ANIMATION_FINISHED);
    EXPECT_EQ(volcano->movieClip()->currentFrame(), volcano->movieClip()->getFrameByLabel("idle")) << "then it rests on idle";
    // A scene without a start length finishes within the call when skipped.
    events.clear();
    // The descriptor of lions_day has a frame count of 0, so there is nothing to wait for and no
    // step is needed before the check.
    auto lions = make("lions_day");
    lions->skipStartAnimation("");
    EXPECT_EQ(events.back(), StarlingGameBackgroundViewEvent::START_ANIMATION_FINISHED);
    // Played, the volcano's start takes its 55 frames.
    events.clear();
    auto played = make("volcano_day");
    played->playStartAnimation("start_animation");
    // The two steps bracket the end of the start animation: after 0.5 s it is still running, after
    // 1.1 s it has finished.
    step(0.5);
    EXPECT_EQ(events.size(), 1u) << "still playing";
    step(0.6);
    EXPECT_EQ(events.back(), StarlingGameBackgroundViewEvent::START_ANIMATION_FINISHED);
}

TEST_F(SceneryViewTest, ShakeTakesTwoThirdsOfASecondAndReturnsToTheRestingPoint) {
    auto parallax = std::make_shared<FakeParallax>();
    auto view = make("jump_day", parallax);
    view->skipStartAnimation("");
    step(0.1);
    parallax->move(0.5, -1);
    // Read after the move, because the shake is measured around the shifted point. With the
    // parallax at (0.5, -1), x moves by -0.5 * 55 = -27.5 and y by -1 * 55 = -55.
    const SceneryLayout::Point rest = view->defaultPosition();
    EXPECT_NEAR(rest.x, view->basePosition().x - 27.5, 1e-6) << "the scenery moves against the parallax";
    EXPECT_NEAR(rest.y, view->basePosition().y - 55, 1e-6);
    runtime::SeededRandom random(3);
    // A fixed seed makes the shake the same in every run. The source is set as a pointer to a
    // local object, so it has to be taken out again before the test returns.
    Random::setSource(&random);
    view->shake();
    EXPECT_TRUE(view->shaking());
    double farthest = 0;
    // Forty steps of 0.016 s make 0.64 s, just short of the shake's 0.66 s; the extra 0.05 s below
    // carries the clock past its end.
    for (int i = 0; i < 40; ++i) {
        step(0.016);
        farthest = std::max(farthest, std::fabs(view->clip()->x() - rest.x));
    }
    EXPECT_LE(farthest, 10.001);
    // Guards against a shake that never moves the clip, which would pass the upper limit as well.
    EXPECT_GT(farthest, 0);
    step(0.05);
    EXPECT_FALSE(view->shaking()) << "done after 0.66 s";
    EXPECT_NEAR(view->clip()->x(), rest.x, 1e-3);
    EXPECT_NEAR(view->clip()->y(), rest.y, 1e-3);
    Random::setSource(nullptr);
}

TEST_F(SceneryViewTest, MissingArtFallsBackToAPlainSceneryAndTheRoundStillStarts) {
    auto p = std::make_shared<GameBackgroundDataProvider>();
    p->descriptor.res = "nowhere_day";
    p->descriptor.mc = "NowhereDay";
    auto view = std::make_shared<StarlingGameBackgroundView>();
    view->addEventListener(StarlingGameBackgroundViewEvent::BACKGROUND_INITED, [this](runtime::Event& e) { events.push_back(e.type()); });
    view->init(p);
    // The view still has a clip to place and move, but no movie clip. BACKGROUND_INITED comes all
    // the same, so whatever waits for it is not held up.
    ASSERT_TRUE(view->clip());
    EXPECT_FALSE(view->movieClip());
    EXPECT_EQ(events.size(), 1u);
    // These calls have no expectations of their own; they must simply get through without a movie
    // clip to act on.
    view->pause();
    view->unpause();
    view->shake();
    step(1);
}

TEST_F(SceneryViewTest, MediatorRunsTheStartFromTheBusAndReportsBackOnIt) {
    mvc::Injector injector;
    auto dispatcher = std::make_shared<runtime::EventDispatcher>();
    // The dispatcher, the view and the provider are mapped before the mediator is made, since it
    // gets them through the injector.
    injector.mapValue<runtime::EventDispatcher>(dispatcher);
    auto view = std::make_shared<StarlingGameBackgroundView>();
    stage->addChild(view);
    injector.mapValue<StarlingGameBackgroundView>(view);
    injector.mapValue<GameBackgroundDataProvider>(provider("volcano_day"));
    std::vector<std::string> bus;
    // The listeners sit on the bus and not on the view, so they hear these events only if the
    // mediator passes them on.
    for (const char* type : {StarlingGameBackgroundViewEvent::BACKGROUND_INITED, StarlingGameBackgroundViewEvent::START_ANIMATION_FINISHED})
        dispatcher->addEventListener(type, [&](runtime::Event& e) { bus.push_back(e.type()); });
    GameBackgroundMediator mediator(injector);
    mediator.initialize();
    GameBackgroundViewEvent init(GameBackgroundViewEvent::COULD_INIT_BACKGROUND);
    dispatcher->dispatchEvent(init);
    ASSERT_EQ(bus.size(), 1u);
    dispatcher->dispatchEvent(init);
    EXPECT_EQ(view->numChildren(), 1) << "the scenery is made once";
    GameBackgroundViewEvent skip(GameBackgroundViewEvent::SKIP_START_ANIMATION);
    dispatcher->dispatchEvent(skip);
    step(0.2);
    EXPECT_EQ(bus.back(), StarlingGameBackgroundViewEvent::START_ANIMATION_FINISHED);
    mediator.destroy();
    GameBackgroundViewEvent shake(GameBackgroundViewEvent::SHAKE_ANIMATION);
    dispatcher->dispatchEvent(shake);
    EXPECT_FALSE(view->shaking()) << "a destroyed mediator no longer listens";
}

TEST_F(SceneryViewTest, WildCardFlightFollowsItsArcAndEachCallbackComesOnceInLandingOrder) {
    struct Case {
        double field;
        int total;
    } tempos[] = {{1.35, 68}, {2, 93}, {1.3, 67}};
    // The field tempo sets the flight's length in whole frames: a tempo of 1.35 gives 68 frames
    // and a tempo of 2 gives 93.
    for (const Case& c : tempos) {
        ASSERT_TRUE(GameAnimationConfig::command({"field", std::to_string(c.field)}));
        EXPECT_EQ(WildCardAnimation::totalDurationFrames(), c.total) << c.field;
    }
    // The tempo is global, so it goes back to its default before the flights below are timed, and
    // for later tests.
    GameAnimationConfig::reset();
    auto container = std::make_shared<display::Sprite>();
    stage->addChild(container);
    auto from = ViewComponentData::createFromPoint({800, 600}, *stage);
    auto to = ViewComponentData::createFromPoint({500, 600}, *stage);
    auto probe = std::make_shared<WildCardAnimation>(std::make_shared<WildCard>(), from, to, 100, nullptr);
    container->addChild(probe);
    probe->start();
    // stateAt works from the progress alone, so the clock need not move. Half-way from 800 to 500
    // is x = 650, and 100 units up from 600 is y = 500, as y grows downwards.
    const WildCardAnimation::State half = probe->stateAt(0.5);
    EXPECT_NEAR(half.x, 650, 1e-9);
    EXPECT_NEAR(half.y, 500, 1e-9) << "100 units above the line half-way";
    EXPECT_NEAR(half.rotation, 2 * 3.14159265358979, 1e-9);
    EXPECT_DOUBLE_EQ(half.scale, 1);
    EXPECT_DOUBLE_EQ(half.alpha, 1);
    // With 4 of 49 parts flown the card is still appearing: alpha is 0.5 and the scale is 0.7 +
    // 0.3 * 4 / 7, about 0.871.
    const WildCardAnimation::State early = probe->stateAt(4.0 / 49);
    EXPECT_NEAR(early.alpha, 0.5, 1e-9);
    EXPECT_NEAR(early.scale, 0.7 + 0.3 * 4 / 7, 1e-9);
    probe->destroy();

    WildCardAnimator animator(container);
    std::vector<int> landed;
    animator.showWildCardAnimation(std::make_shared<WildCard>(), from, to, [&] { landed.push_back(1); });
    step(0.2);
    // Started 0.2 s after the first, so both are in the air together and must land in the order in
    // which they started.
    animator.showWildCardAnimation(std::make_shared<WildCard>(), from, to, [&] { landed.push_back(2); });
    EXPECT_EQ(animator.running(), 2u);
    step(5);
    EXPECT_EQ(landed, (std::vector<int>{1, 2}));
    EXPECT_EQ(animator.running(), 0u);
    animator.showWildCardAnimation(std::make_shared<WildCard>(), from, to, [&] { landed.push_back(3); });
    step(0.5);
    // Destroyed while the third card is still flying; the long step after it would bring its
    // callback if the flight had survived.
    animator.destroy();
    step(5);
    EXPECT_EQ(landed.size(), 2u) << "destroying the animator calls no callback";
}
