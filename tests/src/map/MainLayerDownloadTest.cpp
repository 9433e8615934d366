// The map's download button on the generated menu clip, over a background
// download the test drives by hand: shown only when the dialog asks for it,
// its content moving only while the download runs, refreshed on every status
// change, on every dialog and when the map comes back, and a press through the
// stage's hit test asks for the download dialog.
#include "support/ArtParts.h"
#include "MapFixture.h"

#include "core/notifications/NotificationCenter.h"
#include "core/notifications/NotificationObserver.h"
#include "screen/resources/BGLoadingController.h"
#include "display/TouchProcessor.h"
#include "map/MainLayer.h"
#include "core/notifications/AppNotifications.h"

using namespace game;

namespace {

class HandDrivenDownload final : public IBGLoadingController {
public:
    void init() override {}
    void startLoading(bool) override {}
    void stopLoading(bool) override {}
    double progress() const override { return 0; }
    const std::string& status() const override { return status_; }
    const std::optional<LoadingError>& error() const override { return error_; }
    bool needToUpdateAlreadyLoaded() const override { return false; }
    std::vector<std::string> getResourcesToLoad() override { return {}; }
    void destroy() override {}
    void setStatus(const std::string& status) {
        status_ = status;
        dispatchEventWith(STATUS, false, status);
    }

private:
    std::string status_ = "notAllowed";
    std::optional<LoadingError> error_;
};

struct Recorder : NotificationObserver {
    int clicks = 0;
    void onClick(const std::any&) { ++clicks; }
    NotificationHandler notificationHandler(std::string_view method) override {
        if (method == "onClick") return [this](const std::any& d) { onClick(d); };
        return nullptr;
    }
};

class MainLayerDownload : public maptest::MapTest {
protected:
    void SetUp() override {
        maptest::MapTest::SetUp();
        services.bgLoading = &download;
        services.needToShowDownloadButton = [this] { return dialogShown && download.status() != "complete"; };
        layer = std::make_shared<MainLayer>(nullptr, nullptr);
        step(0.5);
        stage->addChild(layer->starlingSprite());
        // The game's stage tells the shared animator of every change below it; this one is told by hand.
        anim::Settings::animator()->rebuild();
    }
    void TearDown() override {
        layer->destroy();
        layer.reset();
        maptest::MapTest::TearDown();
    }
    anim::MovieClip* content() const { return dynamic_cast<anim::MovieClip*>(layer->downloadButton()->content()); }
    bool moving() {
        const int before = content()->currentFrame();
        step(0.1);
        return content()->currentFrame() != before;
    }

    HandDrivenDownload download;
    bool dialogShown = false;
    std::shared_ptr<MainLayer> layer;
};

}  // namespace

TEST_F(MainLayerDownload, ShowsWhileTheDownloadWaitsForThePlayerAndMovesOnlyWhileItRuns) {
    GameButton* button = layer->downloadButton();
    ASSERT_NE(button, nullptr);
    ASSERT_NE(content(), nullptr);
    EXPECT_FALSE(button->visible()) << "hidden until the download's dialog has been shown once";

    dialogShown = true;
    download.setStatus("loading");
    EXPECT_TRUE(button->visible());
    EXPECT_TRUE(moving()) << "the content moves while the download runs";

    download.setStatus("paused");
    EXPECT_TRUE(button->visible());
    EXPECT_EQ(content()->currentFrame(), 1) << "a paused download stands on the first frame";
    EXPECT_FALSE(moving());

    download.setStatus("loading");
    layer->onMovedToStack();  // a round is played
    EXPECT_FALSE(moving()) << "the animation stops while the map waits on the back stack";
    layer->onRestoredFromStack();
    EXPECT_TRUE(moving()) << "and runs again when the map comes back";

    // A press through the stage's hit test asks for the download dialog.
    Recorder recorder;
    NotificationCenter::addObserver(MainLayerNotifications::DOWNLOAD_CLICKED, recorder, "onClick");
    display::TouchProcessor touches(*stage);
    const display::Rectangle b = art::part(layer->view(), "btn_download").getBounds(stage.get());
    touches.enqueue(0, display::TouchPhase::Began, b.x + b.width / 2, b.y + b.height / 2);
    touches.enqueue(0, display::TouchPhase::Ended, b.x + b.width / 2, b.y + b.height / 2);
    touches.advanceTime(0.016);
    touches.advanceTime(0.016);
    EXPECT_EQ(recorder.clicks, 1);
    NotificationCenter::removeObserver(MainLayerNotifications::DOWNLOAD_CLICKED, recorder, "onClick");

    download.setStatus("complete");
    EXPECT_FALSE(button->visible()) << "a complete download needs no button";
}

TEST_F(MainLayerDownload, ADialogOverTheMapRefreshesTheButton) {
    GameButton* button = layer->downloadButton();
    dialogShown = true;  // the dialog was shown, and no status event followed
    EXPECT_FALSE(button->visible());
    layer->onDialogShown();
    EXPECT_TRUE(button->visible());
    layer->onDialogHided();
}

// The free-coins button shows while the free pack's video can be played, and
// follows each "change" of the pack.
TEST_F(MainLayerDownload, TheFreeCoinsButtonFollowsWhetherTheVideoCanBePlayed) {
    runtime::EventDispatcher pack;
    bool available = false;
    services.freeCoinsAvailable = [&] { return available; };
    services.freeCoinsChanges = &pack;
    auto map = std::make_shared<MainLayer>(nullptr, nullptr);
    ASSERT_TRUE(map->freeCoinsButton());
    EXPECT_FALSE(map->freeCoinsButton()->target()->visible());
    available = true;
    pack.dispatchEventWith("change");
    EXPECT_TRUE(map->freeCoinsButton()->target()->visible());
    available = false;
    pack.dispatchEventWith("change");
    EXPECT_FALSE(map->freeCoinsButton()->target()->visible());
    map->destroy();
    available = true;
    pack.dispatchEventWith("change");  // a destroyed map hears nothing
    services.freeCoinsAvailable = nullptr;
    services.freeCoinsChanges = nullptr;
}
