// A round's end-of-round dialogs on the application's layer manager: the
// no-turns offer shown as the no-turns dialog with its play-on button (its
// answer, its updates, the mascot beside it, closing it by reference), the
// exit question, and the start-level dialog offered again after a lost round.
#include <gtest/gtest.h>

#include "support/ArtParts.h"

#include "DialogFixtures.h"
#include "core/notifications/NotificationCenter.h"
#include "dialogs/alert/AlertDialog.h"
#include "dialogs/info/QuestionDialog.h"
#include "dialogs/no_turns/NoTurnsDialog.h"
#include "dialogs/round/RoundLayerManager.h"
#include "dialogs/round/RoundStartLevelDialog.h"
#include "dialogs/start_level/StartLevelDialogController.h"
#include "game_management/module/GameEndController.h"
#include "game_management/module/GameModuleServices.h"
#include "game_management/module/outside/OutsideServices.h"
#include "player/Player.h"

using namespace game;
using namespace dialogtest;

namespace {

// Exercises the round's side of its dialogs together with the application's layer manager. The
// round shows a dialog through GameEndController or the RoundLayerManager wrapped around `lm`; the
// tests then fetch the real dialog from `lm`, tap its buttons and check which callbacks reach the
// round. `services` links the parts: the fixture fills it with the round's layer manager, the
// player and the mascot, and the start-level test adds its own entries before it makes a
// controller. Calls to advance() let showing and hiding run on before the next check or tap.
struct Starts : NotificationObserver {
    int count = 0;
    NotificationHandler notificationHandler(std::string_view) override {
        return [this](const std::any&) { ++count; };
    }
};

class RoundDialogsTest : public DialogTest {
protected:
    RoundDialogsTest() {
        // The services keep plain pointers to fixture members, so whatever is built from them must
        // be gone before the fixture is.
        services.layerManager = &round;
        services.player = &player;
        // The same mascot is handed out on every call, which lets a test read its state after the
        // controller has changed it.
        services.makeGameEndCharacter = [this] { return mascot; };
    }
    GameBonusPtr bonus(const std::string& type, uint32_t count = 1) {
        return std::make_shared<GameBonus>(type, count, runtime::Json::object(), seeded);
    }
    // Looks only at the dialog on top and gives null when that is of another kind, so callers must
    // check the result before using it.
    std::shared_ptr<NoTurnsDialog> shownNoTurns() { return std::dynamic_pointer_cast<NoTurnsDialog>(lm.currentDialog()); }
    // The alert goes straight to `lm` and bypasses the round's layer manager, so to the round it
    // is a foreign dialog.
    std::shared_ptr<AlertDialog> alertOver() {
        auto alert = std::make_shared<AlertDialog>("Offline", "No connection");
        lm.showDialog(alert, false, true);
        advance(0.6);
        return alert;
    }

    runtime::SeededRandom seeded{5};
    Player player;
    RoundLayerManager round{lm};
    GameModuleServices services;
    std::shared_ptr<StillGameEndCharacter> mascot = std::make_shared<StillGameEndCharacter>();
};

}  // namespace

TEST_F(RoundDialogsTest, NoTurnsIsTheRealDialogAndPlayOnAnswersWithTheBonusMap) {
    GameEndController end(LevelId(2, 4), services);
    std::vector<PlayOnBonusesPtr> bought;
    int finished = 0;
    auto buy = [&](const PlayOnBonusesPtr& chosen) { bought.push_back(chosen); };
    auto finish = [&] { ++finished; };
    end.showNoTurns(7, Price(900), std::vector<GameBonusPtr>{bonus("add_cards", 5), bonus("golden_card")}, buy, finish);
    advance(0.6);
    auto screen = shownNoTurns();
    ASSERT_TRUE(screen) << "the round's offer is the no-turns dialog";
    // The frame follows the kinds of bonus on offer: add_cards with another bonus gives
    // add_cards_one_bonus, add_cards alone gives add_cards, and no bonus list at all gives
    // one_bonus, as the later offers in this test show.
    EXPECT_EQ(screen->bonusFrame(), "add_cards_one_bonus");
    EXPECT_EQ(art::text(screen->view(), "cards_left_value").text(), "7");
    auto* price = dynamic_cast<anim::MovieClip*>(screen->playOnButton()->content())->clip("price");
    EXPECT_EQ(art::text(price, "amount").text(), "900");
    // Its own showing is no dialog above it: the mascot stays beside it.
    EXPECT_TRUE(mascot->shown());
    EXPECT_EQ(end.dialogsAbove(), 0);

    // Another dialog over it sends the mascot away until it has closed.
    auto alert = alertOver();
    EXPECT_FALSE(mascot->shown());
    lm.hideDialog(*alert, true);
    advance(0.6);
    EXPECT_TRUE(mascot->shown());
    EXPECT_EQ(end.dialogsAbove(), 0);

    tap(screen->playOnButton()->target().get());
    ASSERT_EQ(bought.size(), 1u);
    ASSERT_NE(bought[0], nullptr) << "play-on hands the round the bonus map";
    const auto& map = bought[0]->cards;
    // Two bonuses were offered but the map holds one: the golden card is in it and the five added
    // cards are not. The bounds paired with it must have a real width.
    ASSERT_EQ(map.size(), 1u);
    EXPECT_EQ(map[0].first->type(), "golden_card");
    EXPECT_GT(map[0].second.globalBounds.width, 0);

    // A later report while it is open updates the same dialog.
    end.showNoTurns(4, Price(1800), std::vector<GameBonusPtr>{bonus("add_cards", 5)}, buy, finish);
    // Tapping play-on has not closed the dialog, so the second report finds it open and changes it
    // in place. That is also why the `price` clip fetched earlier may still be read below.
    EXPECT_EQ(shownNoTurns(), screen);
    EXPECT_EQ(screen->bonusFrame(), "add_cards");
    EXPECT_EQ(art::text(screen->view(), "cards_left_value").text(), "4");
    EXPECT_EQ(art::text(price, "amount").text(), "1800");

    // Playing on closes that dialog, not the one on top of it.
    auto top = alertOver();
    // The dialog is closed by reference while the alert covers it. Closing whatever is on top
    // would take the alert away and leave the offer open.
    end.playOn();
    advance(0.6);
    EXPECT_FALSE(lm.isDialogOpenOrQueued(screen.get()));
    EXPECT_EQ(lm.currentDialog(), top);
    lm.hideDialog(*top, false);

    // Finishing ends the round, saddens the mascot and closes the dialog.
    end.showNoTurns(2, Price(900), std::nullopt, buy, finish);
    advance(0.6);
    auto wild = shownNoTurns();
    ASSERT_TRUE(wild);
    // The test still holds the closed dialog in `screen`, so its address cannot be reused and
    // unequal pointers do prove that a new dialog was made.
    EXPECT_NE(wild, screen);
    EXPECT_EQ(wild->bonusFrame(), "one_bonus");
    // The close button is the way to finish: it runs the finish callback once, and the controller
    // lets go of its dialog.
    tap(wild->closeButton()->target().get());
    advance(0.6);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(mascot->sad());
    EXPECT_TRUE(lm.currentDialogs().empty());
    EXPECT_EQ(end.noTurnsDialog(), nullptr);
}

TEST_F(RoundDialogsTest, ARoundsDialogOfAKindWithoutADialogCountsAsClosed) {
    int hidden = 0;
    auto settings = std::make_shared<GameDialog>("SettingsDialog");
    // The handler must run inside showDialog, as no time passes before the check. Code that waits
    // for this dialog to be hidden therefore goes on even though nothing was shown.
    settings->hiddenHandlers.push_back([&](GameDialog&) { ++hidden; });
    round.showDialog(settings);
    EXPECT_EQ(hidden, 1);
    EXPECT_TRUE(lm.currentDialogs().empty());
    EXPECT_EQ(round.currentDialog(), nullptr);

    // The exit question: its yes presses the round's confirm; a foreign dialog
    // on top still reads as a dialog shown.
    int confirmed = 0;
    auto exit = std::make_shared<GameDialog>(GameDialog::EXIT_GAME);
    exit->buttons["confirm"] = [&](const std::any&) { ++confirmed; };
    round.showDialog(exit);
    advance(0.6);
    EXPECT_TRUE(std::dynamic_pointer_cast<ExitGameDialog>(lm.currentDialog()));
    // The round gets back the very GameDialog it passed in, although `lm` shows an ExitGameDialog
    // built for it.
    EXPECT_EQ(round.currentDialog(), exit);
    EXPECT_EQ(round.dialogInQueueByKind(GameDialog::EXIT_GAME), exit);
    auto alert = alertOver();
    // For a foreign dialog the round's manager returns an object of another kind instead of null,
    // so the round can tell that something is open without taking it for its own exit question.
    ASSERT_NE(round.currentDialog(), nullptr);
    EXPECT_FALSE(round.currentDialog()->isKind(GameDialog::EXIT_GAME));
    lm.hideDialog(*alert, false);
    auto question = std::dynamic_pointer_cast<ExitGameDialog>(lm.currentDialog());
    ASSERT_TRUE(question);
    advance(0.6);
    tap(question->yesButton()->target().get());
    advance(0.6);
    EXPECT_EQ(confirmed, 1);
    EXPECT_EQ(round.dialogInQueueByKind(GameDialog::EXIT_GAME), nullptr);
}

TEST_F(RoundDialogsTest, ALostRoundOffersTheStartLevelDialogAgainBesideTheMiddle) {
    // The services point to `retry`, and `retry` is built on `starts`. Both are declared outside
    // the loop, so they outlive the controller made in each case.
    StartLevelDialogController starts(player);
    RoundStartLevelDialog retry(starts);
    services.hubInitialised = true;
    services.startLevelDialog = &retry;
    Starts recorder;
    NotificationCenter::addObserver(MainLayerNotifications::START_LEVEL, recorder, "start");

    struct Case {
        const char* what;
        bool play;
    };
    for (const Case& c : {Case{"play again", true}, Case{"close", false}}) {
        GameEndController end(LevelId(1, 6), services);
        std::vector<bool> ends;
        // A finish info left at its defaults counts as a lost round, which the afterLoose check
        // below confirms.
        GameFinishInfo lost;
        end.showGameEnd(lost, [&](const GameFinishInfo&, bool again, bool, bool) { ends.push_back(again); });
        advance(0.6);
        auto dialog = std::dynamic_pointer_cast<StartLevelDialog>(lm.currentDialog());
        ASSERT_TRUE(dialog) << c.what;
        EXPECT_TRUE(dialog->afterLoose) << c.what;
        EXPECT_EQ(dialog->mainMovieClip()->x(), 435 + 50) << c.what;
        EXPECT_TRUE(mascot->sad()) << c.what;
        EXPECT_EQ(end.dialogsAbove(), 0) << c.what << ": the start-level dialog is no dialog above the mascot";
        // The recorder counts across both cases, so only the difference from this point belongs to
        // the current one.
        const int startsBefore = recorder.count;
        if (c.play) {
            tap(dialog->playButton()->target().get());
            advance(0.6);
            EXPECT_EQ(recorder.count, startsBefore + 1) << "the level starts again";
            // Play again leaves the end callback uncalled, while closing the dialog calls it once
            // with `again` false.
            EXPECT_TRUE(ends.empty()) << "the round's end waits for the new round";
        } else {
            tap(dialog->closeButton()->target().get());
            advance(0.6);
            EXPECT_EQ(ends, std::vector<bool>{false}) << "closed once, without retry";
        }
        EXPECT_FALSE(lm.isDialogOpenOrQueued(dialog.get())) << c.what;
        EXPECT_FALSE(mascot->shown()) << c.what;
        end.destroy();
    }
    // The recorder is a local object, so it has to be taken off the notification centre before it
    // goes out of scope.
    NotificationCenter::removeObserverForAllNotifications(&recorder);
}
