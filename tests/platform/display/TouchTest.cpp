/*
 * Feeds scripted pointer input through a TouchProcessor into a small stage and compares what
 * listeners hear with exact expected lists. Scene builds the tree and logs touch events as
 * "name:phase". Its send() queues one input and runs one frame, so the log grows in dispatch
 * order, target before parent. Tests that need coordinates, touch ids or tap counts add their own
 * listener or read the processor's current touches.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/DisplayObjectContainer.h"
#include "display/Mesh.h"
#include "display/Stage.h"
#include "display/TouchEvent.h"
#include "display/TouchProcessor.h"

using namespace display;

namespace {
// Member order matters: touches is constructed from stage, so stage has to be declared first. The
// listeners capture this, so a Scene must not be copied or moved once built.
struct Scene {
    Stage stage{200, 200};
    TouchProcessor touches{stage};
    std::shared_ptr<Sprite> group = std::make_shared<Sprite>();
    std::shared_ptr<Quad> button = std::make_shared<Quad>(50, 50);
    std::shared_ptr<Quad> other = std::make_shared<Quad>(50, 50);
    std::vector<std::string> log;

    Scene() {
        group->setName("group");
        button->setName("button");
        other->setName("other");
        // Button covers x 0 to 50 and other covers 100 to 150, so x = 10 and x = 110 hit different
        // objects and x = 60 hits neither.
        other->setX(100);
        stage.addChild(group);
        group->addChild(button);
        stage.addChild(other);
        for (DisplayObject* o : {static_cast<DisplayObject*>(group.get()), static_cast<DisplayObject*>(button.get()),
                                 static_cast<DisplayObject*>(other.get())}) {
            o->addEventListener(TouchEvent::TOUCH, [this, o](runtime::Event& e) {
                auto& te = static_cast<TouchEvent&>(e);
                // The touch is looked up for the listening object, not the event's target. A null
                // result means that no touch is on it any more, logged as "none".
                auto t = te.getTouch(o);
                log.push_back(o->name() + ":" + (t ? touchPhaseName(t->phase()) : "none"));
            });
        }
    }
    // Advancing after each enqueue gives every input a frame of its own, so successive phases of
    // one id are dispatched separately.
    void send(int id, TouchPhase phase, float x, float y) {
        touches.enqueue(id, phase, x, y);
        touches.advanceTime(0.016);
    }
};
}  // namespace

TEST(Touch, PhasesOfATapBubbleToParents) {
    Scene s;
    s.send(0, TouchPhase::Began, 10, 10);
    s.send(0, TouchPhase::Moved, 12, 14);
    s.send(0, TouchPhase::Ended, 60, 60);  // released outside: the target stays the first touched
    EXPECT_EQ(s.log, (std::vector<std::string>{"button:began", "group:began", "button:moved", "group:moved",
                                               "button:ended", "group:ended"}));
}

TEST(Touch, LocationMovementAndTaps) {
    Scene s;
    s.group->setX(5);
    s.group->setScale(2);
    std::shared_ptr<Touch> seen;
    s.button->addEventListener(TouchEvent::TOUCH, [&](runtime::Event& e) {
        // The phase filter leaves seen null for any other phase, so it has to be checked before
        // Ended is sent.
        seen = static_cast<TouchEvent&>(e).getTouch(s.button.get(), TouchPhase::Moved);
    });
    s.send(0, TouchPhase::Began, 25, 20);
    s.send(0, TouchPhase::Moved, 45, 30);
    ASSERT_TRUE(seen);
    // Group's offset and scale are undone: (45 - 5) / 2 = 20 for x and 30 / 2 = 15 for y. The
    // movement of 20 on the stage likewise becomes 10.
    EXPECT_FLOAT_EQ(seen->getLocation(s.button.get()).x, 20);
    EXPECT_FLOAT_EQ(seen->getLocation(s.button.get()).y, 15);
    EXPECT_FLOAT_EQ(seen->getMovement(s.button.get()).x, 10);
    EXPECT_FLOAT_EQ(seen->getLocation(nullptr).x, 45);
    s.send(0, TouchPhase::Ended, 45, 30);
    s.send(0, TouchPhase::Began, 46, 31);
    // The second press comes one frame later and one unit away on each axis, near enough to count
    // as a double tap.
    EXPECT_EQ(s.touches.touches().front()->tapCount(), 2);
}

TEST(Touch, TargetsHonourVisibleTouchableAndTouchGroup) {
    struct Case {
        const char* setup;
        std::vector<std::string> expected;
    } cases[] = {
        {"plain", {"button:began", "group:began"}},
        {"touchGroup", {"group:began"}},
        {"buttonUntouchable", {}},
        {"groupInvisible", {}},
        {"groupUntouchable", {}},
    };
    for (const Case& c : cases) {
        Scene s;
        const std::string setup = c.setup;
        if (setup == "touchGroup") s.group->setTouchGroup(true);
        if (setup == "buttonUntouchable") s.button->setTouchable(false);
        if (setup == "groupInvisible") s.group->setVisible(false);
        if (setup == "groupUntouchable") s.group->setTouchable(false);
        s.send(0, TouchPhase::Began, 10, 10);
        EXPECT_EQ(s.log, c.expected) << setup;
        // Whatever was hit, the stage is the fallback target.
        EXPECT_TRUE(s.touches.touches().front()->target());
    }
}

TEST(Touch, HoverMovesBetweenTargetsAndTellsTheOldOne) {
    Scene s;
    s.send(0, TouchPhase::Hover, 10, 10);
    s.send(0, TouchPhase::Hover, 110, 10);
    // The new target hears first. The old branch then gets an event holding no touch for it, hence
    // "none".
    EXPECT_EQ(s.log, (std::vector<std::string>{"button:hover", "group:hover", "other:hover", "button:none",
                                               "group:none"}));
    // Pressing turns the hover into a touch on the object under it.
    s.log.clear();
    s.send(0, TouchPhase::Began, 110, 10);
    EXPECT_EQ(s.log, (std::vector<std::string>{"other:began"}));
}

TEST(Touch, SecondFingerMakesTheFirstStationary) {
    Scene s;
    std::vector<std::string> phases;
    s.stage.addEventListener(TouchEvent::TOUCH, [&](runtime::Event& e) {
        std::string line;
        for (auto& t : static_cast<TouchEvent&>(e).touches())
            line += std::to_string(t->id()) + touchPhaseName(t->phase()) + " ";
        phases.push_back(line);
    });
    s.send(1, TouchPhase::Began, 10, 10);
    s.send(2, TouchPhase::Began, 110, 10);
    s.send(2, TouchPhase::Ended, 110, 10);
    s.send(1, TouchPhase::Moved, 20, 10);
    // One line per send shows that a stationary touch is listed but causes no event of its own.
    // Finger 2 is gone from the last line because an ended touch is dropped after its frame.
    EXPECT_EQ(phases, (std::vector<std::string>{"1began ", "1stationary 2began ", "1stationary 2ended ",
                                                "1moved "}));
}

TEST(Touch, CancelEndsEveryTouch) {
    Scene s;
    s.send(0, TouchPhase::Began, 10, 10);
    s.log.clear();
    // No frame is advanced here: the ended events go out within the call itself.
    s.touches.cancelTouches();
    EXPECT_EQ(s.log, (std::vector<std::string>{"button:ended", "group:ended"}));
    EXPECT_TRUE(s.touches.touches().empty());
}
