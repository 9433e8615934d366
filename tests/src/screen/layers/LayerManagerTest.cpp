/*
 * Drives the layer manager through its back stack of layers, its queue and stack of dialogs, and
 * the actions that wait for all dialogs to close. The tests call the manager or post its
 * notifications, then read the journal, the flags on the fakes and the GPU sprite tree. Most
 * closes are asked for without animation, so they are complete when hideDialog returns; the
 * animated ones are ended by finishHide.
 */
#include <gtest/gtest.h>

#include "LayerFixtures.h"
#include "screen/layers/LayerManager.h"

using namespace game;
using namespace layertest;

namespace {

// Builds a new manager, display manager and journal for each test, so no dialogs or lines carry
// over.
class LayerManagerTest : public ::testing::Test {
protected:
    LayerManagerTest() : dm(std::make_shared<GpuDisplayManager>()), lm(dm, std::make_shared<Config>()), rec(j) {}

    std::shared_ptr<FakeLayer> layer(const std::string& name, bool store = true) {
        return std::make_shared<FakeLayer>(name, j, store);
    }
    std::shared_ptr<FakeDialog> dialog(const std::string& name) { return std::make_shared<FakeDialog>(name, j); }
    // The names of the open dialogs, bottom first.
    std::vector<std::string> openNames() const {
        // The cast result is used unchecked, so the open dialogs have to be FakeDialog objects or
        // derived from it.
        std::vector<std::string> names;
        for (const auto& d : lm.currentDialogs()) names.push_back(std::dynamic_pointer_cast<FakeDialog>(d)->name());
        return names;
    }

    // The order of these members matters. They are destroyed in reverse, so the recorder
    // unregisters first, then the manager goes, and the journal they report to goes last.
    Journal j;
    std::shared_ptr<GpuDisplayManager> dm;
    LayerManager lm;
    NotificationRecorder rec;
};

}  // namespace

TEST_F(LayerManagerTest, KeepsLayersOnTheBackStackAndGoesBack) {
    auto map = layer("map");
    auto round = layer("round", false);
    auto totem = layer("totem");
    lm.showLayer(map);
    // One call with the full game size is expected by the time the first layer is up.
    EXPECT_EQ(dm->stageSizeCalls, (std::vector<std::pair<double, double>>{{870, 670}}));
    lm.showLayer(round);
    EXPECT_TRUE(j.has("map.movedToStack"));
    // A stacked layer leaves the sprite tree but is not destroyed.
    EXPECT_EQ(map->parent(), nullptr);
    EXPECT_EQ(round->parent(), dm->layersSprite.get());
    lm.showLayer(totem);  // the round does not keep itself
    EXPECT_EQ(round->destroyed, 1);
    // Only the map is stacked: the round was destroyed and the totem is the current layer.
    EXPECT_EQ(lm.layersStack().size(), 1u);

    // Input is switched off by hand so that the check below proves that going back switches it on
    // again.
    map->setInteractionEnabled(false);
    lm.showPreviousLayer();
    EXPECT_EQ(lm.currentLayer(), map);
    EXPECT_TRUE(map->interaction);
    EXPECT_TRUE(j.has("map.restored"));
    EXPECT_EQ(totem->destroyed, 1);
    // Three calls of showLayer and one return to the map make four.
    EXPECT_EQ(j.count("posted layerShown"), 4);

    lm.showPreviousLayer();  // nothing stacked: the current layer stays
    EXPECT_EQ(lm.currentLayer(), map);
    EXPECT_EQ(map->destroyed, 0);
    // A null layer is ignored and does not clear the screen.
    lm.showLayer(nullptr);
    EXPECT_EQ(lm.currentLayer(), map);
}

// With a and b shown, a is found in the stack. Once c is current it wins over a. When d takes
// over, a and c are both stacked and the older one, a, is found.
TEST_F(LayerManagerTest, FindsStoredLayersByClassCurrentFirstThenOldest) {
    auto a = std::make_shared<OtherLayer>("a", j);
    auto b = layer("b");
    auto c = std::make_shared<OtherLayer>("c", j);
    lm.showLayer(a);
    lm.showLayer(b);
    EXPECT_EQ(lm.getStoredLayerByClass<OtherLayer>(), a);
    lm.showLayer(c);
    EXPECT_EQ(lm.getStoredLayerByClass<OtherLayer>(), c);
    EXPECT_EQ(lm.getStoredLayerByClass<FakeLayer>(), c);  // derived classes match
    lm.showLayer(layer("d"));
    EXPECT_EQ(lm.getStoredLayerByClass<OtherLayer>(), a);
}

TEST_F(LayerManagerTest, QueuedDialogsOpenOneAfterAnotherPriorityFirst) {
    auto map = layer("map");
    lm.showLayer(map);
    auto first = dialog("first");
    lm.showDialog(first);
    // An open dialog locks the layer beneath it.
    EXPECT_FALSE(map->interaction);
    lm.showDialog(dialog("o1"));
    lm.showDialog(dialog("o2"));
    // Each priority dialog goes to the front of the queue, so p2 lands before p1 and both before
    // o1 and o2.
    lm.showDialog(dialog("p1"), true);
    lm.showDialog(dialog("p2"), true);
    EXPECT_EQ(openNames(), std::vector<std::string>{"first"});
    EXPECT_EQ(lm.queuedDialogCount(), 4u);

    std::vector<std::string> order;
    // Closing one dialog opens the next within the same call. The layer therefore stays locked and
    // dialogsHidden stays unposted until the fifth close, when the queue is empty.
    for (int i = 0; i < 5; ++i) {
        order.push_back(openNames().at(0));
        EXPECT_FALSE(map->interaction);
        EXPECT_FALSE(j.has("posted dialogsHidden"));
        lm.hideDialog(false);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"first", "p2", "p1", "o1", "o2"}));
    EXPECT_TRUE(map->interaction);
    EXPECT_EQ(j.count("map.dialogHided"), 1);
    EXPECT_EQ(j.count("posted dialogsHidden"), 1);
    EXPECT_EQ(first->destroyed, 1);
    EXPECT_EQ(first->parent(), nullptr);
}

TEST_F(LayerManagerTest, DialogOverAnotherLocksTheOneBelowUntilItCloses) {
    auto map = layer("map");
    lm.showLayer(map);
    auto below = dialog("below");
    auto above = dialog("above");
    lm.showDialog(below);
    // The third argument opens the dialog on top at once instead of queueing it.
    lm.showDialog(above, false, true);
    EXPECT_EQ(openNames(), (std::vector<std::string>{"below", "above"}));
    EXPECT_FALSE(below->interaction);
    // Index 0 is the lower dialog, so index 1 draws this one over it.
    EXPECT_EQ(dm->dialogsSprite->getChildIndex(above.get()), 1);
    lm.hideDialog(false);
    EXPECT_TRUE(below->interaction);
    // Closing the upper dialog hands input back to the lower one, not yet to the layer.
    EXPECT_FALSE(map->interaction);
    lm.hideDialog(false);
    // The layer is told of each dialog that opens, but of the hiding only once, when the last has
    // closed.
    EXPECT_EQ(j.count("map.dialogShown"), 2);
    EXPECT_EQ(j.count("map.dialogHided"), 1);
    EXPECT_TRUE(map->interaction);
}

TEST_F(LayerManagerTest, AnimatedCloseKeepsTheDialogCurrentUntilItsHideEnds) {
    lm.showLayer(layer("map"));
    auto closing = dialog("closing");
    lm.showDialog(closing);

    // Looks up the current dialog from inside the notification, since a check made after post
    // returns could not show what the manager reported at that moment.
    struct Probe : NotificationObserver {
        LayerManager* lm = nullptr;
        std::shared_ptr<IDialog> currentWhileHiding;
        NotificationHandler notificationHandler(std::string_view) override {
            return [this](const std::any&) { currentWhileHiding = lm->currentDialog(); };
        }
    } probe;
    probe.lm = &lm;
    NotificationCenter::addObserver(LayerManagerNotifications::DIALOGS_HIDING, probe, "x");
    NotificationCenter::post(LayerManagerNotifications::CLOSE_DIALOG_CLICKED);
    // The probe is a local object, so it has to be unregistered before the test ends.
    NotificationCenter::removeObserverForAllNotifications(&probe);
    EXPECT_EQ(probe.currentWhileHiding, closing);

    auto waiting = dialog("waiting");
    lm.showDialog(waiting);  // during the fade: waits
    EXPECT_EQ(openNames(), std::vector<std::string>{"closing"});
    lm.hideDialog();  // a second close during the fade applies to the same dialog
    // One call came from the posted close request and one from hideDialog.
    EXPECT_EQ(j.count("closing.actionOnClose"), 2);
    // The manager's removal step runs before the dialog's other handlers.
    bool removedFirst = false;
    // The handler notes whether the dialog was already destroyed when its own turn came. It can
    // read this because destroy on the fake only counts.
    closing->addHiddenHandler(makeHiddenHandler([&](IDialog&) { removedFirst = closing->destroyed == 1; }));
    closing->finishHide();
    EXPECT_TRUE(removedFirst);
    EXPECT_EQ(closing->destroyed, 1);
    EXPECT_EQ(openNames(), std::vector<std::string>{"waiting"});
    EXPECT_TRUE(j.has("posted dialogShown waiting"));
}

// Dialogs still open or queued are worked off before the new layer appears. The expected order is:
// last dialog destroyed, dialogsHidden posted, waiting action run, old layer stacked, layerShown
// posted.
TEST_F(LayerManagerTest, ShowLayerFlushesEveryDialogBeforeTheLayerChanges) {
    auto map = layer("map");
    lm.showLayer(map);
    lm.showDialog(dialog("a"));
    lm.showDialog(dialog("b"), false, true);
    lm.showDialog(dialog("queued"));
    lm.addAfterDialogsAction([&] { j.add("after"); });
    lm.showLayer(layer("round"));

    EXPECT_TRUE(lm.currentDialogs().empty());
    // The queued dialog is not dropped: it is shown and then closed in its turn.
    EXPECT_TRUE(j.has("posted dialogShown queued"));
    EXPECT_EQ(j.count("posted dialogsHidden"), 1);
    const int hidden = j.indexOf("posted dialogsHidden");
    EXPECT_LT(j.indexOf("queued.destroyed"), hidden);
    EXPECT_LT(hidden, j.indexOf("after"));
    EXPECT_LT(j.indexOf("after"), j.indexOf("map.movedToStack"));
    // The stacking may not be the last line, which leaves room for the layerShown line checked
    // next.
    EXPECT_LT(j.indexOf("map.movedToStack"), static_cast<int>(j.lines.size()) - 1);
    EXPECT_EQ(j.lines.back(), "posted layerShown");
}

TEST_F(LayerManagerTest, AfterDialogsActionsRunOncePerAllClosedMoment) {
    lm.showLayer(layer("map"));
    int runs = 0;
    // The action adds itself again while it runs. If new actions joined the pass in progress it
    // would never end, so a count of one per pass shows that they wait for the next time all
    // dialogs close. The lambda refers to chain itself, which must stay alive while the action can
    // run.
    std::function<void()> chain = [&] {
        ++runs;
        lm.addAfterDialogsAction(chain);
    };
    NotificationCenter::post(LayerManagerNotifications::AFTER_DIALOGS_ACTION, chain);
    EXPECT_EQ(runs, 0);  // no dialog was open: it waits for one to be shown and closed
    lm.showDialog(dialog("a"));
    lm.showDialog(dialog("b"));
    lm.hideDialog(false);
    // The first close opens the queued b, so the dialogs are not all closed yet.
    EXPECT_EQ(runs, 0);
    lm.hideDialog(false);
    EXPECT_EQ(runs, 1);
    lm.showDialog(dialog("c"));
    lm.hideDialog(false);
    // Dialog c closes alone, which gives the action added during the first run its turn.
    EXPECT_EQ(runs, 2);
}

TEST_F(LayerManagerTest, StopAllDropsTheQueueAndIgnoresLaterRequests) {
    auto map = layer("map");
    lm.showLayer(map);
    auto open = dialog("open");
    auto queued = dialog("queued");
    lm.showDialog(open);
    lm.showDialog(queued);
    auto reload = dialog("reload");
    lm.stopAllAndShowDialog(reload);
    EXPECT_EQ(open->destroyed, 1);
    EXPECT_FALSE(j.has("queued.show"));
    // A dialog dropped from the queue is neither shown nor destroyed, unlike the open one, which
    // is closed and destroyed.
    EXPECT_EQ(queued->destroyed, 0);
    EXPECT_EQ(openNames(), std::vector<std::string>{"reload"});

    // After the stop an ordinary request is neither opened nor queued in a way that shows.
    lm.showDialog(dialog("later"));
    EXPECT_EQ(openNames(), std::vector<std::string>{"reload"});
    // A second fault still shows its dialog: the screen is never left without one.
    auto second = dialog("second stop");
    lm.stopAllAndShowDialog(second);
    EXPECT_EQ(reload->destroyed, 1);
    EXPECT_EQ(openNames(), std::vector<std::string>{"second stop"});
    EXPECT_EQ(lm.dialogInQueueByClass<FakeDialog>(), second);
    lm.showDialog(dialog("still later"));
    EXPECT_EQ(openNames(), std::vector<std::string>{"second stop"});

    // Clears the earlier lines so that the check below can only be met by this last close.
    j.lines.clear();
    lm.hideDialog(false);
    // Closing still works after a stop and gives the layer its input back.
    EXPECT_TRUE(map->interaction);
    EXPECT_TRUE(j.has("posted dialogsHidden"));
}

TEST_F(LayerManagerTest, FindsDialogsByClassOpenFirstThenQueued) {
    lm.showLayer(layer("map"));
    lm.showDialog(dialog("plain"));
    auto special = std::make_shared<SpecialDialog>("special", j);
    lm.showDialog(special);
    EXPECT_EQ(lm.dialogInQueueByClass<SpecialDialog>(), special);
    // The queued special dialog also counts as a FakeDialog, but the open one is found first.
    EXPECT_EQ(std::dynamic_pointer_cast<FakeDialog>(lm.dialogInQueueByClass<FakeDialog>())->name(), "plain");
}

TEST_F(LayerManagerTest, IgnoresADialogAskedForTwiceAndANullOne) {
    lm.showLayer(layer("map"));
    auto d = dialog("d");
    auto other = dialog("other");
    lm.showDialog(d);
    lm.showDialog(other);
    lm.showDialog(d);
    // Asking again with priority neither adds a second entry nor opens the dialog early.
    lm.showDialog(other, true);
    lm.showDialog(nullptr);
    // Only "other" waits: d is already open, and the null request adds nothing.
    EXPECT_EQ(lm.queuedDialogCount(), 1u);
    EXPECT_EQ(j.count("d.show"), 1);
    lm.hideDialog(false);
    lm.hideDialog(false);
    EXPECT_TRUE(lm.currentDialogs().empty());
    EXPECT_EQ(j.count("other.show"), 1);
}

TEST_F(LayerManagerTest, KeepsADialogThatAsksNotToBeDestroyed) {
    lm.showLayer(layer("map"));
    auto kept = dialog("kept");
    kept->destroyOnClose_ = false;
    lm.showDialog(kept);
    lm.hideDialog(false);
    EXPECT_EQ(kept->destroyed, 0);
    // It is taken off the display although it is not destroyed.
    EXPECT_EQ(kept->parent(), nullptr);
    lm.showDialog(kept);  // and it can be shown again
    EXPECT_EQ(j.count("kept.show"), 2);
}

// A dialog shown this way is missing from currentDialogs, yet it hangs under the same sprite and
// locks the dialog beneath it.
TEST_F(LayerManagerTest, DialogAboveAnotherStaysOutOfTheStack) {
    lm.showLayer(layer("map"));
    auto below = dialog("below");
    lm.showDialog(below);
    auto tip = dialog("tip");
    lm.showDialogAboveAnotherDialog(tip);
    EXPECT_EQ(openNames(), std::vector<std::string>{"below"});
    EXPECT_FALSE(below->interaction);
    EXPECT_EQ(tip->parent(), dm->dialogsSprite.get());
    // The end of the tip's own hiding is what unlocks the dialog below, with no call to the
    // manager.
    tip->finishHide();
    EXPECT_TRUE(below->interaction);
    // The manager's handler has to be gone afterwards, or it would run again at the next hide.
    EXPECT_TRUE(tip->handlers.empty());
}

TEST_F(LayerManagerTest, RecalcSizeResizesOpenDialogsAndRaisesTheTop) {
    lm.showLayer(layer("map"));
    auto a = dialog("a");
    auto b = dialog("b");
    lm.showDialog(a);
    lm.showDialog(b, false, true);
    // Puts the top dialog below the other by hand, so that recalcSize has an order to restore.
    dm->dialogsSprite->setChildIndex(b.get(), 0);
    lm.recalcSize();
    EXPECT_TRUE(j.has("a.resize"));
    EXPECT_TRUE(j.has("b.resize"));
    EXPECT_EQ(dm->dialogsSprite->getChildIndex(b.get()), 1);
    // The fake sets this area in show alone, so the check is about the area given at opening, not
    // at the resize.
    EXPECT_FLOAT_EQ(b->shownArea.width, 870);
}

TEST_F(LayerManagerTest, HidesADialogByReferenceWhereverItStands) {
    lm.showLayer(layer("map"));
    auto bottom = dialog("bottom");
    auto top = dialog("top");
    auto queued = dialog("queued");
    lm.showDialog(bottom);
    lm.showDialog(top, false, true);
    lm.showDialog(queued);

    // The one below the top goes; the top stays and keeps its input.
    lm.hideDialog(*bottom, false);
    EXPECT_EQ(bottom->destroyed, 1);
    EXPECT_EQ(openNames(), std::vector<std::string>{"top"});
    EXPECT_TRUE(top->interaction);

    // A queued one leaves the queue without being shown.
    lm.hideDialog(*queued);
    // Closing by reference destroys a dialog that was never shown.
    EXPECT_EQ(queued->destroyed, 1);
    EXPECT_FALSE(j.has("queued.show"));
    EXPECT_EQ(lm.queuedDialogCount(), 0u);

    // An animated close removes it once its hiding has ended.
    lm.hideDialog(*top, true);
    EXPECT_TRUE(j.has("top.actionOnClose"));
    // The close has begun but the dialog still counts as open until finishHide runs its handlers.
    EXPECT_EQ(openNames(), std::vector<std::string>{"top"});
    top->finishHide();
    EXPECT_TRUE(openNames().empty());
    lm.hideDialog(*top);  // no longer known: nothing happens
    // The count stays at one, so the repeated close did not destroy it again.
    EXPECT_EQ(top->destroyed, 1);
}
