// The menu's system dialogs on the generated art: the settings toggles follow
// the audio engine and slide, the settings' buttons post their notifications,
// the language choice re-labels the settings below it, the rate-us prompt's
// answers (the backdrop declines), and the cheat dialog that stays once the
// level has changed.
#include <gtest/gtest.h>

#include "support/ArtParts.h"

#include "DialogFixtures.h"
#include "backend/message/BackendProxyEvent.h"
#include "backend/proxies/BackendCheatProxy.h"
#include "core/notifications/AppNotifications.h"
#include "core/save/ClientValuesStorage.h"
#include "core/save/IClientValuesProxy.h"
#include "dialogs/alert/AlertDialog.h"
#include "dialogs/cheat/CheatDialog.h"
#include "dialogs/rateus/RateUsController.h"
#include "dialogs/rateus/RateUsDialog.h"
#include "dialogs/settings/SelectLanguageDialog.h"
#include "dialogs/settings/SettingsDialog.h"

using namespace game;
using namespace dialogtest;
using runtime::Json;

namespace {

// Records which of the menu's notifications were posted, in order.
struct Heard : NotificationObserver {
    std::vector<std::string> names;
    std::vector<bool> helpFlags;
    const VLocale* locale = nullptr;
    // Each notification is registered with its own name as the method, so the handler made for it
    // already knows what to record. Help and language get method names of their own because their
    // payloads are read as well.
    Heard() {
        for (const char* key : {CommonHUDNotifications::MUSIC_CLICKED.name(), CommonHUDNotifications::SFX_CLICKED.name(),
                                CommonHUDNotifications::REPORT_CLICKED.name(), CommonHUDNotifications::RATE_US_CLICKED.name(),
                                CommonHUDNotifications::SELECT_LANGUAGE_CLICKED.name(),
                                CommonHUDNotifications::CHEAT_CLICKED.name(), SocialNotification::LOGIN_CLICKED.name()})
            NotificationCenter::addObserver(key, *this, key);
        NotificationCenter::addObserver(CommonHUDNotifications::HELP_CLICKED, *this, "help");
        NotificationCenter::addObserver(CommonHUDNotifications::LANGUAGE_SWITCH, *this, "language");
    }
    // The handlers capture this, so they must be gone from the centre before the object is.
    ~Heard() override { NotificationCenter::removeObserverForAllNotifications(this); }
    NotificationHandler notificationHandler(std::string_view method) override {
        const std::string name(method);
        if (name == "help")
            return [this](const std::any& d) {
                names.push_back(CommonHUDNotifications::HELP_CLICKED.name());
                // The payload is kept beside the name, so a test can check which kind of help was
                // asked for as well as that it was asked for.
                helpFlags.push_back(notificationPayload(CommonHUDNotifications::HELP_CLICKED, d));
            };
        if (name == "language")
            return [this](const std::any& d) {
                locale = notificationPayload(CommonHUDNotifications::LANGUAGE_SWITCH, d);
                // The localisation service's part.
                if (locale) Localization::setLocale(*locale);
            };
        // The name is captured by value: the string_view passed in need not live as long as the
        // handler.
        return [this, name](const std::any&) { names.push_back(name); };
    }
};

// The storage needs a proxy to report changed values to; these tests have no use for the reports.
struct Values : IClientValuesProxy {
    void valueUpdated(const std::vector<ClientValue>&, const std::vector<std::string>&) override {}
};

class SystemDialogsTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // The storage is static and may still hold values of an earlier test, so it is emptied
        // before it is filled with an empty list.
        ClientValuesStorage::reset();
        ClientValuesStorage::init(Json::array(), values);
    }
    void TearDown() override {
        ClientValuesStorage::reset();
        // The language test switches to Russian. English is put back here, since other tests
        // compare English captions such as "Settings".
        Content::instance().useLocale(VLocale::EN);
    }
    // Opens a dialog and lets 0.6 s pass, so that it has finished appearing before a test taps it.
    // With over set it opens above the dialog already there instead of waiting behind it.
    template <typename D>
    std::shared_ptr<D> shown(std::shared_ptr<D> dialog, bool over = false) {
        lm.showDialog(dialog, false, over);
        advance(0.6);
        EXPECT_TRUE(dialog->shown);
        return dialog;
    }
    bool isOpen(const IDialog* dialog) const { return lm.isDialogOpenOrQueued(dialog); }
    // Reads a caption from the properties given to the button's content, not from the drawn text.
    // A missing button and a missing field give different strings, so a failed comparison tells
    // which of the two it was.
    static std::string label(GameButton* button, const std::string& field = "label") {
        if (!button) return "(no button)";
        auto it = button->contentProperties().find(field);
        return it == button->contentProperties().end() ? "" : (*it)["text"].get<std::string>();
    }
    static int thumbFrame(const Checkbox& box) { return art::clip(box.clip(), "thumb").currentFrame(); }

    std::shared_ptr<Values> values = std::make_shared<Values>();
    // Constructed with the fixture, so it is already listening before a test creates its first
    // dialog.
    Heard heard;
};

}  // namespace

// Follows the whole loop of a toggle: it slides to the current state on opening, a tap only posts
// a request, and the engine's report is what moves the thumb again.
TEST_F(SystemDialogsTest, TheMusicToggleSlidesOnAsTheDialogOpensAndBackOnlyWhenTheEngineReports) {
    auto dialog = std::make_shared<SettingsDialog>();
    Checkbox& music = *dialog->musicCheckbox();
    // It starts at the off position and slides to on (music is on) in 0.3 s.
    EXPECT_EQ(music.thumbX(), Checkbox::OFF_X);
    EXPECT_EQ(thumbFrame(music), 1);
    lm.showDialog(dialog);
    // Half of the 0.3 s slide, so position and highlight must both lie strictly between their
    // ends.
    advance(0.15);
    EXPECT_GT(music.thumbX(), Checkbox::OFF_X);
    EXPECT_LT(music.thumbX(), Checkbox::ON_X);
    EXPECT_GT(music.highlightLevel(), 0.2);
    EXPECT_LT(music.highlightLevel(), 0.8);
    // Brings the total to 0.32 s, just past the end of the slide. The thumb must then stand
    // exactly on its end position, which is why the comparison is exact.
    advance(0.17);
    EXPECT_EQ(music.thumbX(), Checkbox::ON_X);
    EXPECT_EQ(music.highlightLevel(), 1);
    EXPECT_EQ(thumbFrame(music), 2);
    EXPECT_FLOAT_EQ(art::clip(music.clip(), "thumb").y(), Checkbox::THUMB_Y);
    EXPECT_FLOAT_EQ(art::part(music.clip(), "highlight").alpha(), 1);

    // A tap asks for the change and moves nothing by itself.
    tap(music.clip().get());
    EXPECT_EQ(heard.names, std::vector<std::string>{CommonHUDNotifications::MUSIC_CLICKED.name()});
    // Longer than a full slide, so a thumb set in motion by the tap itself would have visibly
    // moved by now.
    advance(0.4);
    EXPECT_EQ(music.thumbX(), Checkbox::ON_X);

    // The engine's report slides it back; the thumb's frame flips as it crosses 25.5.
    NotificationCenter::post(AudioNotifications::BG_STATE_UPDATE, false);
    bool sawOnFrame = false, sawOffFrame = false;
    // Twenty frames of 1/60 s make about 0.33 s, enough for the whole 0.3 s slide back. Checking
    // after each frame catches a thumb frame that lags behind the position or flips too early.
    for (int frame = 0; frame < 20; ++frame) {
        advance(1.0 / 60);
        const int shownFrame = thumbFrame(music);
        // The comparison is strict: a thumb standing exactly on the threshold still shows frame 1,
        // the off picture.
        EXPECT_EQ(shownFrame, music.thumbX() > Checkbox::FRAME_THRESHOLD ? 2 : 1) << "at x " << music.thumbX();
        sawOnFrame = sawOnFrame || shownFrame == 2;
        sawOffFrame = sawOffFrame || shownFrame == 1;
    }
    // Both pictures must have been seen, otherwise the check in the loop could pass without the
    // thumb ever crossing the threshold.
    EXPECT_TRUE(sawOnFrame && sawOffFrame);
    EXPECT_EQ(music.thumbX(), Checkbox::OFF_X);
    EXPECT_EQ(music.highlightLevel(), 0);
    EXPECT_FLOAT_EQ(art::part(music.clip(), "highlight").alpha(), 0);
    // The sound toggle heard nothing of it.
    EXPECT_EQ(dialog->soundCheckbox()->thumbX(), Checkbox::ON_X);
}

// Each button is tapped in a new settings dialog, and the test compares both what was posted and
// whether the dialog is still open afterwards. The close button must post nothing.
TEST_F(SystemDialogsTest, TheSettingsButtonsPostTheirNotificationsAndOnlyHelpAndCloseCloseTheDialog) {
    struct Case {
        const char* button;
        std::vector<std::string> posted;
        bool closes;
    };
    const Case cases[] = {
        {"help_btn", {CommonHUDNotifications::HELP_CLICKED.name()}, true},
        {"support_btn", {CommonHUDNotifications::REPORT_CLICKED.name()}, false},
        {"rate_btn", {CommonHUDNotifications::RATE_US_CLICKED.name()}, false},
        {"language_btn", {CommonHUDNotifications::SELECT_LANGUAGE_CLICKED.name()}, false},
        {"close_btn", {}, true},
    };
    for (const Case& c : cases) {
        heard.names.clear();
        auto dialog = shown(std::make_shared<SettingsDialog>());
        ASSERT_NE(dialog->button(c.button), nullptr) << c.button;
        tap(dialog->button(c.button)->target().get());
        // Gives a closing dialog time to go away; without the wait it could still count as open.
        advance(0.8);
        EXPECT_EQ(heard.names, c.posted) << c.button;
        EXPECT_EQ(!isOpen(dialog.get()), c.closes) << c.button;
        // Buttons that leave the dialog open would otherwise leave it in front of the next row's
        // dialog.
        if (isOpen(dialog.get())) lm.hideDialog(*dialog, false);
    }
    // The help asked for from the settings is the whole help, not its first page only.
    EXPECT_EQ(heard.helpFlags, std::vector<bool>{false});
}

// The two buttons are absent in different ways. Without debug the cheat button is not created at
// all and its art is hidden, while the social button exists but is invisible.
TEST_F(SystemDialogsTest, TheCheatAndSocialButtonsShowOnlyWhereTheyLeadSomewhere) {
    auto plain = shown(std::make_shared<SettingsDialog>());
    EXPECT_EQ(plain->button("cheat_btn"), nullptr);
    EXPECT_FALSE(art::part(plain->view(), "cheat_btn").visible());
    // No social network in the build: no login button, no message about it.
    EXPECT_FALSE(plain->button("social_btn")->visible());
    EXPECT_FALSE(art::part(plain->view(), "message").visible());
    lm.hideDialog(*plain, false);

    // Both options are off by default, as the plain dialog above shows, so each has to be switched
    // on here.
    SettingsDialogOptions options;
    options.debug = true;
    options.socialNetwork = true;
    auto debug = shown(std::make_shared<SettingsDialog>(options));
    EXPECT_TRUE(art::part(debug->view(), "cheat_btn").visible());
    tap(debug->button("cheat_btn")->target().get());
    EXPECT_EQ(heard.names, std::vector<std::string>{CommonHUDNotifications::CHEAT_CLICKED.name()});
    EXPECT_EQ(label(debug->button("social_btn")), loc("settings_dialog_connect"));
    // Logging in closes the dialog at once.
    tap(debug->button("social_btn")->target().get());
    advance(0.8);
    // Only the last entry is compared, because the cheat tap has already left its own name in the
    // list.
    EXPECT_EQ(heard.names.back(), SocialNotification::LOGIN_CLICKED.name());
    EXPECT_FALSE(isOpen(debug.get()));
}

TEST_F(SystemDialogsTest, ChoosingALanguageAboveTheSettingsClosesOnlyTheChoiceAndRelabelsTheSettings) {
    auto settings = shown(std::make_shared<SettingsDialog>());
    // Looks the flag up again on each call, so the check after the language change reads the clip
    // the button holds then, not one remembered from before.
    auto flag = [&] {
        return dynamic_cast<anim::MovieClip*>(settings->button("language_btn")->content())->clip("flag");
    };
    EXPECT_EQ(flag()->currentFrame(), flag()->getFrameByLabel("en"));
    EXPECT_EQ(art::text(settings->view(), "title").text(), "Settings");

    // Opened above the settings, which stay open underneath and must take the new language while
    // they are covered.
    auto choice = shown(std::make_shared<SelectLanguageDialog>(), true);
    // The languages of the string table, each under its own name and flag.
    ASSERT_NE(choice->optionButton(1), nullptr);
    // The string table has two languages, so index 2 is past the end and must give null, not a
    // button without a caption.
    EXPECT_EQ(choice->optionButton(2), nullptr);
    EXPECT_EQ(label(choice->optionButton(0)), "English");
    EXPECT_EQ(label(choice->optionButton(1)), "Русский");
    auto* ruFlag = dynamic_cast<anim::MovieClip*>(choice->optionButton(1)->content())->clip("flag");
    EXPECT_EQ(ruFlag->currentFrame(), ruFlag->getFrameByLabel("ru"));

    // The tap posts LANGUAGE_SWITCH. Heard receives it and sets the locale, and the settings below
    // must then show the new strings without being reopened.
    tap(choice->optionButton(1)->target().get());
    advance(0.8);
    // Compares addresses: the payload must point to the shared RU object itself, not to a copy of
    // it.
    EXPECT_EQ(heard.locale, &VLocale::RU);
    EXPECT_FALSE(isOpen(choice.get()));
    EXPECT_EQ(lm.currentDialog(), settings);
    EXPECT_EQ(art::text(settings->view(), "title").text(), "Настройки");
    EXPECT_EQ(art::text(settings->view(), "music_tf").text(), "Музыка");
    EXPECT_EQ(label(settings->button("help_btn")), "Помощь");
    EXPECT_EQ(flag()->currentFrame(), flag()->getFrameByLabel("ru"));
}

// Plays the three ways to answer, each with a new controller. Whatever the answer, the waiting
// game must go on exactly once; only the green button rates and opens the store.
TEST_F(SystemDialogsTest, TheRateUsAnswersTheBackdropDeclinesAndTheBackKeyWaits) {
    struct Case {
        const char* how;
        bool agrees;
    };
    const Case cases[] = {{"backdrop", false}, {"red button", false}, {"green button", true}};
    for (const Case& c : cases) {
        // Each pass starts from empty stored values, so an answer kept there by the row before
        // cannot decide this one.
        ClientValuesStorage::reset();
        ClientValuesStorage::init(Json::array(), values);
        std::vector<std::pair<std::string, std::string>> opened;
        int continued = 0;
        RateUsController::Env env;
        env.layers = &lm;
        env.isAndroid = [] { return true; };
        env.storeUrl = "https://store.invalid/velkaro";
        // Records the address and the target window instead of opening a browser.
        env.openUrl = [&](const std::string& url, const std::string& window) { opened.emplace_back(url, window); };
        RateUsController controller(env);
        // The callback is what the game does next. It has to wait for the answer, so it must not
        // have run while the prompt is up.
        controller.trigger([&] { ++continued; });
        auto dialog = std::dynamic_pointer_cast<RateUsDialog>(lm.currentDialog());
        ASSERT_NE(dialog, nullptr) << c.how;
        advance(0.6);
        // The captions say what the buttons do.
        EXPECT_EQ(label(dialog->rateButton()), loc("rate_us_dialog_yes"));
        EXPECT_EQ(label(dialog->declineButton()), loc("rate_us_dialog_no"));
        EXPECT_EQ(dynamic_cast<anim::MovieClip*>(dialog->rateButton()->content())->currentFrame(),
                  dynamic_cast<anim::MovieClip*>(dialog->rateButton()->content())->getFrameByLabel("green"));
        // The back key must neither close the prompt nor count as a refusal, so the dialog stays
        // and the game keeps waiting.
        pressBack();
        advance(0.3);
        EXPECT_TRUE(isOpen(dialog.get())) << "the back key answers nothing";
        EXPECT_EQ(continued, 0);

        // A point near the corner lies outside the dialog, on the backdrop. It must give the same
        // result as the red button.
        if (std::string(c.how) == "backdrop") tapAt(5, 5);
        else if (c.agrees) tap(dialog->rateButton()->target().get());
        else tap(dialog->declineButton()->target().get());
        advance(0.8);
        EXPECT_FALSE(isOpen(dialog.get())) << c.how;
        EXPECT_EQ(continued, 1) << c.how;
        EXPECT_EQ(controller.wasRated(), c.agrees) << c.how;
        EXPECT_EQ(opened.size(), c.agrees ? 1u : 0u) << c.how;
        if (c.agrees) {
            EXPECT_EQ(opened[0], std::make_pair(env.storeUrl, std::string("_blank")));
        }

        // Once rated, the prompt never comes again after a level.
        controller.trigger([&] { ++continued; });
        // After a refusal the prompt may come again, so a dialog is open here in the first two
        // rows. After agreeing there is none.
        EXPECT_EQ(lm.currentDialog() != nullptr, !c.agrees) << c.how;
        // Closes the repeated prompt, so that the next row finds no dialog in its way.
        if (auto again = lm.currentDialog()) lm.hideDialog(*again, false);
    }
}

TEST_F(SystemDialogsTest, OffAndroidTheRateUsPromptNeverShowsButTheSettingsRateStillRates) {
    std::vector<std::string> opened;
    RateUsController::Env env;
    env.layers = &lm;
    env.isAndroid = [] { return false; };
    env.storeUrl = "https://store.invalid/velkaro";
    env.openUrl = [&](const std::string& url, const std::string&) { opened.push_back(url); };
    RateUsController controller(env);
    int continued = 0;
    // With no prompt to show, the callback must run during the trigger itself; otherwise the game
    // would wait for an answer nobody can give.
    controller.trigger([&] { ++continued; });
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(lm.currentDialog(), nullptr);
    // A direct request does not depend on the platform: it marks the game as rated and opens the
    // store address.
    controller.rate();
    EXPECT_TRUE(controller.wasRated());
    EXPECT_EQ(opened, std::vector<std::string>{env.storeUrl});
}

TEST_F(SystemDialogsTest, AProgressCheatThatMovesTheLevelKeepsTheDialogUntilTheGameStartsAgain) {
    // The same steps run with both answers from the server. They differ only in wasLevelChanged,
    // so any difference in the dialog comes from that flag.
    for (bool changed : {false, true}) {
        BackendCheatProxy proxy;
        std::vector<BackendProxyEvent> sent;
        proxy.addEventListener(BackendProxyEvent::SEND_MESSAGE, [&](runtime::Event& e) {
            // The command is copied out of the event, so its callback can still be called after
            // the event is gone. That lets the test choose the moment of the answer.
            sent.push_back(static_cast<BackendProxySendEvent&>(e).command);
        });
        // The level comes from a function, and island 3, level 12 gives the caption "Progress
        // 3.12".
        auto dialog = shown(std::make_shared<CheatDialog>(&proxy, [] { return std::optional<LevelId>(LevelId(3, 12)); }));
        EXPECT_EQ(dialog->captions("btn_coins1m"), std::make_pair(std::string("Coins"), std::string("+1M")));
        EXPECT_EQ(dialog->captions("btn_progress18"), std::make_pair(std::string("Progress 3.12"), std::string("+18 levels")));
        EXPECT_EQ(dialog->captions("btn_progress_clear"), std::make_pair(std::string("Progress"), std::string("Clear")));
        EXPECT_FALSE(dialog->reloadShown());

        tap(dialog->button("btn_progress18")->target().get());
        // The entry is used by index below, so the test has to stop here if nothing was sent.
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].message().event(), "add_progress");
        EXPECT_EQ(sent[0].message().data()["count"], 18);
        // While the answer is out, the backdrop no longer closes it.
        tapAt(5, 5);
        advance(0.8);
        EXPECT_TRUE(isOpen(dialog.get()));
        // Both answers carry island 4, level 12. The caption moves to 4.12 only when the flag is
        // set; without it the dialog keeps 3.12 and ignores the level in the answer.
        sent[0].callback()(BackendResponse(Json{
            {"data", {{"wasLevelChanged", changed}, {"currentLevel", {{"island", 4}, {"level", 12}}}}}}));
        EXPECT_EQ(dialog->reloadShown(), changed);
        EXPECT_EQ(dialog->captions("btn_progress1").first, changed ? "Progress 4.12" : "Progress 3.12");
        // After an unchanged level the close button works as usual. After a changed one it must do
        // nothing, because the running game still has the old level.
        tap(dialog->button("btn_close")->target().get());
        advance(0.8);
        EXPECT_EQ(isOpen(dialog.get()), changed) << "a moved level needs a restart first";
        if (changed) {
            // The reload button is the way on: it starts the game again.
            int reloads = 0;
            // The handler is one shared slot and refers to the local counter, so it is cleared
            // again before the counter goes out of scope.
            ReloadDialog::reloadHandler() = [&] { ++reloads; };
            ASSERT_NE(dialog->button("btn_refresh"), nullptr);
            tap(dialog->button("btn_refresh")->target().get());
            ReloadDialog::reloadHandler() = nullptr;
            EXPECT_EQ(reloads, 1) << "the reload button started nothing";
        }
        // The dialog kept open by the changed level has to be removed by hand before the test
        // ends.
        if (isOpen(dialog.get())) lm.hideDialog(*dialog, false);
    }
}

// The cheats open over the settings, as the settings' cheat button opens them:
// a finger on a cheat reaches it, and the close takes the player back to the settings.
TEST_F(SystemDialogsTest, TheCheatsOverTheSettingsTakeAFingersTapAndCloseBackToTheSettings) {
    auto settings = shown(std::make_shared<SettingsDialog>());
    BackendCheatProxy proxy;
    std::vector<std::string> sent;
    proxy.addEventListener(BackendProxyEvent::SEND_MESSAGE, [&](runtime::Event& e) {
        // Only the event's name is kept, since this test asks whether the tap arrived and not what
        // it carried.
        sent.push_back(static_cast<BackendProxySendEvent&>(e).command.message().event());
    });
    auto cheats = shown(
        std::make_shared<CheatDialog>(&proxy, [] { return std::optional<LevelId>(LevelId(1, 1)); }), true);
    // The settings lie under the cheats. If they took the tap, or the cheats' own layer swallowed
    // it, nothing would be sent.
    tap(cheats->button("btn_coins1k")->target().get());
    ASSERT_EQ(sent.size(), 1u) << "the tap did not reach the cheat";
    tap(cheats->button("btn_close")->target().get());
    advance(0.8);
    EXPECT_FALSE(isOpen(cheats.get()));
    EXPECT_TRUE(isOpen(settings.get()));
    lm.hideDialog(*settings, false);
}
