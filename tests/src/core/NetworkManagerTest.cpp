/*
 * Tests how availability changes are reported and what happens to actions that need a connection.
 * An action given to alertNoInternet() runs at once when online; offline it passes through the
 * dialog host into a ConnectionAbortedQueue, where it waits for a confirmation, by hand or by the
 * network's return, or is dropped on dismissal. Listeners are called before device.set() returns,
 * so results can be checked right after it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/network/ConnectionAbortedQueue.h"
#include "core/network/NetworkManager.h"
#include "runtime/NetworkStatus.h"

using namespace game;

namespace {
// The connection-lost dialog as the dialogs subsystem runs it, minus the view.
struct DialogHost : IConnectionAbortedDialogHost {
    // Set after construction because the manager needs the host and the queue needs the manager.
    // It must be set before the first offline action, as it is used without a null check.
    ConnectionAbortedQueue* queue = nullptr;
    int opened = 0;
    void showConnectionAbortedDialog(std::function<void()> confirm, bool force) override {
        // add() returns true when a dialog has to be opened and false when the action joins the
        // open one, so opened counts dialogs, not actions.
        if (queue->add(std::move(confirm), force)) ++opened;
    }
};

struct NetworkFixture : ::testing::Test {
    runtime::FakeNetworkInfo device;
    DialogHost host;
    NetworkManager manager{device, host};
    ConnectionAbortedQueue dialog{&manager};
    std::vector<std::string> ran;
    std::vector<bool> changes;
    void SetUp() override {
        host.queue = &dialog;
        manager.addEventListener(NetworkStatusEvent::CHANGE, [this](runtime::Event& e) {
            changes.push_back(static_cast<NetworkStatusEvent&>(e).available);
        });
    }
    std::function<void()> action(const std::string& name) {
        return [this, name] { ran.push_back(name); };
    }
};
}  // namespace

// The fake device starts online, so the first two calls bring no event, and the repeated
// set(false) is announced once. destroy() may be called twice and ends the announcements.
TEST_F(NetworkFixture, OnlyChangesOfAvailabilityAreAnnounced) {
    device.set(true, true);
    device.set(true, false);  // Wi-Fi to mobile data
    EXPECT_TRUE(changes.empty());
    EXPECT_FALSE(manager.isWiFi());  // asked anew, not the last reported value
    device.set(false);
    device.set(false);
    device.set(true, true);
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
    manager.destroy();
    manager.destroy();
    device.set(false);
    EXPECT_EQ(changes.size(), 2u);
}

TEST_F(NetworkFixture, OnlineActionsRunAtOnceAndNothingIsShown) {
    manager.alertNoInternet(action("a"));
    // An empty function is accepted and skipped; calling it would throw std::bad_function_call.
    manager.alertNoInternet({});
    EXPECT_EQ(ran, std::vector<std::string>{"a"});
    EXPECT_EQ(host.opened, 0);
}

TEST_F(NetworkFixture, OfflineActionsShareOneDialogAndRetryOnConfirm) {
    device.set(false);
    manager.alertNoInternet(action("first"));
    manager.alertNoInternet(action("second"));
    EXPECT_EQ(host.opened, 1);
    EXPECT_TRUE(dialog.closable());

    // The first retried action opens the second dialog and the other joins it, so the old dialog
    // must already count as closed when the retries begin.
    dialog.confirm();  // still offline: both wait in a new dialog
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(host.opened, 2);
    EXPECT_EQ(dialog.size(), 2u);

    device.set(true);  // the network's return confirms the open dialog
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    EXPECT_FALSE(dialog.isOpen());
}

TEST_F(NetworkFixture, DismissingDropsActionsUnlessForced) {
    device.set(false);
    manager.alertNoInternet(action("dropped"));
    EXPECT_TRUE(dialog.dismiss());
    // A forced action makes the dialog refuse dismissal: dismiss() returns false and the action
    // stays queued until the network returns.
    manager.alertNoInternet(action("kept"), true);
    EXPECT_FALSE(dialog.closable());
    EXPECT_FALSE(dialog.dismiss());
    device.set(true);
    EXPECT_EQ(ran, std::vector<std::string>{"kept"});
}

TEST(DummyNetworkManager, FollowsItsFakeFlagAndNeverDispatches) {
    // Built without a manager, so the test confirms this queue by hand. The action does not run
    // when handed over after the first toggle; it has run once the second toggle and confirm()
    // have followed.
    ConnectionAbortedQueue queue;
    DialogHost host;
    host.queue = &queue;
    DummyNetworkManager dummy(host);
    int ran = 0;
    dummy.toggleFakeAvailable();
    EXPECT_TRUE(dummy.isAvailable());
    dummy.alertNoInternet([&] { ++ran; });
    EXPECT_EQ(ran, 0);
    dummy.toggleFakeAvailable();
    queue.confirm();
    EXPECT_EQ(ran, 1);
}
