/*
 * Follows one target through the spotlight: setting it moves the target out of its parent into the
 * selection's view, together with a shadow as wide as the stage. Clearing the target, or
 * destroying the selection, returns it to its old parent.
 */
#include <memory>

#include <gtest/gtest.h>

#include "display/Stage.h"
#include "graphics/starling/ShadowSwapLayerSelection.h"

TEST(Spotlight, LiftsTheTargetAndPutsItBackInPlace) {
    auto stage = std::make_shared<display::Stage>(870.f, 670.f);
    auto holder = std::make_shared<display::Sprite>();
    holder->setX(100);
    holder->setY(50);
    holder->setScale(2);
    stage->addChild(holder);
    auto before = std::make_shared<display::Quad>(5.f, 5.f), target = std::make_shared<display::Quad>(10.f, 10.f),
         after = std::make_shared<display::Quad>(5.f, 5.f);
    target->setX(7);
    holder->addChild(before);
    holder->addChild(target);
    holder->addChild(after);
    // The target's origin on the stage is 100 + 2 * 7 = 114 across and 50 down. Lifting must keep
    // it there although the target leaves the holder that gives this offset and scale.
    const display::Point screen = target->localToGlobal({0, 0});

    // Both values are out of range and get clamped: the alpha of 1.3 to 1, the negative duration
    // to 0.
    game::ShadowSwapLayerSelection selection(1.3, -2);
    EXPECT_DOUBLE_EQ(selection.shadowAlpha(), 1);
    EXPECT_DOUBLE_EQ(selection.fadeDuration(), 0);
    selection.setShadowColor(0x102030);
    EXPECT_EQ(selection.shadowColor(), 0x102030u);
    ASSERT_EQ(selection.contentList().size(), 1u);
    EXPECT_EQ(game::asStarlingObject(selection.contentList()[0]).get(), &selection.view());

    selection.setTarget(target);
    EXPECT_TRUE(selection.shown());
    EXPECT_NE(target->parent(), holder.get());
    EXPECT_TRUE(selection.view().isAncestorOf(target.get()));
    const display::Point lifted = target->localToGlobal({0, 0});
    EXPECT_FLOAT_EQ(lifted.x, screen.x);
    EXPECT_FLOAT_EQ(lifted.y, screen.y);
    EXPECT_FLOAT_EQ(selection.shadow().width(), 870);
    EXPECT_FLOAT_EQ(selection.shadow().alpha(), 1);  // no tweens: at once

    selection.setTarget(nullptr);
    EXPECT_FALSE(selection.shown());
    EXPECT_EQ(target->parent(), holder.get());
    // Back between its two neighbours, not appended at the end as index 2.
    EXPECT_EQ(holder->getChildIndex(target.get()), 1);
    EXPECT_FLOAT_EQ(target->x(), 7);
    EXPECT_FLOAT_EQ(target->localToGlobal({0, 0}).x, screen.x);

    selection.setTarget(target);
    // Destroying while the target is lifted must not take it along.
    selection.destroy();
    EXPECT_EQ(target->parent(), holder.get());
    EXPECT_THROW(selection.setTarget(target), std::logic_error);
    try {
        selection.setTarget(after);
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Could not use after destroy");
    }
}
