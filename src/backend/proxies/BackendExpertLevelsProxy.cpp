/*
 * Requests the expert islands and their progress, with the stored handler doubling as the mark
 * that a request is waiting. The answer runs the handler and then empties it, while the last
 * callback given to send empties it without running it.
 */
#include "backend/proxies/BackendExpertLevelsProxy.h"

#include "backend/message/BackendProtocol.h"

namespace game {

void BackendExpertLevelsProxy::requestMapAndProgress(Handler handler) {
    if (handler_) return;
    if (!handler) {
        send(BackendProtocol::EXPERT_LEVELS_MAP_AND_PROGRESS, nullptr);
        return;
    }
    handler_ = std::move(handler);
    send(
        BackendProtocol::EXPERT_LEVELS_MAP_AND_PROGRESS, nullptr,
        [this](const BackendResponse& r) {
            checkResponseError(r);
            const runtime::Json& data = r.data();
            const runtime::Json none;
            // The handler runs from a copy while handler_ is still set, so a request made from
            // inside it is refused.
            auto handler = handler_;
            handler(data.is_object() && data.contains("map") ? data["map"] : none,
                    data.is_object() && data.contains("progress") ? data["progress"] : none);
            handler_ = nullptr;
        },
        [this] { handler_ = nullptr; });
}

}  // namespace game
