#include "backend/mobile/MobileBackendConnection.h"

#include <algorithm>

#include "backend/connection/BackendHttpTransport.h"
#include "backend/connection/BackendLogRedaction.h"
#include "backend/crypto/BackendDataCryptographer.h"
#include "backend/mobile/emulator/data/ServerEmulatorData.h"
#include "common/logger/Log.h"
#include "common/network/NetworkStatusEvent.h"

namespace game {

namespace {
std::shared_ptr<const IDataCryptographer> keyedCipher(const BackendSettings& settings) {
    if (!settings.hasKeys()) throw std::invalid_argument("the server keys are not configured");
    return std::make_shared<BackendDataCryptographer>(settings.cipherPassword, settings.signingKey);
}
}  // namespace

MobileBackendConnection::MobileBackendConnection(const BackendSettings& settings, runtime::HttpClient& http,
                                                 runtime::Timers& timers, ISaveManager& save, Services services)
    : MobileBackendConnection(nullptr, keyedCipher(settings), timers, save, std::move(services)) {
    replaceTransport(std::make_unique<BackendHttpTransport>(cipher_, http, settings));
}

MobileBackendConnection::MobileBackendConnection(std::unique_ptr<IBackendTransport> transport,
                                                 std::shared_ptr<const IDataCryptographer> cipher,
                                                 runtime::Timers& timers, ISaveManager& save, Services services)
    : BackendConnection(std::move(transport), timers),
      cipher_(std::move(cipher)),
      services_(std::move(services)),
      queue_(save, cipher_),
      whenActive_(services_.application) {
    if (!services_.data || !services_.delayedCall || !services_.network)
        throw std::invalid_argument("the offline-first connection needs its emulator data, next-frame calls and network");
    std::weak_ptr<bool> alive = alive_;
    networkListener_ = services_.network->addEventListener(NetworkStatusEvent::CHANGE, [this, alive](runtime::Event& e) {
        auto token = alive.lock();
        if (!token || !*token) return;
        if (auto* status = dynamic_cast<NetworkStatusEvent*>(&e)) onNetworkChange(status->available);
    });
}

MobileBackendConnection::~MobileBackendConnection() {
    *alive_ = false;
    services_.network->removeEventListener(networkListener_);
    if (retryTimer_) timers_.clear(retryTimer_);
}

void MobileBackendConnection::sendMessage(BackendMessage message, Callback callback) {
    std::weak_ptr<bool> alive = alive_;
    services_.delayedCall->call([this, alive, message = std::move(message), callback = std::move(callback)]() mutable {
        auto token = alive.lock();
        if (!token || !*token) return;
        // The whole of a command's handling waits while the application is
        // inactive, so commands keep their order and nothing is answered early.
        whenActive_.call([this, alive, message = std::move(message), callback = std::move(callback)]() mutable {
            auto token = alive.lock();
            if (token && *token) handle(std::move(message), std::move(callback));
        });
    });
}

AbstractEmulatorHandler* MobileBackendConnection::handlerFor(const BackendMessage& message,
                                                             std::unique_ptr<AbstractEmulatorHandler>& made) {
    auto it = services_.handlers.find(message.path());
    if (it != services_.handlers.end() && it->second) return it->second.get();
    made = std::make_unique<NullEmulatorHandler>(*services_.data);
    return made.get();
}

void MobileBackendConnection::handle(BackendMessage message, Callback callback) {
    message.setVersion(services_.version);
    message.setServer(services_.data->profile().serverName());
    if (services_.socialId) message.setSocialId(services_.socialId());

    std::unique_ptr<AbstractEmulatorHandler> made;
    AbstractEmulatorHandler* handler = handlerFor(message, made);
    handler->prepareBeforeServerSending(message);

    if (handler->isConnectionRequired()) {
        queue_.add(true, std::move(message), std::move(callback));
        if (queue_.internetRequireMessagesCount() == 1 && !services_.network->isAvailable())
            services_.network->alertNoInternet({}, true);
        sendNext();
        return;
    }

    // Answered from the emulator's state. The handler may change the command
    // while it answers; the command is queued (and saved) as it is then, and
    // the caller hears the answer only once it is saved.
    struct Local {
        bool queued = false;
        std::optional<BackendResponse> held;
        Callback callback;
    };
    auto local = std::make_shared<Local>();
    local->callback = std::move(callback);
    std::shared_ptr<AbstractEmulatorHandler> keep(std::move(made));
    handler->onServerRespond(BackendResponse(), message, [local, keep](const BackendResponse& answer) {
        if (!local->queued) {
            local->held = answer;
            return;
        }
        if (local->callback) local->callback(answer, std::nullopt);
    });
    queue_.add(false, std::move(message));
    local->queued = true;
    if (local->held && local->callback) local->callback(*local->held, std::nullopt);
    sendNext();
}

void MobileBackendConnection::sendNext() {
    if (busy_ || !queue_.first() || !services_.network->isAvailable()) return;
    if (retryTimer_) {
        timers_.clear(retryTimer_);
        retryTimer_ = 0;
    }
    BackendMessage& message = queue_.first()->message();
    if (message.id() == 0) message.setId(nextMessageId());
    busy_ = true;
    Log::transport(message.title() + " " + message.event(), "request (" + std::to_string(message.id()) + ")",
                   redactForLog(message.data()));
    std::weak_ptr<bool> alive = alive_;
    transport().sendMessage(message, serverHost(), [this, alive](const std::optional<BackendResponse>& response,
                                                                 const std::optional<BackendError>& error) {
        auto token = alive.lock();
        if (token && *token) onRespond(response, error);
    });
}

void MobileBackendConnection::onRespond(const std::optional<BackendResponse>& response,
                                        const std::optional<BackendError>& error) {
    busy_ = false;
    if (error || !response) {
        const BackendMessage* head = queue_.first() ? &queue_.first()->message() : nullptr;
        Log::w("MobileBackendConnection", "request (" + std::to_string(head ? head->id() : 0) + ") failed: " +
                                              (error ? error->text : std::string("no answer")) + "; again in " +
                                              std::to_string(retryDelayMs_) + " ms");
        std::weak_ptr<bool> alive = alive_;
        retryTimer_ = timers_.setTimeout(
            [this, alive] {
                auto token = alive.lock();
                if (!token || !*token) return;
                retryTimer_ = 0;
                sendNext();
            },
            retryDelayMs_);
        retryDelayMs_ = std::min(retryDelayMs_ * 2, MAX_RETRY_MS);
        return;
    }
    retryDelayMs_ = FIRST_RETRY_MS;
    std::unique_ptr<MobileBackendMessagesWrapper> item = queue_.shift();
    if (!item) return;
    BackendMessage& message = item->message();
    Log::transport(message.title(), "response (" + std::to_string(message.id()) + ")",
                   redactForLog(response->toObject()));
    if (item->isConnectionRequired()) {
        BackendResponse answer = *response;
        answer.setRequest(message);
        std::weak_ptr<bool> alive = alive_;
        std::shared_ptr<MobileBackendMessagesWrapper> held(std::move(item));
        whenActive_.call([this, alive, held, answer] {
            auto token = alive.lock();
            if (!token || !*token) return;
            std::unique_ptr<AbstractEmulatorHandler> made;
            BackendMessage& m = held->message();
            AbstractEmulatorHandler* handler = handlerFor(m, made);
            Callback callback = held->callback();
            std::shared_ptr<AbstractEmulatorHandler> keep(std::move(made));
            handler->onServerRespond(answer, m, [callback, keep](const BackendResponse& r) {
                if (callback) callback(r, std::nullopt);
            });
        });
    }
    sendNext();
}

void MobileBackendConnection::onNetworkChange(bool available) {
    if (available) {
        sendNext();
        return;
    }
    if (queue_.internetRequireMessagesCount() > 0) services_.network->alertNoInternet({}, true);
}

}  // namespace game
