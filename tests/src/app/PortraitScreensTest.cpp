// The map's dialogs in a portrait window (720 x 1280), reached and used as a
// player does, by taps the window reports: the settings with every part and
// text inside the window and a sound toggle that a tap turns off; the
// pick-a-prize dialog whose close button, shown once a prize is picked, lies
// inside the window and closes it; and the map's alert button after a live
// resize from a landscape window to the portrait one.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "anim/ClipParts.h"
#include "anim/MovieClip.h"
#include "app/App.h"
#include "app/Config.h"
#include "app/MainMobile.h"
#include "app/StarlingLoadingLayer.h"
#include "app/SystemDialogsHub.h"
#include "backend/mobile/emulator/LocalEmulatorServer.h"
#include "dialogs/check_connection/ConnectionAbortedDialog.h"
#include "dialogs/free_pack/PickAPrizeDialog.h"
#include "dialogs/settings/Checkbox.h"
#include "dialogs/settings/SettingsDialog.h"
#include "display/DisplayHost.h"
#include "display/TextField.h"
#include "game_view/help/HelpDialog.h"
#include "graphics/hud/CommonHUDController.h"
#include "map/MainLayer.h"
#include "map/MapController.h"
#include "map/MapIslandController.h"
#include "map/StarlingMapIslandView.h"
#include "platform/runtime/TempFolder.h"
#include "runtime/Files.h"
#include "screen/audio/AudioEngine.h"
#include "screen/stage3d/GameButton.h"

using namespace game;

namespace {

std::string str(const display::Rectangle& r) {
    return "(" + std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + " " + std::to_string(int(r.width)) + "x" +
           std::to_string(int(r.height)) + ")";
}

// One game in a window that can be resized live: the offscreen surface keeps
// the size it was opened with, so it opens at the largest of the shapes.
class PortraitScreens : public test::AppFixture {
protected:
    PortraitScreens() : AppFixture(1280, 1280, true) {}

    // The game's window at `width`×`height`: the fixture's, or a new one once
    // the test has let the last go.
    bool open(int width, int height) {
        if (!host && !openWindow()) return false;
        resize(width, height);
        return true;
    }
    void resize(int width, int height) {
        host->window().setSize(width, height);
        for (int i = 0; i < 3; ++i) host->step();
    }
    display::Rectangle screen() const { return {0, 0, host->stage().stageWidth(), host->stage().stageHeight()}; }
    display::Rectangle bounds(display::DisplayObject* o) const { return o->getBounds(&host->stage()); }
    // The boot screen's Play, then the map with the first start's inbox closed.
    ::testing::AssertionResult toTheMap(MainMobile& document) {
        App& app = hubOf(document);
        if (!runUntil([&] { return app.state() == App::State::Loaded && app.mainLayer(); }))
            return ::testing::AssertionFailure() << "the game did not load";
        GameButton* play = app.loadingLayer()->playButton();
        if (!runUntil([&] { return play->enabled(); })) return ::testing::AssertionFailure() << "no Play";
        click(play->hitArea() ? play->hitArea() : play->target().get());
        if (!runUntil([&] { return app.mainLayer()->mapReady() && hub->layerManager().currentLayer() == std::static_pointer_cast<ILayer>(app.mainLayer()); }))
            return ::testing::AssertionFailure() << "the map did not come";
        if (!test::closeTheInbox(app.layerManager(), [this](display::DisplayObject* o) { click(o); }, [this](auto done) { return runUntil(done); }))
            return ::testing::AssertionFailure() << "the first start's inbox did not close";
        return ::testing::AssertionSuccess();
    }
    // What of `object` shows on the stage: the union of its visible parts.
    display::Rectangle shown(display::DisplayObject& object) {
        if (!object.visible() || object.alpha() <= 0.01f) return {};
        auto* container = dynamic_cast<display::DisplayObjectContainer*>(&object);
        if (!container || container->numChildren() == 0) return bounds(&object);
        display::Rectangle all;
        for (int i = 0; i < container->numChildren(); ++i) {
            const display::Rectangle part = shown(*container->getChildAt(i));
            if (part.width > 0 && part.height > 0) all = all.width <= 0 ? part : all.unionWith(part);
        }
        return all;
    }
    void expectInside(const display::Rectangle& b, const std::string& what) {
        const display::Rectangle s = screen();
        EXPECT_GT(b.width, 2) << what << " is not shown";
        EXPECT_GE(b.x, s.x - 1) << what << " " << str(b) << " falls off the left of " << str(s);
        EXPECT_GE(b.y, s.y - 1) << what << " " << str(b) << " falls off the top of " << str(s);
        EXPECT_LE(b.right(), s.right() + 1) << what << " " << str(b) << " falls off the right of " << str(s);
        EXPECT_LE(b.bottom(), s.bottom() + 1) << what << " " << str(b) << " falls off the bottom of " << str(s);
    }
    // Every shown text below `object` with its letters inside the window.
    void expectTextsInside(display::DisplayObject& object, const std::string& what, int& texts) {
        if (!object.visible() || object.alpha() <= 0.01f) return;
        if (auto* field = dynamic_cast<display::TextField*>(&object)) {
            if (field->text().empty()) return;
            ++texts;
            const display::Rectangle letters = field->textBounds();
            const display::Point a = field->localToGlobal({letters.x, letters.y});
            const display::Point b = field->localToGlobal({letters.right(), letters.bottom()});
            expectInside({a.x, a.y, b.x - a.x, b.y - a.y}, what + ": the text \"" + field->text() + "\"");
            return;
        }
        if (auto* container = dynamic_cast<display::DisplayObjectContainer*>(&object))
            for (int i = 0; i < container->numChildren(); ++i) expectTextsInside(*container->getChildAt(i), what, texts);
    }
    // A picture of the window for a person to look at, in build/<preset>/screenshots/.
    void keepPicture(const std::string& name) {
        std::filesystem::create_directories(VELKARO_SCREENSHOT_DIR);
        host->saveScreenshot(std::string(VELKARO_SCREENSHOT_DIR) + "/" + name + ".png");
    }
    // The settings, opened by the HUD's menu button and at rest.
    std::shared_ptr<SettingsDialog> openTheSettings() {
        App& app = *hub;
        click(test::findNamed(app.commonHUDController()->view().get(), "btn_menu"));
        std::shared_ptr<SettingsDialog> settings;
        runUntil([&] {
            settings = app.systemDialogs().settingsDialog();
            return settings && settings->shown;
        });
        return settings && settings->shown ? settings : nullptr;
    }
    void expectSettingsInside(SettingsDialog& settings, const std::string& shape) {
        expectInside(shown(*settings.mainMovieClip()), shape + ": the settings");
        for (const char* name : {"close_btn", "help_btn", "support_btn", "language_btn"})
            if (GameButton* button = settings.button(name); button && button->target()->visible())
                expectInside(shown(*button->target()), shape + ": the settings' " + name);
        for (Checkbox* toggle : {settings.musicCheckbox(), settings.soundCheckbox()}) {
            ASSERT_NE(toggle, nullptr);
            expectInside(shown(*toggle->clip()), shape + ": the settings' " + toggle->clip()->name());
        }
        int texts = 0;
        expectTextsInside(*settings.mainMovieClip(), shape + ": the settings", texts);
        EXPECT_GE(texts, 4) << shape << ": the settings show their title and captions";
    }
};

}  // namespace

// In a portrait window the settings fit whole, every caption inside the
// window, and a tap on the sound toggle slides it off and turns the sounds off;
// a game started in a landscape window and resized live to portrait with the
// settings open shows them fitted again.
TEST_F(PortraitScreens, TheSettingsFitAPortraitWindowAndTheirSoundToggleTakesATap) {
    ASSERT_TRUE(open(720, 1280)) << "no OpenGL ES context";
    {
        MainMobile document(*host, {{"tutorial", "off"}});
        ASSERT_TRUE(toTheMap(document));
        auto settings = openTheSettings();
        ASSERT_NE(settings, nullptr);
        expectSettingsInside(*settings, "720x1280");
        keepPicture("settings-portrait");
        ASSERT_TRUE(hub->audioEngine().isSFXEnabled());
        click(settings->soundCheckbox()->clip().get());
        EXPECT_TRUE(runUntil([&] { return settings->soundCheckbox()->thumbX() == Checkbox::OFF_X; }))
            << "the sound toggle's thumb stays at " << settings->soundCheckbox()->thumbX();
        EXPECT_FALSE(hub->audioEngine().isSFXEnabled()) << "the tap on the sound toggle turned no sound off";
    }
    host.reset();
    ASSERT_TRUE(open(1152, 720));
    MainMobile document(*host, {{"tutorial", "off"}});
    ASSERT_TRUE(toTheMap(document));
    auto settings = openTheSettings();
    ASSERT_NE(settings, nullptr);
    expectSettingsInside(*settings, "1152x720");
    resize(720, 1280);
    runUntil([&] { return screen().width < screen().height; });
    expectSettingsInside(*settings, "resized to 720x1280");
}

// The rules, opened from the settings' help button, fit a portrait window: their
// close and page buttons lie inside it, a tap on the next page's button turns
// the page and one on the close button closes them. Opened in a landscape window
// and resized live to portrait, they fit again.
TEST_F(PortraitScreens, TheRulesFitAPortraitWindowAndTheirButtonsTakeTaps) {
    for (const bool live : {false, true}) {
        SCOPED_TRACE(live ? "resized live to 720x1280" : "720x1280");
        host.reset();
        ASSERT_TRUE(live ? open(1152, 720) : open(720, 1280)) << "no OpenGL ES context";
        MainMobile document(*host, {{"tutorial", "off"}});
        ASSERT_TRUE(toTheMap(document));
        auto settings = openTheSettings();
        ASSERT_NE(settings, nullptr);
        click(settings->button("help_btn")->target().get());
        std::shared_ptr<HelpDialog> help;
        ASSERT_TRUE(runUntil([&] {
            help = std::dynamic_pointer_cast<HelpDialog>(hub->layerManager().currentDialog());
            return help && help->shown;
        })) << "the help button opens the rules";
        if (live) {
            resize(720, 1280);
            runUntil([&] { return screen().width < screen().height; });
        }
        keepPicture(live ? "rules-resized-portrait" : "rules-portrait");
        expectInside(shown(*help->mainMovieClip()), "the rules");
        for (GameButton* button : {help->closeButton(), help->prevButton(), help->nextButton()}) {
            ASSERT_NE(button, nullptr);
            expectInside(shown(*button->target()), "the rules' " + button->target()->name());
        }
        const int before = help->shownPage();
        click(help->nextButton()->target().get());
        EXPECT_TRUE(runUntil([&] { return help->shownPage() != before; }, 600))
            << "the next page's button turns no page";
        click(help->closeButton()->target().get());
        EXPECT_TRUE(runUntil([&] {
            return hub->layerManager().currentDialog() != std::static_pointer_cast<IDialog>(help);
        })) << "the close button leaves the rules open";
    }
}

// In a portrait window the pick-a-prize dialog, opened by the map's free-coins
// button, takes a pick; the close button that then plays in lies inside the
// window, and a tap on it closes the dialog. Opened in a landscape window and resized live to portrait before the pick or
// after it, it shows the same.
class PrizeShapes : public PortraitScreens, public ::testing::WithParamInterface<int> {};

TEST_P(PrizeShapes, ThePrizesCloseButtonShownAfterThePickLiesInsideAPortraitWindowAndClosesIt) {
    // 0: a portrait window from the start; 1: resized to it before the pick; 2: after the pick.
    const int when = GetParam();
    ASSERT_TRUE(when == 0 ? open(720, 1280) : open(1152, 720)) << "no OpenGL ES context";
    MainMobile document(*host, {{"tutorial", "off"}});
    App& app = hubOf(document);
    ASSERT_TRUE(toTheMap(document));
    GameButton* freeCoins = app.mainLayer()->freeCoinsButton();
    ASSERT_NE(freeCoins, nullptr);
    ASSERT_TRUE(runUntil([&] { return freeCoins->target()->visible(); }));
    click(freeCoins->target().get());
    std::shared_ptr<PickAPrizeDialog> prize;
    ASSERT_TRUE(runUntil([&] {
        prize = std::dynamic_pointer_cast<PickAPrizeDialog>(hub->layerManager().currentDialog());
        return prize && prize->shown && prize->cardTouchable(1);
    })) << "the dummy video gives way to the prize's cards";
    if (when == 1) resize(720, 1280);
    click(prize->cards()[1]->clip("content"));
    ASSERT_EQ(prize->chosen(), 1);
    GameButton* close = prize->closeButton();
    ASSERT_NE(close, nullptr);
    auto* closeClip = close->target()->parent();
    ASSERT_NE(closeClip, nullptr);
    auto* playIn = dynamic_cast<anim::MovieClip*>(closeClip);
    ASSERT_NE(playIn, nullptr);
    ASSERT_TRUE(runUntil([&] { return playIn->visible() && playIn->currentFrame() == playIn->totalFrames(); }))
        << "the close button plays in after the pick";
    if (when == 2) resize(720, 1280);
    keepPicture("prize-portrait-" + std::to_string(when));
    expectInside(shown(*close->target()), "720x1280: the prize's close button");
    expectInside(shown(*prize->mainMovieClip()), "720x1280: the prize's panel");
    click(close->target().get());
    EXPECT_TRUE(runUntil([&] { return hub->layerManager().currentDialog() == nullptr; })) << "the close button closes the prize";
}

INSTANTIATE_TEST_SUITE_P(Moments, PrizeShapes, ::testing::Values(0, 1, 2), [](const ::testing::TestParamInfo<int>& info) {
    return std::string(info.param == 0 ? "StartedInPortrait" : info.param == 1 ? "ResizedBeforeThePick" : "ResizedAfterThePick");
});

// The map's alert button after a live resize from a landscape window to the
// portrait one: with no alert queued it shows nothing and a tap at its place
// does not reach it (a hidden button that took the tap would answer nothing);
// with the server's news of a newer version queued it shows inside the window
// and a tap on it opens the update's dialog.
TEST_F(PortraitScreens, AfterALiveResizeToPortraitTheAlertButtonOpensTheQueuedAlertAndIsNoTargetWithoutOne) {
    ASSERT_TRUE(open(1152, 720)) << "no OpenGL ES context";
    {
        MainMobile document(*host, {{"tutorial", "off"}});
        App& app = hubOf(document);
        ASSERT_TRUE(toTheMap(document));
        ASSERT_EQ(app.alertController().amount(), 0u);
        resize(720, 1280);
        ASSERT_TRUE(runUntil([&] { return screen().width < screen().height; }));
        GameButton* alert = app.mainLayer()->alertButton();
        ASSERT_NE(alert, nullptr);
        EXPECT_LE(shown(*alert->target()).width, 0.f) << "the alert button shows with no alert queued";
        const display::Rectangle place = bounds(alert->target().get());
        const display::Point middle{place.x + place.width / 2, place.y + place.height / 2};
        for (display::DisplayObject* hit = host->stage().hitTest(middle); hit; hit = hit->parent())
            EXPECT_NE(hit, alert->target().get()) << "a tap at the hidden alert button's place reaches it";
    }
    host.reset();
    IslandsStorage::reset();
    Constants::reset();
    LocalEmulatorServer::announceNewerVersion(true);
    ASSERT_TRUE(open(1152, 720));
    MainMobile document(*host, {{"tutorial", "off"}});
    App& app = hubOf(document);
    const bool mapped = toTheMap(document);
    LocalEmulatorServer::announceNewerVersion(false);
    ASSERT_TRUE(mapped);
    ASSERT_EQ(app.alertController().amount(), 1u) << "the login queues the update's alert";
    resize(720, 1280);
    ASSERT_TRUE(runUntil([&] { return screen().width < screen().height && hub->layerManager().currentDialogs().empty(); }))
        << "no dialog is left over the map";
    GameButton* alert = app.mainLayer()->alertButton();
    ASSERT_NE(alert, nullptr);
    expectInside(shown(*alert->target()), "resized to 720x1280: the alert button");
    click(alert->target().get());
    EXPECT_TRUE(runUntil([&] { return std::dynamic_pointer_cast<UpdateAvailableDialog>(hub->layerManager().currentDialog()) != nullptr; }))
        << "the alert button opens no update dialog";
}

// The map's right arrow shows the next island, locked for a new player: its
// lock's label says how to open it, every letter inside the label's box and
// inside the window, in a landscape window and in a portrait one.
TEST_F(PortraitScreens, TheLockedIslandsLabelStaysInsideItsBox) {
    for (const auto& [width, height] : {std::pair{1152, 720}, std::pair{720, 1280}}) {
        const std::string shape = std::to_string(width) + "x" + std::to_string(height);
        host.reset();
        IslandsStorage::reset();
        Constants::reset();
        ASSERT_TRUE(open(width, height)) << "no OpenGL ES context";
        MainMobile document(*host, {{"tutorial", "off"}});
        App& app = hubOf(document);
        ASSERT_TRUE(toTheMap(document)) << shape;
        GameButton* right = app.mainLayer()->rightButton();
        ASSERT_NE(right, nullptr);
        click(right->target().get());
        MapIslandController* next = app.mainLayer()->mapController().islandController(2);
        ASSERT_NE(next, nullptr);
        display::TextField* label = nullptr;
        ASSERT_TRUE(runUntil([&] {
            anim::MovieClip* lock = next->getView().lockClip();
            auto* part = lock ? dynamic_cast<anim::ClipTextField*>(lock->part("tf__island_is_not_available_label")) : nullptr;
            label = part && part->visible() ? dynamic_cast<display::TextField*>(part->renderer().get()) : nullptr;
            return label && !label->text().empty() && !shown(*label).isEmpty() && bounds(label).x >= 0 &&
                   bounds(label).right() <= screen().right();
        })) << shape << ": the next island's lock shows no label inside the window";
        const display::Rectangle r = label->textBounds();
        const std::string what = shape + ": \"" + label->text() + "\" set at " + str(r) + " in its box of " +
                                 std::to_string(int(label->boxWidth())) + "x" + std::to_string(int(label->boxHeight()));
        EXPECT_GE(r.x, -1.f) << what;
        EXPECT_LE(r.right(), label->boxWidth() + 1) << what;
        EXPECT_LE(r.bottom(), label->boxHeight() + 1) << what;
        int texts = 0;
        expectTextsInside(*label, shape + ": the lock's label", texts);
        EXPECT_EQ(texts, 1);
        keepPicture("locked-island-" + shape);
    }
}
