// The background-download dialog on the generated art: its state follows the
// download's status (the offer, the progress with Pause, the pause or the
// error with Continue, Done), the bar's percentage and width, the once-only
// first showing and its done callback, the start-up queue's offer, and a
// second request that never shows the dialog twice.
#include <gtest/gtest.h>

#include "DialogFixtures.h"
#include "core/save/ClientValuesStorage.h"
#include "core/save/IClientValuesProxy.h"
#include "dialogs/background_loading/BGLoadingDialogController.h"
#include "screen/resources/BGLoadingController.h"
#include "screen/resources/BackgroundLoader.h"

using namespace game;
using namespace dialogtest;
using runtime::Json;

namespace {

// The download as the dialog sees it; the test moves it.
class Download : public IBGLoadingController {
public:
    void init() override {}
    // Only the request and who made it are recorded. The status stays as it was, so after a tap
    // the dialog sees no change until the test calls set().
    void startLoading(bool byUser) override { calls.push_back(std::string("start") + (byUser ? " by user" : "")); }
    void stopLoading(bool byUser) override { calls.push_back(std::string("stop") + (byUser ? " by user" : "")); }
    double progress() const override { return progress_; }
    const std::string& status() const override { return status_; }
    const std::optional<LoadingError>& error() const override { return error_; }
    bool needToUpdateAlreadyLoaded() const override { return false; }
    std::vector<std::string> getResourcesToLoad() override { return {}; }
    void destroy() override {}

    // All three fields are assigned before STATUS goes out, so a listener that reads the getters
    // in its handler sees the new status, progress and error together. Leaving out the last two
    // arguments resets them: the progress goes back to 0 and an earlier error is cleared.
    void set(const std::string& status, double progress = 0, std::optional<LoadingError> error = std::nullopt) {
        status_ = status;
        progress_ = progress;
        error_ = std::move(error);
        dispatchEventWith(STATUS);
    }
    std::vector<std::string> calls;

private:
    std::string status_ = BGLoadingStatus::NOT_ALLOWED;
    double progress_ = 0;
    std::optional<LoadingError> error_;
};

// Drops every update it is handed, so what a test stores goes no further than the storage itself.
struct Values : IClientValuesProxy {
    void valueUpdated(const std::vector<ClientValue>&, const std::vector<std::string>&) override {}
};

class BGLoadingDialogTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // The storage is static and outlives a test. Without the reset, a WAS_SHOWN value left by
        // one test would make the next one skip its first showing.
        ClientValuesStorage::reset();
        ClientValuesStorage::init(Json::array(), std::make_shared<Values>());
    }
    void TearDown() override { ClientValuesStorage::reset(); }

    static anim::MovieClip* progressContent(BGLoadingDialog& d) { return d.view()->clip("download_content"); }
    static std::string description(BGLoadingDialog& d) { return progressContent(d)->textField("description")->text(); }
    // A clip with no current sequence reads as "(none)", so a failed comparison names that case
    // instead of printing an empty string.
    static std::string buttons(BGLoadingDialog& d) {
        return progressContent(d)->clip("btns")->currentSequence().value_or("(none)");
    }
    static std::string percent(BGLoadingDialog& d) {
        return progressContent(d)->clip("progressbar")->textField("label")->text();
    }
    static float barWidth(BGLoadingDialog& d) { return progressContent(d)->clip("progressbar")->part("bar")->width(); }
    // Null counts as not open, and a dialog still waiting in the queue counts as open.
    bool isOpen(const std::shared_ptr<BGLoadingDialog>& d) const { return d && lm.isDialogOpenOrQueued(d.get()); }

    // As a member of the fixture it outlives the controllers, which the tests build on it as
    // locals.
    Download download;
};

}  // namespace

TEST_F(BGLoadingDialogTest, TheDialogShowsTheStateOfTheDownload) {
    BGLoadingDialogController controller(download, &lm);
    struct Case {
        const char* status;
        double progress;
        bool withError;
        // When true, the offer is expected and the three strings after it are not compared, so
        // they stay empty in that row.
        bool startView;
        const char* buttons;
        const char* textKey;
        const char* percent;
    };
    // The two PAUSED rows differ in their text alone: an error swaps the description but keeps the
    // resume button. 0.999 is there to show that the percentage is cut, not rounded: it must read
    // 99%, because 100% would look finished.
    const Case cases[] = {
        {BGLoadingStatus::NOT_ALLOWED, 0, false, true, "", "", ""},
        {BGLoadingStatus::LOADING, 0.5, false, false, "pause", "download_dialog_progress_desc", "50%"},
        {BGLoadingStatus::PAUSED, 0.999, false, false, "resume", "download_dialog_pause_desc", "99%"},
        {BGLoadingStatus::PAUSED, 0.25, true, false, "resume", "download_dialog_error_desc", "25%"},
        {BGLoadingStatus::COMPLETE, 1, false, false, "confirm", "download_dialog_complete_desc", "100%"},
    };
    for (const Case& c : cases) {
        // The status is set before the dialog is asked for, and nothing is on screen in this test.
        // Changes under an open dialog are checked in the next one.
        download.set(c.status, c.progress, c.withError ? std::optional<LoadingError>(LoadingError{"No network connection", 0})
                                                       : std::nullopt);
        auto dialog = controller.dialog();
        EXPECT_EQ(dialog->startViewShown(), c.startView) << c.status;
        EXPECT_EQ(dialog->view()->currentSequence(), std::optional<std::string>(c.startView ? "question" : "download"))
            << c.status;
        if (c.startView) continue;
        EXPECT_EQ(buttons(*dialog), c.buttons) << c.status;
        EXPECT_EQ(description(*dialog), loc(c.textKey)) << c.status;
        EXPECT_EQ(percent(*dialog), c.percent) << c.status;
        // The bar grows in proportion to the progress: at 0.25 it is a quarter of fullWidth(),
        // give or take half a point.
        EXPECT_NEAR(barWidth(*dialog), std::min(c.progress, 1.0) * BGLoadingProgressBar::fullWidth(), 0.5) << c.status;
    }
    // Gives the width checks above their meaning: with a full width near 0, every bar would pass
    // them.
    EXPECT_GT(BGLoadingProgressBar::fullWidth(), 100);
    EXPECT_EQ(BGLoadingProgressBar::percentText(0), "0%");
    EXPECT_EQ(BGLoadingProgressBar::percentText(0.999), "99%");
    EXPECT_EQ(BGLoadingProgressBar::percentText(1), "100%");
}

TEST_F(BGLoadingDialogTest, TheOpenDialogFollowsTheDownloadAndItsButtonsDriveIt) {
    BGLoadingDialogController controller(download, &lm);
    controller.showDialog();
    auto dialog = controller.currentDialog();
    // Gives the dialog time to finish opening. The buttons are tapped only once it reports itself
    // as shown.
    advance(0.6);
    ASSERT_TRUE(dialog->shown);
    tap(dialog->startView().startButton()->target().get());
    // Comparing the whole list also proves that opening the dialog asked nothing of the download.
    // The later checks look at the last call only.
    EXPECT_EQ(download.calls, std::vector<std::string>{"start by user"});
    // This plays the part of the download answering the tap; the open dialog has to change its
    // view from the STATUS event alone.
    download.set(BGLoadingStatus::LOADING, 0.1);
    EXPECT_FALSE(dialog->startViewShown());
    EXPECT_EQ(buttons(*dialog), "pause");
    tap(dialog->progressView().button("btn_pause")->target().get());
    EXPECT_EQ(download.calls.back(), "stop by user");
    download.set(BGLoadingStatus::PAUSED, 0.1);
    EXPECT_EQ(buttons(*dialog), "resume");
    EXPECT_EQ(description(*dialog), loc("download_dialog_pause_desc"));
    tap(dialog->progressView().button("btn_resume")->target().get());
    EXPECT_EQ(download.calls.back(), "start by user");
    download.set(BGLoadingStatus::COMPLETE, 1);
    tap(dialog->progressView().button("btn_yes")->target().get());
    // Closing takes time too, so the dialog is looked for only after the clock has moved on.
    advance(0.8);
    EXPECT_FALSE(isOpen(dialog));
    // Gone once hidden: the next request builds a new dialog in the state of then.
    EXPECT_EQ(controller.currentDialog(), nullptr);
    // The test still holds the old dialog, so its memory cannot be reused and different pointers
    // really mean a different object.
    EXPECT_NE(controller.dialog(), dialog);
}

TEST_F(BGLoadingDialogTest, TheFirstShowingComesOnceAndItsDoneCallbackRunsWhenTheDialogHasClosed) {
    BGLoadingDialogController controller(download, &lm);
    // The status is already "not allowed" here, which is enough for both answers to be true later
    // on. What holds them back is that the first showing has not happened yet.
    EXPECT_FALSE(controller.needToShowDownloadButton());
    EXPECT_FALSE(controller.isNeedToShowStartupDialog()) << "not before the first showing";
    int done = 0;
    // The callback counts its runs, so a second run for the same dialog would show up as well as a
    // missing one.
    controller.showDialogFirstTime([&] { ++done; });
    auto dialog = controller.currentDialog();
    ASSERT_TRUE(isOpen(dialog));
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(controller.needToShowDownloadButton());
    // Asked for again while it is open, by any route: still the one dialog.
    controller.showDialog();
    EXPECT_EQ(lm.currentDialogs().size(), 1u);
    EXPECT_FALSE(controller.isNeedToShowStartupDialog()) << "the open dialog is not offered again";
    advance(0.6);
    tap(dialog->startView().cancelButton()->target().get());
    advance(0.8);
    EXPECT_FALSE(isOpen(dialog));
    EXPECT_EQ(done, 1);
    // The offer was cancelled, so the status is still "not allowed", and the checks on the
    // start-up queue below rely on that.
    EXPECT_EQ(download.calls, std::vector<std::string>{}) << "cancel changes nothing";

    // Shown once already: the next first showing shows nothing and goes on at once.
    controller.showDialogFirstTime([&] { ++done; });
    // No time passes between the call and this check, so the callback must have run inside
    // showDialogFirstTime() itself.
    EXPECT_EQ(done, 2);
    EXPECT_EQ(controller.currentDialog(), nullptr);
    // The start-up queue offers it while paused or not allowed, never while loading.
    EXPECT_TRUE(controller.force());
    EXPECT_TRUE(controller.isNeedToShowStartupDialog());
    download.set(BGLoadingStatus::LOADING, 0.3);
    EXPECT_FALSE(controller.isNeedToShowStartupDialog());
    download.set(BGLoadingStatus::COMPLETE, 1);
    EXPECT_FALSE(controller.isNeedToShowStartupDialog());
    // The button was offered after the first showing; a complete download takes it away again.
    EXPECT_FALSE(controller.needToShowDownloadButton());
}

TEST_F(BGLoadingDialogTest, ACompleteDownloadShowsNothingTheFirstTime) {
    download.set(BGLoadingStatus::COMPLETE, 1);
    BGLoadingDialogController controller(download, &lm);
    int done = 0;
    controller.showDialogFirstTime([&] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(lm.currentDialogs().empty());
    // The skipped showing is not recorded as shown, although its callback ran.
    EXPECT_FALSE(ClientValuesStorage::getValue(BGLoadingDialogController::WAS_SHOWN).has_value());
}
