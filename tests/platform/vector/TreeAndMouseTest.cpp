/*
 * Builds small trees of filled boxes on a bare Stage, without a display host, and checks how
 * transforms, pointer events and tree events come out. The pointer tests feed positions straight
 * into the stage. Listeners write what they hear into a string log or a counter that is compared
 * afterwards, so the log tests fix the order of delivery as well as the events themselves. Every
 * test builds its own stage, and no state passes between them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vector/Shape.h"
#include "vector/SimpleButton.h"
#include "vector/Sprite.h"
#include "vector/Stage.h"
#include "vector/VectorEvent.h"

using namespace vector;

namespace {
// The rectangle starts at the object's own origin, so x and y are also its top-left corner, and
// the fill gives the pointer something to hit.
std::shared_ptr<Sprite> box(const std::string& name, float x, float y, float w, float h) {
    auto s = std::make_shared<Sprite>();
    s->setName(name);
    s->setX(x);
    s->setY(y);
    s->graphics().beginFill(0xFFFFFF);
    s->graphics().drawRect(0, 0, w, h);
    s->graphics().endFill();
    return s;
}

// The button covers 10 to 40 inside the panel's 0 to 100 on both axes, and `other` stands apart
// from x 120 to 170. So (15, 15) lies on button and panel together, and (130, 10) on `other`
// alone. The listeners keep `this` and raw object pointers, so a Scene must not be copied or moved
// once built.
struct Scene {
    Stage stage{200, 200};
    std::shared_ptr<Sprite> panel = box("panel", 0, 0, 100, 100);
    std::shared_ptr<Sprite> button = box("button", 10, 10, 30, 30);
    std::shared_ptr<Sprite> other = box("other", 120, 0, 50, 50);
    std::vector<std::string> log;
    Scene() {
        stage.addChild(panel);
        panel->addChild(button);
        stage.addChild(other);
        for (DisplayObject* o : {static_cast<DisplayObject*>(panel.get()), static_cast<DisplayObject*>(button.get()),
                                 static_cast<DisplayObject*>(other.get())})
            for (const char* type : {MouseEvent::CLICK, MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP,
                                     MouseEvent::ROLL_OVER, MouseEvent::ROLL_OUT})
                o->addEventListener(type, [this, o](runtime::Event& e) {
                    // A bubbled event reaches the parent with the child still as its target: a
                    // press on the button logs "button mouseDown", then "panel mouseDown from
                    // button".
                    log.push_back(o->name() + " " + e.type() +
                                  (e.target() != o ? " from " + static_cast<DisplayObject*>(e.target())->name() : ""));
                });
    }
};
}  // namespace

TEST(VectorTree, MatricesBoundsAndConversions) {
    Stage stage(200, 200);
    auto outer = box("outer", 50, 20, 10, 10);
    auto inner = box("inner", 10, 0, 20, 10);
    stage.addChild(outer);
    outer->addChild(inner);
    // Scale works before rotation, and the position comes last: inner's origin, (10, 0) in outer,
    // becomes (20, 0), turns to (0, 20) and lands at (50, 40).
    outer->setRotation(90);
    outer->setScaleX(2);
    EXPECT_NEAR(inner->localToGlobal({0, 0}).x, 50, 1e-3);
    EXPECT_NEAR(inner->localToGlobal({0, 0}).y, 40, 1e-3);
    const Point back = inner->globalToLocal({50, 40});
    EXPECT_NEAR(back.x, 0, 1e-3);
    // Inner's 20 by 10 box, doubled along x and turned by 90 degrees, covers x 40 to 50 and y 40
    // to 80.
    const Rectangle b = inner->getBounds(nullptr);
    EXPECT_NEAR(b.x, 40, 1e-3);
    EXPECT_NEAR(b.width, 10, 1e-3);
    EXPECT_NEAR(b.height, 40, 1e-3);
    // Rotation is read back wrapped, so 270 comes out as the equal angle -90.
    outer->setRotation(270);
    EXPECT_FLOAT_EQ(outer->rotation(), -90);
    auto plain = box("plain", 0, 0, 40, 10);
    // Setting the width changes the scale: 80 over a drawn width of 40 gives 2.
    plain->setWidth(80);
    EXPECT_FLOAT_EQ(plain->scaleX(), 2);
    EXPECT_FLOAT_EQ(plain->width(), 80);
    // Outer is already inner's parent, so this would close a loop in the tree.
    EXPECT_THROW(inner->addChild(outer), std::invalid_argument);
}

TEST(VectorMouse, ClickBubblesAndRollsFollowThePointer) {
    Scene s;
    s.stage.pointerMoved(15, 15, false);
    s.stage.pointerDown(15, 15);
    s.stage.pointerUp(16, 16);
    s.stage.pointerMoved(130, 10, false);
    // Roll-overs go from the outer object to the inner one, roll-outs the other way, and neither
    // bubbles, so they carry no "from". The click comes after the mouseUp, and a release one pixel
    // away from the press still counts because both points hit the button.
    EXPECT_EQ(s.log, (std::vector<std::string>{
                         "panel rollOver", "button rollOver", "button mouseDown", "panel mouseDown from button",
                         "button mouseUp", "panel mouseUp from button", "button click", "panel click from button",
                         "button rollOut", "panel rollOut", "other rollOver"}));
}

TEST(VectorMouse, ClickNeedsPressAndReleaseOnTheSameTarget) {
    Scene s;
    s.stage.pointerDown(15, 15);
    // The press was on the button and the release is on `other`, so no listener may hear a click.
    s.stage.pointerUp(130, 10);
    for (const auto& line : s.log) EXPECT_EQ(line.find("click"), std::string::npos) << line;
}

TEST(VectorMouse, MouseChildrenAndMouseEnabled) {
    struct Case {
        const char* setup;
        const char* target;  // the name of the object a press at (15, 15) goes to
    } cases[] = {{"plain", "button"},
                 {"panel.mouseChildren=false", "panel"},
                 {"button.mouseEnabled=false", "panel"},
                 {"both off", "stage"},
                 {"button invisible", "panel"}};
    for (const Case& c : cases) {
        Scene s;
        s.stage.setName("stage");
        const std::string setup = c.setup;
        if (setup == "panel.mouseChildren=false") s.panel->setMouseChildren(false);
        if (setup == "button.mouseEnabled=false") s.button->setMouseEnabled(false);
        // The panel is closed for itself and its children, yet it is still drawn under the point,
        // so the stage becomes the target instead of null.
        if (setup == "both off") {
            s.panel->setMouseChildren(false);
            s.panel->setMouseEnabled(false);
        }
        if (setup == "button invisible") s.button->setVisible(false);
        DisplayObject* t = s.stage.targetAt(15, 15);
        ASSERT_TRUE(t) << setup;
        EXPECT_EQ(t->name(), c.target) << setup;
    }
    Scene s;
    // Starts as true so that the check proves targetAt wrote false into it.
    bool anything = true;
    EXPECT_EQ(s.stage.targetAt(190, 190, &anything), nullptr);  // empty stage area: nothing for the pointer
    EXPECT_FALSE(anything);
}

TEST(VectorMouse, ButtonStatesFollowThePointer) {
    Stage stage(100, 100);
    auto up = std::make_shared<Shape>(), over = std::make_shared<Shape>(), down = std::make_shared<Shape>();
    // The three states share one 20 by 20 area, so (5, 5) stays on the button whichever state
    // shows, and (50, 50) is off it.
    for (auto& s : {up, over, down}) {
        s->graphics().beginFill(0);
        s->graphics().drawRect(0, 0, 20, 20);
    }
    auto button = std::make_shared<SimpleButton>(up, over, down);
    stage.addChild(button);
    int clicks = 0;
    button->addEventListener(MouseEvent::CLICK, [&](runtime::Event&) { ++clicks; });
    EXPECT_EQ(button->currentState(), up.get());
    stage.pointerMoved(5, 5, false);
    EXPECT_EQ(button->currentState(), over.get());
    EXPECT_TRUE(stage.wantsHandCursor());
    stage.pointerDown(5, 5);
    EXPECT_EQ(button->currentState(), down.get());
    stage.pointerUp(5, 5);
    EXPECT_EQ(button->currentState(), over.get());
    EXPECT_EQ(clicks, 1);
    stage.pointerMoved(50, 50, false);
    EXPECT_EQ(button->currentState(), up.get());
    // The pointer has just left, so the button is in its up state; once disabled, a press and
    // release must change neither the state nor the count.
    button->setEnabled(false);
    stage.pointerDown(5, 5);
    stage.pointerUp(5, 5);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->currentState(), up.get());
}

TEST(VectorTree, EnterFrameAndStageEvents) {
    Stage stage(100, 100);
    auto a = box("a", 0, 0, 1, 1);
    std::vector<std::string> log;
    a->addEventListener(VectorEvent::ADDED_TO_STAGE, [&](runtime::Event&) { log.push_back("added"); });
    a->addEventListener(VectorEvent::ENTER_FRAME, [&](runtime::Event&) { log.push_back("frame"); });
    a->addEventListener(VectorEvent::REMOVED_FROM_STAGE, [&](runtime::Event&) { log.push_back("removed"); });
    stage.addChild(a);
    stage.tick();
    stage.tick();
    a->removeFromParent();
    // Comes after the removal, so it must not add a third "frame".
    stage.tick();
    EXPECT_EQ(log, (std::vector<std::string>{"added", "frame", "frame", "removed"}));
}
