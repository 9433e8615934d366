#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SocialTestSupport.h"
#include "core/save/ClientValuesStorage.h"
#include "runtime/Clock.h"
#include "runtime/Timers.h"
#include "social/web/PageProxy.h"
#include "social/web/ScriptedHostingPage.h"

namespace game::testing {

// A web network's proxy under a manager, on the desktop's stand-in page, a
// manual clock (the page calls' time-outs, the permission memories) and
// fresh client values.
template <typename Proxy>
struct MakeProxy {
    static std::unique_ptr<Proxy> make(BaseSocialManager& m, const PageEnv& env) { return std::make_unique<Proxy>(m, env); }
};

template <typename Proxy, typename Maker = MakeProxy<Proxy>>
struct PageRig {
    runtime::ManualClock clock{0, 1'767'225'600'000};  // 2026-01-01 00:00 UTC
    runtime::ScopedClock scoped{clock};
    runtime::Timers timers{clock};
    ScriptedHostingPage page;
    PageEnv env{&page, &timers, nullptr};
    Proxy* proxy = nullptr;
    TestSocialManager manager{[this](BaseSocialManager& m) {
        auto p = Maker::make(m, env);
        proxy = p.get();
        return p;
    }};
    int windowNotices = 0;

    PageRig() {
        ClientValuesStorage::reset();
        ClientValuesStorage::init(nullptr, nullptr);
        manager.setWindowOpenedListener([this] { ++windowNotices; });
    }
    ~PageRig() { ClientValuesStorage::reset(); }

    void advance(int64_t ms) {
        clock.advance(ms);
        timers.update();
    }
    // Runs the manager's connect and the page's "connected" answer.
    bool connected = false;
    void connect(const std::string& answer) {
        manager.connect([this] { connected = true; }, nullptr);
        page.fire(answer);
    }
};

// One operation of the game and the page call it ends with.
struct PageCallCase {
    const char* what;
    std::function<void(BaseSocialManager&)> op;
    const char* call;
    runtime::Json args;
    bool window;  // the operation tells the game that a window of the page opens
};

// Runs each case on a fresh `Rig`: the last page call is the case's, with its
// arguments, and the window notice comes exactly when the case says.
template <typename Rig>
void expectPageCalls(const std::vector<PageCallCase>& cases) {
    for (const PageCallCase& c : cases) {
        Rig rig;
        rig.page.calls.clear();
        c.op(rig.manager);
        ASSERT_FALSE(rig.page.calls.empty()) << c.what;
        EXPECT_EQ(rig.page.calls.back().name, c.call) << c.what;
        EXPECT_EQ(rig.page.calls.back().args, c.args) << c.what;
        EXPECT_EQ(rig.windowNotices, c.window ? 1 : 0) << c.what;
    }
}

}  // namespace game::testing
