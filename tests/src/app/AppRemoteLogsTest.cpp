// The loading tracker in the running hub, against a local tracker endpoint:
// the session is asked for with the launch parameters, start-up loading is
// reported to its end, and the map's island is reported as a place once a
// dialog covers it. The shipped configuration names no endpoint.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <mutex>

#include "AppFixture.h"
#include "app/App.h"
#include "app/Config.h"
#include "app/MainMobile.h"
#include "screen/stage3d/GameButton.h"
#include "configuration/Constants.h"
#include "configuration/IslandsStorage.h"
#include "dialogs/alert/AlertDialog.h"
#include "display/DisplayHost.h"
#include "platform/runtime/LocalHttpServer.h"
#include "platform/runtime/TempFolder.h"
#include "runtime/Files.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

// What the endpoint received, as its handler thread saw it.
struct Endpoint {
    LocalHttpServer local;
    std::mutex m;
    std::vector<std::string> sessions;  // the query of each session request
    std::vector<std::pair<std::string, httplib::Params>> posts;

    Endpoint() {
        local.server.Get("/session", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(m);
            std::string query;
            for (const auto& [k, v] : req.params) query += k + "=" + v + ";";
            sessions.push_back(query);
            res.set_content(R"({"id": 77})", "application/json");
        });
        local.server.Post(R"(/(loading|fps)/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(m);
            posts.emplace_back(req.path, req.params);
            res.set_content("ok", "text/plain");
        });
        local.start();
    }
    // The field of the last post to a path that begins with `prefix` and whose field holds `text`.
    std::optional<std::string> find(const std::string& prefix, const std::string& field, const std::string& text) {
        std::lock_guard<std::mutex> lock(m);
        for (auto it = posts.rbegin(); it != posts.rend(); ++it) {
            if (it->first.rfind(prefix, 0) != 0) continue;
            auto value = it->second.find(field);
            if (value != it->second.end() && value->second.find(text) != std::string::npos) return value->second;
        }
        return std::nullopt;
    }
};

struct AppRemoteLogs : test::AppFixture {
    AppRemoteLogs() : AppFixture(1152, 720) {}
};

}  // namespace

TEST_F(AppRemoteLogs, TheShippedBuildNamesNoTrackerSoTheGameStaysOffline) {
    EXPECT_EQ(Config::loadingTrackerHost(), "");
}

TEST_F(AppRemoteLogs, LoadingAndTheMapsIslandAreReportedToAConfiguredTracker) {
    Endpoint endpoint;
    auto packed = runtime::Files::readFile(runtime::Files::installFolder() / Config::PACKED_PATH);
    ASSERT_TRUE(packed);
    std::string xml(packed->begin(), packed->end());
    const std::string none = R"(<loading_tracker host=""/>)";
    const auto at = xml.find(none);
    ASSERT_NE(at, std::string::npos);
    xml.replace(at, none.size(), R"(<loading_tracker host=")" + endpoint.local.url("") + R"("/>)");
    ASSERT_TRUE(Config::load(xml));
    Constants::init(runtime::Json{{"islands_count", 13}});

    MainMobile document(*host, {{"fb_source", "feed"}, {"camp_id", "c 1"}, {"tutorial", "off"}});
    App& app = hubOf(document);
    ASSERT_TRUE(runUntil([&] { return app.state() == App::State::Loaded; }));
    ASSERT_TRUE(runUntil([&] { return endpoint.find("/loading/", "comment", "all components are loaded").has_value(); }));
    {
        std::lock_guard<std::mutex> lock(endpoint.m);
        ASSERT_EQ(endpoint.sessions.size(), 1u);
        EXPECT_EQ(endpoint.sessions[0], "camp_id=c 1;reference_id=feed;");
        ASSERT_FALSE(endpoint.posts.empty());
        EXPECT_EQ(endpoint.posts.front().first, "/loading/77") << "the first report follows the session at once";
        EXPECT_EQ(endpoint.posts.back().first, "/loading/77");
    }
    const auto last = endpoint.find("/loading/", "comment", "all components are loaded");
    EXPECT_EQ(last->rfind(Config::version() + " 100 ", 0), 0u) << *last;

    // Play shows the map on island 1; a dialog over it ends the island's place,
    // which goes out on the next frames.
    ASSERT_NE(app.mainLayer(), nullptr);
    GameButton* play = app.loadingLayer()->playButton();
    ASSERT_TRUE(runUntil([&] { return play->enabled(); }));
    click(play->hitArea() ? play->hitArea() : play->target().get());
    ASSERT_EQ(app.state(), App::State::Started);
    ASSERT_EQ(hub->layerManager().currentLayer(), std::static_pointer_cast<ILayer>(app.mainLayer()));
    closeTheInbox();
    for (int i = 0; i < 30; ++i) host->step();
    hub->layerManager().showDialog(std::make_shared<AlertDialog>("t", "x"), false, true);
    ASSERT_TRUE(runUntil([&] { return endpoint.find("/fps/77", "logs", "Island #1").has_value(); }));
    const runtime::Json logs = runtime::Json::parse(*endpoint.find("/fps/77", "logs", "Island #1"));
    ASSERT_TRUE(logs.is_array() && !logs.empty()) << logs;
    EXPECT_EQ(logs[0]["place"], "Island #1") << logs;
    EXPECT_GT(logs[0]["avg"].get<double>(), 0) << logs;

    // Once the dialog has closed, its place goes out and the island's starts again.
    const auto islandPosts = [&] {
        std::lock_guard<std::mutex> lock(endpoint.m);
        return std::count_if(endpoint.posts.begin(), endpoint.posts.end(), [](const auto& post) {
            auto field = post.second.find("logs");
            return field != post.second.end() && field->second.find("Island #1") != std::string::npos;
        });
    };
    ASSERT_EQ(islandPosts(), 1);
    for (int i = 0; i < 30; ++i) host->step();
    hub->layerManager().hideDialog(false);
    ASSERT_TRUE(runUntil([&] { return endpoint.find("/fps/77", "logs", "Dialog AlertDialog").has_value(); }));
    for (int i = 0; i < 30; ++i) host->step();
    hub->layerManager().showDialog(std::make_shared<AlertDialog>("t", "again"), false, true);
    ASSERT_TRUE(runUntil([&] { return islandPosts() == 2; }));
}
