/*
 * Tests a static registry that maps a notification name to observers and the names of their
 * handler methods. A post takes a snapshot of the entries, resolves each method name through the
 * observer's notificationHandler() and then calls the handlers in the order they were added. The
 * Listener objects write their calls to one shared vector, which the tests compare with the
 * expected sequence. Entries disappear by explicit removal or when the observer is destroyed.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/notifications/NotificationCenter.h"

using namespace game;

namespace game {
// The registry's own rules are tested on bare names.
struct NotificationCenterTestAccess {
    // Takes the payload as a plain std::any, so the tests can post one that is missing or of the
    // wrong type.
    static void post(const std::string& key, const std::any& data = {}) { NotificationCenter::postNotification(key, data); }
};
}  // namespace game

namespace {

constexpr runtime::EventKey<std::string> TEXT{"NotificationCenterTest_text"};

// Kept outside the listeners so that the record survives a listener destroyed in mid-test. SetUp()
// empties it.
std::vector<std::string> calls;

// Records each call as "<name>.<handler>[=data]".
class Listener : public NotificationObserver {
public:
    explicit Listener(std::string name) : name_(std::move(name)) {}

    NotificationHandler notificationHandler(std::string_view method) override {
        // One table serves all instances, and bind() ties the entry found to this object. An entry
        // with an event key passes the payload on as that key's type, here std::string; one
        // without a key ignores any payload. A method name not in the table is reported when a
        // notification is posted, not when the observer is added.
        static const NotificationHandlers<Listener> handlers{
            {"onPlain", &Listener::onPlain}, {"onData", TEXT, &Listener::onData}, {"onOther", &Listener::onOther},
            {"onAct", &Listener::onAct}};
        return handlers.bind(*this, method);
    }

    // Lets a test run code in the middle of a post, from inside onAct. May be left empty.
    std::function<void()> action;

private:
    void onPlain() { calls.push_back(name_ + ".onPlain"); }
    void onOther() { calls.push_back(name_ + ".onOther"); }
    void onData(const std::string& data) { calls.push_back(name_ + ".onData=" + data); }
    void onAct() {
        calls.push_back(name_ + ".onAct");
        if (action) action();
    }
    std::string name_;
};

class NotificationCenterTest : public ::testing::Test {
protected:
    void SetUp() override { calls.clear(); }
    // A name of its own for each test: the registry lives for the whole run.
    std::string key(const std::string& suffix = "") const {
        return std::string("Test_") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + suffix;
    }
};

}  // namespace

TEST_F(NotificationCenterTest, PostingUnobservedNameDoesNothingAndMakesNoList) {
    NotificationCenterTestAccess::post(key());
    EXPECT_FALSE(NotificationCenter::hasList(key()));
}

TEST_F(NotificationCenterTest, HandlersGetDataOrNotAndDuplicatesAreIgnored) {
    Listener a("a");
    NotificationCenter::addObserver(key(), a, "onPlain");
    NotificationCenter::addObserver(key(), a, "onPlain");
    NotificationCenter::addObserver(key(), a, "onData");
    // The explicit std::string matters: a bare literal would be stored in the std::any as const
    // char*, which is another type.
    NotificationCenterTestAccess::post(key(), std::string("D"));
    // A handler of a payload that comes without one (or with another type) is a
    // broken invariant, not a call to skip.
    EXPECT_THROW(NotificationCenterTestAccess::post(key()), runtime::EventPayloadError);
    EXPECT_THROW(NotificationCenterTestAccess::post(key(), 7), runtime::EventPayloadError);
    // The first post gives one onPlain, despite the double registration, and onData. The two
    // failing posts each run onPlain before onData throws, which adds the last two entries.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.onPlain", "a.onData=D", "a.onPlain", "a.onPlain"}));
    NotificationCenter::removeObserver(key(), a, "onPlain");
    NotificationCenter::removeObserver(key(), a, "onPlain");  // no longer there: ignored
    NotificationCenter::removeObserver(key("never"), a, "onPlain");
    // onPlain is gone and onData is left. Entries are counted per handler, not per observer.
    EXPECT_EQ(NotificationCenter::observerCount(key()), 1u);
}

TEST_F(NotificationCenterTest, ReleasedObserverIsNeverCalledAndIsPruned) {
    auto a = std::make_unique<Listener>("a");
    Listener b("b");
    NotificationCenter::addObserver(key(), *a, "onPlain");
    NotificationCenter::addObserver(key(), b, "onPlain");
    // No removeObserver() call is made: destroying the observer is enough to take its entry out of
    // the count.
    a.reset();
    EXPECT_EQ(NotificationCenter::observerCount(key()), 1u);
    NotificationCenterTestAccess::post(key());
    EXPECT_EQ(calls, (std::vector<std::string>{"b.onPlain"}));
}

// A removal or addition made by a handler takes effect from the next post. In the first case b is
// still called although just removed, and the second post finds nobody. In the second case c is
// called only in the second post, where adding it again is ignored as a duplicate. In the third
// case the inner post finishes before the outer one goes on to b.
TEST_F(NotificationCenterTest, ChangesDuringAPostFollowTheSnapshot) {
    // Each case: what the first handler does; then the calls of two posts.
    Listener a("a"), b("b"), c("c");
    struct Case {
        const char* what;
        std::function<void(const std::string&)> act;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"removes itself and b",
         [&](const std::string& k) {
             NotificationCenter::removeObserver(k, a, "onAct");
             NotificationCenter::removeObserver(k, b, "onPlain");
         },
         {"a.onAct", "b.onPlain"}},
        {"adds c", [&](const std::string& k) { NotificationCenter::addObserver(k, c, "onPlain"); },
         {"a.onAct", "b.onPlain", "a.onAct", "b.onPlain", "c.onPlain"}},
        {"posts another name",
         [&](const std::string& k) { NotificationCenterTestAccess::post(k + "_inner", std::string("in")); },
         {"a.onAct", "c.onData=in", "b.onPlain", "a.onAct", "c.onData=in", "b.onPlain"}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Each case gets its own name, since a and b stay registered under the names of earlier
        // cases.
        const std::string k = key(std::to_string(i));
        calls.clear();
        NotificationCenter::addObserver(k, a, "onAct");
        NotificationCenter::addObserver(k, b, "onPlain");
        NotificationCenter::addObserver(k + "_inner", c, "onData");
        // Copies k but refers to i and cases, so it is valid only within this pass of the loop,
        // where both posts take place.
        a.action = [&, k] { cases[i].act(k); };
        NotificationCenterTestAccess::post(k);
        NotificationCenterTestAccess::post(k);
        EXPECT_EQ(calls, cases[i].expected) << cases[i].what;
        // c outlives the loop pass, so its entries are cleared before the next case.
        NotificationCenter::removeObserverForAllNotifications(&c);
    }
}

TEST_F(NotificationCenterTest, ObserverDestroyedDuringAPostIsSkipped) {
    Listener a("a");
    auto b = std::make_unique<Listener>("b");
    NotificationCenter::addObserver(key(), a, "onAct");
    NotificationCenter::addObserver(key(), *b, "onPlain");
    // Unlike an observer that is merely removed, a destroyed one must not be called even though
    // the snapshot includes it; the call would reach freed memory.
    a.action = [&] { b.reset(); };
    NotificationCenterTestAccess::post(key());
    EXPECT_EQ(calls, (std::vector<std::string>{"a.onAct"}));
}

// a comes first and has a valid handler, yet it is not called: the method names are resolved for
// the whole list before the first handler runs. A bad name therefore cannot leave a post half
// delivered.
TEST_F(NotificationCenterTest, WrongMethodNameFailsBeforeAnyHandlerRuns) {
    Listener a("a"), b("b");
    NotificationCenter::addObserver(key(), a, "onPlain");
    NotificationCenter::addObserver(key(), b, "onMissing");
    try {
        NotificationCenterTestAccess::post(key());
        FAIL() << "expected an error";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "Wrong method name onMissing for [object Listener]");
    }
    EXPECT_TRUE(calls.empty());
}

TEST_F(NotificationCenterTest, RemoveForAllNotificationsTakesEveryEntryOfTheObserver) {
    Listener a("a"), b("b");
    NotificationCenter::addObserver(key("1"), a, "onPlain");
    NotificationCenter::addObserver(key("1"), a, "onOther");
    NotificationCenter::addObserver(key("2"), a, "onPlain");
    NotificationCenter::addObserver(key("2"), b, "onPlain");
    // A null observer is accepted and removes nothing.
    NotificationCenter::removeObserverForAllNotifications(nullptr);
    NotificationCenter::removeObserverForAllNotifications(&a);
    NotificationCenterTestAccess::post(key("1"));
    NotificationCenterTestAccess::post(key("2"));
    // Both of a's handlers under the first name and its one under the second are gone, while b
    // keeps its entry under the name they shared.
    EXPECT_EQ(calls, (std::vector<std::string>{"b.onPlain"}));
}
