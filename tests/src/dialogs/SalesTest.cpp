// The sales: the countdown on every sale timer button on the runtime's clock,
// a waiting sale missed after its show time, the end of a sale by a purchase
// of its own pack, the activation by progress with the after-level queue
// waiting for its dialog, the lucky-card sale's flow, the factory, and the
// sale's dialog closing by itself without taking the shop over it along.
#include <gtest/gtest.h>

#include "support/ArtParts.h"

#include <any>
#include <optional>
#include <set>

#include "DialogFixtures.h"
#include "dialogs/utils/ClipHelpers.h"
#include "core/notifications/NotificationCenter.h"
#include "dialogs/alert/AlertDialog.h"
#include "dialogs/sale/SaleKinds.h"
#include "dialogs/sale/SaleTimer.h"
#include "screen/stage3d/SMovieClip.h"
#include "support/Payments.h"

using namespace game;
using namespace dialogtest;
using runtime::Json;

namespace {

// Builds sales from JSON records through SaleControllerFactory and drives them with scripted
// services. Product requests are answered at once, but the answer to an activation is held until
// answerActivation(), so a test can check what waits in between. Two kinds of time are moved
// separately: pass() steps the runtime's clock and timers that carry the countdowns, and advance()
// runs the frames that show, animate and close dialogs. What a sale asks of the outside is
// collected in activations and shopSources, and the progress it sees comes from levelOrdinal,
// which has to be set before the step that reads it.
Product product(const std::string& id, double price = 4.99, Json extra = Json::object()) {
    Json record{{"id", id}, {"code", "com.vemoro.velkaro." + id},
                {"price", {{"value", price}, {"currency", "USD"}}}, {"pack", {{"coins", 5100}}}};
    // An extra key replaces the whole default value and is not merged into it. A test that adds
    // boosters to the pack must therefore repeat the coins, or the pack would have none.
    for (auto& [k, v] : extra.items()) record[k] = v;
    std::string error;
    auto p = Product::fromRecord(record, error);
    // A googletest ASSERT cannot be used in a function that returns a value, so a bad record ends
    // the test with an exception that carries the parser's message.
    if (!p) throw std::runtime_error(error);
    return *p;
}

class SalesTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // The static runs the decoding once for the process and keeps its result, which SetUp then
        // checks again for each test.
        static const std::string hudArt = decodeArchive("game_HUD_");
        ASSERT_EQ(hudArt, "");
    }
    // Each call returns a fresh set, so a test can change one entry, such as dropping the
    // activation request, before it builds its sale. The callbacks and pointers refer to the
    // fixture, so a sale must not be used after it.
    SaleServices services() {
        SaleServices s;
        s.timers = &timers;
        s.clock = &clock;
        s.layers = &lm;
        // Only one answer is held: a second request before answerActivation() would replace the
        // first, though both types stay recorded.
        s.requestActivateSale = [this](const std::string& type, std::function<void(const Json&)> answer) {
            activations.push_back(type);
            pendingActivation = std::move(answer);
        };
        // Every id is known here and priced at 4.99, and the answer comes before the request
        // returns.
        s.requestProducts = [this](const std::vector<std::string>& ids, std::function<void(const std::vector<Product>&)> answer) {
            std::vector<Product> found;
            for (const auto& id : ids) found.push_back(product(id));
            answer(found);
        };
        s.currentLevelOrdinal = [this] { return levelOrdinal; };
        // No shop opens. The test plays its closing by calling shopHidden itself.
        s.openShop = [this](const std::string& source, std::function<void()> onHidden) {
            shopSources.push_back(source);
            shopHidden = std::move(onHidden);
        };
        return s;
    }
    void answerActivation() {
        // The member is cleared before the answer runs, so a new request made from inside the
        // answer is kept and not wiped out afterwards. The explicit null is needed because a
        // moved-from std::function may still hold something. With nothing pending the call does
        // nothing.
        auto answer = std::move(pendingActivation);
        pendingActivation = nullptr;
        if (answer) answer(Json::object());
    }
    // Time passes on the runtime's clock: the timers run as the frames would run them.
    void pass(int64_t ms) {
        // Time moves in steps of 100 ms with the timers run after each, so a repeating timer comes
        // due close to its proper time. An uneven length is rounded up: pass(250) moves 300 ms.
        for (int64_t t = 0; t < ms; t += 100) {
            clock.advance(100);
            timers.update();
        }
    }
    std::shared_ptr<anim::MovieClip> hudTimerClip() {
        // Each call builds a new HUD and replaces the last one in `hud`. The returned pointer
        // shares ownership of the timer part, so a button made from an earlier HUD keeps its own
        // clip.
        hud = SMovieClip::create("GameLayerHUD");
        return hud ? std::dynamic_pointer_cast<anim::MovieClip>(art::part(hud, "sale_timer").sharedSelf()) : nullptr;
    }

    runtime::Timers timers{clock};
    std::vector<std::string> activations, shopSources;
    std::function<void(const Json&)> pendingActivation;
    std::function<void()> shopHidden;
    uint32_t levelOrdinal = 1;
    std::shared_ptr<anim::MovieClip> hud;
};

}  // namespace

TEST(SaleTimerText, MinutesAndSecondsWithHoursInFrontWhenThereAreAny) {
    // Part seconds are dropped: 61500 ms is 61 s and reads 01:01. An hour or more adds the hours
    // in front, and a negative time reads as zero.
    EXPECT_EQ(AbstractSaleController::timeTextOf(61500), "01:01");
    EXPECT_EQ(AbstractSaleController::timeTextOf(3600000), "01:00:00");
    EXPECT_EQ(AbstractSaleController::timeTextOf(0), "00:00");
    EXPECT_EQ(AbstractSaleController::timeTextOf(-5), "00:00");
    const struct {
        const char* type;
        int frame;
    } frames[] = {{SaleType::USUAL_SALE, 1}, {SaleType::STARTER_PACK, 2}, {SaleType::LUCKY_CARD, 3},
                  {SaleType::NON_PAYING_SALE, 4}, {SaleType::FLASH_SALE, 1}, {"Other", 1}};
    // A type the timer does not know falls back to frame 1, the same as the usual sale and the
    // flash sale.
    for (const auto& f : frames) EXPECT_EQ(SaleTimer::frameOf(f.type), f.frame) << f.type;
}

TEST_F(SalesTest, ARunningSaleCountsDownOnEveryTimerButtonAndHidesThemAtTheEnd) {
    SaleTimer button(hudTimerClip());
    ASSERT_TRUE(button.clip());
    EXPECT_FALSE(button.shown()) << "hidden until a sale runs";
    // The record has no isActive, and this sale starts running as it is created. The button made
    // beforehand shows at once, without waiting for a tick.
    auto sale = SaleControllerFactory::createSale({{"type", "StarterPackSale"}, {"activeTime", 61500}}, services());
    ASSERT_TRUE(sale);
    EXPECT_TRUE(sale->isActive());
    EXPECT_TRUE(button.shown());
    EXPECT_EQ(button.timeText(), "01:01");
    EXPECT_EQ(art::clip(button.clip(), "btn.content").currentFrame(), 2) << "the starter pack's frame";
    // A button made while the sale runs shows with the next tick.
    SaleTimer later(hudTimerClip());
    EXPECT_FALSE(later.shown());
    pass(1000);
    EXPECT_TRUE(later.shown());
    // 61500 less 1000 leaves 60500 ms, which reads 01:00 on both buttons.
    EXPECT_EQ(button.timeText(), "01:00");
    EXPECT_EQ(later.timeText(), "01:00");
    // A late tick makes up the time it missed.
    clock.advance(30000);
    pass(100);
    EXPECT_EQ(button.timeText(), "00:30");
    // Only 30400 ms were left, so 31000 carries the sale past its end.
    pass(31000);
    EXPECT_FALSE(sale->isActive());
    EXPECT_EQ(button.timeText(), "00:00");
    EXPECT_FALSE(button.shown());
    EXPECT_FALSE(later.shown());
}

TEST_F(SalesTest, ASaleWaitingPastItsShowTimeIsMissedAndOneWithoutShowTimeWaits) {
    SaleTimer button(hudTimerClip());
    auto missed = SaleControllerFactory::createSale(
        {{"type", "LuckyCardSale"}, {"isActive", false}, {"showTime", 5000}, {"activeTime", 60000}}, services());
    ASSERT_TRUE(missed);
    EXPECT_FALSE(missed->isActive());
    // The show time is 5000 ms: at 4900 the sale still waits, and the 200 that follow make 5100
    // and miss it.
    pass(4900);
    EXPECT_FALSE(missed->isMissed());
    pass(200);
    EXPECT_TRUE(missed->isMissed());
    EXPECT_FALSE(button.shown());
    // The missed sale is taken down first, so what the button shows later can only come from the
    // second one.
    missed->destroy();
    auto waiting = SaleControllerFactory::createSale({{"type", "LuckyCardSale"}, {"isActive", false}, {"activeTime", 60000}},
                                                      services());
    // Ten minutes is ten times the sale's active time, so a countdown that ran while waiting would
    // have ended long before.
    pass(600000);
    EXPECT_FALSE(waiting->isMissed());
    EXPECT_FALSE(waiting->isActive());
    // Time spent waiting is not counted: started now, it runs its whole time.
    dynamic_cast<LuckyCardSaleController&>(*waiting).activate();
    answerActivation();
    EXPECT_TRUE(waiting->isActive());
    EXPECT_EQ(button.timeText(), "01:00");
}

TEST_F(SalesTest, OnlyAPurchaseOfTheSalesOwnPackEndsItAndItsDialogClosesWithoutTheShopOverIt) {
    auto sale = SaleControllerFactory::createSale(
        {{"type", "NonPayingSale"}, {"activeTime", 600000}, {"products", {"npu_pack"}}, {"resetAfterPayment", true}},
        services());
    ASSERT_TRUE(sale);
    sale->showSaleDialog();
    advance(1);
    // While the dialog is open, createSaleDialog() hands back that same dialog and not a second
    // one, which is what makes the comparison below possible.
    auto saleDialog = sale->createSaleDialog();
    ASSERT_EQ(lm.currentDialog(), saleDialog);
    // The shop opened over the sale's dialog.
    auto shop = std::make_shared<AlertDialog>("shop", "over the sale");
    lm.showDialog(shop, false, true);
    advance(1);
    ASSERT_EQ(lm.currentDialog(), shop);

    // A purchase of any pack closes the sale's own dialog, but the sale runs on because other_pack
    // is not in its products. The dialog is closed by reference, as the shop is the one on top.
    NotificationCenter::post(MarketNotifications::PURCHASE_COMPLETE, game::testing::paymentOf("other_pack", 0.99));
    advance(1);
    EXPECT_TRUE(sale->isActive()) << "another pack does not end the sale";
    EXPECT_EQ(lm.currentDialog(), shop) << "the shop stays open";
    EXPECT_FALSE(lm.isDialogOpenOrQueued(saleDialog.get())) << "the sale's own dialog closed";

    // This id is in the sale's products, so this purchase ends it.
    NotificationCenter::post(MarketNotifications::PURCHASE_COMPLETE, game::testing::paymentOf("npu_pack", 4.99));
    advance(1);
    EXPECT_FALSE(sale->isActive());
    EXPECT_EQ(lm.currentDialog(), shop);
}

TEST_F(SalesTest, AStarterPackIsActivatedOnceByTheLevelThatReachesItAndTheQueueWaitsForItsDialog) {
    // The level must be set before the sale is created, because a starter pack compares it with
    // the activation level at that moment too. Here 3 is below 5, so no request goes out.
    levelOrdinal = 3;
    auto sale = SaleControllerFactory::createSale(
        {{"type", "StarterPackSale"}, {"isActive", false}, {"activeTime", 600000}, {"activationLevel", 5}, {"products", {"sp"}}},
        services());
    ASSERT_TRUE(sale);
    EXPECT_TRUE(activations.empty()) << "level 5 is not reached at login";
    int next = 0;
    sale->onLevelPassed(LevelId(1, 3), [&] { ++next; });
    EXPECT_EQ(next, 1);
    EXPECT_TRUE(activations.empty());
    // The sale reads its progress through the services, so the new level has to be in place before
    // onLevelPassed.
    levelOrdinal = 5;
    sale->onLevelPassed(LevelId(1, 5), [&] { ++next; });
    EXPECT_EQ(activations, std::vector<std::string>{"StarterPackSale"});
    // The step is held twice, first for the server's answer and then for the dialog's closing.
    // Going on at either point too early would let the next after-level step run over the sale's
    // dialog.
    EXPECT_EQ(next, 1) << "the queue waits for the answer";
    answerActivation();
    advance(1);
    EXPECT_TRUE(sale->isActive());
    auto dialog = std::dynamic_pointer_cast<StarterPackSaleDialog>(lm.currentDialog());
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->confirmButton()->enabled()) << "the pack's price is set";
    EXPECT_EQ(next, 1) << "the queue waits for the dialog";
    tap(dialog->closeButton()->target().get());
    advance(1);
    EXPECT_EQ(next, 2);
    // A second such level does not show it again.
    sale->onLevelPassed(LevelId(1, 6), [&] { ++next; });
    // The sale was activated before, so this step goes on inside the call, with no request and no
    // dialog.
    EXPECT_EQ(next, 3);
    EXPECT_EQ(activations.size(), 1u);
    EXPECT_EQ(lm.currentDialog(), nullptr);
}

TEST_F(SalesTest, AStarterPackReachedAtLoginRunsAtOnceAndTheActivationAnswerKeepsOneCountdown) {
    levelOrdinal = 10;
    SaleTimer button(hudTimerClip());
    auto sale = SaleControllerFactory::createSale(
        {{"type", "StarterPackSale"}, {"activeTime", 600000}, {"activationLevel", 5}}, services());
    // Level 10 is already past 5, so the request goes out while the sale is being created. The
    // sale does not wait for the answer to start running.
    EXPECT_EQ(activations, std::vector<std::string>{"StarterPackSale"});
    EXPECT_TRUE(sale->isActive());
    answerActivation();
    // Counted after the answer, so the timers it may have touched are included. A running
    // countdown must renew its timer without adding to the number.
    const std::size_t pending = timers.size();
    pass(1000);
    // One second off 600000 ms leaves 599000, which reads 09:59.
    EXPECT_EQ(button.timeText(), "09:59");
    EXPECT_EQ(timers.size(), pending) << "one countdown";
}

TEST_F(SalesTest, TheLuckyCardSalesUseButtonOpensTheShopAndTheFlowEndsWhenTheShopCloses) {
    auto sale = SaleControllerFactory::createSale({{"type", "LuckyCardSale"}, {"isActive", false}, {"activeTime", 600000},
                                                   {"factor", 3.7}},
                                                  services());
    auto& lucky = dynamic_cast<LuckyCardSaleController&>(*sale);
    int done = 0;
    lucky.activate([&] { ++done; });
    answerActivation();
    advance(1);
    auto dialog = std::dynamic_pointer_cast<LuckyCardSaleDialog>(lm.currentDialog());
    ASSERT_NE(dialog, nullptr);
    // The factor is cut and not rounded: 3.7 shows as x3, where rounding would give x4.
    EXPECT_EQ(childText(dialog->mainMovieClip().get(), "view.factor.label.tf")->text(), "x3");
    pass(1000);
    EXPECT_EQ(dialog->shownTime(), sale->timeText()) << "the dialog counts down too";
    EXPECT_NE(dialog->shownTime(), "10:00");
    tap(dialog->confirmButton()->target().get());
    advance(1);
    EXPECT_EQ(shopSources, std::vector<std::string>{"buy_coins"});
    // The button closes the sale's dialog, but the flow is not over yet: it passes its
    // continuation on to the shop as the hidden callback.
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(lm.isDialogOpenOrQueued(dialog.get()));
    // Calling an empty std::function throws, so the callback is checked before it is used.
    ASSERT_TRUE(shopHidden);
    shopHidden();
    EXPECT_EQ(done, 1);
}

// The flash sale after the level that reaches it and the lucky-card sale after
// the round it was found in share one activation step: the server's answer
// starts the sale and shows its dialog, and the waiting step goes on once, when
// the player closes that dialog; without a server area it goes on at once.
TEST_F(SalesTest, AnActivatedSalesDialogHoldsTheWaitingStepUntilThePlayerClosesIt) {
    struct Case {
        const char* type;
        bool withServer;
    };
    for (const Case& c : {Case{"FlashSale", true}, Case{"LuckyCardSale", true}, Case{"FlashSale", false},
                          Case{"LuckyCardSale", false}}) {
        SCOPED_TRACE(std::string(c.type) + (c.withServer ? " with the server" : " without the server"));
        activations.clear();
        // The case before left the level at 5. With that value the flash sale would count as
        // reached on creation and not by the level passed below.
        levelOrdinal = 3;
        SaleServices s = services();
        if (!c.withServer) s.requestActivateSale = nullptr;
        auto sale = SaleControllerFactory::createSale(
            {{"type", c.type}, {"isActive", false}, {"activeTime", 600000}, {"activationLevel", 5}, {"products", {"p"}}},
            s);
        ASSERT_TRUE(sale);
        levelOrdinal = 5;  // the flash sale's level is reached by this round
        int done = 0;
        // The two kinds enter the shared step by different doors: the lucky-card sale is started
        // directly, the flash sale by the level that reaches its activation level.
        if (auto* lucky = dynamic_cast<LuckyCardSaleController*>(sale.get())) lucky->activate([&] { ++done; });
        else sale->onLevelPassed(LevelId(1, 5), [&] { ++done; });
        // Without a request function there is no answer to wait for, so the step goes on inside
        // the call, and the sale neither runs nor shows a dialog.
        if (!c.withServer) {
            EXPECT_EQ(done, 1);
            EXPECT_FALSE(sale->isActive());
            EXPECT_EQ(lm.currentDialog(), nullptr);
            continue;
        }
        EXPECT_EQ(activations, std::vector<std::string>{c.type});
        EXPECT_EQ(done, 0) << "the step waits for the answer";
        answerActivation();
        advance(1);
        EXPECT_TRUE(sale->isActive());
        auto dialog = std::dynamic_pointer_cast<AbstractSaleDialog>(lm.currentDialog());
        ASSERT_NE(dialog, nullptr) << "the sale's dialog shows";
        EXPECT_EQ(done, 0) << "the step waits for the dialog";
        tap(dialog->closeButton()->target().get());
        advance(1);
        EXPECT_EQ(done, 1);
        EXPECT_EQ(lm.currentDialog(), nullptr);
        // Taking the sale down must not run the finished step again, hence the second check of
        // `done` afterwards.
        sale->destroy();
        EXPECT_EQ(done, 1) << "the step went on once";
    }
}

TEST_F(SalesTest, TheFactoryBuildsTheFiveKindsAndNothingElse) {
    for (const char* type : {"UsualSale", "NonPayingSale", "LuckyCardSale", "StarterPackSale", "FlashSale"}) {
        auto sale = SaleControllerFactory::createSale({{"type", type}, {"activeTime", 1000}}, services());
        ASSERT_TRUE(sale) << type;
        EXPECT_EQ(sale->type(), type);
    }
    // A null record and an unknown type both give no sale instead of an error, so the caller has
    // to check the result.
    EXPECT_FALSE(SaleControllerFactory::createSale(Json(), services()));
    EXPECT_FALSE(SaleControllerFactory::createSale({{"type", "Bargain"}}, services()));
    // The non-paying sale runs whatever the record says.
    auto npu = SaleControllerFactory::createSale({{"type", "NonPayingSale"}, {"isActive", false}, {"activeTime", 1000}},
                                                 services());
    EXPECT_TRUE(npu->isActive());
    // Product ids as a list, one text or one product object.
    const struct {
        Json products;
        std::vector<std::string> ids;
    } cases[] = {{Json::array({"a", "b"}), {"a", "b"}}, {"one", {"one"}}, {{{"id", "obj"}}, {"obj"}}, {42.5, {}}};
    // A products value that is neither a list, a text nor an object, such as 42.5, gives an empty
    // list and does not stop the sale from being built.
    for (const auto& c : cases) {
        auto sale = SaleControllerFactory::createSale({{"type", "UsualSale"}, {"products", c.products}}, services());
        EXPECT_EQ(sale->productIds(), c.ids) << c.products.dump();
    }
}

TEST_F(SalesTest, TheUsualSaleShowsItsPackAndGivesTheShopItsPagesWhileItRuns) {
    auto sale = SaleControllerFactory::createSale(
        {{"type", "UsualSale"}, {"activeTime", 60000}, {"products", {"usual"}}, {"market", {{"main", {"u1", "u2"}}}}},
        services());
    EXPECT_EQ(sale->getMarketProducts("main"), (std::vector<std::string>{"u1", "u2"}));
    // A page the sale does not cover gives no value at all, which the caller can tell apart from a
    // page with an empty list.
    EXPECT_EQ(sale->getMarketProducts("other"), std::nullopt);
    EXPECT_EQ(sale->createMarketDialog(), nullptr) << "the shop shows its own dialog with the sale's pages";
    EXPECT_TRUE(sale->isNeedToShowStartupDialog());
    auto dialog = std::dynamic_pointer_cast<NonPayingSaleDialog>(sale->createStartupDialog());
    ASSERT_NE(dialog, nullptr);
    int next = 0;
    // The usual sale has nothing to do after a level, so the step goes on inside the call.
    sale->onLevelPassed(LevelId(1, 1), [&] { ++next; });
    EXPECT_EQ(next, 1);
}

TEST_F(SalesTest, APayButtonPressedWhileAPaymentIsOpenStartsNothingAndAMissingProductIsOnlyLogged) {
    bool paymentOpen = false;
    SaleServices s = services();
    // The flag is captured by reference, so setting it later in the test is seen by the dialog
    // that already exists.
    s.paymentOpen = [&] { return paymentOpen; };
    auto sale = SaleControllerFactory::createSale({{"type", "FlashSale"}, {"activeTime", 60000}, {"products", {"fs"}}}, s);
    auto dialog = std::dynamic_pointer_cast<FlashSaleDialog>(sale->createSaleDialog());
    ASSERT_NE(dialog, nullptr);
    lm.showDialog(dialog);
    advance(1);
    int payments = 0;
    // The observer signs on in its constructor and off in its destructor, so it is removed even
    // when a failed assertion leaves the test early. It is declared after `payments`, so it is
    // destroyed before the counter it refers to.
    class Count : public NotificationObserver {
    public:
        explicit Count(int& n) : n_(n) { NotificationCenter::addObserver(LayerManagerNotifications::SHOW_PAYMENT, *this, "seen"); }
        ~Count() override { NotificationCenter::removeObserverForAllNotifications(this); }
        NotificationHandler notificationHandler(std::string_view) override {
            return [this](const std::any&) { ++n_; };
        }

    private:
        int& n_;
    } count(payments);
    tap(dialog->confirmButton()->target().get());
    EXPECT_EQ(payments, 1);
    paymentOpen = true;
    tap(dialog->confirmButton()->target().get());
    EXPECT_EQ(payments, 1) << "the open payment takes no second one";
    // A dialog given no product says so in the log and shows on.
    EXPECT_NO_THROW(dialog->showProduct(nullptr));
    NonPayingSaleDialog offer([] {});
    EXPECT_NO_THROW(offer.showProduct(nullptr));
    StarterPackSaleDialog starter([] {}, [] {});
    // The default product carries no old_price, so the text field for it has to be hidden and not
    // left with whatever the art contains.
    EXPECT_NO_THROW(starter.setProduct(product("no_old")));
    EXPECT_FALSE(art::part(starter.mainMovieClip(), "old_tf").visible()) << "no old price: none shown";
}

// The sale dialogs keep moving while they are open: the flash sale's chest
// loop from "Idle" (never its last two frames, the chest back at its frames of
// "Idle" on every pass, its coin splash gone), the starter pack's turning rays
// and its chest and boosters idling from "Idle", the offer's rays and its chest
// hopping from "idle" again and again.
TEST_F(SalesTest, TheSaleDialogsLoopTheirChestsRaysAndIdles) {
    // Gives null when the part found is not a movie clip, so each result is checked before use.
    auto clipAt = [](AbstractSaleDialog& d, const std::string& path) {
        return dynamic_cast<anim::MovieClip*>(d.mainMovieClip()->partByPath(path));
    };
    const Product pack = product("p", 4.99, {{"old_price", {{"value", 9.99}, {"currency", "USD"}}},
                                             {"pack", {{"coins", 5100}, {"boosters", {{"MagicEye", 3}}}}}});
    {
        SCOPED_TRACE("flash sale");
        auto flash = std::make_shared<FlashSaleDialog>([] {}, [] {});
        flash->showProduct(&pack);
        lm.showDialog(flash);
        anim::MovieClip* content = clipAt(*flash, "contentAnim");
        anim::MovieClip* chest = clipAt(*flash, "contentAnim.chest");
        ASSERT_NE(content, nullptr);
        ASSERT_NE(chest, nullptr);
        const int idle = content->getFrameByLabel("Idle");
        // The limit of 300 frames, five seconds, turns a clip that never reaches Idle into a
        // failed check instead of an endless loop.
        int frames = 0;
        while (content->currentFrame() < idle && frames++ < 300) advance(1.0 / 60);
        ASSERT_GE(content->currentFrame(), idle) << "the content plays up to Idle";
        ASSERT_LE(content->currentFrame(), idle + 1);
        // Where the chest stands, counted back to the pass's start on Idle.
        const int chestFrames = chest->totalFrames();
        // In C++ the remainder of a negative number is negative, so the frame count is added
        // before the second remainder. With 20 frames, -3 becomes 17.
        auto wrap = [&](int n) { return ((n % chestFrames) + chestFrames) % chestFrames; };
        std::optional<int> chestAtIdle;
        int passes = 0, highest = 0, last = content->currentFrame();
        for (int i = 0; i < 400; ++i) {
            advance(1.0 / 60);
            const int f = content->currentFrame();
            ASSERT_GE(f, idle);
            ASSERT_LE(f, content->totalFrames() - 2) << "never the last two frames";
            highest = std::max(highest, f);
            // The frame number falls only when the clip jumps back, so a drop marks the start of a
            // new pass.
            if (f < last) {
                ++passes;
                // A new pass may be noticed a frame or so after Idle, so those frames are taken
                // off the chest's position too: at Idle + 1 with the chest on 8, it began on 7.
                // The first pass sets the value that the later ones must match.
                const int atStart = wrap(chest->currentFrame() - (f - idle));
                if (!chestAtIdle) chestAtIdle = atStart;
                EXPECT_EQ(atStart, *chestAtIdle) << "the chest starts each pass from the same frames";
            }
            last = f;
        }
        // The loop checks only the upper bound. This adds that the bound is reached, so the clip
        // does not turn back too early either.
        EXPECT_EQ(highest, content->totalFrames() - 2);
        EXPECT_GE(passes, 3) << "the loop goes on";
        auto splash = flash->mainMovieClip()->partByPath("contentAnim.chest.coins_splash");
        // Either way of getting rid of the splash passes, removing the part or hiding it.
        EXPECT_TRUE(!splash || !splash->visible()) << "the coin splash is gone";
        flash->hide(false);
        // The dialog is closed and given a second to go, so the next block starts without it on
        // the layer manager.
        lm.hideDialog(false);
        advance(1);
    }
    {
        SCOPED_TRACE("starter pack");
        auto starter = std::make_shared<StarterPackSaleDialog>([] {}, [] {});
        starter->setProduct(pack);
        lm.showDialog(starter);
        // Three seconds let the opening animation end, so the checks below see the content in its
        // shown sequence with the chest and boosters already idling.
        advance(3);
        anim::MovieClip* rays = clipAt(*starter, "content.rays");
        anim::MovieClip* icon = clipAt(*starter, "content.icon");
        anim::MovieClip* boosters = clipAt(*starter, "content.boosters");
        ASSERT_TRUE(rays && icon && boosters);
        EXPECT_EQ(clipAt(*starter, "content")->currentSequence().value_or(""), "shown");
        // The set keeps distinct frames, so its size equals the clip's total only if every frame
        // came up during the 240 steps. Rays that stand still or turn only part of the way fall
        // short.
        std::set<int> rayFrames;
        for (int i = 0; i < 240; ++i) {
            advance(1.0 / 60);
            rayFrames.insert(rays->currentFrame());
            ASSERT_GE(icon->currentFrame(), icon->getFrameByLabel("Idle"));
            ASSERT_GE(boosters->currentFrame(), boosters->getFrameByLabel("Idle"));
        }
        EXPECT_EQ(int(rayFrames.size()), rays->totalFrames()) << "the rays turn through all their frames";
        starter->hide(false);
        lm.hideDialog(false);
        advance(1);
    }
    {
        SCOPED_TRACE("non-paying offer");
        auto offer = std::make_shared<NonPayingSaleDialog>([] {});
        offer->showProduct(&pack);
        lm.showDialog(offer);
        advance(3);
        anim::MovieClip* rays = clipAt(*offer, "anim.content_1.rays");
        anim::MovieClip* icon = clipAt(*offer, "anim.content_1.icon");
        ASSERT_TRUE(rays && icon);
        int rayChanges = 0, iconStarts = 0, lastRay = rays->currentFrame(), lastIcon = icon->currentFrame();
        for (int i = 0; i < 240; ++i) {
            advance(1.0 / 60);
            // A comparison adds 0 or 1, so this counts the steps on which the rays moved. More
            // than 200 of 240 leaves room for a few steps that hold a frame.
            rayChanges += rays->currentFrame() != lastRay;
            // A falling frame number means that the chest's clip started over. The previous frames
            // are updated only after both comparisons, or no change would ever be seen.
            iconStarts += icon->currentFrame() < lastIcon;
            lastRay = rays->currentFrame();
            lastIcon = icon->currentFrame();
        }
        EXPECT_GT(rayChanges, 200) << "the rays keep turning";
        EXPECT_GE(iconStarts, 3) << "the chest hops again and again";
        offer->hide(false);
        lm.hideDialog(false);
        advance(1);
    }
}
