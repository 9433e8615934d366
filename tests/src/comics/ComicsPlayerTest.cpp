// The comics player over the generated comics art: a page plays frame by
// frame, its bubbles fly in, the next button comes 60 frames before the end, a
// tap shows what is left, overlay pages slide in over the pages before them,
// and a story comics whose art does not load lets the map go on.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "anim/Settings.h"
#include "anim/StageAnimator.h"
#include "comics/BubbleController.h"
#include "comics/ComicsController.h"
#include "comics/ComicsDocuments.h"
#include "comics/FrameController.h"
#include "comics/FrameOverlayController.h"
#include "comics/IntroLayer.h"
#include "comics/StoryComics.h"
#include "display/Stage.h"
#include "display/Touch.h"
#include "display/TouchEvent.h"
#include "screen/stage3d/StarlingEnv.h"
#include "src/game_view/ViewFixture.h"

namespace {

using game::ComicsAction;
using game::ComicsController;
using game::FrameController;
using runtime::Json;

// Runs a ComicsController without a running game, on a clock the test moves by hand. A test calls
// open() with a document, lets time pass with frame() or seconds(), and then looks at the
// controller and at what was collected in actions, released and finished.
class ComicsPlayer : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed ASSERT in SetUp keeps the test body from running, so missing art shows up as
        // this one message and not as a string of later failures.
        for (const char* prefix : {"comics_", "intro_1_", "intro_2_", "intro_3_", "intro_4_", "intro_5_", "intro_6_",
                                   "island_1_ending_"})
            ASSERT_EQ(viewtest::loadArchive(prefix), "") << "the comics art must be generated before these tests run";
        // Set before any controller exists, so what the comics animate through StarlingEnv runs on
        // the test's own juggler and tweens.
        game::StarlingEnv::setJuggler(juggler);
        game::StarlingEnv::setTweens(tweens);
        stage = std::make_shared<display::Stage>(1280, 720);
    }
    // The controller goes first, while the stage, tweens and juggler it works with still exist.
    // StarlingEnv is shared by all tests in the process, so it is emptied last and the next test
    // does not inherit these objects.
    void TearDown() override {
        controller.reset();
        stage.reset();
        tweens->killAll();
        game::StarlingEnv::setTweens(nullptr);
        game::StarlingEnv::setJuggler(nullptr);
    }

    // One display frame of 1/60 s: tweens, clips and the stage's frame event.
    void frame() {
        // The order matters: tweens and clips move first, so a listener to the stage's frame event
        // sees the values of the new frame.
        const double s = 1.0 / 60;
        tweens->advanceTime(s);
        juggler->advanceTime(s);
        anim::Settings::animator()->advanceTime(s);
        stage->advanceTime(s);
    }
    void seconds(double s) {
        // Rounding keeps the count right when the product is not exact: 53.999 becomes 54 frames,
        // where a plain cast would give 53.
        for (int i = 0; i < int(std::lround(s * 60)); ++i) frame();
    }

    // Starts the comics on a 1280 x 720 screen. Both callbacks are set and the view is on the
    // stage before start(), since the opening is reported too: "comicsOpened" is the first entry
    // in actions.
    void open(const Json& document) {
        ComicsController::Env env;
        env.screenWidth = 1280;
        env.screenHeight = 720;
        env.releaseResource = [this](const std::string& name) { released.push_back(name); };
        controller = std::make_unique<ComicsController>(document, env);
        controller->setOnAction([this](const ComicsAction& a) {
            // An action is kept as one text: the type, then the page number if it is not 0, as in
            // "goToFrame 2".
            actions.push_back(a.type + (a.frameNum ? " " + std::to_string(a.frameNum) : std::string()));
        });
        controller->setOnFinish([this] { ++finished; });
        stage->addChild(controller->getView());
        controller->start();
    }

    // Null when there is no current page or it is of another kind, so tests check it before the
    // first use.
    FrameController* page() const { return dynamic_cast<FrameController*>(controller->currentFrame()); }
    bool nextShown() const { return controller->getView()->nextButton()->shown(); }

    // A tap on the page, where the player touches it.
    void tapPage() {
        // The touch is sent straight to the page area without a hit test, so nothing that lies
        // over the page can catch it. Only the Began phase is sent: the page answers to the press
        // and needs no release.
        auto touch = std::make_shared<display::Touch>(1);
        touch->setPhase(display::TouchPhase::Began);
        const auto& area = controller->getView()->pageArea();
        touch->setTarget(area);
        display::TouchEvent event({touch});
        area->dispatchEvent(event);
    }

    // The page names no next page, so it is the first and the last at once.
    static Json onePage(const std::string& linkage, const std::string& res, Json bubbles = Json::array()) {
        return {{"frames", {{{"id", "p"}, {"linkage", linkage}, {"res", res}, {"bubbles", bubbles}}}}};
    }
    // The timing counts frames of the page's clip, while flyTime is in seconds.
    static Json bubble(const std::string& id, double timing) {
        return {{"id", id}, {"loc", "story_intro_comics_1_1"}, {"flyTime", 0.3}, {"startPosition", "100; 100"},
                {"showPosition", "300; 200"}, {"size", "600; 150"}, {"tail", 3}, {"timing", timing}};
    }

    std::shared_ptr<runtime::Juggler> juggler = std::make_shared<runtime::Juggler>();
    std::shared_ptr<tween::TweenManager> tweens = std::make_shared<tween::TweenManager>();
    std::shared_ptr<display::Stage> stage;
    std::unique_ptr<ComicsController> controller;
    // Both lists keep the order of the calls, which the tests compare as a whole.
    std::vector<std::string> released, actions;
    // A count and not a flag, so a second call would be noticed.
    int finished = 0;
};

TEST_F(ComicsPlayer, NextButtonComesSixtyFramesBeforeThePageEnds) {
    open(onePage("Comics_List_01", "intro_1"));
    ASSERT_TRUE(page() && page()->clip());
    const int total = page()->clip()->totalFrames();
    // A clip of 60 frames or fewer would have no frame at which the button is still away, and the
    // loop below would check nothing.
    ASSERT_GT(total, FrameController::NEXT_BUTTON_FRAMES_BEFORE_END);
    EXPECT_FALSE(nextShown());
    // One guard serves both loops. It bounds the display frames, so a clip that stands still fails
    // the test instead of hanging it.
    int guard = 0;
    while (page()->clip()->currentFrame() < total - 60 && ++guard < 5000) {
        EXPECT_FALSE(nextShown()) << "frame " << page()->clip()->currentFrame();
        frame();
    }
    EXPECT_EQ(page()->clip()->currentFrame(), total - 60) << "every frame is reached in turn";
    EXPECT_TRUE(nextShown());
    while (!page()->finished() && ++guard < 5000) frame();
    EXPECT_EQ(page()->clip()->currentFrame(), total);
    EXPECT_TRUE(nextShown());
}

TEST_F(ComicsPlayer, BubblesFlyInAtTheirFramesAndATapShowsTheRestAtOnce) {
    // The early bubble is due at frame 20 and the late one at 150, so at frame 20 there is exactly
    // one bubble, and the tap has one left to show.
    open(onePage("Comics_List_01", "intro_1", {bubble("early", 20), bubble("late", 150)}));
    while (page()->clip()->currentFrame() < 20) frame();
    ASSERT_EQ(controller->bubbles().size(), 1u);
    auto* early = dynamic_cast<game::BubbleController*>(controller->bubbles()[0].get());
    ASSERT_TRUE(early);
    EXPECT_TRUE(early->flying());
    EXPECT_FALSE(early->getView()->label()->visible()) << "the text waits for the bubble's full width";
    // 0.3 s is the flyTime given to the bubble; the rest leaves time for it to reach its full
    // width before the text is checked.
    seconds(0.3 + 0.5 + 0.1);
    EXPECT_TRUE(early->finished());
    // The position is scaled from the document's units, 300 * 0.667 = 200.1, while the base below
    // keeps the document's width of 600.
    EXPECT_NEAR(early->getView()->x(), 300 * 0.667, 0.01);
    EXPECT_NEAR(early->getView()->base()->width(), 600, 0.5);
    EXPECT_TRUE(early->getView()->label()->visible());

    // The frame is noted before the tap, to tell a clip that plays on from one that the tap has
    // stopped.
    const int before = page()->clip()->currentFrame();
    tapPage();
    ASSERT_EQ(controller->bubbles().size(), 2u);
    auto* late = controller->bubbles()[1].get();
    EXPECT_TRUE(late->finished()) << "a tap shows a bubble not yet due in its final state";
    EXPECT_TRUE(nextShown());
    frame();
    frame();
    EXPECT_GT(page()->clip()->currentFrame(), before) << "the page's animation plays on after a tap";
    tapPage();
    EXPECT_EQ(controller->bubbles().size(), 2u) << "a second tap changes nothing";
}

TEST_F(ComicsPlayer, OverlayPageSlidesInOverThePageBeforeIt) {
    // Page b has an overlay record and is laid over page a. Page c has none, so it takes the place
    // of both.
    Json doc = {{"frames",
                 {{{"id", "a"}, {"linkage", "Comics_List_02"}, {"res", "intro_2"}, {"nextFrameId", "b"},
                   {"bubbles", {bubble("under", 5)}}},
                  {{"id", "b"}, {"linkage", "Comics_List_03"}, {"res", "intro_3"}, {"nextFrameId", "c"},
                   {"overlay", {{"xTop", 717}, {"xBottom", 610}, {"shiftPrevious", -352}, {"shiftPreviousDelay", 0.2}}},
                   {"bubbles", {bubble("over", 40)}}},
                  {{"id", "c"}, {"linkage", "Comics_List_04"}, {"res", "intro_4"}}}}};
    open(doc);
    seconds(0.5);
    ASSERT_EQ(controller->bubbles().size(), 1u);
    // Held from here on, because currentFrame() gives the overlay page once the button is pressed.
    auto under = controller->currentFrame()->getView();
    controller->onNextButton();
    // Page numbers in actions count from 1, so the step to the second page is 2.
    EXPECT_EQ(actions, (std::vector<std::string>{"comicsOpened", "goToFrame 2"}));
    EXPECT_FALSE(nextShown()) << "the next button goes whenever a page becomes current";
    EXPECT_TRUE(controller->bubbles().empty()) << "the bubbles of the page under it go";
    auto* overlay = dynamic_cast<game::FrameOverlayController*>(controller->currentFrame());
    ASSERT_TRUE(overlay);
    // 1280.64 is the width of the page in the view's units, 1920 / 1.49925. The overlay's leftmost
    // edge is at 610, so starting at 670.64 puts that edge at 670.64 + 610 = 1280.64.
    EXPECT_NEAR(overlay->overlayView()->x(), 1280.64 - 610, 0.01) << "it starts just beyond the right edge";
    seconds(0.2);
    EXPECT_NEAR(under->x(), 0, 0.5) << "the page under it waits 0.2 s";
    // One second has now passed since the press, enough for the 0.2 s delay and for both moves to
    // end.
    seconds(0.8);
    EXPECT_TRUE(overlay->movedIn());
    EXPECT_NEAR(overlay->overlayView()->x(), 0, 0.01);
    EXPECT_NEAR(under->x(), -352, 0.5);
    EXPECT_EQ(controller->framesShown(), 2u);
    EXPECT_TRUE(released.empty()) << "the page under an overlay keeps its art";
    EXPECT_EQ(under->parent(), controller->getView()->pageArea().get());

    controller->onNextButton();
    // The page without an overlay sends both pages away, the upper one first and then the one
    // under it.
    EXPECT_EQ(released, (std::vector<std::string>{"intro_3", "intro_2"}));
    EXPECT_EQ(controller->framesShown(), 1u);
    EXPECT_EQ(controller->getView()->pageArea()->numChildren(), 1);
}

TEST_F(ComicsPlayer, TapDuringTheSlideJumpsThePageIntoPlace) {
    Json doc = {{"frames",
                 {{{"id", "a"}, {"linkage", "Comics_List_02"}, {"res", "intro_2"}, {"nextFrameId", "b"}},
                  {{"id", "b"}, {"linkage", "Comics_List_03"}, {"res", "intro_3"},
                   {"overlay", {{"xTop", 717}, {"xBottom", 610}}}, {"bubbles", {bubble("over", 40)}}}}}};
    open(doc);
    controller->onNextButton();
    // Far enough to be in the middle of the slide, which the ASSERT on movingIn() confirms; a tap
    // after the end would prove nothing.
    seconds(0.3);
    auto* overlay = dynamic_cast<game::FrameOverlayController*>(controller->currentFrame());
    ASSERT_TRUE(overlay && overlay->movingIn());
    tapPage();
    // One tap ends the slide and also shows the bubble that was not due until frame 40.
    EXPECT_TRUE(overlay->movedIn());
    // Compared exactly, with no tolerance: the tap sets the end position itself and does not leave
    // it to a tween.
    EXPECT_EQ(overlay->overlayView()->x(), 0);
    EXPECT_EQ(overlay->overlayView()->barTrack(), 1);
    ASSERT_EQ(controller->bubbles().size(), 1u);
    EXPECT_TRUE(controller->bubbles()[0]->finished());
    EXPECT_TRUE(nextShown());
}

TEST_F(ComicsPlayer, TheIntroTellsEveryStepAndClosesAfterItsLastPage) {
    auto doc = game::ComicsDocuments::read(viewtest::contentDir() / "comics", "intro");
    ASSERT_TRUE(doc);
    open(*doc);
    for (int page = 1; page <= 6; ++page) {
        seconds(0.1);
        tapPage();
        EXPECT_TRUE(nextShown()) << page;
        // Still 0 on the sixth page too: showing all that is left does not close the comics, only
        // the button does.
        EXPECT_EQ(finished, 0);
        controller->onNextButton();
    }
    EXPECT_EQ(finished, 1);
    std::vector<std::string> steps;
    for (const auto& a : actions) {
        ComicsAction action;
        // Turns the recorded text back into an action: "goToFrame 2" gives the type "goToFrame"
        // and page 2. Without a space, find gives npos and substr takes the whole text.
        action.type = a.substr(0, a.find(' '));
        if (a.find(' ') != std::string::npos) action.frameNum = std::stoi(a.substr(a.find(' ') + 1));
        steps.push_back(game::IntroLayer::stepOf(action));
    }
    // Six presses give five steps to a next page and one out of the comics, after the opening
    // itself.
    EXPECT_EQ(steps, (std::vector<std::string>{"comics_opened", "comics_go_to_page_2", "comics_go_to_page_3",
                                               "comics_go_to_page_4", "comics_go_to_page_5", "comics_go_to_page_6",
                                               "comics_go_to_game"}));
    // Every page's art is released once the page has gone, the last one with the comics.
    EXPECT_EQ(released, (std::vector<std::string>{"intro_1", "intro_3", "intro_2", "intro_4", "intro_5"}));
    // The last page is still held when the comics finish, so its art is given back only here. In
    // the list above, intro_3 stands before intro_2 because page 3 lies over page 2 and both go
    // when page 4 comes.
    controller->destroy();
    EXPECT_EQ(released.back(), "intro_6");
}

// The intro as it plays by itself, untouched: on every page the next button
// stays away until the page's last bubble has come (one bubble of page 5 comes
// 25 frames before the page ends), and then comes with it or later.
TEST_F(ComicsPlayer, TheIntrosNextButtonComesWithEachPagesLastBubble) {
    auto doc = game::ComicsDocuments::read(viewtest::contentDir() / "comics", "intro");
    ASSERT_TRUE(doc);
    // The bubble counts come from the raw document and not from the controller, so they do not
    // depend on the code under test.
    const Json& pages = doc->at("frames");
    open(*doc);
    for (std::size_t number = 0; number < pages.size(); ++number) {
        SCOPED_TRACE("page " + std::to_string(number + 1));
        const std::size_t bubbles = pages[number].at("bubbles").size();
        int guard = 0;
        // 2000 display frames are about 33 s; a button that never comes ends in the ASSERT below.
        while (!nextShown() && ++guard < 2000) {
            frame();
            if (nextShown()) break;
        }
        ASSERT_TRUE(nextShown()) << "the next button never came by itself";
        // The list is emptied when a page changes, so it holds this page's bubbles only. A bubble
        // 25 frames before the end comes after the usual point of 60 frames, so there the button
        // has to wait for it.
        EXPECT_EQ(controller->bubbles().size(), bubbles) << "the next button came before the page's last bubble";
        controller->onNextButton();
    }
    EXPECT_EQ(finished, 1);
}

TEST_F(ComicsPlayer, PageIsLetterboxedOnTheLongSide) {
    // The page keeps 16:9 and is centred. On 1440 x 720 it is 1280 wide, which leaves (1440 -
    // 1280) / 2 = 80 on each side; on 960 x 720 it is 540 high, which leaves (720 - 540) / 2 = 90
    // above and below.
    struct Case {
        double w, h;
        double left, top, width, height;  // the page on the screen
    } cases[] = {
        {1440, 720, 80, 0, 1280, 720},    // 2:1, bars left and right
        {960, 720, 0, 90, 960, 540},      // 4:3, bars above and below
        {1280, 720, 0, 0, 1280, 720},     // 16:9, no bars
    };
    open(onePage("Comics_List_01", "intro_1"));
    auto view = controller->getView();
    for (const Case& c : cases) {
        view->setScreenSize(c.w, c.h);
        const display::Point topLeft = view->localToGlobal({0, 0});
        // The page's far corner in the view's units, about 1280.64 by 720.36, taken to the screen
        // by the view's own scale.
        const display::Point bottomRight = view->localToGlobal({float(1920 / 1.4992503748125936), float(1080 / 1.4992503748125936)});
        EXPECT_NEAR(topLeft.x, c.left, 0.5) << c.w << "x" << c.h;
        EXPECT_NEAR(topLeft.y, c.top, 0.5) << c.w << "x" << c.h;
        EXPECT_NEAR(bottomRight.x - topLeft.x, c.width, 0.5);
        EXPECT_NEAR(bottomRight.y - topLeft.y, c.height, 0.5);
    }
    // The next button stands in the page's bottom-right corner.
    auto* button = view->nextButton()->target().get();
    EXPECT_NEAR(button->x(), 1097.215, 0.01);
    EXPECT_NEAR(button->y(), 631.649, 0.01);
}

TEST_F(ComicsPlayer, BubbleTailsStandAtTheirCorners) {
    // The corners are 1 top right, 2 top left, 3 bottom left and 4 bottom right. A tail stands 20
    // plus its offset in from its side, and a reversed one 91 further. Tail 4 of a left-growing
    // bubble, whose right edge is at 0, gives -20 - 750 = -770; tail 2 reversed gives 20 + 100 +
    // 91 = 211.
    struct Case {
        int tail;
        bool reverse, left;
        double x, y;
    } cases[] = {
        {4, false, true, -770, 190},       // the island 1 ending: 1880 wide, growing left
        {3, false, false, 20 + 100, 190},  // bottom left
        {1, false, false, 1880 - 20 - 100, 10},
        {2, true, false, 20 + 100 + 91, 10},
        {1, true, true, -20 - 100 - 91, 10},
    };
    for (const Case& c : cases) {
        game::BubbleView view(1880, 200, c.left);
        view.setTail(c.tail, c.reverse, c.tail == 4 ? 750 : 100);
        ASSERT_TRUE(view.tail());
        EXPECT_NEAR(view.tail()->x(), c.x, 0.01) << c.tail << c.reverse << c.left;
        EXPECT_NEAR(view.tail()->y(), c.y, 0.01);
        // The tail has its place from the start but stays hidden until the bubble expands.
        EXPECT_FALSE(view.tail()->visible());
        // With a time of 0 the bubble has its full width at once, so no frame has to pass before
        // the checks.
        view.expand(0, "text");
        EXPECT_TRUE(view.tail()->visible());
        // A left-growing bubble keeps its right edge at its position.
        EXPECT_NEAR(view.base()->x(), c.left ? -1880 : 0, 0.01);
        EXPECT_NEAR(view.base()->width(), 1880, 0.5);
    }
    // Tail 0 means no tail: none is created, so code that uses tail() has to allow for null.
    game::BubbleView none(300, 100);
    none.setTail(0, false, 0);
    EXPECT_FALSE(none.tail());
}

TEST_F(ComicsPlayer, NextButtonHasAFrameForEachLanguage) {
    // The hyphen of a locale code becomes an underscore in the frame name, as "es-mx" gives
    // "es_mx".
    for (const auto& [code, frame] : std::vector<std::pair<std::string, std::string>>{
             {"en", "en"}, {"ru", "ru"}, {"es-mx", "es_mx"}, {"de", "de"}})
        EXPECT_EQ(game::NextFrameButton::frameOfLocale(code), frame);
    auto button = game::NextFrameButton::create();
    ASSERT_TRUE(button);
    auto* content = dynamic_cast<anim::MovieClip*>(button->content());
    ASSERT_TRUE(content);
    auto* view = content->clip("view");
    ASSERT_TRUE(view);
    for (const char* frame : {"ru", "en", "it", "es", "fr", "de", "tr", "pt", "es_mx"})
        EXPECT_TRUE(view->config().sequence(frame)) << frame;
    EXPECT_FALSE(content->visible()) << "hidden, the button shows nothing";
    // Hidden, the button is closed to touches as well as unseen; show() has to switch both back
    // on.
    EXPECT_FALSE(button->target()->touchable());
    button->show();
    EXPECT_TRUE(content->visible());
    EXPECT_TRUE(button->target()->touchable());
}

// The story comics between levels, with a screen that records what it is asked.
class StoryComicsTest : public ComicsPlayer {
protected:
    // Stands in for the screen and leaves load unset, so each test decides whether the art
    // arrives.
    game::StoryComics::Env env() {
        game::StoryComics::Env e;
        e.showLayer = [this](const std::shared_ptr<game::ComicsLayer>& layer) { shown = layer; };
        e.showPreviousLayer = [this] {
            // The layer is destroyed before the reference is dropped, and the check allows for a
            // call while nothing is shown.
            if (shown) shown->destroy();
            shown.reset();
            ++back;
        };
        // A balance: 0 at the end means that each time the overlay was put up it was also taken
        // down.
        e.loadingOverlay = [this](const void*, bool on) { overlay += on ? 1 : -1; };
        e.release = [this](const std::string& name) { releasedStory.push_back(name); };
        return e;
    }
    std::shared_ptr<game::ComicsLayer> shown;
    int overlay = 0, back = 0, continued = 0;
    std::vector<std::string> releasedStory;
};

TEST_F(StoryComicsTest, ArtThatFailsToLoadReleasesTheOverlayAndTheQueueGoesOn) {
    auto e = env();
    std::function<void(const std::string&)> fail;
    e.load = [&](const std::vector<std::string>&, std::function<void()>, std::function<void(const std::string&)> failed) {
        // The failure callback is kept and not called yet, so the test can look at the state while
        // loading is still going on.
        fail = std::move(failed);
    };
    game::StoryComics story(e);
    story.show(game::ComicsData(Json{{"frames", Json::array()}}, "island_1_ending"), [this] { ++continued; });
    EXPECT_EQ(overlay, 1) << "the map is hidden while the art loads";
    ASSERT_TRUE(fail);
    fail("no such file");
    EXPECT_EQ(overlay, 0);
    // A failed load still calls the continuation, and just once; without that the steps queued
    // behind the comics would never run.
    EXPECT_EQ(continued, 1);
    EXPECT_FALSE(shown);
    EXPECT_FALSE(story.showing());
}

TEST_F(StoryComicsTest, LoadedComicsPlaysAndThenTheMapComesBack) {
    auto e = env();
    e.load = [](const std::vector<std::string>& names, std::function<void()> loaded, std::function<void(const std::string&)>) {
        EXPECT_EQ(names, (std::vector<std::string>{"island_1_ending"}));
        // Calls back at once, from inside show(), so the layer is already there when show()
        // returns.
        loaded();
    };
    auto ending = game::ComicsDocuments::islandOneEnding(viewtest::contentDir() / "comics");
    ASSERT_TRUE(ending);
    game::StoryComics story(e);
    story.show(*ending, [this] { ++continued; });
    ASSERT_TRUE(shown);
    EXPECT_EQ(overlay, 0);
    EXPECT_EQ(continued, 0);
    game::ComicsController* comics = shown->controller();
    // Brings the page's one bubble without any frame having passed.
    comics->onRewind();
    EXPECT_EQ(comics->bubbles().size(), 1u);
    // The ending has a single page, so the first press closes it. The recorded showPreviousLayer
    // destroys the layer and lets go of it, so the comics pointer must not be used after this
    // call.
    comics->onNextButton();
    EXPECT_EQ(back, 1);
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(releasedStory, (std::vector<std::string>{"island_1_ending"}));
}

}  // namespace
