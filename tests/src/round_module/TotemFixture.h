/*
 * Replaces the server and the common HUD in totem round tests. Whatever the proxy sends is logged
 * in `sent` for the whole test and also queued in `commands`, where it waits until the test
 * answers or swallows it, oldest first. The test thus decides when a callback runs and with what
 * result. The HUD double keeps the last value of each call, so a test compares its fields before
 * and after a step.
 */
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "backend/message/BackendProxyEvent.h"
#include "backend/proxies/BackendTotemGameProxy.h"
#include "game_management/module/totem/TotemModuleServices.h"

namespace totem_test {

using namespace game;
using namespace game::totem;
using runtime::Json;

// The totem proxy with the server replaced by a queue of commands the test answers.
struct ScriptedTotemProxy {
    struct Command {
        BackendMessage message;
        BackendProxyEvent::Callback callback;
        std::function<void()> swallowed;
    };
    BackendTotemGameProxy proxy;
    std::deque<Command> commands;
    std::vector<BackendMessage> sent;
    // The listener captures `this`, so the object must stay where it was built; a copy would leave
    // the listener filling the first one.
    ScriptedTotemProxy() {
        proxy.addEventListener(BackendProxyEvent::SEND_MESSAGE, [this](runtime::Event& e) {
            const auto& send = runtime::eventAs<BackendProxySendEvent>(e);
            sent.push_back(send.command.message());
            commands.push_back({send.command.message(), send.command.callback(), send.command.onSwallowed()});
        });
    }
    // Answers the oldest command.
    void answer(Json data, Json error = nullptr) {
        ASSERT_FALSE(commands.empty());
        // Taken off the queue before its callback runs, because that callback may send the next
        // message and push to `commands` meanwhile.
        Command c = std::move(commands.front());
        commands.pop_front();
        Json answer{{"data", std::move(data)}, {"error", std::move(error)}};
        if (c.callback) c.callback(BackendResponse(answer));
    }
    void swallow() {
        ASSERT_FALSE(commands.empty());
        Command c = std::move(commands.front());
        commands.pop_front();
        if (c.swallowed) c.swallowed();
    }
    std::size_t sentCount(const std::string& event) const {
        std::size_t n = 0;
        for (const auto& m : sent) n += m.event() == event;
        return n;
    }
};

class RecordingTotemHUD : public ITotemCommonHUD {
public:
    void moveViewOn(const IGameHUDView* view) override { attached = view; }
    void exitAvailability(bool available) override { exit = available; }
    void menuAvailability(bool available) override { menu = available; }
    void openMarketAvailability(bool available) override { market = available; }
    void setMoreLiveButtonVisible(bool visible) override { moreLives = visible; }
    const void* attached = nullptr;
    // All start as true, so a false seen later proves that the call arrived.
    bool exit = true, menu = true, market = true, moreLives = true;
};


}  // namespace totem_test
