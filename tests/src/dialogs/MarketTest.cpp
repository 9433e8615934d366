// The coin shop: the packs it shows (fewest coins first, six at most, the
// running sale's list while it runs), what a slot writes, a tap on a pack as a
// store payment, the sound once the server confirmed it, and where the shop
// stands among the open dialogs.
#include <gtest/gtest.h>

#include "support/ArtParts.h"

#include <any>

#include "DialogFixtures.h"
#include "dialogs/utils/ClipHelpers.h"
#include "core/notifications/NotificationCenter.h"
#include "dialogs/market/MarketController.h"
#include "dialogs/market/MarketTexts.h"
#include "dialogs/market/PurchaseCompleteDialog.h"
#include "dialogs/alert/AlertDialog.h"
#include "support/Payments.h"

using namespace game;
using namespace dialogtest;

namespace {

// Builds a product the way a catalogue record would, through Product::fromRecord, so a test pack
// passes the same parsing. The defaults give one price in USD and a coin count; extra adds or
// replaces top-level keys of the record.
Product pack(const std::string& id, uint32_t coins, double price = 0.99, runtime::Json extra = runtime::Json::object()) {
    runtime::Json record{{"id", id}, {"code", "com.vemoro.velkaro." + id},
                         {"price", {{"value", price}, {"currency", "USD"}}}, {"pack", {{"coins", coins}}}};
    // Assignment replaces a whole key and merges nothing inside it. An extra of {"pack", {"coins":
    // 0, "infinite_hours": 24}} throws away the pack object made from the coins argument, so it
    // has to state its own coins again.
    for (auto& [k, v] : extra.items()) record[k] = v;
    std::string error;
    auto product = Product::fromRecord(record, error);
    // A refused record ends the test with the parser's own message, instead of reading a product
    // that is not there.
    if (!product) throw std::runtime_error(error);
    return *product;
}

// Collects the payments posted under SHOW_PAYMENT during its lifetime, so it must exist before the
// tap under test. The handler it gives out captures this, which is why the destructor has to take
// the observer off the notification center.
class PaymentsSeen : public NotificationObserver {
public:
    PaymentsSeen() { NotificationCenter::addObserver(LayerManagerNotifications::SHOW_PAYMENT, *this, "shown"); }
    ~PaymentsSeen() override { NotificationCenter::removeObserverForAllNotifications(this); }
    NotificationHandler notificationHandler(std::string_view) override {
        // The cast asks for exactly PaymentDescriptionPtr; a notification carrying another type
        // throws std::bad_any_cast and so fails the test.
        return [this](const std::any& data) { seen.push_back(std::any_cast<PaymentDescriptionPtr>(data)); };
    }
    std::vector<PaymentDescriptionPtr> seen;
};

// A sale that runs, with its own packs for some pages.
class FakeSale : public IMarketSale {
public:
    bool active = true;
    // Keyed by page name. A page not in the map answers nullopt, "no list of mine", which differs
    // from an empty list. The lookup ignores active, so a stopped sale still offers its lists and
    // the controller itself has to ask isActive.
    std::map<std::string, std::vector<std::string>> pages;
    bool isActive() const override { return active; }
    std::optional<std::vector<std::string>> getMarketProducts(const std::string& page) const override {
        auto found = pages.find(page);
        if (found == pages.end()) return std::nullopt;
        return found->second;
    }
    std::shared_ptr<IDialog> createMarketDialog() override { return nullptr; }
    std::shared_ptr<IDialog> createSaleDialog() override { return nullptr; }
};

// The fixture stands in for the store, the server and the sound player. Its service callbacks
// capture this and read the fields when called, so a test can change paymentsWork, paymentOpen,
// over or catalogue in the middle and the same controller sees the new value.
class MarketTest : public DialogTest {
protected:
    MarketController::Services services() {
        MarketController::Services s;
        s.paymentsAvailable = [this](bool) { return paymentsWork; };
        s.paymentOpen = [this] { return paymentOpen; };
        // Answers at once, before the call returns, and with the whole catalogue whatever ids were
        // asked for. The ids are only recorded, so what the shop requests and what it shows are
        // checked separately.
        s.requestProducts = [this](const std::vector<std::string>& ids,
                                   std::function<void(const std::vector<Product>&)> answer) {
            asked.push_back(ids);
            answer(catalogue);
        };
        s.layers = &lm;
        s.overOpenDialogs = [this] { return over; };
        s.playSound = [this](const std::string& name) { sounds.push_back(name); };
        return s;
    }
    // Folds a slot without a clip and a slot with an invisible clip into the one word "hidden", so
    // a row of slots can be compared with a plain list of strings.
    std::string countIn(MarketDialog& dialog, int slot) {
        anim::MovieClip* clip = dialog.slots()[std::size_t(slot)]->clip();
        if (!clip || !clip->visible()) return "hidden";
        return art::text(clip, "count").text();
    }

    std::vector<Product> catalogue;
    // One entry for each product request, in the order they came, across all controllers built in
    // the same test.
    std::vector<std::vector<std::string>> asked;
    std::vector<std::string> sounds;
    bool paymentsWork = true, paymentOpen = false, over = false;
};

}  // namespace

TEST(MarketTexts, PricesHaveTwoDecimalsOnlyWithAFractionAndCountsAreGroupedInThrees) {
    const struct {
        double amount;
        const char* currency;
        const char* text;
    } prices[] = {{0.99, "USD", "0.99 USD"}, {1234, "USD", "1 234 USD"}, {1234.5, "USD", "1 234.50 USD"},
                  {5, "USD", "5 USD"},       {4.99, "EUR", "4.99 EUR"}, {1000000, "OK", "1 000 000 OK"}};
    // The fraction decides the decimals: 1234 gives "1 234" but 1234.5 gives "1 234.50". Grouping
    // runs from the right of the whole part, and the currency follows after a space.
    for (const auto& c : prices) EXPECT_EQ(markettext::priceText(ProductPrice(c.amount, c.currency)), c.text);
    EXPECT_EQ(markettext::groupedCount(3000), "3 000");
    EXPECT_EQ(markettext::groupedCount(999), "999");
    EXPECT_EQ(markettext::groupedCount(135000), "135 000");
    // A placeholder picks its value by index, so {0} may appear twice and takes "a" both times.
    EXPECT_EQ(markettext::fill("{0} of {1}, {0}", {"a", "b"}), "a of b, a");
}

TEST_F(MarketTest, TheShopShowsTheSixPacksWithTheFewestCoinsInOrderAndHidesEmptySlots) {
    // Seven packs, unsorted, for six slots. Sorted by coins they run 50, 100, 300, 500, 800, 2000,
    // 10000, so c10k is the one left out.
    catalogue = {pack("c500", 500), pack("c100", 100), pack("c300", 300), pack("c2000", 2000),
                 pack("c50", 50),   pack("c10k", 10000), pack("c800", 800)};
    MarketController market(services());
    // Only two ids are on the page, yet the stub answers with all seven packs: the order and the
    // limit of six are applied to the answer, not to the request.
    market.onConnectedToBackend({{"main", {"c500", "c100"}}}, nullptr);
    market.showDialog(MarketController::FROM_BUY_COINS);
    advance(1);
    auto dialog = market.dialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(lm.currentDialog(), dialog);
    EXPECT_EQ(asked, (std::vector<std::vector<std::string>>{{"c500", "c100"}}));
    const char* shown[] = {"50", "100", "300", "500", "800", "2 000"};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(countIn(*dialog, i), shown[i]) << "slot " << i;
    // A bigger heap of coins for each slot.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(dialog->slots()[std::size_t(i)]->clip()->clip("gold_icon")->currentFrame(), i + 1);

    // A shorter list leaves the other slots hidden.
    catalogue = {pack("c500", 500), pack("c100", 100), pack("c300", 300)};
    dialog->hide(false);
    advance(1);
    // The test still holds the old dialog here, so an empty result shows that the controller let
    // go of it by itself. Holding it also keeps its address from being reused, which makes the
    // comparison with the next shop meaningful.
    EXPECT_FALSE(market.dialog());
    market.showDialog(MarketController::FROM_BUY_COINS);
    advance(1);
    ASSERT_TRUE(market.dialog());
    EXPECT_NE(market.dialog(), dialog) << "a new shop with a fresh request";
    const char* shorter[] = {"100", "300", "500", "hidden", "hidden", "hidden"};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(countIn(*market.dialog(), i), shorter[i]) << "slot " << i;
}

TEST_F(MarketTest, ASlotShowsPriceBadgeMarksAndTheStruckOldCount) {
    catalogue = {pack("plain", 1000, 0.99),
                 pack("rich", 5100, 4.99, {{"old_count", 4000}, {"percent", 27}, {"hit", true}}),
                 pack("best", 11000, 1234.5, {{"profitable", true}})};
    MarketController market(services());
    market.onConnectedToBackend({{"main", {"plain", "rich", "best"}}}, nullptr);
    market.showDialog(MarketController::FROM_BUY_COINS);
    advance(1);
    auto dialog = market.dialog();
    ASSERT_TRUE(dialog);
    // The packs have 1000, 5100 and 11000 coins, so sorting keeps the order they were listed in
    // and slots 0, 1 and 2 are plain, rich and best.
    anim::MovieClip* plain = dialog->slots()[0]->clip();
    anim::MovieClip* rich = dialog->slots()[1]->clip();
    anim::MovieClip* best = dialog->slots()[2]->clip();
    EXPECT_EQ(art::text(plain, "price").text(), "0.99 USD");
    EXPECT_EQ(art::text(best, "price").text(), "1 234.50 USD");
    EXPECT_FALSE(art::part(plain, "old").visible());
    EXPECT_FALSE(art::part(plain, "bonus").visible());
    EXPECT_FALSE(art::part(plain, "popular").visible());
    EXPECT_FALSE(art::part(plain, "best_value").visible());
    // Without an old count the coins stand where the old count would.
    EXPECT_FLOAT_EQ(art::part(plain, "count").y(), MarketItemView::COUNT_LOW_Y);
    EXPECT_NE(art::part(rich, "count").y(), MarketItemView::COUNT_LOW_Y);
    ASSERT_TRUE(art::part(rich, "old").visible());
    anim::MovieClip* old = rich->clip("old");
    EXPECT_EQ(art::text(old, "count").text(), "4 000");
    // The strike line follows the width of the written number plus 5, so a longer old count gets a
    // longer line.
    EXPECT_NEAR(art::part(old, "line").width(), art::text(old, "count").textWidth() + 5, 0.5);
    EXPECT_TRUE(art::part(rich, "bonus").visible());
    EXPECT_EQ(art::text(rich, "bonus.label").text(), "+27%");
    EXPECT_TRUE(art::part(rich, "popular").visible());
    EXPECT_TRUE(art::part(best, "best_value").visible());
    EXPECT_FALSE(art::part(best, "popular").visible());
}

TEST_F(MarketTest, ATappedPackIsPaidThroughTheStoreOnceAndTheSoundComesWithTheConfirmation) {
    catalogue = {pack("c1000", 1000), pack("c5100", 5100)};
    MarketController market(services());
    market.onConnectedToBackend({{"main", {"c1000", "c5100"}}}, nullptr);
    market.showDialog(MarketController::FROM_BUY_COINS);
    advance(1);
    auto dialog = market.dialog();
    ASSERT_TRUE(dialog);
    PaymentsSeen payments;
    tap(dialog->slots()[1]->clip());
    ASSERT_EQ(payments.seen.size(), 1u);
    // The second slot holds the larger of the two packs, 5100 against 1000, which ties the payment
    // to the slot tapped and not just to some pack.
    EXPECT_EQ(payments.seen[0]->product->id(), "c5100");
    EXPECT_TRUE(sounds.empty()) << "nothing is bought before the server's check";
    // While the store's payment is open a second tap starts nothing.
    paymentOpen = true;
    tap(dialog->slots()[0]->clip());
    EXPECT_EQ(payments.seen.size(), 1u);
    paymentOpen = false;
    // Another buyer's purchase is not the shop's.
    NotificationCenter::post(LayerManagerNotifications::PURCHASE_SUCCESS, game::testing::paymentOf("other", 0.99));
    EXPECT_TRUE(sounds.empty());
    // The very description that the tap posted comes back as the success, and this time the sound
    // plays, once.
    NotificationCenter::post(LayerManagerNotifications::PURCHASE_SUCCESS, payments.seen[0]);
    EXPECT_EQ(sounds, std::vector<std::string>{MarketController::BOUGHT_SOUND});
    // An empty slot takes no tap.
    tap(dialog->slots()[4]->clip());
    // Two packs fill slots 0 and 1, so slot 4 is hidden. paymentOpen is false again by now, so an
    // open payment is not what stops this tap.
    EXPECT_EQ(payments.seen.size(), 1u);
}

TEST_F(MarketTest, TheShopOpensOnceWaitsBehindOtherDialogsAndNeedsPaymentsToWork) {
    catalogue = {pack("c1000", 1000)};
    MarketController market(services());
    market.onConnectedToBackend({{"main", {"c1000"}}}, nullptr);
    paymentsWork = false;
    market.showDialog(MarketController::FROM_BUY_COINS);
    // With payments unavailable the request is dropped, neither opened nor queued for later.
    EXPECT_FALSE(market.dialog());
    EXPECT_EQ(lm.currentDialog(), nullptr);
    paymentsWork = true;

    // Another dialog is open: the shop waits for it.
    auto alert = std::make_shared<AlertDialog>("title", "text");
    lm.showDialog(alert);
    advance(1);
    market.showDialog(MarketController::FROM_BUY_COINS);
    market.showDialog(MarketController::FROM_BUY_COINS);
    EXPECT_EQ(lm.currentDialog(), alert);
    // The count covers waiting dialogs only; the open alert is not part of it.
    EXPECT_EQ(lm.queuedDialogCount(), 1u) << "asked twice, queued once";
    alert->hide(false);
    lm.hideDialog(false);
    advance(1);
    EXPECT_EQ(lm.currentDialog(), market.dialog());

    // Over a no-turns or start-level dialog the shop lies at once.
    market.dialog()->hide(false);
    lm.hideDialog(false);
    advance(1);
    auto other = std::make_shared<AlertDialog>("title", "text");
    lm.showDialog(other);
    advance(1);
    over = true;
    market.showDialog(MarketController::FROM_BUY_5_CARDS);
    advance(1);
    // With over true the shop does not wait for the alert to close: both are open, and
    // currentDialog() names the shop as the one in front.
    EXPECT_EQ(lm.currentDialogs().size(), 2u);
    EXPECT_EQ(lm.currentDialog(), market.dialog());
}

TEST_F(MarketTest, ARunningSalesListReplacesTheLoginPageOnlyForThePagesItHas) {
    catalogue = {pack("c1000", 1000)};
    const runtime::Json pages{{"main", {"c1000"}}};
    // Controllers get a plain pointer to the sale, so it is declared before them and outlives
    // them.
    FakeSale sale;
    sale.pages["main"] = {"sale_a", "sale_b"};
    {
        MarketController market(services());
        market.onConnectedToBackend(pages, &sale);
        EXPECT_TRUE(market.isNeedToShowStartupDialog());
        // Called for the product request it sets off; the dialog it returns is not needed.
        market.getDialog();
    }
    // Replaces the whole map, so "main" is gone. The sale still runs but has no list for that
    // page, and the login page's c1000 is requested.
    sale.pages = {{"other", {"sale_c"}}};
    {
        MarketController market(services());
        market.onConnectedToBackend(pages, &sale);
        market.getDialog();
    }
    sale.active = false;
    // The sale lists "main" again but no longer runs, so its list must not be used: the request is
    // c1000 once more.
    sale.pages["main"] = {"sale_a"};
    {
        MarketController market(services());
        market.onConnectedToBackend(pages, &sale);
        EXPECT_FALSE(market.isNeedToShowStartupDialog());
        market.getDialog();
    }
    MarketController none(services());
    none.onConnectedToBackend(pages, nullptr);
    EXPECT_FALSE(none.isNeedToShowStartupDialog());
    // Three requests for four controllers, because the last one never asks for a dialog.
    EXPECT_EQ(asked, (std::vector<std::vector<std::string>>{{"sale_a", "sale_b"}, {"c1000"}, {"c1000"}}));
}

TEST_F(MarketTest, ThePurchaseCompleteDialogShowsThePacksCoinsAndCallsBackOnceOnClose) {
    int closed = 0;
    auto dialog = std::make_shared<PurchaseCompleteDialog>([&] { ++closed; });
    dialog->setProduct(pack("c5100", 5100));
    lm.showDialog(dialog);
    advance(1);
    EXPECT_EQ(childText(dialog->content(), "count")->text(), "5 100 ");
    EXPECT_EQ(childText(dialog->content(), "coins")->text(), "coins added to your purse");
    ASSERT_NE(dialog->confirmButton(), nullptr);
    tap(dialog->confirmButton()->target().get());
    // The second tap comes with no time advanced in between, while the dialog is already closing,
    // and must not run the callback again.
    tap(dialog->confirmButton()->target().get());
    advance(1);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(lm.currentDialog(), nullptr);
}

// The shop closes by playing its clip backwards: it takes no taps from the
// close on, stays on the screen while the clip runs back to its first frame,
// and only then goes, its hidden handlers run once.
TEST_F(MarketTest, TheShopClosesByPlayingItsClipBackwardsAndTakesNoTapMeanwhile) {
    catalogue = {pack("c1000", 1000), pack("c5100", 5100)};
    MarketController market(services());
    market.onConnectedToBackend({{"main", {"c1000", "c5100"}}}, nullptr);
    int hidden = 0;
    market.showDialog(MarketController::FROM_BUY_COINS, [&] { ++hidden; });
    auto dialog = market.dialog();
    ASSERT_NE(dialog, nullptr);
    advance(3);
    // The shop's clip, kept: the dialog lets it go once it is destroyed.
    const std::shared_ptr<anim::MovieClip> clip = dialog->mainMovieClip();
    const int shownFrame = clip->currentFrame();
    ASSERT_GT(shownFrame, 1) << "the show played the clip";
    ASSERT_NE(dialog->closeButton(), nullptr);
    tap(dialog->closeButton()->target().get());
    advance(2.0 / 60);
    EXPECT_FALSE(dialog->touchable()) << "no tap reaches a closing shop";
    EXPECT_NE(dialog->parent(), nullptr) << "still on the screen while it closes";
    EXPECT_EQ(hidden, 0);
    int last = clip->currentFrame();
    EXPECT_LT(last, shownFrame) << "the clip runs backwards";
    // The limit of 600 steps lets a clip that never gets back fail the checks below instead of
    // hanging the test.
    for (int i = 0; i < 600 && dialog->parent(); ++i) {
        advance(1.0 / 60);
        // Equal frames are allowed, since a step of 1/60 need not move the clip; only a step
        // forward is wrong.
        EXPECT_LE(clip->currentFrame(), last);
        last = clip->currentFrame();
    }
    EXPECT_EQ(dialog->parent(), nullptr) << "gone once the clip is back";
    EXPECT_EQ(last, 1);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(lm.currentDialog(), nullptr);
    EXPECT_EQ(market.dialog(), nullptr) << "the next shop is a new one";
}

// The thanks show what the pack gave: a heap of coins that grows with the
// pack, or a heart for a pack of infinite lives; the picture grows in once
// and then breathes, never again from its start and never on its last frame.
TEST_F(MarketTest, ThePurchaseCompletePictureShowsWhatThePackGave) {
    struct Case {
        Product product;
        const char* picture;
    } cases[] = {
        {pack("c1000", 1000), "coins_1"},
        {pack("c5100", 5100), "coins_2"},
        {pack("c22600", 22600), "coins_4"},
        {pack("c135000", 135000), "coins_6"},
        {pack("lives24", 0, 1.99, {{"pack", {{"coins", 0}, {"infinite_hours", 24}}}}), "lives"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        auto dialog = std::make_shared<PurchaseCompleteDialog>();
        dialog->setProduct(c.product);
        lm.showDialog(dialog);
        advance(1);
        auto* image = childClip(dialog->content(), "image").get();
        ASSERT_NE(image, nullptr);
        auto* kind = image->clip("kind");
        ASSERT_NE(kind, nullptr);
        EXPECT_EQ(kind->currentSequence().value_or("none"), c.picture);
        // Looked up by label, so the check does not depend on how many frames the growing-in
        // takes.
        const int loopFrom = image->getFrameByLabel("loop");
        for (int i = 0; i < 180; ++i) {
            advance(1.0 / 60);
            ASSERT_GE(image->currentFrame(), loopFrom);
            // Strictly below the total, as frames count from 1 and the last one must not show.
            // Asserting stops at the first bad frame rather than reporting up to 180 of them.
            ASSERT_LT(image->currentFrame(), image->totalFrames());
        }
        EXPECT_EQ(kind->currentSequence().value_or("none"), c.picture) << "the picture stays what was bought";
        // Closes this case's dialog before the next is shown, so that each picture is checked with
        // its own dialog in front.
        dialog->hide(false);
        lm.hideDialog(false);
        advance(1);
    }
}
