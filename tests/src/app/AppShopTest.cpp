// The shop in the running game: the shipped first start offers no sale, and the
// debug console's `sale` command starts each kind, whose countdown the map's
// sale button shows and whose dialog comes up.
#include <gtest/gtest.h>

#include "AppFixture.h"
#include "app/App.h"
#include "app/MainMobile.h"
#include "console/Console.h"
#include "dialogs/sale/SaleTimer.h"

using namespace game;

namespace {
struct AppShopRun : test::AppFixture {
    AppShopRun() : AppFixture(960, 640) {}
};
}  // namespace

TEST_F(AppShopRun, TheFirstStartHasNoSaleAndTheConsoleStartsEachKindWithItsCountdown) {
    MainMobile document(*host, {{"tutorial", "off"}});
    App& app = App::instance();
    ASSERT_TRUE(runUntil([&] { return app.state() == App::State::Loaded; }));
    GameButton* play = app.loadingLayer()->playButton();
    ASSERT_TRUE(runUntil([&] { return play->enabled(); }, 400));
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
        EXPECT_TRUE(runUntil([&] { return App::lm().currentDialog() != nullptr; }, 200)) << "its dialog shows";
        EXPECT_TRUE(button->shown());
        EXPECT_EQ(button->timeText().substr(0, 3), "01:") << "an hour's countdown";
        EXPECT_EQ(button->saleType(), kind);
        App::lm().hideDialog(false);
        runUntil([&] { return App::lm().currentDialog() == nullptr; }, 60);
    }
}
