#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/DisplayEvent.h"
#include "display/DisplayObjectContainer.h"
#include "display/Mesh.h"
#include "display/Stage.h"

using namespace display;

namespace {
// Records "<name>:<type>" for every tree event on the given objects.
struct Recorder {
    std::vector<std::string> log;
    void watch(DisplayObject& o) {
        for (const char* type : {DisplayEvent::ADDED, DisplayEvent::ADDED_TO_STAGE, DisplayEvent::REMOVED,
                                 DisplayEvent::REMOVED_FROM_STAGE}) {
            DisplayObject* self = &o;
            o.addEventListener(type, [this, self](runtime::Event& e) {
                if (e.target() == self) log.push_back(self->name() + ":" + e.type());
            });
        }
    }
};

std::shared_ptr<Sprite> named(const std::string& name) {
    auto s = std::make_shared<Sprite>();
    s->setName(name);
    return s;
}
}  // namespace

TEST(Container, ChildManagement) {
    Sprite parent;
    auto a = named("a"), b = named("b"), c = named("c");
    parent.addChild(a);
    parent.addChild(b);
    parent.addChildAt(c, 0);
    EXPECT_EQ(parent.numChildren(), 3);
    EXPECT_EQ(parent.getChildAt(0), c);
    EXPECT_EQ(parent.getChildAt(-1), b);
    EXPECT_EQ(parent.getChildByName("a"), a);
    EXPECT_EQ(parent.getChildByName("zz"), nullptr);
    EXPECT_EQ(parent.getChildIndex(a.get()), 1);
    parent.setChildIndex(c.get(), 2);
    EXPECT_EQ(parent.getChildIndex(c.get()), 2);
    // Re-adding moves to the top without duplicating.
    parent.addChild(a);
    EXPECT_EQ(parent.numChildren(), 3);
    EXPECT_EQ(parent.getChildAt(2), a);
    // Moving to another parent leaves the first.
    Sprite other;
    other.addChild(b);
    EXPECT_EQ(parent.numChildren(), 2);
    EXPECT_EQ(b->parent(), &other);
    EXPECT_EQ(parent.removeChild(b.get()), nullptr);

    EXPECT_THROW(parent.addChildAt(named("x"), 5), std::out_of_range);
    EXPECT_THROW(parent.removeChildAt(9), std::out_of_range);
    EXPECT_THROW(parent.getChildAt(7), std::out_of_range);
    auto inner = named("inner");
    a->addChild(inner);
    EXPECT_THROW(inner->addChild(a), std::invalid_argument);
}

TEST(Container, RemoveChildrenWithDispose) {
    Sprite parent;
    std::vector<std::shared_ptr<Sprite>> kids;
    for (int i = 0; i < 5; ++i) {
        kids.push_back(named(std::to_string(i)));
        parent.addChild(kids.back());
    }
    parent.removeChildren(1, 2, true);
    EXPECT_EQ(parent.numChildren(), 3);
    EXPECT_TRUE(kids[1]->isDisposed());
    EXPECT_TRUE(kids[2]->isDisposed());
    EXPECT_FALSE(kids[3]->isDisposed());
    EXPECT_EQ(kids[1]->parent(), nullptr);
    parent.removeChildren();
    EXPECT_EQ(parent.numChildren(), 0);
    EXPECT_FALSE(kids[0]->isDisposed());
    kids[0]->removeFromParent(true);  // without a parent: only disposes
    EXPECT_TRUE(kids[0]->isDisposed());
    kids[0]->dispose();  // idempotent
}

TEST(Container, StageEventsReachTheWholeSubtree) {
    Stage stage(100, 100);
    Recorder rec;
    auto a = named("a"), b = named("b");
    a->addChild(b);
    rec.watch(*a);
    rec.watch(*b);
    stage.addChild(a);
    EXPECT_EQ(rec.log, (std::vector<std::string>{"a:added", "a:addedToStage", "b:addedToStage"}));
    EXPECT_EQ(b->stage(), &stage);
    rec.log.clear();
    a->removeFromParent();
    EXPECT_EQ(rec.log, (std::vector<std::string>{"a:removed", "a:removedFromStage", "b:removedFromStage"}));
    EXPECT_EQ(b->stage(), nullptr);
    // Off the stage only added/removed fire.
    rec.log.clear();
    auto c = named("c");
    rec.watch(*c);
    b->addChild(c);
    EXPECT_EQ(rec.log, (std::vector<std::string>{"c:added"}));
}

TEST(Container, AddedBubblesToParents) {
    Sprite root;
    auto mid = named("mid");
    root.addChild(mid);
    int heard = 0;
    root.addEventListener(DisplayEvent::ADDED, [&](runtime::Event& e) {
        ++heard;
        EXPECT_EQ(e.currentTarget(), &root);
    });
    mid->addChild(named("leaf"));
    EXPECT_EQ(heard, 1);
}

TEST(Container, EnterFrameGoesToListenersOnStage) {
    Stage stage(100, 100);
    auto a = named("a");
    auto off = named("off");
    stage.addChild(a);
    double passed = 0;
    int offCalls = 0;
    a->addEventListener(DisplayEvent::ENTER_FRAME,
                        [&](runtime::Event& e) { passed += static_cast<EnterFrameEvent&>(e).passedTime(); });
    off->addEventListener(DisplayEvent::ENTER_FRAME, [&](runtime::Event&) { ++offCalls; });
    stage.advanceTime(0.25);
    stage.advanceTime(0.5);
    EXPECT_DOUBLE_EQ(passed, 0.75);
    EXPECT_EQ(offCalls, 0);
}

TEST(Dispatch, CaptureTargetBubbleOrder) {
    Sprite root;
    auto mid = named("mid");
    auto leaf = named("leaf");
    root.setName("root");
    root.addChild(mid);
    mid->addChild(leaf);
    std::vector<std::string> order;
    for (DisplayObject* o : {static_cast<DisplayObject*>(&root), static_cast<DisplayObject*>(mid.get()),
                             static_cast<DisplayObject*>(leaf.get())}) {
        o->addCaptureListener("ping", [&order, o](runtime::Event&) { order.push_back("capture " + o->name()); });
        o->addEventListener("ping", [&order, o](runtime::Event&) { order.push_back("bubble " + o->name()); });
    }
    runtime::Event bubbling("ping", true);
    leaf->dispatchEvent(bubbling);
    EXPECT_EQ(order, (std::vector<std::string>{"capture root", "capture mid", "capture leaf", "bubble leaf",
                                               "bubble mid", "bubble root"}));
    order.clear();
    runtime::Event flat("ping", false);
    leaf->dispatchEvent(flat);
    EXPECT_EQ(order, (std::vector<std::string>{"capture root", "capture mid", "capture leaf", "bubble leaf"}));

    // Stopping in capture keeps the event from the target.
    order.clear();
    const auto id = mid->addCaptureListener("ping", [](runtime::Event& e) { e.stopPropagation(); });
    leaf->dispatchEvent(bubbling);
    EXPECT_EQ(order, (std::vector<std::string>{"capture root", "capture mid"}));
    EXPECT_TRUE(mid->removeCaptureListener(id));
    order.clear();
    mid->addEventListener("ping", [](runtime::Event& e) { e.stopPropagation(); });
    leaf->dispatchEvent(bubbling);
    EXPECT_EQ(order.back(), "bubble mid");
}

TEST(Dispatch, ListenerMayRemoveTheTargetFromTheTree) {
    auto root = std::make_shared<Sprite>();
    auto mid = named("mid");
    auto leaf = named("leaf");
    root->addChild(mid);
    mid->addChild(leaf);
    int rootHeard = 0;
    leaf->addEventListener("ping", [&](runtime::Event&) {
        mid->removeFromParent(true);
        mid.reset();
    });
    root->addEventListener("ping", [&](runtime::Event&) { ++rootHeard; });
    runtime::Event e("ping", true);
    leaf->dispatchEvent(e);
    EXPECT_EQ(rootHeard, 1);  // the path was fixed when the dispatch began
    EXPECT_EQ(root->numChildren(), 0);
}
