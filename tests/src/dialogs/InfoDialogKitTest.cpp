// The info-dialog kit on the generated art: titles and their ornaments, the
// question's answers, the back key and the shadow, and the show timing.
#include <gtest/gtest.h>

#include "support/ArtParts.h"

#include <cmath>

#include "DialogFixtures.h"
#include "dialogs/info/BaseInfoDialog.h"
#include "dialogs/info/ImageInfoDialog.h"
#include "dialogs/info/QuestionDialog.h"
#include "dialogs/check_connection/ConnectionAbortedDialog.h"

using namespace game;
using namespace dialogtest;

namespace {

class InfoDialogKitTest : public DialogTest {
protected:
    template <typename D>
    std::shared_ptr<D> shown(std::shared_ptr<D> dialog) {
        lm.showDialog(dialog);
        advance(0.6);
        EXPECT_TRUE(dialog->shown);
        return dialog;
    }
    // Taps the shadow well away from the dialog's panel.
    void tapShadow() { tapAt(5, 5); }
};

}  // namespace

TEST_F(InfoDialogKitTest, TitleOrnamentsStand45UnitsOffTheTextAndHideBeyondTheWidthLimit) {
    struct Case {
        std::string title;
        std::optional<double> restrictWidth;
        bool leftShown, rightShown;
    };
    const std::string wide(40, 'W');
    const Case cases[] = {
        {"Leave?", 760, true, true},
        {wide, 760, false, false},
        {wide, std::nullopt, true, true},
    };
    for (const Case& c : cases) {
        auto dialog = std::make_shared<QuestionDialog>("", "text");
        DialogTitleViewHandler* title = dialog->titleHandler();
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->restrictWidth, std::optional<double>(760));
        title->restrictWidth = c.restrictWidth;
        title->setText(c.title);
        anim::MovieClip* view = title->view();
        auto* label = view->textField("label");
        display::DisplayObject* left = view->part("decore_left");
        display::DisplayObject* right = view->part("decore_right");
        const double textWidth = label->textWidth();
        ASSERT_GT(textWidth, 0) << c.title;
        EXPECT_NEAR(left->x(), label->x() + (label->fieldWidth() - textWidth) / 2 - 45, 1e-3) << c.title;
        EXPECT_NEAR(right->x(), label->x() + (label->fieldWidth() + textWidth) / 2 + 45, 1e-3) << c.title;
        EXPECT_LT(left->scaleX(), 0) << "the left ornament is mirrored";
        EXPECT_NEAR(left->y(), label->y() + (label->fieldHeight() - left->height()) / 2, 1e-3);
        EXPECT_EQ(left->visible(), c.leftShown) << c.title;
        EXPECT_EQ(right->visible(), c.rightShown) << c.title;
        dialog->destroy();
    }
}

TEST_F(InfoDialogKitTest, QuestionAnswersOnceAndTheShadowMeansNo) {
    int yes = 0, no = 0;
    auto dialog = shown(std::make_shared<QuestionDialog>("Title", "Sure?", false, [&] { ++yes; }, [&] { ++no; }));
    EXPECT_FALSE(dialog->closable());
    // Yes green, no red; the captions from the table.
    EXPECT_EQ(dynamic_cast<anim::MovieClip*>(dialog->yesButton()->content())->currentSequence(), std::optional<std::string>("green"));
    EXPECT_EQ(dynamic_cast<anim::MovieClip*>(dialog->noButton()->content())->currentSequence(), std::optional<std::string>("red"));
    EXPECT_EQ(dialog->yesButton()->contentProperties()["label"]["text"], "Yes");

    tapShadow();
    tapShadow();  // again during the closing fade
    advance(0.1);
    tapShadow();
    EXPECT_EQ(no, 1);
    EXPECT_EQ(yes, 0);
    advance(0.6);
    EXPECT_TRUE(lm.currentDialogs().empty());

    auto negative = shown(std::make_shared<QuestionDialog>("Title", "Sure?", true, [&] { ++yes; }, nullptr));
    EXPECT_EQ(dynamic_cast<anim::MovieClip*>(negative->yesButton()->content())->currentSequence(), std::optional<std::string>("red"));
    tap(negative->yesButton()->target().get());
    EXPECT_EQ(yes, 1);
    advance(0.6);
    EXPECT_TRUE(lm.currentDialogs().empty());
}

TEST_F(InfoDialogKitTest, TheBackKeyClosesOneClosableDialogAndAnswersNoOnTheExitDialog) {
    // A plain question is not closable: the back key leaves it open.
    auto question = shown(std::make_shared<QuestionDialog>("Q", "?"));
    pressBack();
    advance(0.6);
    EXPECT_EQ(lm.currentDialog(), question);
    lm.hideDialog(*question, false);

    // Two closable dialogs, one over the other: one press closes the top one only.
    auto below = shown(std::make_shared<ConnectionAbortedDialog>(false, nullptr));
    auto top = std::make_shared<ConnectionAbortedDialog>(false, nullptr);
    lm.showDialog(top, false, true);
    advance(0.6);
    pressBack();
    advance(0.6);
    ASSERT_EQ(lm.currentDialogs().size(), 1u);
    EXPECT_EQ(lm.currentDialog(), below);
    // A forced one ignores the key and the shadow.
    lm.hideDialog(*below, false);
    auto forced = shown(std::make_shared<ConnectionAbortedDialog>(true, nullptr));
    EXPECT_FALSE(art::part(forced->view(), "btn_close_anim").visible());
    pressBack();
    tapShadow();
    advance(0.6);
    EXPECT_EQ(lm.currentDialog(), forced);
    lm.hideDialog(*forced, false);

    // The exit dialog: the back key answers no, which calls nothing.
    int left = 0;
    auto exit = shown(std::make_shared<ExitGameDialog>([&] { ++left; }));
    pressBack();
    advance(0.6);
    EXPECT_TRUE(lm.currentDialogs().empty());
    EXPECT_EQ(left, 0);
}

TEST_F(InfoDialogKitTest, KindsPickTheirFrameAndTheShadowFollowsTheClipsLength) {
    auto lucky = std::make_shared<LuckyCardDialog>();
    EXPECT_EQ(lucky->view()->currentSequence(), std::optional<std::string>("lucky_card"));
    ASSERT_NE(lucky->content(), nullptr);
    EXPECT_EQ(art::text(lucky->content(), "title").text(), "You found the lucky card!");
    EXPECT_FALSE(lucky->closable());
    // Without a kind the first frame shows; a kind the art lacks fails by name.
    class Plain : public BaseInfoDialog {
    public:
        explicit Plain(const std::string& kind) : BaseInfoDialog(kind, "T") {}
    };
    EXPECT_EQ(Plain("").view()->currentFrame(), 1);
    try {
        Plain bogus("no_such_kind");
        FAIL() << "a missing kind must fail";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Frame label no_such_kind not found");
    }

    // The clip runs 18 frames at 60 fps: the shadow reaches 0.7 after 0.3 s.
    lm.showDialog(lucky);
    ASSERT_NE(lucky->shadow(), nullptr);
    advance(0.15);
    EXPECT_LT(lucky->shadow()->alpha(), 0.6);
    advance(0.2);
    EXPECT_NEAR(lucky->shadow()->alpha(), 0.7, 1e-3);
    // Drawn for 1080 lines, centred on the game area.
    EXPECT_NEAR(lucky->mainMovieClip()->scale(), 670.0 / 1080, 1e-6);
    EXPECT_EQ(lucky->mainMovieClip()->x(), 435);
    EXPECT_EQ(lucky->mainMovieClip()->y(), 335);
    // Neither the shadow nor the back key closes it; its button does.
    advance(0.5);
    pressBack();
    tapAt(5, 5);
    advance(0.6);
    EXPECT_EQ(lm.currentDialog(), lucky);
    tap(lucky->content()->part("btn"));
    advance(0.6);
    EXPECT_TRUE(lm.currentDialogs().empty());
}
