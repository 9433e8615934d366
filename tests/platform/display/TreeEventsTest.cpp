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

namespace {
// Each watched object listens for the frame and for an event type no container
// counts ("tick"), which is therefore sent through a walk of the whole tree: the
// two must reach the same objects in the same order, whatever the tree went through.
struct BroadcastLog {
    std::vector<std::string> frames, ticks;
    std::vector<runtime::ListenerId> watch(DisplayObject& o, bool capture = false) {
        DisplayObject* self = &o;
        if (capture) {
            o.addCaptureListener(DisplayEvent::ENTER_FRAME, [this, self](runtime::Event&) { frames.push_back(self->name()); });
            o.addCaptureListener("tick", [this, self](runtime::Event&) { ticks.push_back(self->name()); });
            return {};
        }
        return {o.addEventListener(DisplayEvent::ENTER_FRAME, [this, self](runtime::Event&) { frames.push_back(self->name()); }),
                o.addEventListener("tick", [this, self](runtime::Event&) { ticks.push_back(self->name()); })};
    }
    // The frame's receivers, after checking them against the whole walk's.
    std::vector<std::string> frame(Stage& stage) {
        frames.clear();
        ticks.clear();
        stage.advanceTime(0.016);
        runtime::Event tick("tick");
        stage.broadcastEvent(tick);
        EXPECT_EQ(frames, ticks);
        return frames;
    }
};
using Names = std::vector<std::string>;
}  // namespace

TEST(Broadcast, ReachesListenersInDisplayOrderThroughEveryChangeOfTheTree) {
    // Held as the host holds it: an object not held by a shared_ptr hears no broadcast.
    auto held = std::make_shared<Stage>(100.0f, 100.0f);
    Stage& stage = *held;
    stage.setName("stage");
    BroadcastLog log;
    auto a = named("a"), a1 = named("a1"), a2 = named("a2"), b = named("b"), b1 = named("b1"), c = named("c");
    auto quiet = named("quiet");  // a branch without listeners
    auto leaf = std::make_shared<DisplayObject>();
    leaf->setName("leaf");
    stage.addChild(a);
    a->addChild(a1);
    a->addChild(a2);
    stage.addChild(quiet);
    quiet->addChild(named("q1"));
    stage.addChild(b);
    b->addChild(b1);
    b1->addChild(leaf);
    log.watch(stage);
    log.watch(*a2);
    log.watch(*leaf);
    log.watch(*a1, true);
    const auto bIds = log.watch(*b);
    EXPECT_EQ(log.frame(stage), (Names{"stage", "a1", "a2", "b", "leaf"}));

    // Moving a listening subtree under another branch, and one to the front.
    a->addChild(b1);
    EXPECT_EQ(log.frame(stage), (Names{"stage", "a1", "a2", "leaf", "b"}));
    a->setChildIndex(a2.get(), 0);
    stage.swapChildren(a.get(), b.get());
    EXPECT_EQ(log.frame(stage), (Names{"stage", "b", "a2", "a1", "leaf"}));

    // A listener removed, a listening object added under the quiet branch.
    for (auto id : bIds) b->removeEventListener(id);
    log.watch(*c);
    quiet->addChild(c);
    EXPECT_EQ(log.frame(stage), (Names{"stage", "c", "a2", "a1", "leaf"}));

    // Off the stage nothing is heard, and the counts leave with the subtree.
    auto gone = stage.removeChild(a);
    EXPECT_EQ(log.frame(stage), (Names{"stage", "c"}));
    a2->removeEventListeners();
    stage.addChild(gone);
    EXPECT_EQ(log.frame(stage), (Names{"stage", "c", "a1", "leaf"}));

    // Removing several at once, disposing, and listeners added to an object off the stage.
    stage.removeChildren(0, 1);
    EXPECT_EQ(log.frame(stage), (Names{"stage", "a1", "leaf"}));
    b1->removeFromParent(true);
    EXPECT_EQ(log.frame(stage), (Names{"stage", "a1"}));
    log.watch(*b);
    quiet->addChild(b);
    stage.addChildAt(quiet, 0);
    EXPECT_EQ(log.frame(stage), (Names{"stage", "c", "b", "a1"}));
    a->dispose();
    stage.removeEventListeners();
    EXPECT_EQ(log.frame(stage), (Names{"c", "b"}));
}

TEST(Broadcast, ChangesDuringTheFrameCountFromTheNextFrame) {
    Stage stage(100, 100);
    BroadcastLog log;
    auto first = named("first"), second = named("second"), later = named("later");
    stage.addChild(first);
    stage.addChild(second);
    log.watch(*second);
    // The first listener takes the second's listener away, adds a listening child,
    // and gives a new object the frame's listener: none of it shows in this frame.
    std::vector<runtime::ListenerId> secondIds;
    int calls = 0;
    first->addEventListener(DisplayEvent::ENTER_FRAME, [&](runtime::Event&) {
        if (++calls > 1) return;
        second->removeEventListeners(DisplayEvent::ENTER_FRAME);
        log.watch(*later);
        first->addChild(later);
    });
    stage.advanceTime(0.016);
    EXPECT_EQ(log.frames, Names{});
    stage.advanceTime(0.016);
    EXPECT_EQ(log.frames, Names{"later"});

    // An object taken off the stage during the frame, after it was gathered, still hears that frame.
    log.frames.clear();
    first->addEventListener(DisplayEvent::ENTER_FRAME, [&](runtime::Event&) { stage.removeChild(first); });
    stage.advanceTime(0.016);
    EXPECT_EQ(log.frames, Names{"later"});
    log.frames.clear();
    stage.advanceTime(0.016);
    EXPECT_EQ(log.frames, Names{});
}

namespace {
// A container that listens on itself from its own constructor, before it has a
// parent (as a spinner or a clip runner does): it turns once a frame and counts
// its departures from the stage.
struct Spinner : Sprite {
    int turns = 0, departures = 0;
    Spinner() {
        setName("spinner");
        addEventListener(DisplayEvent::ENTER_FRAME, [this](runtime::Event&) { ++turns; });
        addEventListener(DisplayEvent::REMOVED_FROM_STAGE, [this](runtime::Event&) { ++departures; });
    }
};

// For one counted broadcast type: the receivers of a broadcast of that type
// beside those of an uncounted type ("probe", a walk of the whole tree) on the
// same objects.
struct TypeLog {
    std::string type;
    std::vector<std::string> heard, walked;
    void watch(DisplayObject& o, bool capture = false) {
        DisplayObject* self = &o;
        auto add = [&](const std::string& t, std::vector<std::string>& into) {
            auto fn = [&into, self](runtime::Event&) { into.push_back(self->name()); };
            if (capture) o.addCaptureListener(t, fn);
            else o.addEventListener(t, fn);
        };
        add(type, heard);
        add("probe", walked);
    }
    Names send(DisplayObject& root) {
        heard.clear();
        walked.clear();
        runtime::Event counted(type);
        root.broadcastEvent(counted);
        runtime::Event probe("probe");
        root.broadcastEvent(probe);
        EXPECT_EQ(heard, walked) << type;
        return heard;
    }
};
}  // namespace

TEST(Broadcast, AListenerAddedInItsOwnConstructorHearsEveryFrameAndDepartureOfItsBranch) {
    auto stage = std::make_shared<Stage>(100.0f, 100.0f);
    auto panel = named("panel"), inner = named("inner"), other = named("other");
    auto spinner = std::make_shared<Spinner>();
    inner->addChild(spinner);
    panel->addChild(inner);
    stage->addChild(other);
    stage->addChild(panel);
    stage->advanceTime(0.016);
    stage->advanceTime(0.016);
    EXPECT_EQ(spinner->turns, 2);

    // The branch leaves the stage: the spinner hears it and no frame after it.
    panel->removeFromParent();
    EXPECT_EQ(spinner->departures, 1);
    stage->advanceTime(0.016);
    EXPECT_EQ(spinner->turns, 2);

    // Back under another branch, then moved out of its panel within the stage.
    other->addChild(panel);
    stage->advanceTime(0.016);
    EXPECT_EQ(spinner->turns, 3);
    stage->addChild(spinner);
    EXPECT_EQ(spinner->departures, 2) << "a move within the stage leaves it and joins it again";
    stage->advanceTime(0.016);
    EXPECT_EQ(spinner->turns, 4);

    // Its panel disposed while on the stage takes nothing of the spinner's with it;
    // the spinner disposed in place hears no more frames.
    panel->dispose();
    stage->advanceTime(0.016);
    EXPECT_EQ(spinner->turns, 5);
    spinner->dispose();
    stage->advanceTime(0.016);
    EXPECT_EQ(spinner->turns, 5);
    EXPECT_EQ(spinner->parent(), stage.get());
}

TEST(Broadcast, EveryCountedTypeReachesWhatAWholeTreeWalkReaches) {
    for (const char* type : {DisplayEvent::ENTER_FRAME, DisplayEvent::ADDED_TO_STAGE, DisplayEvent::REMOVED_FROM_STAGE,
                             DisplayEvent::KEY_DOWN, DisplayEvent::KEY_UP}) {
        SCOPED_TRACE(type);
        auto stage = std::make_shared<Stage>(100.0f, 100.0f);
        stage->setName("stage");
        TypeLog log;
        log.type = type;
        auto a = named("a"), b = named("b"), quiet = named("quiet"), deep = named("deep");
        auto leaf = std::make_shared<DisplayObject>();
        leaf->setName("leaf");
        // Listeners first, the tree after: every object gets its listeners off the tree.
        log.watch(*leaf, true);
        log.watch(*deep);
        log.watch(*b);
        deep->addChild(leaf);
        a->addChild(deep);
        stage->addChild(a);
        stage->addChild(quiet);
        EXPECT_EQ(log.send(*stage), (Names{"deep", "leaf"}));
        stage->addChild(b);
        quiet->addChild(named("q1"));
        EXPECT_EQ(log.send(*stage), (Names{"deep", "leaf", "b"}));

        // The listening branch under the quiet one, then a listener on a container
        // already on the stage.
        quiet->addChild(deep);
        log.watch(*quiet);
        EXPECT_EQ(log.send(*stage), (Names{"quiet", "deep", "leaf", "b"}));
        // A broadcast from a branch reaches only that branch.
        EXPECT_EQ(log.send(*quiet), (Names{"quiet", "deep", "leaf"}));

        // Listeners of the type alone removed, a branch disposed in place (its
        // leaf with it), a listening object added to a branch that is then disposed.
        quiet->removeEventListeners(type);
        quiet->removeEventListeners("probe");
        deep->dispose();
        EXPECT_EQ(log.send(*stage), (Names{"b"}));
        auto late = named("late");
        log.watch(*late);
        a->addChild(late);
        EXPECT_EQ(log.send(*stage), (Names{"late", "b"}));
        a->dispose();
        EXPECT_EQ(log.send(*stage), (Names{"b"}));

        // Off the stage, the branch keeps its own listeners.
        auto gone = stage->removeChild(b);
        EXPECT_EQ(log.send(*stage), Names{});
        EXPECT_EQ(log.send(*gone), Names{"b"});
        stage->addChildAt(gone, 0);
        EXPECT_EQ(log.send(*stage), Names{"b"});
    }
}
