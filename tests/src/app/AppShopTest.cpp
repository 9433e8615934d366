// The shop in the running game: the shipped first start offers no sale, and the
// debug console's `sale` command starts each kind, whose countdown the map's
// sale button shows and whose dialog comes up.
#include <gtest/gtest.h>

#include "AppFixture.h"
#include "app/App.h"
#include "app/MainMobile.h"
#include "console/Console.h"
#include "dialogs/info/QuestionDialog.h"
#include "dialogs/market/MarketDialog.h"
#include "graphics/hud/CommonHUDController.h"
#include "graphics/hud/LivesCommonHUDView.h"
#include "graphics/hud/MarketButton.h"
#include "dialogs/sale/SaleDialogs.h"
#include "dialogs/sale/SaleKinds.h"
#include "dialogs/sale/SaleTimer.h"
#include "dialogs/start_level/StartLevelDialog.h"
#include "display/KeyboardEvent.h"
#include "game_view/layer/GameLayer.h"
#include "model/analytics/Analytics.h"
#include "payment_log/PaymentLog.h"

using namespace game;
using runtime::Json;

namespace {
struct AppShopRun : test::AppFixture {
    AppShopRun() : AppFixture(960, 640) {}
    // From the boot screen's Play to the map.
    void toTheMap(App& app) {
        ASSERT_TRUE(runUntil([&] { return app.state() == App::State::Loaded; }));
        GameButton* play = app.loadingLayer()->playButton();
        ASSERT_TRUE(runUntil([&] { return play->enabled(); }));
        click(play->hitArea() ? play->hitArea() : play->target().get());
        ASSERT_EQ(app.state(), App::State::Started);
        closeTheInbox();
    }
};

// The first shown object of that name below `object`, depth first over shown objects only.
display::DisplayObject* shownNamed(display::DisplayObject* object, const std::string& name) {
    if (!object || !object->visible()) return nullptr;
    if (object->name() == name) return object;
    if (auto* container = dynamic_cast<display::DisplayObjectContainer*>(object))
        for (int i = 0; i < container->numChildren(); ++i)
            if (auto* found = shownNamed(container->getChildAt(i).get(), name)) return found;
    return nullptr;
}

// Shown, and reached by a tap: neither it nor any object above it is hidden or deaf to touches.
bool takesTaps(const display::DisplayObject* object) {
    for (const display::DisplayObject* o = object; o; o = o->parent())
        if (!o->visible() || !o->touchable()) return false;
    return object != nullptr;
}

// The purchase records that go to the server's log, as the analytics hub hands them on.
class PurchaseRecords final : public IAnalyticsService, public ITransactionsAnalytics {
public:
    PurchaseRecords() { Analytics::instance().addChild(this); }
    ~PurchaseRecords() override { Analytics::instance().removeChild(this); }
    void logInGamePurchaseData(const Json& data) override { inGame.push_back(data); }
    void logTransactionFullData(const Json& data) override { store.push_back(data); }
    void onPaymentInitialized(const Json&) override {}
    void onPaymentDismissed(const Json&) override {}
    void onPaymentSuccess(const Json&) override {}
    void onPaymentFail(const Json&) override {}
    void onFirstPurchase(const Json&) override {}
    std::vector<Json> inGame, store;
};
}  // namespace

TEST_F(AppShopRun, TheFirstStartHasNoSaleAndTheConsoleStartsEachKindWithItsCountdown) {
    MainMobile document(*host, {{"tutorial", "off"}});
    App& app = hubOf(document);
    ASSERT_TRUE(runUntil([&] { return app.state() == App::State::Loaded; }));
    GameButton* play = app.loadingLayer()->playButton();
    ASSERT_TRUE(runUntil([&] { return play->enabled(); }));
    click(play->hitArea() ? play->hitArea() : play->target().get());
    ASSERT_EQ(app.state(), App::State::Started);
    ASSERT_NE(app.shop(), nullptr);
    EXPECT_EQ(app.shop()->sale(), nullptr) << "the shipped first start has no sale";
    ASSERT_TRUE(app.mainLayer());
    SaleTimer* button = app.mainLayer()->saleTimer();
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->shown());
    auto* console = console::Console::instance();
    ASSERT_NE(console, nullptr);
    EXPECT_EQ(console->execute("sale Bargain"), "unknown sale Bargain");
    for (const char* kind : {"UsualSale", "NonPayingSale", "LuckyCardSale", "StarterPackSale", "FlashSale"}) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(console->execute(std::string("sale ") + kind), std::string(kind) + " started");
        ASSERT_NE(app.shop()->sale(), nullptr);
        EXPECT_TRUE(app.shop()->sale()->isActive());
        EXPECT_TRUE(runUntil([&] { return hub->layerManager().currentDialog() != nullptr; })) << "its dialog shows";
        EXPECT_TRUE(button->shown());
        // An hour's countdown on the wall clock: "01:00:00", or "59:5x" once a
        // second has gone by on a slow run.
        const std::string left = button->timeText();
        EXPECT_TRUE(left.rfind("01:", 0) == 0 || left.rfind("59:5", 0) == 0) << "an hour's countdown, not " << left;
        EXPECT_EQ(button->saleType(), kind);
        hub->layerManager().hideDialog(false);
        runUntil([&] { return hub->layerManager().currentDialog() == nullptr; }, 60);
    }
}

// While a sale runs, the record of a purchase that the server's log gets names
// the sale and its time left: here a pack bought in the lucky-card sale's shop,
// opened with the sale dialog's use button.
TEST_F(AppShopRun, APurchaseMadeWhileASaleRunsIsLoggedWithTheSale) {
    MainMobile document(*host, {{"tutorial", "off"}});
    App& app = hubOf(document);
    toTheMap(app);
    PurchaseRecords records;
    auto* console = console::Console::instance();
    ASSERT_NE(console, nullptr);
    ASSERT_EQ(console->execute("sale LuckyCardSale"), "LuckyCardSale started");
    ASSERT_TRUE(runUntil([&] { return std::dynamic_pointer_cast<LuckyCardSaleDialog>(hub->layerManager().currentDialog()) != nullptr; }));
    auto sale = std::dynamic_pointer_cast<LuckyCardSaleDialog>(hub->layerManager().currentDialog());
    steps(60);
    click(sale->confirmButton()->target().get());
    std::shared_ptr<MarketDialog> shop;
    ASSERT_TRUE(runUntil([&] {
        shop = std::dynamic_pointer_cast<MarketDialog>(hub->layerManager().currentDialog());
        return shop && shop->slots()[0]->clip()->visible();
    })) << "the use button opens the shop with its packs";
    steps(60);
    const uint32_t before = app.player().coinsCount();
    click(shop->slots()[0]->button()->target().get());
    ASSERT_TRUE(runUntil([&] { return app.player().coinsCount() > before; })) << "the pack is bought";
    ASSERT_TRUE(PaymentLog::instance().isInited()) << "the first start's server keeps the purchase log" << Constants::PAYMENT_LOG_ENABLED();
    ASSERT_TRUE(runUntil([&] { return !records.store.empty(); })) << "the confirmed purchase is logged";
    const Json& record = records.store.back();
    ASSERT_TRUE(record.contains("sale")) << record.dump();
    EXPECT_EQ(record["sale"]["type"], "LuckyCardSale");
    const double left = record["sale"]["time_left"].get<double>();
    EXPECT_GT(left, 3000);
    EXPECT_LE(left, 3600);
    EXPECT_TRUE(record.contains("purchase")) << record.dump();
}

// The coins plate's shop button opens the shop; while it shows, the lives
// plate's more-lives button is away (the shop sells coins), and it is back
// once the shop has closed.
TEST_F(AppShopRun, TheShopHidesTheMoreLivesButtonWhileItShows) {
    MainMobile document(*host, {{"tutorial", "off"}});
    App& app = hubOf(document);
    toTheMap(app);
    CommonHUDController* hud = app.commonHUDController();
    ASSERT_NE(hud, nullptr);
    auto* lives = dynamic_cast<LivesCommonHUDView*>(&hud->hudView());
    ASSERT_NE(lives, nullptr) << "the shipped game is a lives game";
    ASSERT_NE(lives->livesButton(), nullptr);
    steps(30);
    ASSERT_TRUE(lives->livesButton()->visible());
    ASSERT_NE(hud->hudView().marketButton(), nullptr);
    click(hud->hudView().marketButton()->target().get());
    std::shared_ptr<MarketDialog> shop;
    ASSERT_TRUE(runUntil([&] {
        shop = std::dynamic_pointer_cast<MarketDialog>(hub->layerManager().currentDialog());
        return shop && shop->shown;
    }));
    EXPECT_FALSE(lives->livesButton()->visible()) << "the more-lives button is away while the shop shows";
    click(shop->closeButton()->target().get());
    ASSERT_TRUE(runUntil([&] { return hub->layerManager().currentDialog() == nullptr; }));
    EXPECT_TRUE(lives->livesButton()->visible()) << "and back once it closed";
}

// The lucky-card sale's countdown in a round opens the sale's offer, whose use
// button opens the shop over the round. Once the shop is closed by its close
// button, the round is the player's again: the back key asks whether to leave
// it (it stayed paused, and the back key did nothing, when each of the two
// dialogs had paused it and only their common end resumed it).
TEST_F(AppShopRun, TheLuckyCardSalesShopOpenedInARoundGivesTheRoundBack) {
    MainMobile document(*host, {{"tutorial", "off"}});
    App& app = hubOf(document);
    toTheMap(app);
    auto* console = console::Console::instance();
    ASSERT_NE(console, nullptr);
    ASSERT_EQ(console->execute("sale LuckyCardSale"), "LuckyCardSale started");
    std::shared_ptr<LuckyCardSaleDialog> offer;
    auto offerShown = [&] {
        offer = std::dynamic_pointer_cast<LuckyCardSaleDialog>(hub->layerManager().currentDialog());
        return offer && offer->shown && takesTaps(offer->confirmButton()->target().get()) &&
               takesTaps(offer->closeButton()->target().get());
    };
    ASSERT_TRUE(runUntil(offerShown)) << "the sale's offer shows at its start";
    click(offer->closeButton()->target().get());
    ASSERT_TRUE(runUntil([&] { return hub->layerManager().currentDialogs().empty(); }));

    // Level 1's mark, then Play.
    display::DisplayObject* mark = test::findNamed(shownNamed(&host->stage(), "level_1"), "hitbox");
    ASSERT_NE(mark, nullptr);
    click(mark);
    std::shared_ptr<StartLevelDialog> start;
    ASSERT_TRUE(runUntil([&] {
        start = std::dynamic_pointer_cast<StartLevelDialog>(hub->layerManager().currentDialog());
        return start && start->shown;
    })) << "the mark opens its level's start";
    click(start->playButton()->target().get());
    display::DisplayObject* countdown = nullptr;
    ASSERT_TRUE(runUntil([&] {
        if (!std::dynamic_pointer_cast<GameLayer>(hub->layerManager().currentLayer())) return false;
        countdown = test::findNamed(shownNamed(&host->stage(), "sale_timer"), "btn");
        if (!countdown || !takesTaps(countdown) || !hub->layerManager().currentDialogs().empty()) return false;
        // A tap at its middle reaches it: the round's HUD has played in and nothing lies over it.
        const display::Rectangle b = countdown->getBounds(&host->stage());
        for (display::DisplayObject* hit = host->stage().hitTest({b.x + b.width / 2, b.y + b.height / 2}); hit; hit = hit->parent())
            if (hit == countdown) return true;
        return false;
    })) << "the round shows the sale's countdown, and a tap reaches it";

    click(countdown);
    ASSERT_TRUE(runUntil(offerShown)) << "the countdown opens the sale's offer over the round";
    click(offer->confirmButton()->target().get());
    std::shared_ptr<MarketDialog> shop;
    ASSERT_TRUE(runUntil([&] {
        shop = std::dynamic_pointer_cast<MarketDialog>(hub->layerManager().currentDialog());
        return shop && shop->shown && takesTaps(shop->closeButton()->target().get());
    })) << "the offer's use button opens the shop";
    click(shop->closeButton()->target().get());
    ASSERT_TRUE(runUntil([&] { return hub->layerManager().currentDialogs().empty(); })) << "the shop closes";
    ASSERT_NE(std::dynamic_pointer_cast<GameLayer>(hub->layerManager().currentLayer()), nullptr) << "the round is shown";

    ASSERT_TRUE(host->window().postKey(display::Keyboard::BACK, true));
    ASSERT_TRUE(host->window().postKey(display::Keyboard::BACK, false));
    std::shared_ptr<ExitGameDialog> leave;
    ASSERT_TRUE(runUntil([&] {
        leave = std::dynamic_pointer_cast<ExitGameDialog>(hub->layerManager().currentDialog());
        return leave && leave->shown && takesTaps(leave->yesButton()->target().get());
    }, 600)) << "the back key in the round asks whether to leave it";
}
