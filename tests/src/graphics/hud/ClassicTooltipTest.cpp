// Tooltips of the classic display list: roll-over shows the box by the
// pointer's moves on the classic stage, roll-out hides it.
#include "HUDFixture.h"
#include "graphics/tooltip/Tooltip.h"
#include "runtime/Files.h"
#include "vector/Graphics.h"
#include "vector/MovieLibrary.h"
#include "vector/Stage.h"

using namespace game;
using namespace hudtest;

namespace {

// Registers a button with the overlay and moves the pointer over it, away and over it again after
// unregistering. A tooltip has to react to the stage's pointer moves alone.
TEST_F(HUDTest, ClassicTargetsShowOnRollOverAndHideOnRollOut) {
    auto bytes = runtime::Files::readFile(dialogtest::generated("tooltip_", ".swf"));
    ASSERT_TRUE(bytes);
    auto library = vector::MovieLibrary::parse(std::string(bytes->begin(), bytes->end()), "tooltip.swf");
    // The message checks for null first, since the assertion also fails when no library came back
    // at all.
    ASSERT_TRUE(library && library->valid()) << (library ? library->error() : "");
    auto stage = std::make_shared<vector::Stage>(870, 670);
    auto button = std::make_shared<vector::Sprite>();
    button->graphics().beginFill(0x336699);
    button->graphics().drawRect(0, 0, 80, 40);
    button->graphics().endFill();
    button->setX(300);
    button->setY(200);
    stage->addChild(button);
    // The overlay gets a function that makes the tooltip clip. It captures the library by value
    // and so keeps it alive.
    auto overlay = std::make_shared<TooltipOverlay>([library] { return library->createMovieClip(Tooltip::CLIP_NAME); });
    stage->addChild(overlay);

    TooltipOverlay::registerTooltip(button.get(), "Settings", Tooltip::DIRECTION_DOWN, 0, -12);
    // Inside the button, which covers 300 to 380 across and 200 to 240 down.
    stage->pointerMoved(340, 220, false);
    ASSERT_NE(overlay->tooltip(), nullptr);
    EXPECT_TRUE(overlay->tooltip()->visible());
    EXPECT_EQ(overlay->tooltip()->label()->text(), "Settings");
    // Above the target's top edge, lifted by the offset.
    EXPECT_FLOAT_EQ(overlay->tooltip()->y(), 200 - 5 - 12);
    stage->pointerMoved(600, 500, false);
    // The box is hidden but kept, so the overlay still returns it.
    EXPECT_FALSE(overlay->tooltip()->visible());
    TooltipOverlay::unregisterTooltip(button.get());
    stage->pointerMoved(340, 220, false);
    EXPECT_FALSE(overlay->tooltip()->visible()) << "an unregistered target shows nothing";
}

}  // namespace
