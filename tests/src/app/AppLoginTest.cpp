// The hub's login, in the process: the start-up loading waits for it, and
// its payload fills the storages, the player and the client values, which
// take over what an older build kept on the device only, and reaches the map
// however late it comes, also while the map's layer is being built.
#include <gtest/gtest.h>

#include <filesystem>

#include "AppFixture.h"
#include "anim/MovieClip.h"
#include "app/App.h"
#include "app/AppShop.h"
#include "app/CrawlProfiles.h"
#include "backend/mobile/emulator/LocalEmulatorTransport.h"
#include "core/loading/BaseLoadingComponent.h"
#include "core/loading/LoadingController.h"
#include "map/MapController.h"
#include "map/MapIslandController.h"
#include "map/MapIslandLevelItemView.h"
#include "map/StarlingMapIslandView.h"
#include "app/Config.h"
#include "app/LoginRecord.h"
#include "model/analytics/Analytics.h"
#include "app/MainMobile.h"
#include "core/save/ClientValuesStorage.h"
#include "dialogs/sale/SaleKinds.h"
#include "configuration/IslandsStorage.h"
#include "display/DisplayHost.h"
#include "map/MainLayer.h"
#include "platform/runtime/TempFolder.h"
#include "runtime/Files.h"
#include "runtime/SharedObject.h"

using namespace game;
using runtime::Json;

namespace {
struct AppLogin : test::AppFixture {
    AppLogin() : AppFixture(960, 640) {}
    static std::shared_ptr<runtime::SharedObject> store() {
        return runtime::SharedObject::open(runtime::Files::storageFolder() / "plk.sol");
    }
};
}  // namespace

TEST_F(AppLogin, TheLoginFillsThePlayerAndTheStoragesAndTakesOverTheDevicesOwnClientValues) {
    // What an older build kept on this device: its client values, in their own key.
    store()->set("clientValues", Json{{"legacy_flag", {{"value", 7}}}, {"sound_on", {{"value", false}}}});
    {
        MainMobile document(*host, {{"tutorial", "off"}});
        App& app = hubOf(document);
        ASSERT_TRUE(runUntil([&] { return app.state() == App::State::Loaded; }));
        EXPECT_TRUE(hub->backend().loggedIn());
        EXPECT_EQ(IslandsStorage::ISLANDS().size(), 13u);
        EXPECT_EQ(app.player().coinsCount(), 5000u);
        EXPECT_EQ(app.player().userId(), "local");
        EXPECT_EQ(ClientValuesStorage::getValue("legacy_flag"), Json(7));
        // The values reach the emulator's mirror, and the old copy is emptied.
        ASSERT_TRUE(runUntil([&] {
            const auto mirror = store()->get("client_values");
            return mirror && mirror->dump().find("legacy_flag") != std::string::npos;
        }));
        EXPECT_EQ(store()->get("clientValues"), Json::object());
    }
    // The next start has them from the server's side alone.
    MainMobile again(*host, {{"tutorial", "off"}});
    hubOf(again);
    ASSERT_TRUE(runUntil([&] { return hub->state() == App::State::Loaded; }));
    EXPECT_EQ(ClientValuesStorage::getValue("legacy_flag"), Json(7));
}

// The login's gifts, shop pages and the day's ad counters reach the
// services that keep them; the log proxy is the analytics hub's child.
TEST_F(AppLogin, TheLoginsPartsReachTheServicesThatKeepThem) {
    // What the device kept: the day's ad counters.
    store()->set("clientValues", Json{{"ads_manager_ads_shown", {{"value", 2}}}, {"ads_manager_next_day", {{"value", 1.8e12}}}});
    MainMobile document(*host, {{"tutorial", "off"}});
    App& app = hubOf(document);
    ASSERT_TRUE(runUntil([&] { return app.state() == App::State::Loaded; }));
    const LoginRecord& kept = app.loginRecord();
    EXPECT_EQ(app.freeCoins()->ads().adsShownToday(), 2);
    EXPECT_EQ(app.freeCoins()->ads().nextDayBoundary(), 1.8e12);
    ASSERT_NE(app.shop(), nullptr);
    EXPECT_EQ(app.shop()->market().currentPage(), "main");
    EXPECT_TRUE(app.shop()->market().pages().contains("main")) << "the first start's shop pages";
    EXPECT_EQ(app.shop()->sale(), nullptr) << "the first start offers no sale";
    EXPECT_EQ(app.shop()->market().sale(), nullptr);
    EXPECT_TRUE(kept.rewards.rewards().is_array());
    EXPECT_TRUE(kept.rewards.requestsToUser().is_array());
    EXPECT_EQ(Analytics::instance().childrenCount(), 1u);
}

// Each login's `sale` builds the one running sale of a known kind, which the
// shop and (for the lucky-card sale) the lucky-card service are given; a next
// login without a sale, or with an unknown kind, takes it away again.
TEST_F(AppLogin, TheLoginsSaleOfAKnownKindReachesTheShopAndTheLuckyCard) {
    MainMobile document(*host, {{"tutorial", "off"}});
    App& app = hubOf(document);
    ASSERT_TRUE(runUntil([&] { return app.state() == App::State::Loaded && app.mainLayer(); }));
    auto packed = runtime::Files::readFile(std::filesystem::path(VELKARO_SOURCE_DIR) / "content/server/first_start.json");
    ASSERT_TRUE(packed);
    const Json firstStart = Json::parse(std::string(packed->begin(), packed->end()))["data"];
    struct Case {
        Json sale;
        const char* type;  // none: no sale
    } cases[] = {
        {{{"type", "UsualSale"}, {"activeTime", 600000}}, "UsualSale"},
        {{{"type", "LuckyCardSale"}, {"activeTime", 600000}, {"isActive", false}}, "LuckyCardSale"},
        {{{"type", "FlashSale"}, {"activeTime", 600000}}, "FlashSale"},
        {nullptr, nullptr},
        {{{"type", "StarterPackSale"}, {"activeTime", 600000}}, "StarterPackSale"},
        {{{"type", "NonPayingSale"}, {"activeTime", 600000}}, "NonPayingSale"},
        {{{"type", "MegaSale"}}, nullptr},
        {{{"type", 3}}, nullptr},
        {Json::array({"UsualSale"}), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sale.dump());
        Json answer = firstStart;
        answer["sale"] = c.sale;
        answer["market"] = {{"main", {"coins_2000"}}, {"extra", {"coins_10200"}}};
        app.updateUserProgress(answer);
        AppShop& shop = *app.shop();
        AbstractSaleController* sale = shop.sale();
        EXPECT_EQ(sale ? sale->type() : std::string("none"), std::string(c.type ? c.type : "none"));
        EXPECT_EQ(shop.market().sale(), static_cast<IMarketSale*>(sale)) << "the shop knows the running sale";
        EXPECT_EQ(shop.luckyCards().sale() != nullptr, c.type && std::string(c.type) == "LuckyCardSale");
        EXPECT_EQ(shop.market().currentPage(), "main");
        EXPECT_EQ(shop.market().pages(), answer["market"]);
    }
}

// In the browser a login's answer waits for its save to reach IndexedDB, so it
// can come after the map is built: the map then shows the answer's progress
// (the current level, the passed levels and their stars, the island's title),
// and Play opens it so.
TEST_F(AppLogin, AnAnswerThatComesAfterTheMapIsBuiltShowsItsProgressOnTheMap) {
    MainMobile document(*host, {{"tutorial", "off"}});
    App& app = hubOf(document);
    ASSERT_TRUE(runUntil([&] { return app.state() == App::State::Loaded && app.mainLayer(); }));
    MapController& map = app.mainLayer()->mapController();
    MapIslandController& island = *map.islandController(1);
    StarlingMapIslandView& marks = island.getView();
    using Look = MapIslandLevelItemView::Look;
    ASSERT_EQ(marks.level(1)->look(), Look::Current) << "a fresh player starts at level 1";
    ASSERT_EQ(island.currentStars(), 0);

    // The local server's answer for a player who won level 1 with three stars and level 2 with one.
    auto packed = runtime::Files::readFile(std::filesystem::path(VELKARO_SOURCE_DIR) / "content/server/first_start.json");
    ASSERT_TRUE(packed);
    Json answer = Json::parse(std::string(packed->begin(), packed->end()))["data"];
    answer["progress"] = {{"1", {{"1", {{"score", 893}, {"stars", 7}}}, {"2", {{"score", 410}, {"stars", 1}}}}}};
    app.updateUserProgress(answer);

    EXPECT_EQ(marks.level(1)->look(), Look::Passed);
    EXPECT_EQ(marks.level(2)->look(), Look::Passed);
    EXPECT_EQ(marks.level(3)->look(), Look::Current);
    EXPECT_EQ(marks.level(4)->look(), Look::Locked);
    EXPECT_EQ(island.currentStars(), 4);
    GameButton* play = app.loadingLayer()->playButton();
    ASSERT_TRUE(runUntil([&] { return play->enabled(); }));
    click(play->hitArea() ? play->hitArea() : play->target().get());
    ASSERT_TRUE(runUntil([&] { return hub->layerManager().currentLayer() == std::static_pointer_cast<ILayer>(app.mainLayer()); }));
    steps(30);
    EXPECT_EQ(app.mainLayer()->shownIsland(), 1u);
    EXPECT_EQ(marks.level(3)->look(), Look::Current) << "the map shows the answer's progress once Play opens it";
}

namespace {

// When the login's answer comes, against the map's loading unit: after the
// unit has built the layer (and read the progress) but before the hub has the
// layer, or once the hub has it.
enum class AnswerComes { WhileTheLayerIsHandedOver, AfterTheHubHasTheLayer };

struct LateLogin : test::AppFixture, ::testing::WithParamInterface<AnswerComes> {
    LateLogin() : AppFixture(960, 640) {}
    void TearDown() override {
        LocalEmulatorTransport::holdAnswers(false);
        AppFixture::TearDown();
    }
    // The unit that builds the map's layer, among those still loading.
    static std::shared_ptr<MainLayerCreatorComponent> mapUnit(App& app) {
        const auto loading = app.loadingController() ? app.loadingController()->notLoadedComponents() : std::nullopt;
        if (loading)
            for (const auto& unit : *loading)
                if (auto delayed = std::dynamic_pointer_cast<DelayedLoadingComponent>(unit))
                    if (auto creator = std::dynamic_pointer_cast<MainLayerCreatorComponent>(delayed->component())) return creator;
        return nullptr;
    }
};

}  // namespace

// A player who has won six levels of island 1 (three, two and one stars in
// turn) starts the game; the server's login answer comes late. Whenever it
// comes, the map opened by Play shows level 7 as the current level, the six
// before it passed, and the island's plate "12/54".
TEST_P(LateLogin, TheMapShowsTheSavedProgressWheneverTheLoginAnswers) {
    LocalEmulatorTransport::holdAnswers(true);
    useTheFrameClock();
    MainMobile document(*host, {{"tutorial", "off"}});
    App& app = hubOf(document);
    ASSERT_EQ(seedCrawlProfile(app, "midway"), std::nullopt);
    const std::shared_ptr<MainLayerCreatorComponent> unit = mapUnit(app);
    ASSERT_NE(unit, nullptr) << "no unit builds the map's layer";

    if (GetParam() == AnswerComes::WhileTheLayerIsHandedOver) {
        ASSERT_TRUE(runUntil([&] { return unit->mainLayer() != nullptr; })) << "the map's layer was not built";
        // The layer is handed over once its island is shown, a step of time
        // later: with the time held, the answer comes before that.
        holdTheClock(true);
        LocalEmulatorTransport::holdAnswers(false);
        ASSERT_TRUE(runUntil([&] { return app.player().progress().currentLevel() == LevelId(1, 7); }, 600))
            << "the login did not answer while the time stood still";
        ASSERT_EQ(app.mainLayer(), nullptr) << "the hub had the layer before the answer: the order was not forced";
        holdTheClock(false);
    } else {
        ASSERT_TRUE(runUntil([&] { return app.mainLayer() != nullptr && app.mainLayer()->mapReady(); }))
            << "the map's layer did not reach the hub";
        ASSERT_NE(app.player().progress().currentLevel(), LevelId(1, 7)) << "the login answered before it was let go";
        LocalEmulatorTransport::holdAnswers(false);
    }

    ASSERT_TRUE(pressPlay());
    ASSERT_TRUE(runUntil([&] {
        return app.mainLayer() && app.layerManager().currentLayer() == std::static_pointer_cast<ILayer>(app.mainLayer());
    })) << "Play did not open the map";
    ASSERT_TRUE(waitForTheInboxThenCloseIt()) << "the saved player's inbox did not open and close over the map";
    MapIslandController& island = *app.mainLayer()->mapController().islandController(1);
    StarlingMapIslandView& marks = island.getView();
    using Look = MapIslandLevelItemView::Look;
    EXPECT_EQ(app.mainLayer()->shownIsland(), 1u);
    for (uint32_t level = 1; level <= 6; ++level) EXPECT_EQ(marks.level(level)->look(), Look::Passed) << "level " << level;
    EXPECT_EQ(marks.level(7)->look(), Look::Current) << "the current mark is on the saved progress's next level";
    EXPECT_EQ(marks.level(8)->look(), Look::Locked);
    anim::MovieClip* title = app.mainLayer()->view()->clip("title");
    anim::ClipTextField* stars = title && title->clip("content") ? title->clip("content")->textField("stars") : nullptr;
    ASSERT_NE(stars, nullptr) << "the island's plate has no star count";
    EXPECT_EQ(stars->text(), "12/54");
}

INSTANTIATE_TEST_SUITE_P(Orders, LateLogin,
                         ::testing::Values(AnswerComes::WhileTheLayerIsHandedOver, AnswerComes::AfterTheHubHasTheLayer),
                         [](const auto& info) {
                             return info.param == AnswerComes::WhileTheLayerIsHandedOver ? "WhileTheLayerIsHandedOver"
                                                                                         : "AfterTheHubHasTheLayer";
                         });
