// The connection-lost flow through the real network manager, the update
// dialog and the alert queue.
#include <gtest/gtest.h>

#include "support/ArtParts.h"

#include "DialogFixtures.h"
#include "core/network/NetworkManager.h"
#include "core/network/NetworkStatusEvent.h"
#include "dialogs/alert/IAlert.h"
#include "dialogs/check_connection/ConnectionAbortedDialog.h"
#include "dialogs/check_connection/ConnectionAbortedDialogController.h"
#include "runtime/NetworkStatus.h"

using namespace game;
using namespace dialogtest;

namespace {

class ConnectionDialogsTest : public DialogTest {
protected:
    ConnectionDialogsTest() { controller.setNetworkManager(&network); }
    std::function<void()> action(const std::string& name) {
        return [this, name] { ran.push_back(name); };
    }
    ConnectionAbortedDialog* open() const {
        return dynamic_cast<ConnectionAbortedDialog*>(lm.currentDialog().get());
    }

    ~ConnectionDialogsTest() override { controller.detachNetwork(); }

    runtime::FakeNetworkInfo device;
    ConnectionAbortedDialogController controller;
    NetworkManager network{device, controller};
    std::vector<std::string> ran;
};

}  // namespace

TEST_F(ConnectionDialogsTest, WaitingActionsRunOldestFirstAndTheDialogReopensWhileStillOffline) {
    device.set(false);
    network.alertNoInternet(action("first"));
    network.alertNoInternet(action("second"));
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(lm.currentDialogs().size(), 1u) << "one dialog for both";
    EXPECT_EQ(controller.waiting(), 2u);
    EXPECT_TRUE(open()->closable());
    advance(0.6);

    // Confirmed while still offline: it closes and a new one holds the same two.
    ConnectionAbortedDialog* first = open();
    tap(first->confirmButton()->target().get());
    EXPECT_TRUE(ran.empty());
    ASSERT_NE(controller.dialog(), nullptr);
    EXPECT_NE(controller.dialog().get(), first);
    EXPECT_EQ(controller.waiting(), 2u);
    advance(1.2);
    EXPECT_EQ(lm.currentDialogs().size(), 1u);

    // The network comes back: the open dialog confirms itself and both run in order.
    device.set(true);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(controller.dialog(), nullptr);
    advance(0.6);
    EXPECT_TRUE(lm.currentDialogs().empty());
}

// The dialog may outlive the network manager (the game's teardown destroys the
// manager first): detached, it no longer listens to the manager.
TEST_F(ConnectionDialogsTest, ADetachedDialogNoLongerListensToTheNetwork) {
    device.set(false);
    network.alertNoInternet(action("waiting"));
    ASSERT_NE(controller.dialog(), nullptr);
    EXPECT_TRUE(network.hasEventListener(NetworkStatusEvent::CHANGE));
    controller.detachNetwork();
    EXPECT_FALSE(network.hasEventListener(NetworkStatusEvent::CHANGE));
    device.set(true);
    EXPECT_TRUE(ran.empty()) << "the network's return no longer confirms it";
}

TEST_F(ConnectionDialogsTest, ClosingWithoutConfirmingDropsTheWaitAndForcedCannotBeClosed) {
    device.set(false);
    network.alertNoInternet(action("dropped"));
    advance(0.6);
    tap(open()->closeButton()->target().get());
    advance(0.6);
    EXPECT_TRUE(lm.currentDialogs().empty());
    EXPECT_EQ(controller.waiting(), 0u);
    device.set(true);
    EXPECT_TRUE(ran.empty());

    device.set(false);
    network.alertNoInternet(action("forced"), true);
    network.alertNoInternet(action("later"), false);  // joins; the open dialog stays forced
    advance(0.6);
    ASSERT_NE(open(), nullptr);
    EXPECT_TRUE(open()->forced());
    EXPECT_FALSE(open()->view()->part("btn_close_anim")->visible());
    tapAt(5, 5);
    pressBack();
    advance(0.6);
    ASSERT_NE(open(), nullptr);
    device.set(true);
    EXPECT_EQ(ran, (std::vector<std::string>{"forced", "later"}));
}

TEST_F(ConnectionDialogsTest, UpdateAlertsOpenTheStoreAndStayQueued) {
    std::vector<std::string> opened;
    UpdateAvailableDialog::applicationStoreUrl() = "https://store.example/app";
    UpdateAvailableDialog::openUrl() = [&](const std::string& url, const std::string& window) {
        opened.push_back(url + " " + window);
    };
    AlertController alerts;
    EXPECT_EQ(alerts.getAlertFirst(), nullptr);
    alerts.addAlert(std::make_shared<AlertUpdateAvailable>());
    auto optional = alerts.getAlertFirst()->getDialog();
    EXPECT_EQ(alerts.amount(), 1u) << "opening an alert leaves the badge";
    EXPECT_NE(alerts.getAlertFirst()->getDialog(), optional) << "a new dialog each time";

    auto forced = std::make_shared<UpdateAvailableDialog>(true);
    lm.stopAllAndShowDialog(forced);
    advance(0.6);
    EXPECT_FALSE(forced->closable());
    EXPECT_NE(art::text(forced->content(), "message").text().find("Please update to keep playing."), std::string::npos);
    tap(forced->confirmButton()->target().get());
    advance(0.6);
    EXPECT_EQ(opened, std::vector<std::string>{"https://store.example/app _blank"});
    EXPECT_EQ(lm.currentDialog(), forced) << "the forced update stays";
    lm.showDialog(optional);
    EXPECT_EQ(lm.currentDialogs().size(), 1u) << "nothing shows after a stop-all";
    UpdateAvailableDialog::openUrl() = nullptr;
}

TEST_F(ConnectionDialogsTest, ADialogRefusedAfterAStopAllIsForgotten) {
    lm.stopAllAndShowDialog(std::make_shared<UpdateAvailableDialog>(true));
    device.set(false);
    network.alertNoInternet(action("refused"));
    EXPECT_EQ(controller.dialog(), nullptr);
    EXPECT_EQ(controller.waiting(), 0u);
    lm.resumeAfterStop();
    network.alertNoInternet(action("later"));
    ASSERT_NE(open(), nullptr) << "a later request opens a dialog again";
    device.set(true);
    EXPECT_EQ(ran, std::vector<std::string>{"later"});
}
