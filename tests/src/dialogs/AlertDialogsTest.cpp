// The classic alerts: the continue button, the reload dialog's stop of every
// later dialog and the progress dialog's figures.
#include <gtest/gtest.h>

#include "DialogFixtures.h"
#include "dialogs/alert/AlertDialog.h"
#include "dialogs/alert/IAlert.h"
#include "dialogs/check_connection/ConnectionAbortedDialog.h"
#include "runtime/HostingPage.h"
#include "vector/Stage.h"

using namespace game;
using namespace dialogtest;

namespace {

class AlertDialogsTest : public DialogTest {
protected:
    AlertDialogsTest() : stage(std::make_shared<vector::Stage>(870, 670)) {
        stage->addChild(dm->classicDialogs->root()->sharedSelf());
    }
    // A click through the classic stage's pointer input at the object's middle.
    void click(const std::shared_ptr<vector::DisplayObject>& object) {
        ASSERT_NE(object, nullptr);
        const vector::Rectangle b = object->getBounds(nullptr);
        stage->pointerDown(b.x + b.width / 2, b.y + b.height / 2);
        stage->pointerUp(b.x + b.width / 2, b.y + b.height / 2);
    }
    std::shared_ptr<vector::Stage> stage;
};

}  // namespace

TEST_F(AlertDialogsTest, ContinueClosesThenConfirmsAndTheBackdropFadesOverTheClip) {
    std::vector<std::string> calls;
    auto alert = std::make_shared<AlertDialog>("Error", "Something went wrong", [&] {
        calls.push_back(lm.currentDialogs().empty() ? "confirm after close" : "confirm while open");
    });
    lm.showDialog(alert);
    // 15 frames at 60 fps: the half-dark backdrop is in after 0.25 s; the clip stands at the middle.
    EXPECT_FALSE(alert->shown);
    advance(0.1);
    EXPECT_LT(alert->backdrop()->alpha(), 1);
    advance(0.2);
    EXPECT_TRUE(alert->shown);
    EXPECT_FLOAT_EQ(alert->backdrop()->alpha(), 1);
    EXPECT_EQ(alert->mainMovieClip()->x(), 435);
    EXPECT_EQ(alert->mainMovieClip()->y(), 335);
    EXPECT_NEAR(alert->mainMovieClip()->scaleX(), 670.0 / 1080, 1e-6);
    EXPECT_FALSE(alert->closeButton()->parent()->visible()) << "no close button unless asked";
    EXPECT_EQ(alert->message()->text(), "Something went wrong");

    pressBack();
    advance(0.6);
    EXPECT_EQ(lm.currentDialog(), alert) << "the back key does not reach classic dialogs";
    click(alert->continueButton());
    advance(0.6);
    EXPECT_TRUE(lm.currentDialogs().empty());
    ASSERT_EQ(calls.size(), 1u);
}

TEST_F(AlertDialogsTest, TheReloadDialogStopsEveryLaterDialogAndReloads) {
    int reloads = 0;
    ReloadDialog::reloadHandler() = [&] { ++reloads; };
    auto open = std::make_shared<AlertDialog>("A", "open");
    auto queued = std::make_shared<AlertDialog>("B", "queued");
    lm.showDialog(open);
    lm.showDialog(queued);
    auto reload = std::make_shared<ReloadDialog>("The game could not load.");
    lm.stopAllAndShowDialog(reload);
    EXPECT_EQ(lm.currentDialogs().size(), 1u);
    EXPECT_EQ(lm.currentDialog(), reload);
    EXPECT_EQ(lm.queuedDialogCount(), 0u);
    auto later = std::make_shared<AlertDialog>("C", "later");
    lm.showDialog(later);
    lm.showDialog(later, false, true);
    EXPECT_EQ(lm.currentDialog(), reload);
    EXPECT_EQ(lm.queuedDialogCount(), 0u);
    advance(0.3);
    click(reload->continueButton());
    EXPECT_EQ(reloads, 1);
    // A second fault after the first dialog went still shows its reload dialog.
    advance(0.6);
    EXPECT_TRUE(lm.currentDialogs().empty());
    auto second = std::make_shared<ReloadDialog>("Could not reach the server.");
    lm.stopAllAndShowDialog(second);
    EXPECT_EQ(lm.currentDialog(), second);
    ReloadDialog::reloadHandler() = nullptr;
}

TEST_F(AlertDialogsTest, ProgressShowsThePlainPercentageAndTweensTheBar) {
    auto progress = std::make_shared<LoadingProgressDialog>("Loading", "Fetching an obb expansion file");
    lm.showDialog(progress);
    EXPECT_EQ(progress->progressLabel(), "0%");
    const double full = progress->fullBarScale();
    struct Case {
        double fraction;
        const char* label;
    };
    for (const Case& c : {Case{0.5, "50%"}, Case{0.125, "12.5%"}, Case{1, "100%"}}) {
        progress->setProgress(c.fraction);
        EXPECT_EQ(progress->progressLabel(), c.label);
        advance(0.1);
        EXPECT_NE(progress->bar()->scaleX(), static_cast<float>(c.fraction * full)) << "still on its way";
        advance(0.3);
        EXPECT_NEAR(progress->bar()->scaleX(), c.fraction * full, 1e-4);
    }
    lm.hideDialog(*progress, false);
    EXPECT_TRUE(lm.currentDialogs().empty());
}

// A login that says a newer version exists queues one update alert; the alert
// button then opens the update dialog. Later logins that say so again add no
// second one, and a login without it adds none.
TEST_F(AlertDialogsTest, ALoginWithAnUpdateQueuesOneUpdateAlert) {
    AlertController alerts;
    alerts.onLogin(runtime::Json{{"isUpdateAvailable", false}});
    alerts.onLogin(runtime::Json::object());
    alerts.onLogin(runtime::Json("not a record"));
    EXPECT_EQ(alerts.amount(), 0u);
    alerts.onLogin(runtime::Json{{"isUpdateAvailable", true}});
    alerts.onLogin(runtime::Json{{"isUpdateAvailable", true}});
    ASSERT_EQ(alerts.amount(), 1u);
    auto dialog = alerts.getAlertFirst()->getDialog();
    EXPECT_NE(std::dynamic_pointer_cast<UpdateAvailableDialog>(dialog), nullptr);
}
