// The start-level dialog's booster lesson through the tutorial's bookkeeping:
// the lesson lifts the booster's button out of the dialog, records itself once
// confirmed, and a tap on the booster puts the button back and marks it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../dialogs/DialogFixtures.h"
#include "app/BoosterLessons.h"
#include "core/network/NetworkManager.h"
#include "core/save/ClientValuesStorage.h"
#include "dialogs/check_connection/ConnectionAbortedDialogController.h"
#include "dialogs/start_level/StartLevelDialogController.h"
#include "dialogs/utils/DialogServices.h"
#include "dialogs/viral/ViralDialogController.h"
#include "game_view/overlay/learning/LessonOverlays.h"
#include "learning/LearningController.h"
#include "player/Player.h"
#include "runtime/NetworkStatus.h"
#include "screen/stage3d/GameButton.h"

using namespace game;
using namespace dialogtest;

namespace {

struct KeptValues : IClientValuesProxy {
    void valueUpdated(const std::vector<ClientValue>&, const std::vector<std::string>&) override {}
};

// The lesson's overlay, wherever it stands on the stage.
FlyingLessonOverlay* findLesson(display::DisplayObject& object) {
    if (auto* lesson = dynamic_cast<FlyingLessonOverlay*>(&object)) return lesson;
    if (auto* container = dynamic_cast<display::DisplayObjectContainer*>(&object))
        for (int i = 0; i < container->numChildren(); ++i)
            if (auto* found = findLesson(*container->getChildAt(i))) return found;
    return nullptr;
}

bool inside(const display::DisplayObject& object, const display::DisplayObject& ancestor) {
    for (auto* p = object.parent(); p; p = p->parent())
        if (p == &ancestor) return true;
    return false;
}

class BoosterLessonsTest : public DialogTest {
protected:
    BoosterLessonsTest() {
        // The lesson card's art, which the rounds' overlay uses too.
        EXPECT_EQ(decodeArchive("game_overlay_"), "");
        ClientValuesStorage::reset();
        ClientValuesStorage::init(nullptr, std::make_shared<KeptValues>());
        controller.setNetworkManager(&network);
        DialogServices::boosterLearning() = &lessons;
    }
    ~BoosterLessonsTest() override {
        DialogServices::boosterLearning() = nullptr;
        ClientValuesStorage::reset();
    }
    std::shared_ptr<StartLevelDialog> open() {
        runtime::Json json = {{"id", 6}, {"price", 100}, {"boosters", {"MagicEye", "SealedCardRemover"}}, {"is_hard", false}};
        auto preview = std::make_shared<LevelPreviewData>(json, 1, false, true);
        starts.setLevel(preview, LevelStars(), preview->levelId());
        auto dialog = starts.getDialog(false);
        lm.showDialog(dialog);
        advance(0.6);
        return dialog;
    }

    runtime::FakeNetworkInfo device;
    ConnectionAbortedDialogController controller;
    NetworkManager network{device, controller};
    Player player;
    ViralDialogController viral;
    StartLevelDialogController starts{player, &network, &viral};
    LearningController learning{LearningController::Env{&player, [](uint32_t, const std::string&, uint32_t, uint32_t) {}, {}, {}}};
    BoosterLessons lessons{learning, lm};
};

}  // namespace

TEST_F(BoosterLessonsTest, TheRemoversButtonFliesOutForItsLessonAndComesBackAtTheTapOnIt) {
    player.updateProfile({{"boosters", {"MagicEye", "SealedCardRemover"}}});
    auto dialog = open();
    ASSERT_TRUE(dialog->lessonShown());
    auto* button = dialog->boosterButton("SealedCardRemover");
    ASSERT_NE(button, nullptr);
    display::DisplayObject& target = *button->target();
    FlyingLessonOverlay* lesson = findLesson(*dm->stage());
    ASSERT_NE(lesson, nullptr) << "the lesson is on the screen";
    EXPECT_TRUE(inside(target, *lesson)) << "the booster's button flew out of the dialog";
    EXPECT_FALSE(inside(target, *dialog->mainMovieClip()));

    // Confirmed: the button flies back, the lesson is recorded and asked no more.
    advance(2);
    ASSERT_NE(lesson->messageCard(), nullptr);
    ASSERT_NE(lesson->messageCard()->confirmButton(), nullptr);
    tap(lesson->messageCard()->confirmButton()->target().get());
    advance(2);
    EXPECT_FALSE(learning.needBoosterLearning("SealedCardRemover"));

    // A tap on the booster ends the lesson: the button is back in the dialog and marked.
    tap(button->target().get());
    EXPECT_FALSE(dialog->lessonShown());
    EXPECT_TRUE(inside(target, *dialog->mainMovieClip()));
    EXPECT_EQ(findLesson(*dm->stage()), nullptr) << "the lesson's overlay is gone";
    EXPECT_TRUE(button->isAutoUse);
    lm.hideDialog(*dialog, false);

    // The next showing teaches nothing.
    auto again = open();
    EXPECT_FALSE(again->lessonShown());
    lm.hideDialog(*again, false);
}
