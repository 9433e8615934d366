// The prompts between the player and the shop: the more-lives prompt with the
// refill price by the lives missing and its own closing once the lives are
// full, and the booster offer that closes itself before it calls back.
#include <gtest/gtest.h>

#include "support/ArtParts.h"

#include "DialogFixtures.h"
#include "dialogs/utils/ClipHelpers.h"
#include "configuration/Constants.h"
#include "configuration/PricesStorage.h"
#include "dialogs/alert/AlertDialog.h"
#include "core/notifications/NotificationCenter.h"
#include "dialogs/market/BuyBoosterDialog.h"
#include "dialogs/market/InfiniteLivesDialog.h"
#include "dialogs/market/MoreCoinsDialogController.h"
#include "dialogs/market/MoreLivesDialog.h"
#include "player/LivesController.h"
#include "runtime/Timers.h"

using namespace game;
using namespace dialogtest;

namespace {

class PurchasePromptsTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // With ten lives as the maximum and three prices in the list, the expected amounts in the
        // tests below can be worked out by hand.
        Constants::init({{"max_lives_count", 10}});
        PricesStorage::init({{"refill_lives", {10, 20, 30}}});
    }
    // The fixture's own lives and timers are destroyed before lm, which belongs to the base class.
    // A prompt still held by lm would then outlive the objects it refers to, so the dialogs are
    // emptied out first.
    void TearDown() override {
        // The prompts go before the lives and the timers they read.
        while (lm.currentDialog()) lm.hideDialog(false);
        Constants::reset();
        PricesStorage::reset();
    }
    void setLives(int count, bool refillFree = false) {
        lives.update({{"count", count}, {"nextTime", 65000}, {"refillFree", refillFree}});
    }
    // The words "no button" stand in for a price when the button has no clip, so a failed
    // comparison says what was missing.
    std::string buyPrice(MoreLivesDialog& dialog) {
        auto* content = dynamic_cast<anim::MovieClip*>(dialog.buyButton()->content());
        return content ? art::text(content, "price").text() : "no button";
    }
    // Must be declared before lives, whose initialiser takes its address.
    runtime::Timers timers{clock};
    LivesController lives{[] {}, clock, &timers};
};

}  // namespace

TEST_F(PurchasePromptsTest, TheRefillCostsThePriceListEntryForTheLivesMissingAndTheLastEntryBeyondIt) {
    // Lives missing are 10 minus the lives left, and the price is the entry at missing - 1, held
    // at the last one: 9 lives lack 1 and cost 10, 3 lives lack 7 and still cost 30.
    const struct {
        int lives;
        const char* price;
        const char* missing;
    } cases[] = {{9, "10", "+1"}, {8, "20", "+2"}, {7, "30", "+3"}, {3, "30", "+7"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lives);
        setLives(c.lives);
        auto dialog = std::make_shared<MoreLivesDialog>(lives, [] {}, [] {}, true, &timers);
        lm.showDialog(dialog);
        advance(1);
        EXPECT_EQ(buyPrice(*dialog), c.price);
        EXPECT_EQ(childText(dialog->view(), "buy_lives.count")->text(), c.missing);
        EXPECT_EQ(dialog->hint(), nullptr) << "a paid refill has no hint";
        dialog->hide(false);
        lm.hideDialog(false);
        advance(1);
    }
}

TEST_F(PurchasePromptsTest, TheNextLifeCountsDownAndAFreeRefillSaysSoWithTheHint) {
    setLives(4, true);
    auto dialog = std::make_shared<MoreLivesDialog>(lives, [] {}, [] {}, true, &timers);
    lm.showDialog(dialog);
    advance(1);
    // With 6 lives missing a paid refill would cost 30; the free flag replaces the price
    // altogether.
    EXPECT_EQ(buyPrice(*dialog), loc("free_lives"));
    ASSERT_NE(dialog->hint(), nullptr);
    EXPECT_TRUE(dialog->hint()->visible());
    const std::string before = childText(dialog->view(), "bonus.time")->text();
    advance(2.2);
    // The countdown hangs on these timers, which are run by hand once the time has moved.
    timers.update();
    EXPECT_NE(childText(dialog->view(), "bonus.time")->text(), before) << "the countdown moves on";
    EXPECT_EQ(childText(dialog->view(), "bonus.time")->text().size(), 5u) << "minutes and seconds";
}

TEST_F(PurchasePromptsTest, FullLivesCloseTheMoreLivesPromptAndNoOtherDialog) {
    setLives(2);
    auto alert = std::make_shared<AlertDialog>("title", "text");
    auto dialog = std::make_shared<MoreLivesDialog>(lives, [] {}, [] {}, true, &timers);
    lm.showDialog(dialog);
    advance(1);
    lm.showDialog(alert, false, true);
    advance(1);
    ASSERT_EQ(lm.currentDialog(), alert);
    // The refill comes while the alert lies on top: only the prompt goes.
    setLives(10);
    advance(1);
    EXPECT_EQ(lm.currentDialog(), alert);
    EXPECT_EQ(lm.currentDialogs().size(), 1u);
    EXPECT_FALSE(lm.isDialogOpenOrQueued(dialog.get()));
}

TEST_F(PurchasePromptsTest, TheRefillButtonClosesThePromptAndAsksForTheRefillOnce) {
    // The refill callback just counts and the lives stay at 0, so it is the button that closes the
    // prompt, not the lives becoming full.
    setLives(0);
    int refills = 0;
    auto dialog = std::make_shared<MoreLivesDialog>(lives, [&] { ++refills; }, [] {}, true, &timers);
    lm.showDialog(dialog);
    advance(1);
    tap(dialog->buyButton()->target().get());
    advance(1);
    EXPECT_EQ(refills, 1);
    EXPECT_EQ(lm.currentDialog(), nullptr);
}

TEST_F(PurchasePromptsTest, TheBoosterOfferShowsItsPriceAndBuyClosesItAndCallsBackOnce) {
    // Replaces the price list from SetUp for this test.
    PricesStorage::init({{"booster", 1500}});
    std::shared_ptr<Booster> bought;
    int calls = 0;
    auto dialog = std::make_shared<BuyBoosterDialog>(std::make_shared<MagicEyeBooster>(),
                                                     [&](const std::shared_ptr<Booster>& b) {
                                                         bought = b;
                                                         ++calls;
                                                     });
    lm.showDialog(dialog);
    advance(1);
    auto* content = dynamic_cast<anim::MovieClip*>(dialog->buyButton()->content());
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(art::text(content, "label").text(), "1 500");
    EXPECT_EQ(childText(dialog->content(), "message")->text(), loc("booster_desc_MagicEye"));
    tap(dialog->buyButton()->target().get());
    // The second tap follows with no time between, while the dialog is only beginning to close,
    // and must not buy again.
    tap(dialog->buyButton()->target().get());
    advance(1);
    ASSERT_NE(bought, nullptr);
    EXPECT_EQ(bought->id(), MagicEyeBooster::NAME);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(lm.currentDialog(), nullptr);
}

namespace {

// The timed game bonus as the test sets it.
class FakeBonus : public IGameBonusSource {
public:
    void fetchGameBonusSize(std::function<void(uint32_t)> callback) override { callback(amount); }
    // The flag is cleared before the notification goes out, so a listener that asks the source
    // sees the same state as the message. The callback comes last and gets twice the amount, 300,
    // so that it can be told from the 150 of the fetch.
    void claimGameBonus(std::function<void(uint32_t)> callback) override {
        ++claims;
        available = false;
        NotificationCenter::post(MainLayerNotifications::GAME_BONUS_AVAILABLE, false);
        callback(amount * 2);
    }
    bool gameBonusAvailable() const override { return available; }
    int64_t gameBonusTimeLeft() const override { return timeLeft; }
    uint32_t amount = 150;
    bool available = false;
    int64_t timeLeft = 125500;
    int claims = 0;
};

}  // namespace

TEST_F(PurchasePromptsTest, TheMoreCoinsPromptCountsDownToTheGameBonusAndClaimsItOnceAvailable) {
    FakeBonus bonus;
    MoreCoinsDialogController controller(bonus, &timers, false, 3000);
    auto dialog = controller.dialog();
    // A repeated call returns the prompt already made, so its callers never put two of them on the
    // screen.
    EXPECT_EQ(controller.dialog(), dialog) << "one prompt at a time";
    lm.showDialog(dialog);
    advance(1);
    anim::MovieClip* box = dialog->view()->clip("bonus");
    // 125500 milliseconds are 2 minutes and 5.5 seconds, and the half second is dropped.
    EXPECT_EQ(childText(box, "time")->text(), "02:05");
    EXPECT_FALSE(dialog->claimButton()->visible());
    EXPECT_EQ(childText(dialog->view(), "social_bonus_coins.count")->text(), "3 000+");
    bonus.timeLeft = 60000;
    // The prompt takes the time left from the source on a timer, so the changed value needs a
    // timer pass to appear.
    clock.advance(200);
    timers.update();
    EXPECT_EQ(childText(box, "time")->text(), "01:00");
    // The bonus becomes available while the prompt is open.
    bonus.available = true;
    NotificationCenter::post(MainLayerNotifications::GAME_BONUS_AVAILABLE, true);
    EXPECT_TRUE(dialog->claimButton()->visible());
    EXPECT_TRUE(art::part(box, "notification").visible());
    EXPECT_EQ(childText(box, "time")->text(), "");
    tap(dialog->claimButton()->target().get());
    EXPECT_EQ(bonus.claims, 1);
    EXPECT_FALSE(dialog->claimButton()->visible()) << "the next bonus's wait runs";
    auto* label = dynamic_cast<anim::MovieClip*>(dialog->claimButton()->content());
    // The label holds the number passed to the claim callback, 150 * 2, not the amount fetched at
    // the start.
    EXPECT_EQ(art::text(label, "label").text(), "300");
    dialog->hide(false);
    lm.hideDialog(false);
    advance(1);
    // Once the prompt has gone the controller must let go of it, or it would go on handing out a
    // closed dialog.
    EXPECT_EQ(controller.current(), nullptr);
}

TEST_F(PurchasePromptsTest, TheInfiniteLivesDialogTellsTheHoursAndOnlyItsButtonClosesIt) {
    auto dialog = std::make_shared<InfiniteLivesDialog>(24, 86000);
    lm.showDialog(dialog);
    advance(1);
    const std::string message = childText(dialog->content(), "message")->text();
    // The word for hours is chosen by locNum to agree with 24, so the number and the word are
    // looked for together.
    EXPECT_NE(message.find("24 " + locNum(24, "hours_num_")), std::string::npos) << message;
    // 86000 seconds are 23 hours (82800), 53 minutes (3180) and 20 seconds. The 24 in the message
    // is the length given, not the time left.
    EXPECT_EQ(childText(dialog->content(), "time")->text(), "23:53:20");
    pressBack();
    advance(1);
    EXPECT_EQ(lm.currentDialog(), dialog);
    tap(dialog->continueButton()->target().get());
    advance(1);
    EXPECT_EQ(lm.currentDialog(), nullptr);
}
