#pragma once

#include <functional>

#include "backend/proxies/BackendTotemGameProxy.h"
#include "core/destroyer/IDestroyable.h"
#include "game_management/game/events/IRoundBus.h"
#include "game_management/module/totem/TotemGameData.h"
#include "mvc/Injector.h"

namespace game::totem {

// The round's door to the server's "totem" commands: the start of a round and
// one report per opened card. The proxy sends one report at a time and queues
// the rest in call order.
class TotemGameBackendService : public BaseActor, public IDestroyable {
public:
    using StartCallback = BackendTotemGameProxy::StartCallback;
    // The whole answer, or none when no answer came.
    using CardCallback = std::function<void(const BackendResponse*)>;

    explicit TotemGameBackendService(BackendTotemGameProxy& proxy) : proxy_(&proxy) {}
    void inject(mvc::Injector& injector);

    // "totem"/"start" with no data; callback(answer data, answer error).
    void requestTotemGameStart(StartCallback callback);
    // "totem"/"card_opened" with the card's wire form; callback(the whole answer).
    void sendCardOpened(const CardData& cardData, CardCallback callback);

    // Drops the proxy: answers still on their way reach no round.
    void destroy() override;

private:
    BackendTotemGameProxy* proxy_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game::totem
