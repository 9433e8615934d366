/*
 * Checks that touches on real display trees reach the gestures set on the touched object or its
 * ancestors. The first test sends raw touches through the touch processor and stage, from where
 * the input adapter passes them to the manager. The second calls the manager directly and puts two
 * trees behind it, so that hit tester priority decides which tree answers. Gestures report through
 * their state callbacks, and the tests compare what those collected.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "display/Mesh.h"
#include "display/Stage.h"
#include "display/TouchProcessor.h"
#include "gesture/DisplayGestures.h"

TEST(DisplayGestures, StageTouchesDriveGesturesOfTheObjectAndItsParents) {
    auto stage = std::make_shared<display::Stage>(400, 300);
    auto panel = std::make_shared<display::Sprite>();
    auto card = std::make_shared<display::Quad>(50, 50);
    card->setX(100);
    card->setY(100);
    panel->addChild(card);
    stage->addChild(panel);
    gesture::GestureManager manager;
    gesture::DisplayTouchInput input(*stage, manager);
    gesture::TapGesture tap(card.get());
    gesture::PanGesture pan(stage.get());  // the sea: touches nothing else takes
    manager.add(&tap);
    manager.add(&pan);
    std::vector<gesture::GestureState> taps, pans;
    tap.onState = [&](gesture::Gesture&, gesture::GestureState s) { taps.push_back(s); };
    pan.onState = [&](gesture::Gesture&, gesture::GestureState s) { pans.push_back(s); };

    display::TouchProcessor touches(*stage);
    // Queued touches take effect when time advances, so each step enqueues one phase and then runs
    // a 20 ms frame.
    auto step = [&](display::TouchPhase phase, float x, float y) {
        touches.enqueue(1, phase, x, y);
        touches.advanceTime(0.02);
    };
    // The card spans 100 to 150 on both axes, so this press hits it, and the one-pixel drift still
    // counts as a tap.
    step(display::TouchPhase::Began, 120, 120);
    step(display::TouchPhase::Ended, 121, 121);
    EXPECT_EQ(taps, std::vector<gesture::GestureState>{gesture::GestureState::Recognized});
    EXPECT_TRUE(pans.empty() || pans.back() == gesture::GestureState::Failed);  // the stage is an ancestor

    taps.clear();
    pans.clear();
    // Outside the card the stage itself is hit. The first 40-pixel move starts the pan, the next
    // 20 report a change, and the release ends it.
    step(display::TouchPhase::Began, 300, 200);
    step(display::TouchPhase::Moved, 340, 200);
    step(display::TouchPhase::Moved, 360, 200);
    step(display::TouchPhase::Ended, 360, 200);
    EXPECT_TRUE(taps.empty());
    EXPECT_EQ(pans, (std::vector<gesture::GestureState>{gesture::GestureState::Began, gesture::GestureState::Changed,
                                                        gesture::GestureState::Ended}));
    manager.remove(&tap);
    manager.remove(&pan);
}

#include "gesture/VectorGestures.h"
#include "vector/Sprite.h"
#include "vector/Stage.h"

TEST(DisplayGestures, TheVectorTreeAboveWinsWhereItShowsSomething) {
    auto gpu = std::make_shared<display::Stage>(400, 300);
    auto classic = std::make_shared<vector::Stage>(400, 300);
    auto tooltip = std::make_shared<vector::Sprite>();
    // The sprite takes touches where it has drawn something, here x from 0 to 100 and y from 0 to
    // 50.
    tooltip->graphics().beginFill(0xFFFFFF);
    tooltip->graphics().drawRect(0, 0, 100, 50);
    tooltip->graphics().endFill();
    classic->addChild(tooltip);
    gesture::GestureManager manager;
    gesture::VectorTreeHitTester classicTester(*classic);
    gesture::DisplayTreeHitTester gpuTester(*gpu);
    // Added first but with the lower priority, so this tree gets the touches the vector tree
    // leaves unanswered.
    manager.addHitTester(&gpuTester, -1);
    manager.addHitTester(&classicTester, 1);
    gesture::TapGesture onTooltip(tooltip.get()), onSea(gpu.get());
    manager.add(&onTooltip);
    manager.add(&onSea);
    int tooltipTaps = 0, seaTaps = 0;
    onTooltip.onState = [&](gesture::Gesture&, gesture::GestureState s) { tooltipTaps += s == gesture::GestureState::Recognized; };
    onSea.onState = [&](gesture::Gesture&, gesture::GestureState s) { seaTaps += s == gesture::GestureState::Recognized; };
    auto tap = [&](double x, double y) {
        manager.touchBegan({1, x, y, 0});
        manager.touchEnded({1, x, y, 50});
    };
    // The first tap lands on the tooltip and must not count for the stage below; the second misses
    // it and falls through.
    tap(20, 20);
    tap(200, 200);
    EXPECT_EQ(tooltipTaps, 1);
    EXPECT_EQ(seaTaps, 1);
    manager.remove(&onTooltip);
    manager.remove(&onSea);
}
