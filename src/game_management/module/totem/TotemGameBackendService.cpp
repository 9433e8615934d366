/*
 * Forwards the round's requests to the proxy and passes answers back only until the service is
 * destroyed, using a shared flag that pending callbacks watch weakly.
 */
#include "game_management/module/totem/TotemGameBackendService.h"

namespace game::totem {

void TotemGameBackendService::inject(mvc::Injector& injector) {
    if (auto bus = injector.tryGetInstance<IRoundBus>()) setBus(bus.get());
}

void TotemGameBackendService::requestTotemGameStart(StartCallback callback) {
    // After destroy a request is dropped and its callback does not run.
    if (!proxy_) return;
    std::weak_ptr<bool> alive = alive_;
    proxy_->requestTotemGameStart([alive, callback = std::move(callback)](const runtime::Json& data, const runtime::Json& error) {
        if (alive.lock() && callback) callback(data, error);
    });
}

void TotemGameBackendService::sendCardOpened(const CardData& cardData, CardCallback callback) {
    if (!proxy_) return;
    std::weak_ptr<bool> alive = alive_;
    proxy_->sendCardOpened(
        cardData.toObject(),
        [alive, callback](const BackendResponse& response) {
            if (alive.lock() && callback) callback(&response);
        },
        [alive, callback] {
            if (alive.lock() && callback) callback(nullptr);
        });
}

void TotemGameBackendService::destroy() {
    proxy_ = nullptr;
    // Replacing the flag frees the old one, so the weak pointers in pending callbacks expire and
    // late answers are dropped.
    alive_ = std::make_shared<bool>(true);
    setBus(nullptr);
}

}  // namespace game::totem
