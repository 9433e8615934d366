/*
 * Checks that Destroyer tears down its children in reverse order of adding, and that the small
 * single-purpose destroyers undo one registration each. Child writes its name to a shared list
 * when destroyed, so a test compares whole sequences and sees both order and repeats. The optional
 * action of a Child runs inside its own destroy, which lets a test change the destroyer in the
 * middle of a pass. The later tests use real contexts, dispatchers and notifications and check
 * that nothing fires after the undo.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>

#include "mvc/Command.h"
#include <vector>

#include "core/destroyer/CommandMapDestroyer.h"
#include "core/destroyer/ContextDestroyer.h"
#include "core/destroyer/ContextListenerDestroyer.h"
#include "core/destroyer/Destroyer.h"
#include "core/destroyer/FunctionDestroyer.h"
#include "core/destroyer/InjectionDestroyer.h"
#include "core/destroyer/ViewListenerDestroyer.h"
#include "core/notifications/NotificationCenter.h"

using namespace game;

namespace {

// The text has to match the name passed to NotificationCenter::addObserver in the last test, as
// that one subscribes by string and posts by key.
constexpr runtime::EventKey<void> kNote{"DestroyerTest_note"};

// Shared by all Child objects, so it must be cleared before each scenario; SetUp does it per test
// and the case loop per case.
std::vector<std::string> order;

// Records its destroys; may run an action from inside its destroy.
struct Child : IDestroyable {
    explicit Child(std::string n) : name(std::move(n)) {}
    void destroy() override {
        // The name is recorded before the action runs, so children destroyed by the action come
        // after this one in the list.
        order.push_back(name);
        if (action) action();
    }
    std::string name;
    std::function<void()> action;
};

// A destroyer holding A, B and C.
struct Tree {
    Destroyer destroyer;
    std::shared_ptr<Child> a = std::make_shared<Child>("A"), b = std::make_shared<Child>("B"),
                           c = std::make_shared<Child>("C");
    void addAll() {
        destroyer.addChild(a);
        destroyer.addChild(b);
        destroyer.addChild(c);
    }
};

class DestroyerTest : public ::testing::Test, public Tree {
protected:
    void SetUp() override { order.clear(); }
};

}  // namespace

TEST_F(DestroyerTest, DestroysInReverseOrderOnce) {
    addAll();
    destroyer.destroy();
    destroyer.destroy();
    EXPECT_EQ(order, (std::vector<std::string>{"C", "B", "A"}));
    EXPECT_TRUE(destroyer.isDestroyed());
    EXPECT_THROW(destroyer.addChild(a), std::logic_error);
    // After a completed pass the destroyer refuses changes with an error, while a repeated destroy
    // is silently ignored.
    EXPECT_THROW(destroyer.removeChild(a), std::logic_error);
}

// Each case changes the children from inside a running pass. When C destroys A early the pass goes
// on with B and must not reach A again, giving C, A, B. When B destroys itself the inner call must
// find it already handled, or the two would call each other without end.
TEST_F(DestroyerTest, ReentrantRemovalDuringThePass) {
    struct Case {
        const char* what;
        std::function<void(Tree&)> arrange;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"C destroys A early", [](Tree& t) { t.c->action = [&t] { t.destroyer.destroyChild(t.a); }; },
         {"C", "A", "B"}},
        {"B destroys itself", [](Tree& t) { t.b->action = [&t] { t.destroyer.destroyChild(t.b); }; },
         {"C", "B", "A"}},
        {"A removes the destroyed C", [](Tree& t) { t.a->action = [&t] { t.destroyer.removeChild(t.c); }; },
         {"C", "B", "A"}},
        {"B removes A without destroying it",
         [](Tree& t) { t.b->action = [&t] { t.destroyer.removeChild(t.a); }; }, {"C", "B"}},
        {"C adds D, which is not destroyed",
         [](Tree& t) {
             // D is referenced by nobody else, and its absence from the expected list shows that
             // the running pass does not pick up late additions.
             t.c->action = [&t] { t.destroyer.addChild(std::make_shared<Child>("D")); };
         },
         {"C", "B", "A"}},
        {"B destroys the whole destroyer again",
         [](Tree& t) { t.b->action = [&t] { t.destroyer.destroy(); }; }, {"C", "B", "A"}},
    };
    for (const Case& test : cases) {
        // A new tree per case is needed because a destroyed Destroyer accepts no more children.
        // The actions capture it by reference, so it must live until the pass ends.
        Tree t;
        order.clear();
        t.addAll();
        test.arrange(t);
        t.destroyer.destroy();
        EXPECT_EQ(order, test.expected) << test.what;
    }
}

TEST_F(DestroyerTest, RemovingAChildThatWasNeverAddedStillDestroysIt) {
    destroyer.addChild(a);
    // The flag asks for destruction even though b is not in the list. Without it, as for a below,
    // the child is only let go, so the final pass has nothing left to destroy.
    destroyer.removeChild(b, true);
    destroyer.removeChild(a);
    destroyer.destroy();
    EXPECT_EQ(order, (std::vector<std::string>{"B"}));
}

TEST_F(DestroyerTest, ErrorInAChildLeavesThePass) {
    addAll();
    b->action = [] { throw std::runtime_error("child failed"); };
    EXPECT_THROW(destroyer.destroy(), std::runtime_error);
    // The exception passes through destroy, so A is never reached and the destroyer does not count
    // as destroyed.
    EXPECT_EQ(order, (std::vector<std::string>{"C", "B"}));
    EXPECT_FALSE(destroyer.isDestroyed());
}

TEST(OnePurposeDestroyerTest, EachUndoesOnceOnly) {
    std::vector<std::string> log;
    // The arguments are stored with the function and handed over on destroy, hence the entry
    // "f12".
    FunctionDestroyer function([&](int x, int y) { log.push_back("f" + std::to_string(x) + std::to_string(y)); }, 1, 2);
    function.destroy();
    function.destroy();

    // Framework pieces: the context, one injection and one command mapping.
    struct Ping : runtime::Event {
        Ping() : Event("ping") {}
    };
    struct PingCommand : mvc::Command {
        void execute() override {}
    };
    auto context = std::make_shared<mvc::Context>();
    context->injector().mapValue<int>(std::make_shared<int>(1));
    // Name and event type together identify the mapping, so the destroyer below is given both.
    context->commandMap().map<PingCommand, Ping>("ping");
    InjectionDestroyer injection(context, typeid(int));
    InjectionDestroyer unmapped(context, typeid(double));  // not mapped: nothing to do
    CommandMapDestroyer commandMap(context, "ping", typeid(Ping));
    // The mappings must be undone and checked before the context itself is destroyed further down.
    injection.destroy();
    unmapped.destroy();
    commandMap.destroy();
    commandMap.destroy();
    EXPECT_FALSE(context->injector().hasMapping<int>());
    EXPECT_FALSE(context->commandMap().hasMapping<Ping>("ping"));
    ContextDestroyer contextDestroyer(context);
    contextDestroyer.destroy();
    contextDestroyer.destroy();
    EXPECT_EQ(context->state(), mvc::Context::State::Destroyed);
    context.reset();
    InjectionDestroyer late(std::shared_ptr<mvc::Context>{}, typeid(int));  // the context is gone: nothing to do
    late.destroy();

    // The clear function stands in for the owner of the listeners and logs the type and id it is
    // given, so the log shows that both arrive unchanged.
    ListenerClearFunction clear = [&](const std::string& type, runtime::ListenerId id, std::type_index) {
        log.push_back("clear " + type + " " + std::to_string(id));
    };
    ViewListenerDestroyer view(clear, "view", 3, typeid(runtime::Event));
    ContextListenerDestroyer contextListener(clear, "bus", 4, typeid(runtime::Event));
    view.destroy();
    contextListener.destroy();
    view.destroy();
    contextListener.destroy();

    // Every destroyer in this list ran twice but left one entry.
    EXPECT_EQ(log, (std::vector<std::string>{"f12", "clear view 3", "clear bus 4"}));
}

TEST(OnePurposeDestroyerTest, ListenersObserversAndListsAreUndoneByTheDestroyer) {
    struct Observer : NotificationObserver {
        int calls = 0;
        NotificationHandler notificationHandler(std::string_view) override {
            // The handler captures the observer itself, so the subscription must end before the
            // observer does.
            return [this](const std::any&) { ++calls; };
        }
    };
    runtime::EventDispatcher dispatcher;
    auto shared = std::make_shared<runtime::EventDispatcher>();
    Observer observer;
    auto list = std::make_shared<std::vector<int>>(std::vector<int>{1, 2, 3});
    int events = 0;

    // Declared after the dispatchers, the observer and the list, so it is destroyed before them.
    Destroyer destroyer;
    // The listener is registered by the dispatcher, and the destroyer receives only the returned
    // id to undo it later. A dispatcher may be passed by reference or as a shared pointer.
    destroyer.addEventListener(dispatcher, dispatcher.addEventListener("tick", [&](runtime::Event&) { ++events; }));
    destroyer.addEventListener(shared, shared->addEventListener("tick", [&](runtime::Event&) { ++events; }));
    NotificationCenter::addObserver("DestroyerTest_note", observer, "any");
    destroyer.addNotification(kNote, observer, "any");
    destroyer.addChildList(list);
    const std::vector<int>* before = list.get();

    dispatcher.dispatchEventWith("tick");
    NotificationCenter::post(kNote);
    destroyer.destroy();
    dispatcher.dispatchEventWith("tick");
    shared->dispatchEventWith("tick");
    NotificationCenter::post(kNote);

    // Only the first tick is counted; after the destroy neither dispatcher reaches its listener.
    EXPECT_EQ(events, 1);
    EXPECT_EQ(observer.calls, 1);
    // The list is emptied in place, so others holding the same vector see it empty too.
    EXPECT_EQ(list.get(), before);
    EXPECT_TRUE(list->empty());
}
