// The web networks' test program: the game's social manager for the network
// the page names, talking to the network's test page (web/social/pages.js)
// through the same hosting-page bridge the game uses. The browser tests read
// what it got through page callbacks:
//   socialTestState()          {"progress", "user", "appFriends", "friends", "errors", "paid", "currency"}
//   socialTestBuy(product)     shows the network's payment for a product record; "paid" then says the outcome
#include <emscripten/emscripten.h>

#include <any>
#include <cstdio>
#include <memory>
#include <string>

#include "core/notifications/NotificationCenter.h"
#include "model/Product.h"
#include "runtime/Clock.h"
#include "runtime/HostingPage.h"
#include "runtime/Timers.h"
#include "social/SocialNotifications.h"
#include "social/web/SocialManager.h"

namespace {

using runtime::Json;

// The deliveries of the social manager, kept for the tests.
class Deliveries final : public game::NotificationObserver {
public:
    Deliveries() {
        using S = game::SocialNotifications;
        game::NotificationCenter::addObserver(S::SOCIAL_USER_DATA_RECEIVED, *this, "user");
        game::NotificationCenter::addObserver(S::SOCIAL_APP_FRIENDS_GOT, *this, "appFriends");
        game::NotificationCenter::addObserver(S::SOCIAL_FRIENDS_GOT, *this, "friends");
        game::NotificationCenter::addObserver(S::SOCIAL_CONNECTION_ERROR, *this, "errors");
    }
    game::NotificationHandler notificationHandler(std::string_view method) override {
        const std::string key(method);
        return [this, key](const std::any& data) {
            const auto* json = std::any_cast<Json>(&data);
            if (key == "errors") state["errors"].push_back(json ? *json : Json());
            else state[key] = json ? *json : Json();
        };
    }
    Json state = Json{{"progress", 0}, {"errors", Json::array()}, {"paid", nullptr}};
};

struct Program {
    runtime::Timers timers{runtime::Clock::instance()};
    Deliveries deliveries;
    std::unique_ptr<game::SocialManager> manager;
};

Json argument(const Json& args, std::size_t i) { return args.is_array() && args.size() > i ? args[i] : Json(); }

void frame(void* program) { static_cast<Program*>(program)->timers.update(); }

}  // namespace

int main() {
    static Program program;
    runtime::HostingPage& page = runtime::HostingPage::instance();
    const Json setup = page.call("socialLaunch").value_or(Json::object());
    game::SocialManager::Env env;
    env.page = {&page, &program.timers, nullptr};
    // The test program packs no build configuration: the pictures' host is named here.
    env.contentHost = "https://content.test.example";
    env.launch = setup.is_object() ? setup.value("launch", Json::object()) : Json::object();
    const std::string network = setup.is_object() ? setup.value("network", std::string()) : std::string();
    program.manager = std::make_unique<game::SocialManager>(network, std::move(env));

    page.addCallback("socialTestState", [](const Json&) { return program.deliveries.state; });
    page.addCallback("socialTestBuy", [](const Json& args) {
        std::string error;
        const auto product = game::Product::fromRecord(argument(args, 0), error);
        if (!product) return Json{{"error", error}};
        program.deliveries.state["currency"] =
            program.manager->getCurrencyForValue(uint32_t(product->price().amount()));
        program.manager->showPaymentFromSource(*product, [](bool paid) { program.deliveries.state["paid"] = paid; });
        return Json(true);
    });
    program.manager->startLoading([](game::ILoadableComponent*, double progress) {
        program.deliveries.state["progress"] = progress;
        if (progress == 0.5) program.manager->requireFriends();
    });
    std::puts("social ready");
    emscripten_set_main_loop_arg(frame, &program, 0, 1);
    return 0;
}
