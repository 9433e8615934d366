/*
 * Drives the expansion file controller through download and mount with a scripted service, a
 * hand-moved clock and dialogs that only record themselves. A run goes from init to the network
 * check, the download, the mount and then the completion callback, and it pauses wherever the
 * service or the player has to answer. The tests give those answers by sending the service's
 * events or calling the stored callbacks, so each state in between can be checked.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/ExpansionFilesController.h"

using namespace game;
using native::ExpansionFileService;

namespace {

// Mounts a folder of the test data as the "expansion file".
struct FolderExpansionService : ExpansionFileService {
    std::string folder = VELKARO_TEST_DATA;
    bool delivered = false, mounted = false, acceptDownload = true, acceptMount = true, mountAtOnce = false;
    int downloads = 0;

    bool expansionFilesDelivered(const native::ExpansionFile&) override { return delivered; }
    // True only means the request was accepted; the file counts as delivered once finishDownload
    // is called. Refused requests are counted too.
    bool startDownload(const native::ExpansionFile&) override {
        ++downloads;
        return acceptDownload;
    }
    std::string fileName(const native::ExpansionFile& f) override { return f.kind + "." + std::to_string(f.version); }
    bool isMounted(const std::string&) override { return mounted; }
    // A refusal shows only in the return value and sends no event. An accepted mount stays open
    // until finishMount reports it.
    bool mount(const std::string& name) override {
        if (!acceptMount) return false;
        if (mountAtOnce) finishMount(name);
        return true;
    }
    std::string mountedPath(const std::string&) override { return mounted ? folder : std::string(); }

    // The flag is set before COMPLETE goes out, so a listener that asks from inside its handler
    // already finds the file delivered.
    void finishDownload() {
        dispatchEventWith(PROGRESS, false, 0.5);
        delivered = true;
        dispatchEventWith(COMPLETE);
    }
    // As with the download, the state changes before the event: mountedPath is empty until mounted
    // is set, and a listener may ask for it at once.
    void finishMount(const std::string& name) {
        mounted = true;
        dispatchEventWith(OBB_STATE_CHANGED, false, ObbStateChange{STATE_MOUNTED, name});
    }
};

struct ExpansionFiles : ::testing::Test {
    // The clock is declared before the timers because they are constructed on it. Controllers are
    // locals of the tests, so they are gone before these members are.
    runtime::ManualClock clock;
    runtime::Timers timers{clock};
    FolderExpansionService service;
    bool network = true;
    std::vector<std::string> shown;
    // The buttons of the two alerts: the callback is kept here until a test calls it in the
    // player's place.
    std::function<void()> pendingRetry, pendingConfirm;
    int completed = 0, exits = 0;

    // The hooks and dialogs capture the fixture, so the controller must not outlive it. Alerts,
    // progress and hiding all write to the one list, which therefore also shows their order.
    std::unique_ptr<ExpansionFilesController> make(bool enabled = true) {
        ExpansionFilesLoader::Hooks hooks{[this] { return network; },
                                          [this](std::function<void()> retry) {
                                              shown.push_back("connection alert");
                                              pendingRetry = std::move(retry);
                                          }};
        ExpansionFilesController::Dialogs dialogs;
        dialogs.isDialogShown = [] { return false; };
        dialogs.showProgress = [this](const std::string& title, const std::string& text) {
            shown.push_back(title + ": " + text);
        };
        dialogs.hideProgress = [this] { shown.push_back("hide"); };
        dialogs.showErrorAlert = [this](const std::string& key, const std::string& text, std::function<void()> ok) {
            shown.push_back(key + ": " + text);
            pendingConfirm = std::move(ok);
        };
        dialogs.exitApplication = [this] { ++exits; };
        return std::make_unique<ExpansionFilesController>(timers, service, ExpansionFilesController::Settings{enabled, {"main", 7, 100}},
                                                          hooks, dialogs);
    }
    // Moving the clock fires nothing by itself; due timers run in the update after it.
    void wait(int64_t ms) {
        clock.advance(ms);
        timers.update();
    }
};

}  // namespace

TEST_F(ExpansionFiles, DisabledCompletesAtOnceWithoutAPath) {
    auto c = make(false);
    c->init([this] { ++completed; });
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(c->path().has_value());
    EXPECT_EQ(service.downloads, 0);
}

TEST_F(ExpansionFiles, DeliveredAndMountedGoesOnWithoutADialog) {
    service.delivered = service.mounted = true;
    auto c = make();
    c->init([this] { ++completed; });
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(c->path(), service.folder);
    // A run that never had to wait must leave no progress timer behind: a second is longer than
    // the 500 ms after which the slow run shows its dialog.
    wait(1000);
    EXPECT_TRUE(shown.empty());
}

TEST_F(ExpansionFiles, NoNetworkRetriesThenDownloadsMountsAndShowsTheSlowDialog) {
    network = false;
    auto c = make();
    c->init([this] { ++completed; });
    ASSERT_EQ(shown, std::vector<std::string>{"connection alert"});
    pendingRetry();  // still down: asked again
    EXPECT_EQ(shown.size(), 2u);
    // The network is checked before the service is asked, so two failed checks have requested no
    // download.
    EXPECT_EQ(service.downloads, 0);
    network = true;
    pendingRetry();
    EXPECT_EQ(service.downloads, 1);

    wait(500);  // slow: the progress dialog appears
    EXPECT_EQ(shown.back(), "Loading: Fetching an obb expansion file");
    service.finishDownload();
    EXPECT_EQ(completed, 0);  // delivered, not yet mounted
    // "main.7" is the name fileName builds from the kind "main" and the version 7 in the settings.
    service.finishMount("main.7");
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(shown.back(), "hide");
    EXPECT_EQ(c->path(), service.folder);
}

TEST_F(ExpansionFiles, FailuresEndInAnAlertThatExits) {
    struct Case {
        bool acceptDownload, acceptMount;
        const char* message;
    } cases[] = {{false, true, "error_title: Loading expansion file error"},
                 {true, false, "error_title: Mounting expansion file error"}};
    for (const Case& k : cases) {
        FolderExpansionService fresh;
        // Both rows use the fixture's one service, so what the row before left in it is cleared
        // before the next controller starts.
        service.delivered = service.mounted = false;
        service.acceptDownload = k.acceptDownload;
        service.acceptMount = k.acceptMount;
        shown.clear();
        exits = 0;
        auto c = make();
        c->init([this] { ++completed; });
        // A refused download fails already within init. A refused mount is reached only after the
        // download completes, so that row has to finish it first.
        if (k.acceptDownload) service.finishDownload();
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back(), k.message);
        // The alert alone does not quit; the exit comes with its confirmation.
        pendingConfirm();
        EXPECT_EQ(exits, 1);
        EXPECT_EQ(completed, 0);
        wait(1000);  // the dialog timer was cleared
        // A timer still running would have added the "Loading" entry after the alert.
        EXPECT_EQ(shown.back(), k.message);
    }
}
