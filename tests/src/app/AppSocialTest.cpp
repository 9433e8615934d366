// The social layer in the running hub: the desktop build's standalone network
// logs in during start-up with its test profile and friends, and a level's
// start dialog shows the friends' top with their names; and the analytics
// children that go through the social network.
#include <gtest/gtest.h>

#include <filesystem>

#include "AppFixture.h"
#include "app/App.h"
#include "app/AppSocial.h"
#include "app/MainMobile.h"
#include "dialogs/selector/InviteFriendsDialog.h"
#include "display/JpegCodec.h"
#include "display/Texture.h"
#include "core/localization/Localization.h"
#include "runtime/Crypto.h"
#include "map/StarlingMapIslandView.h"
#include "map/MapController.h"
#include "map/MapIslandController.h"
#include "configuration/Constants.h"
#include "configuration/IslandsStorage.h"
#include "core/logger/Logger.h"
#include "core/notifications/NotificationCenter.h"
#include "core/save/ISaveManager.h"
#include "map/MainLayer.h"
#include "model/analytics/Analytics.h"
#include "player/Player.h"
#include "runtime/Clock.h"
#include "runtime/Files.h"
#include "runtime/Timers.h"
#include "social/MobileSocialManager.h"
#include "social/facebook/ScriptedFacebookSdk.h"
#include "social/web/ScriptedHostingPage.h"
#include "social/web/SocialManager.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

struct AppSocialStart : test::AppFixture {
    AppSocialStart() : AppFixture(1280, 720) {}
};

bool logged(const std::string& text) {
    for (const std::string& line : Logger::instance().lastLogs(5000, LogLevel::APP))
        if (line.find(text) != std::string::npos) return true;
    return false;
}

class MemorySave : public ISaveManager {
public:
    bool isPropertyExists(const std::string& key) const override { return values.count(key) != 0; }
    std::optional<runtime::Json> read(const std::string& key) const override {
        auto it = values.find(key);
        return it == values.end() ? std::nullopt : std::optional<runtime::Json>(it->second);
    }
    void write(const std::string& key, runtime::Json value) override { values[key] = std::move(value); }
    std::map<std::string, runtime::Json> values;
};

}  // namespace

TEST_F(AppSocialStart, TheDesktopLogsInStandaloneAndTheStartDialogShowsTheFriendsTop) {
    ASSERT_NO_FATAL_FAILURE(useTheFirstStartsCatalogue());

    MainMobile document(*host, {{"tutorial", "off"}});
    App& app = hubOf(document);
    // The login comes once the preload queue is in, long before the rest is loaded.
    ASSERT_TRUE(runUntil([&] { return app.social() && app.social()->isConnected(); }));
    EXPECT_TRUE(logged("logged in to the social network as 26"));
    EXPECT_TRUE(logged("6 friends play, 6 more friends"));
    EXPECT_EQ(app.player().socialId(), "26");
    EXPECT_EQ(app.player().socialField("first_name"), "Tomek");
    EXPECT_EQ(app.player().appFriends().size(), 6u);
    EXPECT_EQ(app.player().allFriends().size(), 6u);
    ASSERT_TRUE(runUntil([&] { return app.state() == App::State::Loaded; }));

    ASSERT_TRUE(pressPlay());
    ASSERT_EQ(app.state(), App::State::Started);
    closeTheInbox();
    MainLayer& layer = *app.mainLayer();
    StarlingMapIslandView& island = layer.mapController().islandController(1)->getView();
    steps(30);
    click(island.level(1)->clip()->part("hitbox"));
    ASSERT_TRUE(runUntil([&] { return app.startLevelDialogController().dialog() != nullptr; }));
    auto dialog = app.startLevelDialogController().dialog();
    ASSERT_TRUE(runUntil([&] { return !dialog->friendsTopTexts().empty(); })) << "the friends' top shows";
    const std::vector<std::string> texts = dialog->friendsTopTexts();
    ASSERT_EQ(texts.size(), StartLevelDialog::MAX_TOP_ROWS);
    // The friends by score, ranked from 1; the player, with no score yet, below the six
    // friends, takes the last slot with the place among them.
    for (std::size_t i = 0; i + 1 < texts.size(); ++i) EXPECT_EQ(texts[i].rfind("Vemorobot", 0), 0u) << texts[i];
    const std::string me = app.player().socialField("first_name").get<std::string>();
    EXPECT_EQ(texts.back().rfind(me, 0), 0u) << texts.back();
    EXPECT_EQ(texts.back().substr(texts.back().rfind(' ') + 1), "0");
    EXPECT_EQ(dialog->friendsTopRanks(), (std::vector<uint32_t>{1, 2, 3, 4, 7}));
    // Each slot shows a picture: the friends the one their records give; the
    // player, whose record has none, the network's default picture.
    const auto& photos = dialog->friendsTopPhotos();
    ASSERT_EQ(photos.size(), texts.size());
    const runtime::Json& own = app.player().socialField("photoURL");
    if (own.is_string() && !own.get<std::string>().empty())
        EXPECT_EQ(photos.back()->source(), own.get<std::string>());
    else
        EXPECT_NE(photos.back()->source().find("/plk/pic/avatar_default.png"), std::string::npos) << photos.back()->source();
    for (std::size_t i = 0; i + 1 < photos.size(); ++i) EXPECT_FALSE(photos[i]->source().empty()) << texts[i];
    for (const auto& photo : photos) {
        EXPECT_TRUE(runUntil([&] { return photo->isLoaded(); })) << photo->source() << " is never drawn";
        const display::Rectangle box = photo->getBounds(&host->stage());
        EXPECT_GT(box.width, 20) << photo->source();
        EXPECT_GT(box.height, 20) << photo->source();
    }
    steps(2);
    host->saveScreenshot(std::string(VELKARO_SCREENSHOT_DIR) + "/start-level-friends-top.png");
}

namespace {

// The hosting page the game runs in, for one test.
struct InstalledPage {
    explicit InstalledPage(runtime::HostingPage& page) { runtime::HostingPage::setInstance(&page); }
    ~InstalledPage() { runtime::HostingPage::setInstance(nullptr); }
};

// A VK page that names its network and answers the start-up's calls later,
// as a page does (`answer` plays what it has to say): the player, two friends
// who play and one who does not.
struct VkPage {
    ScriptedHostingPage page;
    std::vector<std::function<void()>> pending;

    VkPage() {
        page.answers["socialLaunch"] = runtime::Json{{"network", "vk"}, {"launch", runtime::Json::object()}};
        const runtime::Json playing =
            runtime::Json::array({{{"id", 2001}, {"first_name", "Ada"}, {"last_name", "Playing"}, {"sex", 1}},
                                  {{"id", 2002}, {"first_name", "Bo"}, {"last_name", "Playing"}, {"sex", 2}}});
        runtime::Json all = playing;
        all.push_back({{"id", 2004}, {"first_name", "Di"}, {"last_name", "Watching"}, {"sex", 1}});
        later("connectToVk", "vkConnected", runtime::Json::array());
        later("getCurrentUserInfoVk", "vkUserInfoGot",
              runtime::Json::array({{{"id", 1001}, {"first_name", "Test"}, {"last_name", "Player"}}}));
        later("getAppPermissionsVk", "vkAppPermissionsGot", runtime::Json::array({2}));
        later("getAppFriendsVk", "vkAppFriendsGot", runtime::Json::array({playing, true}));
        later("getFriendsVk", "vkFriendsGot", runtime::Json::array({all}));
    }
    void later(const std::string& call, const std::string& callback, runtime::Json args) {
        page.scripts[call] = [this, callback, args](const runtime::Json&) {
            pending.push_back([this, callback, args] { page.fire(callback, args); });
        };
    }
    // Plays the answers due so far; true, for the clock-bound guards' conditions.
    bool answer() {
        auto due = std::move(pending);
        pending.clear();
        for (auto& a : due) a();
        return true;
    }
};

}  // namespace

// The page names VK: the hub's social manager is the web one, the player logs
// in through the page, and the friends who play fill the start dialog's top.
TEST_F(AppSocialStart, APageNamingVkLogsInThroughThePageAndTheStartDialogsTopShowsItsFriends) {
    ASSERT_NO_FATAL_FAILURE(useTheFirstStartsCatalogue());
    VkPage vk;
    ScriptedHostingPage& page = vk.page;
    InstalledPage installed(page);

    MainMobile document(*host, {{"tutorial", "off"}});
    App& app = hubOf(document);
    ASSERT_TRUE(runUntil([&] { return vk.answer() && app.social() && app.social()->isConnected(); }));
    EXPECT_NE(app.social()->webManager(), nullptr);
    ASSERT_TRUE(runUntil([&] { return vk.answer() && app.state() == App::State::Loaded; }));
    EXPECT_EQ(app.player().socialId(), "1001");
    EXPECT_EQ(app.player().socialField("first_name"), "Test");
    EXPECT_EQ(app.player().appFriends().size(), 2u);
    EXPECT_FALSE(page.callsOf("getFriendsVk").empty()) << "loading asks for all friends";

    ASSERT_TRUE(pressPlay());
    ASSERT_EQ(app.state(), App::State::Started);
    StarlingMapIslandView& island = app.mainLayer()->mapController().islandController(1)->getView();
    steps(30);
    closeTheInbox();
    click(island.level(1)->clip()->part("hitbox"));
    ASSERT_TRUE(runUntil([&] { return app.startLevelDialogController().dialog() != nullptr; }));
    auto dialog = app.startLevelDialogController().dialog();
    ASSERT_TRUE(runUntil([&] { return !dialog->friendsTopTexts().empty(); })) << "the friends' top shows";
    std::vector<std::string> names;
    for (const std::string& text : dialog->friendsTopTexts()) names.push_back(text.substr(0, text.rfind(' ')));
    std::sort(names.begin(), names.end());
    // The two friends who play and the player's own row among them.
    EXPECT_EQ(names, (std::vector<std::string>{"Ada Playing", "Bo Playing", "Test Player"}));
}

// The page's four callbacks of the hub, as the page calls them: the pause
// overlay's dimmed picture of the screen (a JPEG in Base64) with its line, the
// help desk's two addresses, and the check that the game answers.
TEST_F(AppSocialStart, TheHostingPageGetsThePauseOverlayTheHelpDeskAddressesAndTheCheck) {
    Constants::init(runtime::Json{{"islands_count", 13}});
    VkPage vk;
    ScriptedHostingPage& page = vk.page;
    InstalledPage installed(page);
    MainMobile document(*host, {{"tutorial", "off"}});
    App& app = hubOf(document);
    ASSERT_TRUE(runUntil([&] { return vk.answer() && app.state() == App::State::Loaded; }));

    EXPECT_EQ(page.answer("check"), runtime::Json(true));
    const auto help = page.answer("getHelpUrl");
    const auto report = page.answer("getReportUrl");
    ASSERT_TRUE(help && help->is_string() && report && report->is_string());
    EXPECT_EQ(help->get<std::string>().rfind("https://help.velkaro.invalid/hc/en-us?", 0), 0u) << *help;
    EXPECT_EQ(report->get<std::string>().rfind("https://help.velkaro.invalid/hc/en-us/requests/new?", 0), 0u) << *report;

    const auto overlay = page.answer("pauseOverlay");
    ASSERT_TRUE(overlay && overlay->is_object());
    EXPECT_EQ((*overlay)["text"], loc("game_paused_by_social_net_message"));
    EXPECT_NE((*overlay)["text"], "game_paused_by_social_net_message") << "the line is a text of the game";
    const auto jpeg = runtime::base64Decode((*overlay)["image"].get<std::string>());
    ASSERT_TRUE(jpeg && jpeg->size() > 3);
    display::Bitmap picture;
    std::string error;
    ASSERT_TRUE(display::JpegCodec::decode(jpeg->data(), jpeg->size(), "pause", picture, error)) << error;
    EXPECT_GT(picture.width, 100) << "a picture of the screen";
}

// What the page's `socialLaunch` answer makes: only a web network's code takes
// the game into the page's network; anything else leaves the build's.
TEST(AppSocialPageNetwork, OnlyAWebNetworksCodeFromThePageIsTaken) {
    struct Case {
        std::optional<runtime::Json> answer;  // none: the page lacks the function
        std::optional<std::string> network;
    };
    const std::vector<Case> cases = {
        {runtime::Json{{"network", "vk"}, {"launch", {{"v_source", "came_from_post"}}}}, "vk"},
        {runtime::Json{{"network", "ok"}}, "ok"},
        {runtime::Json{{"network", "fb"}, {"launch", "not a record"}}, "fb"},
        {runtime::Json{{"network", "mm"}}, "mm"},
        {runtime::Json{{"network", "fs"}}, "fs"},
        {runtime::Json{{"network", "standalone"}}, std::nullopt},
        {runtime::Json{{"network", "VK"}}, std::nullopt},
        {runtime::Json{{"network", 7}}, std::nullopt},
        {runtime::Json("vk"), std::nullopt},
        {runtime::Json(), std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        ScriptedHostingPage page;
        if (c.answer) page.answers["socialLaunch"] = *c.answer;
        else page.lacking.insert("socialLaunch");
        const auto named = AppSocial::pageNetwork(page);
        const std::string what = c.answer ? c.answer->dump() : "no function";
        ASSERT_EQ(named.has_value(), c.network.has_value()) << what;
        if (!named) continue;
        EXPECT_EQ(named->network, *c.network) << what;
        EXPECT_TRUE(named->launch.is_object()) << what;
    }
    EXPECT_FALSE(AppSocial::pageNetwork(runtime::HostingPage::instance()).has_value()) << "the desktop has no page";
}

TEST(AppSocialAnalytics, TheTwoChildrenAreAddedOnlyWithAKeyOutsideDebugBuilds) {
    struct Case {
        std::string key;
        bool debug;
        bool added;
    };
    runtime::ManualClock clock;
    runtime::Timers timers(clock);
    for (const Case& c : {Case{"", false, false}, Case{"dev-key", true, false}, Case{"dev-key", false, true}}) {
        Analytics::reset();
        MemorySave save;
        AppSocial::Env env;
        env.network = "fb";
        env.timers = &timers;
        env.save = &save;
        AppSocial social(env, runtime::Json::object());
        const std::size_t before = Analytics::instance().childrenCount();
        EXPECT_EQ(social.addAnalytics(Analytics::instance(), c.key, "store-id", c.debug, {}), c.added);
        EXPECT_EQ(Analytics::instance().childrenCount(), before + (c.added ? 2 : 0)) << c.key << " " << c.debug;
        // A level passed reaches the network's app events through the social manager's SDK.
        Analytics::instance().onLevelPassed(LevelId(1, 3), 420);
        ASSERT_NE(social.scriptedSdk(), nullptr);
        const auto& events = social.scriptedSdk()->events();
        const bool reached = !events.empty() && events.back().name == "level_passed" &&
                             events.back().parameters == runtime::Json{{"level", 3}, {"score", 420}};
        EXPECT_EQ(reached, c.added);
        social.removeAnalytics(Analytics::instance());
    }
    Analytics::reset();
}

namespace {

struct ConnectionSuccess : NotificationObserver {
    int count = 0;
    NotificationHandler notificationHandler(std::string_view method) override {
        static const NotificationHandlers<ConnectionSuccess> handlers{{"done", &ConnectionSuccess::done}};
        return handlers.bind(*this, method);
    }
    void done() { ++count; }
};

}  // namespace

TEST(AppSocialButtons, TheLoginButtonLogsInThroughTheNetworksLoginAndTheLogoutButtonLogsOut) {
    runtime::ManualClock clock;
    runtime::Timers timers(clock);
    MemorySave save;
    AppSocial::Env env;
    env.network = "fb";
    env.timers = &timers;
    env.save = &save;
    // The hub asks the server for the mail again after each (its inbox's refresh).
    int logins = 0, logouts = 0;
    env.afterLogin = [&](std::function<void()> announce) {
        ++logins;
        announce();
    };
    env.afterLogout = [&] { ++logouts; };
    AppSocial social(env, runtime::Json::object());
    ScriptedFacebookSdk& sdk = *social.scriptedSdk();
    sdk.script().login = IFacebookSdk::LoginOutcome{IFacebookSdk::LoginOutcome::Kind::Success, {"user_friends"}, nullptr};
    sdk.script().graph = [](const std::string& path, const runtime::Json&) {
        return path == "/me" ? runtime::Json{{"id", "77"}, {"first_name", "Ida"}} : runtime::Json{{"data", runtime::Json::array()}};
    };
    ConnectionSuccess success;
    NotificationCenter::addObserver(SocialNotification::CONNECTION_SUCCESS, success, "done");

    NotificationCenter::post(SocialNotification::LOGIN_CLICKED);
    EXPECT_EQ(sdk.loginRequests().size(), 1u) << "no saved login: the network's login shows";
    EXPECT_TRUE(social.isConnected());
    EXPECT_EQ(success.count, 1);
    EXPECT_EQ(save.values[MobileSocialManager::WAS_LOGGED_IN], true);
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(logouts, 0);

    NotificationCenter::post(SocialNotification::LOGOUT_CLICKED);
    EXPECT_FALSE(social.isConnected());
    EXPECT_EQ(save.values[MobileSocialManager::WAS_LOGGED_IN], false);
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(logouts, 1);
    NotificationCenter::removeObserverForAllNotifications(&success);
}

// The hub hands the map the player's photo address and the loader: the
// standalone profile's photo, packed with the program, shows on the player's
// mark without any network; the map's invite button opens the invite dialog
// with the friends outside the game.
TEST_F(AppSocialStart, TheMapShowsThePackedProfilePhotoAndTheInviteButtonListsTheOtherFriends) {
    ASSERT_NO_FATAL_FAILURE(useTheFirstStartsCatalogue());

    MainMobile document(*host, {{"tutorial", "off"}});
    App& app = hubOf(document);
    ASSERT_TRUE(runUntil([&] { return app.state() == App::State::Loaded; }));
    ASSERT_TRUE(pressPlay());
    ASSERT_EQ(app.state(), App::State::Started);
    StarlingMapIslandView& island = app.mainLayer()->mapController().islandController(1)->getView();
    ASSERT_TRUE(runUntil([&] { return island.playerMark() && island.playerMark()->photoImage(); }));
    const display::Texture* photo = island.playerMark()->photoImage()->texture().get();
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->width(), 128) << "the packed profile photo, not the 104-pixel default avatar";

    NotificationCenter::post(SocialNotification::INVITE_CLICKED);
    ASSERT_TRUE(runUntil([&] { return dynamic_cast<InviteFriendsDialog*>(hub->layerManager().currentDialog().get()); }));
    auto* invite = dynamic_cast<InviteFriendsDialog*>(hub->layerManager().currentDialog().get());
    EXPECT_EQ(invite->listedRecords().size(), app.player().notAppFriends().size());
    EXPECT_EQ(invite->listedRecords().size(), 6u);
}
