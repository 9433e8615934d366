// The hub's progress recovery and the mobile network path in a whole game:
// a login that finds a state saved on the server brings it onto the map when
// Play is pressed, with the login's bonuses kept; and a build configured for
// the "fb" network logs in through the network's SDK from the boot screen's
// login button, after which the player's network profile and friends are the
// ones the game shows; a login during the run brings the account's state, and
// a logout the state the server keeps for the device.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "AppFixture.h"
#include "app/App.h"
#include "app/AppSocial.h"
#include "app/MainMobile.h"
#include "app/StarlingLoadingLayer.h"
#include "app/SystemDialogsHub.h"
#include "anim/MovieClip.h"
#include "dialogs/settings/SettingsDialog.h"
#include "graphics/hud/CommonHUDController.h"
#include "screen/layers/LayerManager.h"
#include "backend/mobile/emulator/LocalEmulatorServer.h"
#include "game_management/game/core/bonuses/GameBonus.h"
#include "runtime/Random.h"
#include "core/configuration/CommonConfig.h"
#include "dialogs/viral/ProgressRecoveryController.h"
#include "map/MainLayer.h"
#include "player/Player.h"
#include "runtime/Files.h"
#include "social/MobileSocialManager.h"
#include "social/facebook/ScriptedFacebookSdk.h"

using namespace game;
using runtime::Json;
namespace fs = std::filesystem;

namespace {

struct AppRecovery : test::AppFixture {
    AppRecovery() : AppFixture(1280, 720) {}
    void TearDown() override {
        LocalEmulatorServer::offerRecovery(std::nullopt);
        AppFixture::TearDown();
    }
};

}  // namespace

TEST_F(AppRecovery, AStateSavedOnTheServerIsOnTheMapOncePlayIsPressed) {
    // The account holds a player who has won levels 1 and 2 and has 777 coins.
    Json saved = firstStartAnswer();
    ASSERT_TRUE(saved.is_object());
    Json data = saved["data"];
    data["progress"] = {{"1", {{"1", {{"score", 893}, {"stars", 7}}}, {"2", {{"score", 410}, {"stars", 1}}}}}};
    Json profile = saved["profile"];
    profile["coins"] = 777;
    profile["userId"] = "saved-account";
    LocalEmulatorServer::offerRecovery(LocalEmulatorServer::RecoveryOffer{
        {{"userId", "saved-account"}, {"coins", 777}, {"progress", 3}}, data, profile});

    MainMobile document(*host, {{"tutorial", "off"}});
    App& app = hubOf(document);
    ASSERT_TRUE(runUntil([&] { return app.state() == App::State::Loaded && app.mainLayer(); }));
    ASSERT_NE(app.progressRecovery(), nullptr);
    EXPECT_TRUE(app.progressRecovery()->hasRecoveryPoint()) << "the login handed the point over";
    runtime::SeededRandom random(7);
    ASSERT_NE(GameBonusStorage::calculateStreakBonus(1, {}, random), nullptr) << "the login's streak bonuses";
    MapIslandController& island = *app.mainLayer()->mapController().islandController(1);
    using Look = MapIslandLevelItemView::Look;
    ASSERT_EQ(island.getView().level(1)->look(), Look::Current) << "a fresh player, who has passed no level";

    ASSERT_TRUE(pressPlay());
    // No question for a player with nothing to lose: the saved state comes.
    ASSERT_TRUE(runUntil([&] { return app.state() == App::State::Started && !app.progressRecovery()->hasRecoveryPoint(); }));
    ASSERT_TRUE(runUntil([&] { return hub->layerManager().currentLayer() == std::static_pointer_cast<ILayer>(app.mainLayer()); }));
    steps(30);
    EXPECT_EQ(island.getView().level(1)->look(), Look::Passed);
    EXPECT_EQ(island.getView().level(2)->look(), Look::Passed);
    EXPECT_EQ(island.getView().level(3)->look(), Look::Current) << "the recovered progress is on the map";
    EXPECT_EQ(app.player().coinsCount(), 777u);
    EXPECT_NE(GameBonusStorage::calculateStreakBonus(1, {}, random), nullptr) << "the login's bonuses stay after the recovery";
}

namespace {

struct AppFacebookBuild : test::AppFixture {
    AppFacebookBuild() : AppFixture(1280, 720) {}
    void SetUp() override {
        AppFixture::SetUp();
        if (IsSkipped()) return;
        // The packed desktop configuration, with the Facebook network in place of standalone.
        auto packed = runtime::Files::readFile(runtime::Files::installFolder() / CommonConfig::PACKED_PATH);
        ASSERT_TRUE(packed);
        std::string xml(packed->begin(), packed->end());
        const std::string from = "type=\"standalone\"";
        const auto at = xml.find(from);
        ASSERT_NE(at, std::string::npos);
        xml.replace(at, from.size(), "type=\"fb\"");
        Config::reset();
        ASSERT_TRUE(CommonConfig::load(xml, "fb build"));
        ASSERT_TRUE(CommonConfig::isForFB());
    }
};

Json user(const std::string& id, const std::string& name) {
    return {{"id", id}, {"name", name}, {"first_name", name}, {"picture", {{"data", {{"url", ""}}}}}};
}

}  // namespace

TEST_F(AppFacebookBuild, TheLoginButtonLogsInThroughTheNetworkAndThePlayerHasTheNetworksProfile) {
    MainMobile document(*host, {{"tutorial", "off"}});
    App& app = hubOf(document);
    ASSERT_NE(app.social(), nullptr);
    ScriptedFacebookSdk* sdk = app.social()->scriptedSdk();
    ASSERT_NE(sdk, nullptr) << "the mobile network's path, over the scripted SDK";
    sdk->script().login = IFacebookSdk::LoginOutcome{IFacebookSdk::LoginOutcome::Kind::Success, {"public_profile", "user_friends"}, nullptr};
    sdk->script().graph = [](const std::string& path, const Json&) -> Json {
        if (path == "/me") return Json{{"id", "500"}, {"first_name", "Ada"}, {"last_name", "Lind"}, {"name", "Ada Lind"}};
        if (path.rfind("/me/friends", 0) == 0) return Json{{"data", {user("2", "Bo Berg"), user("3", "Cy Dahl")}}};
        if (path.rfind("/me/invitable_friends", 0) == 0) return Json{{"data", {user("4", "Di Ek")}}};
        return Json{{"data", Json::array()}};
    };
    ASSERT_TRUE(runUntil([&] { return app.state() == App::State::Loaded && app.mainLayer(); }));

    // With no login yet the boot screen offers the network's login beside playing without it.
    StarlingLoadingLayer& boot = *app.loadingLayer();
    ASSERT_TRUE(runUntil([&] { return boot.loginButton() && boot.loginButton()->enabled(); }));
    EXPECT_TRUE(boot.playWithoutLoginButton()->enabled());
    EXPECT_FALSE(app.social()->isConnected());
    click(boot.loginButton()->hitArea() ? boot.loginButton()->hitArea() : boot.loginButton()->target().get());

    ASSERT_TRUE(runUntil([&] { return app.social()->isConnected(); }));
    EXPECT_FALSE(sdk->loginRequests().empty()) << "the login went through the network's SDK";
    EXPECT_EQ(app.player().socialId(), "500");
    EXPECT_EQ(app.player().socialField("first_name"), "Ada");
    ASSERT_TRUE(runUntil([&] { return app.player().appFriends().size() == 2u; }));
    // The login started the game: the map is shown, and the friends the network gave are the player's.
    ASSERT_TRUE(runUntil([&] { return hub->layerManager().currentLayer() == std::static_pointer_cast<ILayer>(app.mainLayer()); }));
    std::string name;
    app.social()->friendName("500", [&](const std::string& n) { name = n; });
    EXPECT_EQ(name, "Ada") << "the player's own name in the friends' tops";
    app.social()->friendName("3", [&](const std::string& n) { name = n; });
    EXPECT_EQ(name, "Cy Dahl");
}

namespace {

struct AppFacebookRecovery : AppFacebookBuild {
    void TearDown() override {
        LocalEmulatorServer::offerRecovery(std::nullopt);
        AppFacebookBuild::TearDown();
    }
    int viralFrame(App& app) {
        GameButton* button = app.mainLayer() ? app.mainLayer()->viralButton() : nullptr;
        auto* content = button ? dynamic_cast<anim::MovieClip*>(button->content()) : nullptr;
        return content ? content->currentFrame() : -1;
    }
    bool mapTakesTaps(App& app) {
        return hub->layerManager().currentLayer() == std::static_pointer_cast<ILayer>(app.mainLayer()) &&
               hub->layerManager().loadingOverlay().processCount() == 0 && !hub->layerManager().currentDialog();
    }
};

}  // namespace

// A player who started without logging in logs in from the map: the server
// finds a state saved under the account, which comes onto the map (a player
// who has passed no level is not asked); logging out in the settings then
// leaves the network, and the state the server answers for this device is the
// one the map shows.
TEST_F(AppFacebookRecovery, ALoginDuringTheRunBringsTheAccountsStateAndALogoutKeepsTheDevicesState) {
    MainMobile document(*host, {{"tutorial", "off"}});
    App& app = hubOf(document);
    ScriptedFacebookSdk* sdk = app.social()->scriptedSdk();
    ASSERT_NE(sdk, nullptr);
    sdk->script().login = IFacebookSdk::LoginOutcome{IFacebookSdk::LoginOutcome::Kind::Success, {"public_profile", "user_friends"}, nullptr};
    sdk->script().graph = [](const std::string& path, const Json&) -> Json {
        if (path == "/me") return Json{{"id", "500"}, {"first_name", "Ada"}, {"name", "Ada Lind"}};
        return Json{{"data", Json::array()}};
    };
    ASSERT_TRUE(runUntil([&] { return app.state() == App::State::Loaded && app.mainLayer(); }));
    StarlingLoadingLayer& boot = *app.loadingLayer();
    ASSERT_TRUE(runUntil([&] { return boot.playWithoutLoginButton() && boot.playWithoutLoginButton()->enabled(); }));
    GameButton* play = boot.playWithoutLoginButton();
    click(play->hitArea() ? play->hitArea() : play->target().get());
    ASSERT_TRUE(runUntil([&] { return app.state() == App::State::Started; }));
    waitForTheInboxThenCloseIt();
    ASSERT_TRUE(runUntil([&] { return mapTakesTaps(app); }));
    EXPECT_FALSE(app.social()->isConnected());
    EXPECT_EQ(viralFrame(app), 1) << "the map's social button logs in";
    MapIslandController& island = *app.mainLayer()->mapController().islandController(1);
    using Look = MapIslandLevelItemView::Look;
    ASSERT_EQ(island.getView().level(1)->look(), Look::Current);

    // The account holds a player who has won levels 1 and 2 and has 777 coins.
    Json saved = firstStartAnswer();
    ASSERT_TRUE(saved.is_object());
    Json data = saved["data"];
    data["progress"] = {{"1", {{"1", {{"score", 893}, {"stars", 7}}}, {"2", {{"score", 410}, {"stars", 1}}}}}};
    Json profile = saved["profile"];
    profile["coins"] = 777;
    profile["userId"] = "saved-account";
    LocalEmulatorServer::offerRecovery(LocalEmulatorServer::RecoveryOffer{
        {{"userId", "saved-account"}, {"coins", 777}, {"progress", 3}}, data, profile});

    click(app.mainLayer()->viralButton()->target().get());
    ASSERT_TRUE(runUntil([&] { return app.social()->isConnected(); }));
    ASSERT_TRUE(runUntil([&] { return viralFrame(app) == 2; })) << "the connection is announced once the server has answered";
    EXPECT_FALSE(LocalEmulatorServer::recoveryOffer()) << "the server was asked for the saved state";
    EXPECT_FALSE(app.progressRecovery()->hasRecoveryPoint());
    ASSERT_TRUE(waitForTheInboxThenCloseIt()) << "the game started again on the map, with its start-up dialogs";
    ASSERT_TRUE(runUntil([&] { return mapTakesTaps(app); }));
    EXPECT_EQ(island.getView().level(1)->look(), Look::Passed);
    EXPECT_EQ(island.getView().level(2)->look(), Look::Passed);
    EXPECT_EQ(island.getView().level(3)->look(), Look::Current) << "the account's progress is on the map";
    EXPECT_EQ(app.player().coinsCount(), 777u);
    EXPECT_EQ(app.player().socialId(), "500");

    // The logout, from the settings.
    click(test::findNamed(app.commonHUDController()->view().get(), "btn_menu"));
    auto settings = app.systemDialogs().settingsDialog();
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(runUntil([&] { return settings->shown; }));
    ASSERT_NE(settings->button("social_btn"), nullptr);
    click(settings->button("social_btn")->target().get());
    ASSERT_TRUE(runUntil([&] { return !app.social()->isConnected() && viralFrame(app) == 1; }));
    EXPECT_EQ(app.player().socialId(), "") << "the network's profile is gone";
    ASSERT_TRUE(waitForTheInboxThenCloseIt()) << "the state the server answered was applied and the game started again";
    ASSERT_TRUE(runUntil([&] { return mapTakesTaps(app); })) << "the state applied, the map takes taps again";
    EXPECT_EQ(island.getView().level(3)->look(), Look::Current) << "the device's state, which the server answered, is on the map";
    EXPECT_EQ(app.player().coinsCount(), 777u);
}
