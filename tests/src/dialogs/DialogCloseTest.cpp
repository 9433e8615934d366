// A dialog closes one way whichever route the player takes: a tap on the
// shadow, the back key or the dialog's close button. Each route, for dialogs
// of the kit, the shop and the settings, leaves the same end state: the dialog
// gone from the layer manager and off the stage, and the screen under it taking
// taps again. A question answers "no" on every route and closes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "DialogFixtures.h"
#include "dialogs/info/ImageInfoDialog.h"
#include "dialogs/info/QuestionDialog.h"
#include "dialogs/market/MarketDialog.h"
#include "dialogs/settings/SettingsDialog.h"
#include "display/Mesh.h"
#include "display/TouchEvent.h"
#include "support/ArtParts.h"

using namespace game;
using namespace dialogtest;

namespace {

enum class Route { Shadow, BackKey, CloseButton };

const char* nameOf(Route route) {
    switch (route) {
        case Route::Shadow: return "a tap on the shadow";
        case Route::BackKey: return "the back key";
        case Route::CloseButton: return "the close button";
    }
    return "?";
}

class DialogCloseTest : public DialogTest {
protected:
    // A screen under the dialogs that counts the taps reaching it.
    void SetUp() override {
        DialogTest::SetUp();
        if (IsSkipped()) return;
        auto screen = std::make_shared<layertest::FakeLayer>("screen", journal);
        auto surface = std::make_shared<display::Quad>(870, 670, 0x336633);
        surface->addEventListener(display::DisplayEvent::TOUCH, [this, raw = surface.get()](runtime::Event& e) {
            if (static_cast<display::TouchEvent&>(e).getTouch(raw, display::TouchPhase::Ended)) ++screenTaps;
        });
        screen->addChild(surface);
        lm.showLayer(screen);
    }

    // Steps the manual clock frame by frame until `done` holds, at most a
    // minute of game time.
    bool waitFor(const std::function<bool()>& done) {
        for (int frame = 0; frame < 3600 && !done(); ++frame) advance(1.0 / 60);
        return done();
    }

    void take(Route route, display::DisplayObject* closeButton) {
        switch (route) {
            case Route::Shadow: tapAt(5, 5); break;  // well away from every panel
            case Route::BackKey: pressBack(); break;
            case Route::CloseButton: tap(closeButton); break;
        }
    }

    // Shows the dialog, takes the route, and checks the end state.
    void expectClosedBy(Route route, const std::shared_ptr<StarlingDialog>& dialog,
                        const std::function<display::DisplayObject*()>& closeButton) {
        lm.showDialog(dialog);
        ASSERT_TRUE(waitFor([&] { return dialog->shown && !dialog->opening(); })) << "the dialog never finished showing";
        const int before = screenTaps;
        take(route, route == Route::CloseButton ? closeButton() : nullptr);
        EXPECT_EQ(screenTaps, before) << "the closing tap stays with the dialog";
        if (!waitFor([&] { return lm.currentDialog() == nullptr; })) {
            ADD_FAILURE() << "the dialog is still open";
            lm.hideDialog(*dialog, false);  // so the next case starts on a clear screen
            return;
        }
        EXPECT_FALSE(lm.isDialogOpenOrQueued(dialog.get()));
        EXPECT_EQ(dialog->stage(), nullptr) << "the dialog is off the stage";
        tapAt(5, 5);
        EXPECT_EQ(screenTaps, before + 1) << "the screen under the dialog takes taps again";
    }

    int screenTaps = 0;
};

}  // namespace

TEST_F(DialogCloseTest, EveryRouteLeavesTheDialogGoneAndTheScreenTakingTaps) {
    struct Kind {
        const char* name;
        std::function<std::shared_ptr<StarlingDialog>()> make;
        // The close button as the player sees it, reached through the dialog's art.
        std::function<display::DisplayObject*(StarlingDialog&)> closeButton;
    };
    const Kind kinds[] = {
        {"a kit dialog with a close button", [] { return std::make_shared<ImageInfoDialog>("Offline", true); },
         [](StarlingDialog& d) { return &art::part(d.mainMovieClip(), "view.btn_close_anim.btn_close"); }},
        {"the shop", [] { return std::make_shared<MarketDialog>([](const std::string&) {}); },
         [](StarlingDialog& d) { return &art::part(d.mainMovieClip(), "field.btn_close"); }},
        {"the settings", [] { return std::make_shared<SettingsDialog>(); },
         [](StarlingDialog& d) { return &art::part(d.mainMovieClip(), "view.close_btn"); }},
    };
    for (const Kind& kind : kinds) {
        for (Route route : {Route::Shadow, Route::BackKey, Route::CloseButton}) {
            SCOPED_TRACE(std::string(kind.name) + ", closed by " + nameOf(route));
            auto dialog = kind.make();
            expectClosedBy(route, dialog, [&] { return kind.closeButton(*dialog); });
        }
    }
}

TEST_F(DialogCloseTest, AQuestionAnswersNoToTheShadowAndTheExitQuestionToTheBackKeyToo) {
    struct Case {
        const char* what;
        Route route;
        bool exitQuestion;
    };
    const Case cases[] = {
        {"a question, the shadow", Route::Shadow, false},
        {"the exit question, the shadow", Route::Shadow, true},
        {"the exit question, the back key", Route::BackKey, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int yes = 0, no = 0;
        std::shared_ptr<QuestionDialog> question;
        if (c.exitQuestion) question = std::make_shared<ExitGameDialog>([&] { ++yes; });
        else question = std::make_shared<QuestionDialog>("Leave?", "Your round ends.", true, [&] { ++yes; }, [&] { ++no; });
        expectClosedBy(c.route, question, [] { return nullptr; });
        if (!c.exitQuestion) {
            EXPECT_EQ(no, 1) << "dismissing the question is its \"no\"";
        }
        EXPECT_EQ(yes, 0);
    }
}

TEST_F(DialogCloseTest, ADialogBuiltNotClosableAndAQuestionStayOpenOnTheBackKey) {
    struct Case {
        const char* what;
        std::shared_ptr<StarlingDialog> dialog;
        Route route;
    };
    int answers = 0;
    const Case cases[] = {
        {"a dialog built not closable, the shadow", std::make_shared<ImageInfoDialog>("Update", false), Route::Shadow},
        {"a dialog built not closable, the back key", std::make_shared<ImageInfoDialog>("Update", false),
         Route::BackKey},
        {"a question, the back key",
         std::make_shared<QuestionDialog>("Leave?", "", true, [&] { ++answers; }, [&] { ++answers; }), Route::BackKey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto& forced = c.dialog;
        lm.showDialog(forced);
        ASSERT_TRUE(waitFor([&] { return forced->shown && !forced->opening(); }));
        take(c.route, nullptr);
        // A close begins at once: the dialog would stop taking touches.
        EXPECT_TRUE(forced->touchable());
        EXPECT_EQ(lm.currentDialog().get(), static_cast<IDialog*>(forced.get()));
        EXPECT_NE(forced->stage(), nullptr);
        EXPECT_EQ(answers, 0);
        lm.hideDialog(*forced, false);
    }
}
