// The start-up queue: capacity, the force rules and one dialog at a time.
#include <gtest/gtest.h>

#include "DialogFixtures.h"
#include "dialogs/startup/StartupDialogsController.h"
#include "screen/layers/DialogArt.h"

using namespace game;
using namespace dialogtest;

namespace {

// A provider with fixed answers. It journals each creation and keeps the dialog it made, so a test
// can tell "not built yet" (dialog is null) from "built", and can later close that very dialog.
class Source : public IStartupDialogProvider {
public:
    Source(std::string name, bool need, bool forced, layertest::Journal& j) : name(std::move(name)), need(need), forced(forced), j(j) {}
    bool isNeedToShowStartupDialog() override { return need; }
    std::shared_ptr<IDialog> createStartupDialog() override {
        // The journal entry is written before the dialog exists, so its absence proves that the
        // queue never asked for this dialog.
        j.add("create " + name);
        dialog = std::make_shared<layertest::FakeDialog>(name, j);
        return dialog;
    }
    bool force() const override { return forced; }
    std::vector<std::string> startupDialogArt() const override { return art; }
    std::string name;
    // Empty unless a test fills it. The last test uses this to tell a dialog that waits for art
    // from one that does not.
    std::vector<std::string> art;
    bool need, forced;
    layertest::Journal& j;
    std::shared_ptr<layertest::FakeDialog> dialog;
};

class StartupQueueTest : public DialogTest {
protected:
    std::shared_ptr<Source> source(const std::string& name, bool need, bool forced = false) {
        return std::make_shared<Source>(name, need, forced, journal);
    }
    std::vector<std::string> names(const StartupDialogsController& c) const {
        std::vector<std::string> out;
        // The cast is unchecked and the result is used at once, so each queued provider must be a
        // Source. A null entry in the queue would break here too.
        for (const auto& p : c.queued()) out.push_back(std::static_pointer_cast<Source>(p)->name);
        return out;
    }
};

}  // namespace

// Each row offers its sources in order to a fresh controller and compares the queue that is left.
// Order matters in the comparison as well as membership.
TEST_F(StartupQueueTest, CapacityAndForceRulesDecideWhoIsQueued) {
    struct Offer {
        const char* name;
        bool need, forced;
    };
    struct Case {
        const char* what;
        std::vector<Offer> offers;
        std::vector<std::string> queued;
    };
    // In the first row 1, 2 and 3 fill the three places. The forced 4 and 5 then take room from
    // the ordinary 1 and 2, and the ordinary 6 and 7 find no place, which leaves 3, 4, 5. In the
    // all-forced row there is no ordinary entry to give way, so d becomes a fourth entry and e is
    // turned down.
    const Case cases[] = {
        {"the start-up run with 1..5 qualifying",
         {{"1", true, false}, {"2", true, false}, {"3", true, false}, {"4", true, true}, {"5", true, true},
          {"6", true, false}, {"7", true, false}},
         {"3", "4", "5"}},
        {"four ordinary: the first three", {{"a", true, false}, {"b", true, false}, {"c", true, false}, {"d", true, false}}, {"a", "b", "c"}},
        {"not needing is never taken", {{"a", false, false}, {"f", false, true}, {"b", true, false}}, {"b"}},
        {"all forced: one more, then no more",
         {{"a", true, true}, {"b", true, true}, {"c", true, true}, {"d", true, true}, {"e", true, true}},
         {"a", "b", "c", "d"}},
        {"a forced source that does not need to show takes nothing",
         {{"a", true, false}, {"b", true, false}, {"c", true, false}, {"f", false, true}},
         {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        auto controller = std::make_shared<StartupDialogsController>(lm);
        for (const Offer& o : c.offers) controller->addProvider(source(o.name, o.need, o.forced));
        // A null provider must be ignored, whether the queue is full or, as in the row that ends
        // with only b, still has room.
        controller->addProvider(nullptr);
        EXPECT_EQ(names(*controller), c.queued) << c.what;
    }
}

TEST_F(StartupQueueTest, ShowsOneDialogAtATimeAfterOthersHaveClosedThenCompletes) {
    auto controller = std::make_shared<StartupDialogsController>(lm);
    int completed = 0;
    controller->onCompleteHandler = [&] { ++completed; };
    auto a = source("a", true), b = source("b", true);
    controller->addProvider(a);
    controller->addProvider(b);
    // The random offer: only sources that need to show are drawn from.
    runtime::SeededRandom seeded(7);
    // The controller gets a plain pointer to the generator, so the generator is declared first and
    // outlives it. The seed does not affect the outcome here, because only one of the three
    // candidates can be drawn.
    auto chooser = std::make_shared<StartupDialogsController>(lm, 3, &seeded);
    chooser->addRandomProvider({source("x", false), source("y", true), source("z", false)});
    EXPECT_EQ(names(*chooser), std::vector<std::string>{"y"});
    // With no candidate that needs to show, the draw adds nothing and y stays queued.
    chooser->addRandomProvider({source("p", false)});
    EXPECT_EQ(names(*chooser).size(), 1u);

    // Another part's dialog is open: nothing is taken until it has closed.
    auto other = std::make_shared<layertest::FakeDialog>("other", journal);
    lm.showDialog(other);
    controller->show();
    EXPECT_FALSE(journal.has("create a"));
    // Closing the other dialog is what moves the queue on. No time is advanced in between, so a
    // must be built and shown within this call.
    lm.hideDialog(*other, false);
    ASSERT_TRUE(a->dialog);
    EXPECT_EQ(lm.currentDialog(), a->dialog);
    EXPECT_FALSE(journal.has("create b"));

    // The same step again: closing a brings b. Completion must wait until b has closed too, hence
    // the zero count just before that.
    lm.hideDialog(*a->dialog, false);
    ASSERT_TRUE(b->dialog);
    EXPECT_EQ(lm.currentDialog(), b->dialog);
    EXPECT_EQ(completed, 0);
    lm.hideDialog(*b->dialog, false);
    EXPECT_EQ(completed, 1);

    // Nothing queued: completes at once.
    auto empty = std::make_shared<StartupDialogsController>(lm);
    int done = 0;
    empty->onCompleteHandler = [&] { ++done; };
    empty->show();
    EXPECT_EQ(done, 1);
}

// A source whose dialog is drawn from art not in memory yet (a web page fetches
// it): its dialog is not built until the art has come, then it shows, and the
// queue goes on as before.
TEST_F(StartupQueueTest, ADialogWhoseArtIsOnItsWayIsBuiltOnceItHasCome) {
    std::vector<std::pair<std::vector<std::string>, std::function<void()>>> fetches;
    // The loader set below is shared by the whole program and refers to this test's fetches. The
    // destructor removes it even when an ASSERT leaves the test early, and since reset is declared
    // after fetches, it runs while fetches still exists.
    struct LoaderReset {
        ~LoaderReset() { DialogArt::setLoader(nullptr); }
    } reset;
    DialogArt::setLoader([&](const std::vector<std::string>& groups, std::function<void()> ready) {
        // A request with nothing to fetch is answered at once, so the plain dialog never shows up
        // in fetches. Other requests are held until the test calls their ready function.
        if (groups.empty()) return ready();
        fetches.emplace_back(groups, std::move(ready));
    });
    auto controller = std::make_shared<StartupDialogsController>(lm);
    int completed = 0;
    controller->onCompleteHandler = [&] { ++completed; };
    auto sale = source("sale", true), plain = source("plain", true);
    sale->art = {DialogArt::SALES};
    controller->addProvider(sale);
    controller->addProvider(plain);
    controller->show();
    ASSERT_EQ(fetches.size(), 1u);
    EXPECT_EQ(fetches[0].first, std::vector<std::string>{DialogArt::SALES});
    EXPECT_FALSE(journal.has("create sale")) << "built before its art came";
    EXPECT_EQ(lm.currentDialog(), nullptr);

    // Plays the arrival of the art. Building and showing the sale dialog must follow directly from
    // this call.
    fetches[0].second();
    ASSERT_TRUE(sale->dialog);
    EXPECT_EQ(lm.currentDialog(), sale->dialog);
    EXPECT_FALSE(journal.has("create plain"));
    lm.hideDialog(*sale->dialog, false);
    ASSERT_TRUE(plain->dialog);
    EXPECT_EQ(lm.currentDialog(), plain->dialog);
    lm.hideDialog(*plain->dialog, false);
    EXPECT_EQ(completed, 1);
}
