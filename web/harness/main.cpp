// The web build's test harness: a page that offers the browser tests a few of
// the game's own paths as page callbacks, through the same hosting-page bridge
// the game uses.
//   harnessStore(key, value)  keeps a value in a local store (a save in IndexedDB):
//                             {"written", "lasting"}; its copy into IndexedDB is
//                             then heard through the store's whenDurable
//   harnessSaved()            what those copies said: {"lasting": how many writes
//                             were confirmed, "failed": their errors, "state"}
//   harnessRead(key)          the value kept under key, or null
//   harnessDeal(level, seed)  one automatic round of a level file: what velkaro-round prints
//   harnessNetwork()          the game's network status: {"available", "changes"}
#include <emscripten/emscripten.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "../../tools/round/RoundRunner.h"
#include "core/network/NetworkManager.h"
#include "core/network/NetworkStatusEvent.h"
#include "runtime/Files.h"
#include "runtime/HostingPage.h"
#include "runtime/NetworkStatus.h"
#include "runtime/SharedObject.h"

namespace {

// The harness shows no dialog: a request for the connection-lost dialog is counted.
class NoDialogs final : public game::IConnectionAbortedDialogHost {
public:
    void showConnectionAbortedDialog(std::function<void()>, bool) override {}
};

struct Harness {
    runtime::DesktopNetworkInfo info;
    NoDialogs dialogs;
    game::NetworkManager network{info, dialogs};
    int changes = 0;
    int lasting = 0;
    std::vector<std::string> failed;
};

const char* durabilityName(runtime::Files::Durability d) {
    switch (d) {
    case runtime::Files::Durability::Durable: return "durable";
    case runtime::Files::Durability::Syncing: return "syncing";
    case runtime::Files::Durability::Failed: return "failed";
    }
    return "?";
}

runtime::Json argument(const runtime::Json& args, std::size_t i) {
    return args.is_array() && args.size() > i ? args[i] : runtime::Json();
}

void idle(void*) {}

}  // namespace

int main() {
    static Harness harness;
    harness.network.addEventListener(game::NetworkStatusEvent::CHANGE, [](runtime::Event&) { ++harness.changes; });
    runtime::HostingPage& page = runtime::HostingPage::instance();
    page.addCallback("harnessStore", [](const runtime::Json& args) {
        try {
            auto store = runtime::SharedObject::getLocal("harness");
            store->set(argument(args, 0).get<std::string>(), argument(args, 1));
            const bool lasting = runtime::Files::durability() == runtime::Files::Durability::Durable;
            store->whenDurable([](const std::string& error) {
                if (error.empty())
                    ++harness.lasting;
                else
                    harness.failed.push_back(error);
            });
            return runtime::Json({{"written", true}, {"lasting", lasting}});
        } catch (const std::exception& e) {
            return runtime::Json({{"error", e.what()}});
        }
    });
    page.addCallback("harnessRead", [](const runtime::Json& args) {
        const auto key = argument(args, 0);
        if (!key.is_string()) return runtime::Json();
        return runtime::SharedObject::getLocal("harness")->get(key.get<std::string>()).value_or(runtime::Json());
    });
    page.addCallback("harnessSaved", [](const runtime::Json&) {
        return runtime::Json({{"lasting", harness.lasting},
                              {"failed", harness.failed},
                              {"state", durabilityName(runtime::Files::durability())}});
    });
    page.addCallback("harnessDeal", [](const runtime::Json& args) {
        try {
            game::RoundScript script;
            script.levelText = argument(args, 0).get<std::string>();
            script.seed = argument(args, 1).get<uint64_t>();
            script.autoPlay = true;
            return game::playRound(script);
        } catch (const std::exception& e) {
            return runtime::Json({{"error", e.what()}});
        }
    });
    page.addCallback("harnessNetwork", [](const runtime::Json&) {
        return runtime::Json({{"available", harness.network.isAvailable()}, {"changes", harness.changes}});
    });
    std::puts("harness ready");
    // The page stays up for the tests' calls.
    emscripten_set_main_loop_arg(idle, nullptr, 1, 1);
    return 0;
}
