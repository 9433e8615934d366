/*
 * Wraps a proxy's command in a message under its area title and dispatches it as an event, with
 * the callbacks travelling inside.
 */
#include "backend/proxies/BaseBackendProxy.h"

#include <stdexcept>

#include "backend/message/BackendProtocol.h"
#include "core/logger/Log.h"

namespace game {

BaseBackendProxy::BaseBackendProxy(std::string_view className)
    : eventTitle_(BackendProtocol::getEventTitleForProxyClass(className)), className_(className) {}

void BaseBackendProxy::send(const std::string& event, runtime::Json data, BackendProxyEvent::Callback callback,
                            std::function<void()> onSwallowed) {
    // A class name without a title does not fail in the constructor; the first send throws
    // instead.
    if (!eventTitle_) throw std::logic_error(className_ + " has no area title");
    BackendProxySendEvent e(BackendProxyEvent(BackendProxyEvent::SEND_MESSAGE,
                                              BackendMessage(*eventTitle_, event, std::move(data)), std::move(callback),
                                              std::move(onSwallowed)));
    dispatchEvent(e);
}

void BaseBackendProxy::checkResponseError(const BackendResponse& response) const {
    // Only logs, so callers carry on. The `replace` handler keeps invalid UTF-8 in the error from
    // making `dump` throw.
    if (response.hasError())
        Log::w("game::" + className_, response.error().dump(-1, ' ', false, runtime::Json::error_handler_t::replace));
}

}  // namespace game
