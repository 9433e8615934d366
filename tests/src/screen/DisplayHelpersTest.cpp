/*
 * Checks that destroying a display object twice leaves the same result as once, and that a tween
 * takes a sprite along four control points to the last of them.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/curves/BezierAnimation.h"
#include "core/destroyer/DisplayObjectDestroyer.h"
#include "display/DisplayObjectContainer.h"

using namespace game;

TEST(DisplayObjectDestroyerTest, RemovesAndDisposesOnce) {
    auto parent = std::make_shared<display::Sprite>();
    auto child = std::make_shared<display::Sprite>();
    parent->addChild(child);
    DisplayObjectDestroyer destroyer(child);
    destroyer.destroy();
    destroyer.destroy();
    EXPECT_EQ(child->parent(), nullptr);
    EXPECT_TRUE(child->isDisposed());
    EXPECT_EQ(parent->numChildren(), 0);
}

TEST(BezierAnimationTest, FliesADisplayObject) {
    tween::TweenManager manager;
    auto card = std::make_shared<display::Sprite>();
    BezierAnimation::tween(manager, card, {{0, 0}, {30, -40}, {60, -40}, {90, 0}}, 0.5);
    // Twenty steps of 0.05 come to 1.0, twice the 0.5 duration, so rounding cannot leave the tween
    // short of its end.
    for (int i = 0; i < 20; ++i) manager.advanceTime(0.05);
    EXPECT_FLOAT_EQ(card->x(), 90);
    EXPECT_FLOAT_EQ(card->y(), 0);
}
