// The expert levels' chest button on the generated art, pressed through the
// stage's hit test: the progress text, the idling chest and its start, the
// arrow that fades in above the chest and goes with the press, the tooltip.
#include "MapFixture.h"

#include "anim/ClipParts.h"
#include "anim/MovieClip.h"
#include "screen/stage3d/SMovieClip.h"
#include "display/TouchProcessor.h"
#include "graphics/tooltip/TooltipOverlay.h"
#include "core/localization/Localization.h"
#include "map/ExpertLevelsButtonView.h"

using namespace game;

namespace {

// Holds one button view on the map fixture's stage for each test. SetUp's assertion returns early
// when the clip is missing, and GoogleTest still runs TearDown then, so TearDown has to cope with
// a null view.
class ExpertLevelsButton : public maptest::MapTest {
protected:
    void SetUp() override {
        maptest::MapTest::SetUp();
        auto clip = SMovieClip::create("ExpertLevelsButton");
        ASSERT_NE(clip, nullptr) << "the map art has the chest button";
        view = std::make_shared<ExpertLevelsButtonView>(clip);
        view->setX(300);
        view->setY(300);
        stage->addChild(view);
    }
    void TearDown() override {
        if (view) view->destroy();
        view.reset();
        maptest::MapTest::TearDown();
    }
    // Presses the middle of the button as it lies on the stage at that moment. Each call makes its
    // own TouchProcessor, so no touch state carries over between presses, and advances it once for
    // each queued phase.
    void press() {
        display::TouchProcessor touches(*stage);
        const display::Rectangle b = view->button()->getBounds(stage.get());
        touches.enqueue(0, display::TouchPhase::Began, b.x + b.width / 2, b.y + b.height / 2);
        touches.enqueue(0, display::TouchPhase::Ended, b.x + b.width / 2, b.y + b.height / 2);
        touches.advanceTime(0.016);
        touches.advanceTime(0.016);
    }
    anim::MovieClip* chest() const { return view->gameButton()->chest(); }
    // Walks from the button's content through "progress" to "value". A missing part or a wrong
    // type anywhere ends in the marker text, so the test fails on a comparison instead of a null
    // pointer.
    std::string progressText() const {
        auto* state = dynamic_cast<anim::MovieClip*>(view->gameButton()->content());
        auto* progress = state ? dynamic_cast<anim::MovieClip*>(state->part("progress")) : nullptr;
        auto* value = progress ? dynamic_cast<anim::ClipTextField*>(progress->part("value")) : nullptr;
        return value ? value->text() : "<no progress field>";
    }
    std::shared_ptr<ExpertLevelsButtonView> view;
};

}  // namespace

TEST_F(ExpertLevelsButton, ShowsTheProgressIdlesAndNamesItselfInATooltip) {
    ASSERT_NE(chest(), nullptr);
    const int idleStart = chest()->getFrameByLabel("idle");
    step(0.2);
    EXPECT_TRUE(chest()->inPlay()) << "the chest idles from the start";
    // Idling covers the frames from "idle" up to, but not including, "start"; both ends come from
    // the clip's labels.
    EXPECT_GE(chest()->currentFrame(), idleStart);
    EXPECT_LT(chest()->currentFrame(), chest()->getFrameByLabel("start"));
    view->showProgress("3 / 40");
    EXPECT_EQ(progressText(), "3 / 40");
    view->showProgress("4 / 40");
    EXPECT_EQ(progressText(), "4 / 40") << "a second progress replaces the first";
    const auto* tooltip = TooltipOverlay::record(view->button().get());
    ASSERT_NE(tooltip, nullptr);
    EXPECT_EQ(tooltip->label, loc("expert_levels_dialog_header"));
    EXPECT_EQ(tooltip->direction, 2);
}

TEST_F(ExpertLevelsButton, TheStartAnimationPointsAnArrowAtTheChestUntilItIsPressed) {
    // Counted by reference across the whole test: 1 after the first press, 2 after the second, and
    // still 2 once the handler is emptied.
    int pressed = 0;
    view->setSelectHandler([&] { ++pressed; });
    press();
    EXPECT_EQ(pressed, 1) << "a press before any start animation only calls the handler";
    EXPECT_EQ(view->arrow(), nullptr);

    view->showStartAnimation();
    ASSERT_NE(view->arrow(), nullptr);
    EXPECT_FLOAT_EQ(view->arrow()->alpha(), 0);
    EXPECT_FLOAT_EQ(view->arrow()->x(), view->button()->x());
    // The arrow sits 14 above the button's top edge, taking y as the button's middle: with y 0 and
    // height 100 it stands at -64.
    EXPECT_FLOAT_EQ(view->arrow()->y(), view->button()->y() - (view->button()->height() / 2 + 14));
    // Slightly longer than the fade, so the alpha has reached its end value.
    step(0.35);
    EXPECT_FLOAT_EQ(view->arrow()->alpha(), 1) << "the arrow fades in in 0.3 s";
    EXPECT_GE(chest()->currentFrame(), chest()->getFrameByLabel("start")) << "the chest opens";
    press();
    EXPECT_EQ(pressed, 2);
    EXPECT_EQ(view->arrow(), nullptr) << "the press takes the arrow away";

    // Without a handler a press only hides the arrow.
    view->setSelectHandler({});
    view->showStartAnimation();
    press();
    EXPECT_EQ(view->arrow(), nullptr);
    EXPECT_EQ(pressed, 2);
}
