// A coin pack bought in the running game, as the debug console's `buy`
// command buys it: through the simulated store and the local server's check,
// with the coins plate rising only once the server has confirmed the purchase.
#include <gtest/gtest.h>

#include <any>

#include "AppFixture.h"
#include "app/App.h"
#include "app/MainMobile.h"
#include "console/Console.h"
#include "core/notifications/NotificationCenter.h"
#include "graphics/hud/CommonHUDController.h"
#include "payment/IAPNullable.h"
#include "platform/runtime/TempFolder.h"
#include "runtime/Files.h"
#include "runtime/SharedObject.h"

using namespace game;

namespace {

struct AppPayments : test::AppFixture {
    AppPayments() : AppFixture(960, 640) {}
};

// The coins the player has and the plate shows at each purchase notification.
class CoinsAtNotifications : public NotificationObserver {
public:
    CoinsAtNotifications(App& app) : app_(app) {
        for (const char* n : {"LayerManagerNotifications_startPurchase", "Market_purchaseComplete",
                              "LayerManagerNotifications_purchaseSuccess", "LayerManagerNotifications_purchaseFailed"})
            NotificationCenter::addObserver(n, *this, n);
    }
    ~CoinsAtNotifications() override { NotificationCenter::removeObserverForAllNotifications(this); }
    NotificationHandler notificationHandler(std::string_view method) override {
        std::string name(method);
        return [this, name](const std::any&) { seen.push_back({name, app_.player().coinsCount()}); };
    }
    std::vector<std::pair<std::string, uint32_t>> seen;

private:
    App& app_;
};

}  // namespace

TEST_F(AppPayments, TheConsoleBuysAPackThroughTheStoreAndTheCoinsComeWithTheServersCheck) {
    MainMobile document(*host, {{"tutorial", "off"}});
    App& app = hubOf(document);
    ASSERT_TRUE(runUntil([&] { return app.state() == App::State::Loaded; }));
    GameButton* play = app.loadingLayer()->playButton();
    ASSERT_TRUE(runUntil([&] { return play->enabled(); }));
    click(play->hitArea() ? play->hitArea() : play->target().get());
    ASSERT_EQ(app.state(), App::State::Started);
    ASSERT_NE(app.paymentService(), nullptr);
    EXPECT_TRUE(app.paymentService()->checkAvailable(false));
    auto* console = console::Console::instance();
    ASSERT_NE(console, nullptr) << "the packed configuration is a debug build's";
    CommonHUDController* hud = app.commonHUDController();
    ASSERT_NE(hud, nullptr);
    const uint32_t before = app.player().coinsCount();
    ASSERT_TRUE(runUntil([&] { return hud->hudView().shownCoins() == before; }));

    CoinsAtNotifications watch(app);
    EXPECT_EQ(console->execute("buy coins_1000"), "buying coins_1000");
    // Frame by frame: the plate does not rise before the frame in which the server's check was answered.
    int frame = 0, confirmedAt = -1, roseAt = -1;
    for (; frame < 3000 && (confirmedAt < 0 || roseAt < 0); ++frame) {
        host->step();
        if (confirmedAt < 0 && watch.seen.size() >= 2) confirmedAt = frame;
        if (roseAt < 0 && hud->hudView().shownCoins() > before) roseAt = frame;
    }
    ASSERT_GE(confirmedAt, 0);
    ASSERT_GE(roseAt, 0);
    EXPECT_GE(roseAt, confirmedAt);
    EXPECT_EQ(watch.seen, (std::vector<std::pair<std::string, uint32_t>>{
                              {"LayerManagerNotifications_startPurchase", before},
                              {"Market_purchaseComplete", before + 1000},
                              {"LayerManagerNotifications_purchaseSuccess", before + 1000}}));
    EXPECT_TRUE(runUntil([&] { return hud->hudView().shownCoins() == before + 1000; }));
    // The store let the purchase go once it was credited.
    const auto owned = runtime::SharedObject::open(runtime::Files::storageFolder() / "plk.sol")->get(IAPNullable::SAVE_KEY);
    ASSERT_TRUE(owned);
    EXPECT_EQ(*owned, runtime::Json::array());
}
