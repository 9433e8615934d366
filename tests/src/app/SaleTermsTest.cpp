// Each kind of sale, started as the crawler and the debug console start one,
// is opened by a press of its countdown button and shows its terms from the
// offline server's catalogue: the discount, the old price, the coins and, for
// the starter pack, its boosters. In a round the HUD's countdown carries the
// sale's own sign and a press on it opens the sale.
#include <gtest/gtest.h>

#include "support/ArtParts.h"

#include <functional>
#include <string>
#include <type_traits>

#include "AppFixture.h"
#include "app/App.h"
#include "app/AppShop.h"
#include "app/MainMobile.h"
#include "app/StarlingLoadingLayer.h"
#include "console/Console.h"
#include "core/notifications/AppNotifications.h"
#include "core/notifications/NotificationCenter.h"
#include "dialogs/sale/SaleDialogs.h"
#include "dialogs/sale/SaleKinds.h"
#include "dialogs/sale/SaleTimer.h"
#include "dialogs/utils/ClipHelpers.h"
#include "display/TextField.h"
#include "game_view/hud/StarlingGameHUDView.h"
#include "game_view/layer/GameLayer.h"
#include "map/MainLayer.h"
#include "model/StartLevelData.h"

using namespace game;

namespace {

struct SaleTerms : test::AppFixture {
    SaleTerms() : AppFixture(1280, 720) {}

    // Starts the sale as the console does, closes the dialog that comes with it,
    // then opens it again with a press of the map's countdown.
    template <class Dialog>
    std::shared_ptr<Dialog> openByItsCountdown(const std::string& kind) {
        auto* console = console::Console::instance();
        if (!console || console->execute("sale " + kind) != kind + " started") return nullptr;
        if (!runUntil([&] { return std::dynamic_pointer_cast<Dialog>(hub->layerManager().currentDialog()) != nullptr; })) return nullptr;
        hub->layerManager().hideDialog(false);
        if (!runUntil([&] { return hub->layerManager().currentDialogs().empty(); })) return nullptr;
        SaleTimer* countdown = hub->mainLayer()->saleTimer();
        if (!countdown || !runUntil([&] { return countdown->shown(); })) return nullptr;
        click(countdown->button()->hitArea());
        std::shared_ptr<Dialog> dialog;
        if (!runUntil([&] { return (dialog = std::dynamic_pointer_cast<Dialog>(hub->layerManager().currentDialog())) && dialog->shown; }))
            return nullptr;
        return dialog;
    }
    // The text at a path of the dialog's clip once it holds one (the catalogue answers later).
    std::string textOnceFilled(StarlingDialog& dialog, const std::string& path, const std::string& before = "") {
        std::string text;
        runUntil([&] {
            anim::ClipTextField* field = childText(dialog.mainMovieClip().get(), path);
            text = field ? field->text() : "(no field " + path + ")";
            return field && !text.empty() && text != before;
        });
        return text;
    }
    // A picture of the screen beside the other tests' pictures, to look at.
    void keepPicture(const std::string& name) {
        host->step();  // the frame drawn with what the checks above saw
        host->saveScreenshot(std::string(VELKARO_SCREENSHOT_DIR) + "/" + name + ".png");
    }
    bool shownAt(StarlingDialog& dialog, const std::string& path) {
        for (display::DisplayObject* up = dialog.mainMovieClip()->partByPath(path); up; up = up->parent())
            if (!up->visible()) return false;
        return dialog.mainMovieClip()->partByPath(path) != nullptr;
    }
};

}  // namespace

TEST_F(SaleTerms, EachSalesDialogShowsItsDiscountOldPriceAndContents) {
    MainMobile document(*host, {{"tutorial", "off"}});
    hubOf(document);
    ASSERT_TRUE(toTheMap());

    // The usual sale and the non-paying player's offer: a coin pack at 40 and 60 % off a 5 USD one.
    for (const auto& [kind, discount] : {std::pair<std::string, std::string>{"UsualSale", "-40%"}, {"NonPayingSale", "-60%"}}) {
        SCOPED_TRACE(kind);
        auto offer = openByItsCountdown<NonPayingSaleDialog>(kind);
        ASSERT_NE(offer, nullptr) << "a press of the countdown opens the offer";
        EXPECT_EQ(textOnceFilled(*offer, "anim.bonus_tf"), discount);
        EXPECT_EQ(textOnceFilled(*offer, "anim.old_price.tf_value"), "5 USD");
        EXPECT_EQ(textOnceFilled(*offer, "anim.content_2.coins_tf"), "5 100");
        keepPicture("sale_" + kind);
        hub->layerManager().hideDialog(false);
    }

    auto starter = openByItsCountdown<StarterPackSaleDialog>("StarterPackSale");
    ASSERT_NE(starter, nullptr);
    EXPECT_EQ(textOnceFilled(*starter, "discount_tf"), "-90%");
    EXPECT_EQ(textOnceFilled(*starter, "old_tf"), "Was 10 USD");
    EXPECT_TRUE(shownAt(*starter, "old_tf")) << "the old price is shown";
    {
        // The red line strikes the whole old price, and not much beyond it.
        auto* old = childText(starter->mainMovieClip().get(), "old_tf");
        auto* drawn = old ? dynamic_cast<display::TextField*>(old->renderer().get()) : nullptr;
        display::DisplayObject* line = starter->mainMovieClip()->part("red_line");
        ASSERT_TRUE(drawn && line);
        const display::Rectangle r = drawn->textBounds();
        const display::Matrix m = drawn->getTransformationMatrix(&host->stage());
        const float textLeft = m.transformPoint(r.x, r.y).x, textRight = m.transformPoint(r.right(), r.y).x;
        const display::Rectangle struck = line->getBounds(&host->stage());
        EXPECT_LE(struck.x, textLeft) << "the line starts after the old price's first letter";
        EXPECT_GE(struck.right(), textRight) << "the line ends before the old price's last letter";
        EXPECT_LT(struck.width, (textRight - textLeft) * 1.3f) << "the line runs far past the old price";
    }
    EXPECT_EQ(textOnceFilled(*starter, "content.coins.tf"), "11 000 coins");
    EXPECT_EQ(textOnceFilled(*starter, "content.boosters.multiplier.tf", "x0"), "x2");
    for (const char* slot : {"content.boosters.booster_1", "content.boosters.booster_2", "content.boosters.booster_3"}) {
        auto* holder = dynamic_cast<display::DisplayObjectContainer*>(starter->mainMovieClip()->partByPath(slot));
        ASSERT_NE(holder, nullptr) << slot;
        auto* placeholder = holder->getChildByName("content").get();
        EXPECT_TRUE(placeholder == nullptr || !placeholder->visible()) << slot << " shows its empty placeholder";
        EXPECT_GT(holder->numChildren(), placeholder ? 1 : 0) << slot << " holds no booster";
    }
    keepPicture("sale_StarterPackSale");
    hub->layerManager().hideDialog(false);

    auto flash = openByItsCountdown<FlashSaleDialog>("FlashSale");
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(textOnceFilled(*flash, "topAnim.coins_tf"), "9 000 coins");
    EXPECT_EQ(textOnceFilled(*flash, "topAnim.old_price.value"), "10 USD");
    keepPicture("sale_FlashSale");
    hub->layerManager().hideDialog(false);
}

TEST_F(SaleTerms, TheRoundsCountdownShowsTheSalesSignAndAPressOpensTheSale) {
    MainMobile document(*host, {{"tutorial", "off"}});
    hubOf(document);
    ASSERT_TRUE(toTheMap());
    auto* console = console::Console::instance();
    ASSERT_NE(console, nullptr);
    ASSERT_EQ(console->execute("sale StarterPackSale"), "StarterPackSale started");
    ASSERT_TRUE(runUntil([&] { return std::dynamic_pointer_cast<StarterPackSaleDialog>(hub->layerManager().currentDialog()) != nullptr; }));
    hub->layerManager().hideDialog(false);
    ASSERT_TRUE(runUntil([&] { return hub->layerManager().currentDialogs().empty(); }));

    NotificationCenter::post(MainLayerNotifications::START_LEVEL,
                             StartLevelData{LevelId(1, 1), Price(1, Currency::LIVES), std::nullopt});
    std::shared_ptr<GameLayer> round;
    ASSERT_TRUE(runUntil([&] { return (round = std::dynamic_pointer_cast<GameLayer>(hub->layerManager().currentLayer())) != nullptr; }));
    std::shared_ptr<StarlingGameHUDView> hud;
    ASSERT_TRUE(runUntil([&] { return (hud = round->findView<StarlingGameHUDView>()) && hud->saleTimer(); }));
    SaleTimer* countdown = hud->saleTimer();
    ASSERT_TRUE(runUntil([&] { return countdown->shown() && countdown->saleType() == "StarterPackSale"; }));
    auto* content = countdown->clip()->clip("btn") ? art::clip(countdown->clip(), "btn").clip("content") : nullptr;
    ASSERT_NE(content, nullptr);
    // A frame shows its own parts; the others stand transparent.
    const auto drawn = [&](const char* sign) {
        auto part = content->getChildByName(sign);
        return part && part->visible() && part->alpha() > 0;
    };
    EXPECT_TRUE(drawn("sale_starter")) << "the countdown shows the starter pack's sign";
    EXPECT_FALSE(drawn("sale_usual"));
    // Drawn at its size, where a press reaches it.
    ASSERT_TRUE(runUntil([&] {
        const display::Rectangle box = countdown->button()->hitArea()->getBounds(&host->stage());
        return box.width > 40 && box.height > 20;
    })) << "the countdown is drawn at no size";

    ASSERT_TRUE(runUntil([&] { return countdown->button()->enabled() && hub->layerManager().currentDialogs().empty(); }));
    // The HUD takes touches once the round has been dealt.
    ASSERT_TRUE(runUntil([&] {
        for (display::DisplayObject* up = countdown->button()->hitArea(); up; up = up->parent())
            if (!up->touchable() || !up->visible()) return false;
        return true;
    })) << "the round's countdown never takes touches";
    keepPicture("sale_round_countdown");
    click(countdown->button()->hitArea());
    EXPECT_TRUE(runUntil([&] { return std::dynamic_pointer_cast<StarterPackSaleDialog>(hub->layerManager().currentDialog()) != nullptr; }))
        << "a press of the round's countdown opens the sale";
}

// On the map the countdown reads as the running sale's: each kind's own sign on
// it (the flash sale shares the usual sale's), no other kind's, drawn where a
// press reaches it, and a press opens that sale.
TEST_F(SaleTerms, TheMapsCountdownShowsEachSalesSignAndAPressOpensThatSale) {
    MainMobile document(*host, {{"tutorial", "off"}});
    hubOf(document);
    ASSERT_TRUE(toTheMap());
    auto* console = console::Console::instance();
    ASSERT_NE(console, nullptr);
    struct Case {
        const char* kind;
        const char* sign;
        std::function<bool(const std::shared_ptr<IDialog>&)> opened;
    };
    const auto is = [](auto* sample) {
        using Dialog = std::remove_pointer_t<decltype(sample)>;
        return [](const std::shared_ptr<IDialog>& d) { return std::dynamic_pointer_cast<Dialog>(d) != nullptr; };
    };
    const Case cases[] = {
        {"UsualSale", "sale_usual", is((NonPayingSaleDialog*)nullptr)},
        {"StarterPackSale", "sale_starter", is((StarterPackSaleDialog*)nullptr)},
        {"LuckyCardSale", "sale_lucky", is((LuckyCardSaleDialog*)nullptr)},
        {"NonPayingSale", "sale_offer", is((NonPayingSaleDialog*)nullptr)},
        {"FlashSale", "sale_usual", is((FlashSaleDialog*)nullptr)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ASSERT_EQ(console->execute(std::string("sale ") + c.kind), std::string(c.kind) + " started");
        ASSERT_TRUE(runUntil([&] { return c.opened(hub->layerManager().currentDialog()); }));
        hub->layerManager().hideDialog(false);
        ASSERT_TRUE(runUntil([&] { return hub->layerManager().currentDialogs().empty(); }));
        SaleTimer* countdown = hub->mainLayer()->saleTimer();
        ASSERT_NE(countdown, nullptr);
        ASSERT_TRUE(runUntil([&] { return countdown->shown() && countdown->saleType() == c.kind; }));
        auto* btn = countdown->clip()->clip("btn");
        auto* content = btn ? btn->clip("content") : nullptr;
        ASSERT_NE(content, nullptr);
        // A frame shows its own parts; the others stand transparent or absent.
        for (const char* sign : {"sale_usual", "sale_starter", "sale_lucky", "sale_offer"}) {
            auto part = content->getChildByName(sign);
            const bool drawn = part && part->visible() && part->alpha() > 0;
            EXPECT_EQ(drawn, std::string(sign) == c.sign) << sign;
        }
        const display::Rectangle box = countdown->button()->hitArea()->getBounds(&host->stage());
        EXPECT_GT(box.width, 60);
        EXPECT_GT(box.height, 20);
        EXPECT_GE(box.x, 0);
        EXPECT_GE(box.y, 0);
        keepPicture(std::string("sale_map_countdown_") + c.kind);
        click(countdown->button()->hitArea());
        EXPECT_TRUE(runUntil([&] { return c.opened(hub->layerManager().currentDialog()); })) << "a press of the map's countdown opens the sale";
        hub->layerManager().hideDialog(false);
        ASSERT_TRUE(runUntil([&] { return hub->layerManager().currentDialogs().empty(); }));
    }
}
