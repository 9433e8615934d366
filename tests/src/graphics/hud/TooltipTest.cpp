// The hover tooltips: the registry and its hover through the stage's touch
// processor, and the one box kept inside the game area at each of its edges.
#include "HUDFixture.h"
#include "core/notifications/NotificationCenter.h"
#include "display/Mesh.h"
#include "graphics/tooltip/Tooltip.h"
#include "runtime/Files.h"
#include "vector/MovieLibrary.h"
#include "vector/Stage.h"

using namespace game;
using namespace hudtest;

namespace {

// Parsed once and shared by the tests, as the static is filled on the first call. A file that
// cannot be read gives null, and that result is kept too; SetUp stops on it.
std::shared_ptr<vector::MovieLibrary> tooltipMovie() {
    static std::shared_ptr<vector::MovieLibrary> library = [] {
        auto bytes = runtime::Files::readFile(dialogtest::generated("tooltip_", ".swf"));
        return bytes ? vector::MovieLibrary::parse(std::string(bytes->begin(), bytes->end()), "tooltip.swf") : nullptr;
    }();
    return library;
}

class Tooltips : public HUDTest {
protected:
    void SetUp() override {
        HUDTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        ASSERT_TRUE(tooltipMovie() && tooltipMovie()->valid());
        // The overlay gets a function that makes the clip when it is called. It dereferences the
        // movie unchecked, which is why the assertion comes first.
        overlay = std::make_shared<TooltipOverlay>([] { return tooltipMovie()->createMovieClip(Tooltip::CLIP_NAME); });
        // The box lives on the classic stage while the targets and touches belong to the GPU
        // stage, so the checks below compare positions across the two.
        classicStage->addChild(overlay);
        // The same size as the classic stage; the edge checks below repeat these numbers.
        Tooltip::setGameSize(870, 670);
        NotificationCenter::addObserver(TooltipOverlay::SHOW, log, "show");
        NotificationCenter::addObserver(TooltipOverlay::HIDE, log, "hide");
    }
    void TearDown() override {
        // The log leaves the center before the base class resets the overlay, so nothing posted
        // during the reset is counted.
        NotificationCenter::removeObserverForAllNotifications(&log);
        HUDTest::TearDown();
    }
    // A 60 x 40 target centred at (x, y) on the GPU stage.
    std::shared_ptr<display::Quad> target(float x, float y) {
        auto quad = std::make_shared<display::Quad>(60, 40, 0x808080);
        // A quad's origin is its top left corner, so half its size is taken off: a centre of (400,
        // 300) puts it at (370, 280).
        quad->setX(x - 30);
        quad->setY(y - 20);
        dm->stage()->addChild(quad);
        return quad;
    }
    // enqueue() only queues the touch and advanceTime() delivers it. Neither the clock nor the
    // juggler moves, so a fade started by the hover stays at its beginning until frames() is
    // called.
    void hover(float x, float y) {
        touches.enqueue(0, display::TouchPhase::Hover, x, y);
        touches.advanceTime(0.016);
    }
    // The label's box on the stage.
    display::Rectangle labelOnStage() const {
        vector::TextField* label = overlay->tooltip()->label();
        // The label's x and y are in its parent's coordinates, so the parent does the conversion.
        const vector::Point corner = label->parent()->localToGlobal({label->x(), label->y()});
        return {corner.x, corner.y, label->width(), label->height()};
    }

    struct Log : NotificationObserver {
        int shows = 0, hides = 0;
        NotificationHandler notificationHandler(std::string_view method) override {
            // The name given at registration picks the counter; any name but "show" counts as a
            // hide.
            if (method == "show") return [this](const std::any&) { ++shows; };
            return [this](const std::any&) { ++hides; };
        }
    } log;
    std::shared_ptr<vector::Stage> classicStage = std::make_shared<vector::Stage>(870, 670);
    std::shared_ptr<TooltipOverlay> overlay;
};

TEST_F(Tooltips, TheLabelKeepsInsideTheGameAreaAtEachEdgeWhileTheArrowStaysAtTheTarget) {
    struct Case {
        const char* edge;
        float x, y;
        int direction;
    };
    // The targets hang over the edges: a centre at x = 20 spans -10 to 50, one at 850 spans 820 to
    // 880. At the bottom the anchor itself is outside, at 660 + 20 + 5 = 685 in an area 670 high,
    // yet the label has to stay inside.
    const Case cases[] = {{"left", 20, 300, Tooltip::DIRECTION_UP},    {"right", 850, 300, Tooltip::DIRECTION_UP},
                          {"top", 435, 10, Tooltip::DIRECTION_DOWN},   {"bottom", 435, 660, Tooltip::DIRECTION_UP},
                          {"right, box beside", 850, 300, Tooltip::DIRECTION_LEFT},
                          {"left, box beside", 20, 300, Tooltip::DIRECTION_RIGHT}};
    for (const Case& c : cases) {
        auto quad = target(c.x, c.y);
        TooltipOverlay::registerTooltip(quad.get(), "A long enough tooltip label", c.direction);
        hover(c.x, c.y);
        ASSERT_NE(overlay->tooltip(), nullptr) << c.edge;
        frames(0.6);  // the box slides 12 px onto its place as it fades in
        const display::Rectangle label = labelOnStage();
        // A margin of 16 px is kept on each side, so the label lies between 16 and 854 across and
        // between 16 and 654 down, give or take the rounding allowed here.
        EXPECT_GE(label.x, 16 - 0.5f) << c.edge;
        EXPECT_LE(label.x + label.width, 870 - 16 + 0.5f) << c.edge;
        EXPECT_GE(label.y, 16 - 0.5f) << c.edge;
        EXPECT_LE(label.y + label.height, 670 - 16 + 1.5f) << c.edge;
        // The box's origin, where the arrow stands, is the anchor beside the target.
        const display::Point anchor = TooltipOverlay::anchorOf(*TooltipOverlay::record(quad.get()));
        // The box is placed on whole pixels, cut towards zero.
        EXPECT_FLOAT_EQ(overlay->tooltip()->x(), std::trunc(anchor.x)) << c.edge;
        EXPECT_FLOAT_EQ(overlay->tooltip()->y(), std::trunc(anchor.y)) << c.edge;
        // The arrow stays at the box's own origin, so it is the label that shifts to fit the area.
        EXPECT_FLOAT_EQ(overlay->tooltip()->arrow()->x(), 0) << c.edge;
        // The registry finds its record by the quad's address, so the entry is removed while the
        // quad still exists.
        TooltipOverlay::unregisterTooltip(quad.get());
        quad->removeFromParent();
    }
}

TEST_F(Tooltips, AnchorsByDirectionAndSize) {
    auto quad = target(400, 300);
    struct Case {
        int direction;
        bool ignoreSize;
        float x, y;
    };
    // The anchor is half the target's size plus 5 px from its centre: 300 + 20 + 5 = 325 for up,
    // 400 - 30 - 5 = 365 for right. Up therefore puts the box below the target, with the arrow
    // pointing up at it. Ignoring the size drops both parts and leaves the centre.
    const Case cases[] = {{Tooltip::DIRECTION_UP, false, 400, 325},    {Tooltip::DIRECTION_RIGHT, false, 365, 300},
                          {Tooltip::DIRECTION_DOWN, false, 400, 275},  {Tooltip::DIRECTION_LEFT, false, 435, 300},
                          {Tooltip::DIRECTION_DOWN, true, 400, 300}};
    for (const Case& c : cases) {
        // The same quad is registered again on each turn, and the new record replaces the old one.
        TooltipOverlay::registerTooltip(quad.get(), "label", c.direction, 0, 0, c.ignoreSize);
        const display::Point anchor = TooltipOverlay::anchorOf(*TooltipOverlay::record(quad.get()));
        EXPECT_FLOAT_EQ(anchor.x, c.x) << c.direction << c.ignoreSize;
        EXPECT_FLOAT_EQ(anchor.y, c.y) << c.direction << c.ignoreSize;
    }
    TooltipOverlay::registerTooltip(quad.get(), "label", Tooltip::DIRECTION_RIGHT);
    hover(400, 300);
    EXPECT_FLOAT_EQ(overlay->tooltip()->arrow()->rotation(), 90);
    EXPECT_EQ(overlay->tooltip()->arrow()->currentFrame(), 2);
}

TEST_F(Tooltips, HoverShowsOncePressHidesAndUnregisterSilences) {
    auto quad = target(400, 300);
    TooltipOverlay::registerTooltip(quad.get(), "first");
    TooltipOverlay::registerTooltip(quad.get(), "second", 0, 0, -12);
    hover(400, 300);
    // Still inside the quad, which spans 370 to 430 and 280 to 320, so this continues the same
    // hover.
    hover(405, 302);
    EXPECT_EQ(log.shows, 1) << "one set of listeners, one show per hover";
    EXPECT_EQ(overlay->tooltip()->label()->text(), "second");
    EXPECT_TRUE(overlay->tooltip()->visible());
    // It fades in after the delay.
    EXPECT_FLOAT_EQ(overlay->tooltip()->clip()->alpha(), 0);
    frames(0.6);
    EXPECT_FLOAT_EQ(overlay->tooltip()->clip()->alpha(), 1);
    touches.enqueue(0, display::TouchPhase::Began, 400, 300);
    touches.advanceTime(0.016);
    EXPECT_FALSE(overlay->tooltip()->visible()) << "a press hides the box";
    touches.enqueue(0, display::TouchPhase::Ended, 400, 300);
    touches.advanceTime(0.016);
    hover(401, 300);
    EXPECT_EQ(log.shows, 2) << "the next hover shows it again";
    // Unregistering a target never registered still hides a shown box.
    TooltipOverlay::unregisterTooltip(this);
    EXPECT_FALSE(overlay->tooltip()->visible());
    TooltipOverlay::unregisterTooltip(quad.get());
    const int shows = log.shows;
    // The pointer first leaves the quad. Going straight to it again could pass as the old hover
    // continuing, and the missing show would then prove nothing.
    hover(300, 200);
    hover(400, 300);
    EXPECT_EQ(log.shows, shows) << "an unregistered target posts nothing";
}

}  // namespace
