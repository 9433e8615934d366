// The whole game on a disk that refuses every write, as a full one does: the
// player is told, the game goes on, and the save on the disk stays as it was.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "app/App.h"
#include "app/MainMobile.h"
#include "core/localization/Localization.h"
#include "dialogs/alert/AlertDialog.h"
#include "model/StartLevelData.h"
#include "runtime/Files.h"

using namespace game;
namespace fs = std::filesystem;

namespace {
// While it lives, no file of this process may grow: every write of a byte
// fails with EFBIG, as writes to a full disk fail with ENOSPC (also for a
// test run by root, whom a read-only folder would not stop).
class FullDisk {
public:
    FullDisk() {
        getrlimit(RLIMIT_FSIZE, &before_);
        previousSignal_ = signal(SIGXFSZ, SIG_IGN);
        rlimit none = before_;
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &before_);
        signal(SIGXFSZ, previousSignal_);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit before_{};
    void (*previousSignal_)(int) = SIG_DFL;
};

std::vector<std::string> filesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct AppFullDisk : test::AppFixture {
    AppFullDisk() : AppFixture(960, 640) {}
};
}  // namespace

TEST_F(AppFullDisk, ARoundStartedOnAFullDiskSaysSoGoesOnAndLosesNothingSaved) {
    MainMobile document(*host, {{"tutorial", "off"}});
    App& app = hubOf(document);
    ASSERT_TRUE(runUntil([&] { return app.state() == App::State::Loaded && app.mainLayer(); }));
    GameButton* play = app.loadingLayer()->playButton();
    click(play->hitArea() ? play->hitArea() : play->target().get());
    ASSERT_EQ(app.state(), App::State::Started);
    steps(30);
    const std::shared_ptr<ILayer> map = std::static_pointer_cast<ILayer>(app.mainLayer());
    const fs::path store = runtime::Files::storageFolder() / "plk.sol";
    const auto saved = runtime::Files::readFile(store);
    ASSERT_TRUE(saved);
    const auto filesBefore = filesIn(store.parent_path());

    {
        FullDisk full;
        StartLevelData start;
        start.levelId = LevelId(1, 2);
        start.price = Price(0, Currency::COINS);
        app.levelRoad().startLevel(start);
        // The player is told, and the round shows behind the alert: no endless spinner.
        ASSERT_TRUE(runUntil([&] { return std::dynamic_pointer_cast<AlertDialog>(hub->layerManager().currentDialog()) != nullptr; }));
        auto alert = std::dynamic_pointer_cast<AlertDialog>(hub->layerManager().currentDialog());
        EXPECT_EQ(alert->message()->text(), loc("save_error_desc"));
        ASSERT_TRUE(runUntil([&] { return hub->layerManager().currentLayer() != map && hub->layerManager().loadingOverlay().processCount() == 0; }));
        ASSERT_NE(app.levelRoad().currentGameFacade(), nullptr);
        // Later failed saves of the same run do not stack more alerts.
        steps(120);
        int alerts = 0;
        for (const auto& d : hub->layerManager().currentDialogs()) alerts += std::dynamic_pointer_cast<AlertDialog>(d) ? 1 : 0;
        EXPECT_EQ(alerts, 1);
    }
    // What was saved is on the disk as it was, with nothing left beside it.
    EXPECT_EQ(runtime::Files::readFile(store), saved);
    const auto filesAfter = filesIn(store.parent_path());
    for (const auto& name : filesAfter) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
    for (const auto& name : filesAfter)
        EXPECT_TRUE(std::find(filesBefore.begin(), filesBefore.end(), name) != filesBefore.end() || name == "plk.sol.last")
            << name;
}
