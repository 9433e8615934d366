#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "backend/message/BackendProxyEvent.h"
#include "runtime/Event.h"
#include "runtime/EventDispatcher.h"

namespace game {

// The event that carries a proxy's command to the server facade; its data is
// the BackendProxyEvent.
class BackendProxySendEvent : public runtime::Event {
public:
    explicit BackendProxySendEvent(BackendProxyEvent command)
        : Event(BackendProxyEvent::SEND_MESSAGE), command(std::move(command)) {}
    std::shared_ptr<Event> clone() const override { return std::make_shared<BackendProxySendEvent>(*this); }
    BackendProxyEvent command;
};

// The base of the area proxies: knows its area title (from the protocol
// table, by the proxy's class) and turns a call into a command event, which
// the server facade handles at once.
class BaseBackendProxy : public runtime::EventDispatcher {
public:
    const std::optional<std::string>& eventTitle() const noexcept { return eventTitle_; }

protected:
    // `className`: the proxy's class as the protocol table names it.
    explicit BaseBackendProxy(std::string_view className);

    // `onSwallowed` runs when the facade keeps the answer from `callback`.
    void send(const std::string& event, runtime::Json data, BackendProxyEvent::Callback callback = nullptr,
              std::function<void()> onSwallowed = nullptr);
    // A warning naming the proxy when the answer has an error.
    void checkResponseError(const BackendResponse& response) const;

private:
    std::optional<std::string> eventTitle_;
    std::string className_;
};

}  // namespace game
