#include "backend/mobile/MobileBackendConnection.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "backend/connection/BackendHttpTransport.h"
#include "backend/connection/BackendLogRedaction.h"
#include "backend/crypto/BackendDataCryptographer.h"
#include "backend/message/BackendProtocol.h"
#include "backend/mobile/emulator/data/ServerEmulatorData.h"
#include "core/logger/Log.h"
#include "core/network/NetworkStatusEvent.h"
#include "core/save/SaveBatch.h"
#include "runtime/Clock.h"

namespace game {

namespace {
std::shared_ptr<const IDataCryptographer> keyedCipher(const BackendSettings& settings) {
    if (!settings.hasKeys()) throw std::invalid_argument("the server keys are not configured");
    return std::make_shared<BackendDataCryptographer>(settings.cipherPassword, settings.signingKey);
}
// What the log shows of a message handed to the transport: its data with
// secrets redacted; for a batch, each command's path and the size of its
// ciphered request, as the transport logs a single request.
runtime::Json logFormOf(const BackendMessage& message) {
    if (message.title() != BackendProtocol::MOBILE || message.event() != BackendProtocol::MOBILE_SYNC ||
        !message.data().is_array())
        return redactForLog(message.data());
    runtime::Json entries = runtime::Json::array();
    for (const auto& entry : message.data()) {
        runtime::Json shown = runtime::Json::object();
        if (entry.is_object() && entry.contains("path")) shown["path"] = entry["path"];
        const bool ciphered = entry.is_object() && entry.contains("request") && entry["request"].is_string();
        shown["request"] = ciphered ? std::to_string(entry["request"].get_ref<const std::string&>().size()) + " characters"
                                    : std::string("none");
        entries.push_back(std::move(shown));
    }
    return entries;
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
      save_(save),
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
    // Commands still waiting for their frame are handled now, unanswered, so
    // one sent just before the application closes is still saved and sent
    // by the next run.
    closing_ = true;
    while (!waitingFrame_.empty()) {
        auto [message, callback] = std::move(waitingFrame_.front());
        waitingFrame_.pop_front();
        try {
            handle(std::move(message), nullptr);
        } catch (const std::exception& e) {
            Log::e("MobileBackendConnection", std::string("a last command was not saved: ") + e.what());
        }
    }
    *alive_ = false;
    services_.network->removeEventListener(networkListener_);
    if (retryTimer_) timers_.clear(retryTimer_);
}

void MobileBackendConnection::sendMessage(BackendMessage message, Callback callback) {
    waitingFrame_.emplace_back(std::move(message), std::move(callback));
    std::weak_ptr<bool> alive = alive_;
    services_.delayedCall->call([this, alive]() mutable {
        auto token = alive.lock();
        if (!token || !*token || waitingFrame_.empty()) return;
        auto next = std::make_shared<std::pair<BackendMessage, Callback>>(std::move(waitingFrame_.front()));
        waitingFrame_.pop_front();
        // The whole of a command's handling waits while the application is
        // inactive, so commands keep their order and nothing is answered early.
        whenActive_.call([this, alive, next]() mutable {
            auto token = alive.lock();
            if (token && *token) handle(std::move(next->first), std::move(next->second));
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

void MobileBackendConnection::batched(const std::function<void()>& work) {
    std::vector<std::function<void()>> due;
    {
        SaveBatch batch(save_);
        ++batchDepth_;
        try {
            work();
        } catch (...) {
            // An answer of work that failed half-way is not given.
            if (--batchDepth_ == 0) afterSave_.clear();
            throw;
        }
        --batchDepth_;
        try {
            batch.commit();
        } catch (const std::runtime_error& e) {
            // The disk refused the batch (a full disk): the save keeps what it
            // held before, the player is told by the save's failure handler,
            // and the game goes on with the values it holds, as after a copy
            // the browser's storage refused; the next write tries again. An
            // answer held back here would leave the game waiting for ever.
            Log::e("MobileBackendConnection", std::string("the command's changes were not saved: ") + e.what());
        }
        if (batchDepth_ == 0) due.swap(afterSave_);
    }
    if (due.empty()) return;
    // The answers go out once their batch lasts a restart: at once on a disk, after the
    // copy into the browser's storage there. A copy that failed has been logged by the
    // store and is tried again with the next write; the game holds the values, so the
    // answers go out then too rather than leave the game waiting on them.
    std::weak_ptr<bool> alive = alive_;
    save_.whenSaved([alive, due = std::move(due)](const std::string&) {
        auto token = alive.lock();
        if (!token || !*token) return;
        for (const auto& deliver : due) deliver();
    });
}

AbstractEmulatorHandler::Callback MobileBackendConnection::deliverAfterSave(Callback callback,
                                                                            std::shared_ptr<AbstractEmulatorHandler> keep) {
    std::weak_ptr<bool> alive = alive_;
    return [this, alive, callback = std::move(callback), keep = std::move(keep)](const BackendResponse& answer) {
        if (!callback) return;
        auto token = alive.lock();
        if (!token || !*token) {
            callback(answer, std::nullopt);
            return;
        }
        // An answer given inside a batch waits for it to reach the disk; one
        // given later (a handler that answers asynchronously) was saved as it
        // went, and waits for what it saved to last, as a batch's answers do.
        if (batchDepth_ > 0) {
            afterSave_.push_back([callback, answer] { callback(answer, std::nullopt); });
            return;
        }
        save_.whenSaved([alive, callback, answer](const std::string&) {
            auto living = alive.lock();
            if (living && *living) callback(answer, std::nullopt);
        });
    };
}

void MobileBackendConnection::handle(BackendMessage message, Callback callback) {
    message.setVersion(services_.version);
    message.setServer(services_.data->profile().serverName());
    if (services_.socialId) message.setSocialId(services_.socialId());

    batched([&] {
        std::unique_ptr<AbstractEmulatorHandler> made;
        AbstractEmulatorHandler* handler = handlerFor(message, made);
        handler->prepareBeforeServerSending(message);

        if (handler->isConnectionRequired()) {
            queue_.add(true, std::move(message), std::move(callback));
            // Someone waits for this one: the next failure is retried soon.
            retryDelayMs_ = FIRST_RETRY_MS;
            if (queue_.internetRequireMessagesCount() == 1 && !networkUp())
                services_.network->alertNoInternet({}, true);
            return;
        }
        // Answered from the emulator's state. The handler may change the
        // command while it answers; the command is queued (and saved) as it is
        // then, and the caller hears the answer once all of it is saved.
        std::shared_ptr<AbstractEmulatorHandler> keep(std::move(made));
        handler->onServerRespond(BackendResponse(), message, deliverAfterSave(std::move(callback), keep));
        queue_.add(false, std::move(message));
    });
    sendNext();
}

void MobileBackendConnection::setServerHost(std::string host) {
    BackendConnection::setServerHost(std::move(host));
    hostRefusal_ = transport().refusal(serverHost());
    if (hostRefusal_)
        Log::e("MobileBackendConnection", "the server address cannot be used, nothing is sent: " + *hostRefusal_);
    sendNext();
}

void MobileBackendConnection::sendNext() {
    if (closing_ || busy_ || !queue_.first() || !networkUp()) return;
    if (hostRefusal_) {
        failWaiting(*hostRefusal_, [](MobileBackendMessagesWrapper&) { return true; });
        return;
    }
    if (retryTimer_) {
        timers_.clear(retryTimer_);
        retryTimer_ = 0;
    }
    MobileBackendMessagesWrapper* item = queue_.first();
    if (!item->isConnectionRequired() && item->isRefusedByServer()) {
        if (MobileBackendMessagesWrapper* waiting = queue_.firstConnectionRequired()) {
            Log::w("MobileBackendConnection", "the server refuses request (" + std::to_string(item->message().id()) +
                                                  "); " + waiting->message().path() + " goes ahead of it");
            item = waiting;
        }
    }
    inFlight_ = item;
    BackendMessage& message = item->message();
    if (message.id() == 0) message.setId(nextMessageId());
    busy_ = true;
    Log::transport(message.title() + " " + message.event(), "request (" + std::to_string(message.id()) + ")",
                   logFormOf(message));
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
    MobileBackendMessagesWrapper* sent = std::exchange(inFlight_, nullptr);
    if (error || !response) {
        if (sent) sent->setRefusedByServer(error && error->id != 0);
        const BackendMessage* head = sent ? &sent->message() : nullptr;
        const std::string reason = error ? error->text : std::string("no answer");
        Log::w("MobileBackendConnection", "request (" + std::to_string(head ? head->id() : 0) + ") failed: " + reason +
                                              "; again in " + std::to_string(retryDelayMs_) + " ms");
        const int64_t now = runtime::Clock::instance().monotonicMs();
        failWaiting(reason, [now](MobileBackendMessagesWrapper& item) {
            return item.noteFailedSend() >= MAX_WAITING_ATTEMPTS || now - item.queuedAtMs() >= MAX_WAITING_MS;
        });
        if (!queue_.first()) return;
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
    // The answered command leaves the save in a batch of its own: when the disk
    // refuses the write, its record stays on the disk (a later start sends it
    // again) and the game goes on, told by the save's failure handler.
    std::unique_ptr<MobileBackendMessagesWrapper> item;
    batched([&] {
        if (sent && sent != queue_.first()) {
            auto taken = queue_.takeConnectionRequired([sent](MobileBackendMessagesWrapper& w) { return &w == sent; });
            if (!taken.empty()) item = std::move(taken.front());
        } else {
            item = queue_.shift();
        }
    });
    if (!item) return;
    BackendMessage& message = item->message();
    Log::transport(message.title(), "response (" + std::to_string(message.id()) + ")",
                   redactForLog(response->toObject()));
    if (item->isConnectionRequired()) {
        BackendResponse answer = *response;
        answer.setRequest(message);
        applyAnswer(std::move(item), std::move(answer));
    }
    sendNext();
}

void MobileBackendConnection::applyAnswer(std::shared_ptr<MobileBackendMessagesWrapper> held, BackendResponse answer) {
    std::weak_ptr<bool> alive = alive_;
    whenActive_.call([this, alive, held, answer] {
        auto token = alive.lock();
        if (!token || !*token) return;
        batched([&] {
            std::unique_ptr<AbstractEmulatorHandler> made;
            BackendMessage& m = held->message();
            AbstractEmulatorHandler* handler = handlerFor(m, made);
            std::shared_ptr<AbstractEmulatorHandler> keep(std::move(made));
            handler->onServerRespond(answer, m, deliverAfterSave(held->callback(), keep));
        });
    });
}

void MobileBackendConnection::failWaiting(const std::string& reason,
                                          const std::function<bool(MobileBackendMessagesWrapper&)>& pick) {
    for (auto& item : queue_.takeConnectionRequired(pick)) {
        BackendMessage& message = item->message();
        Log::e("MobileBackendConnection", message.path() + " gets no answer from the game server: " + reason);
        BackendResponse answer(runtime::Json{{"error", {{"message", "the game server cannot be reached: " + reason}}}});
        answer.setRequest(message);
        applyAnswer(std::move(item), std::move(answer));
    }
}

bool MobileBackendConnection::networkUp() const { return !services_.needsNetwork || services_.network->isAvailable(); }

void MobileBackendConnection::onNetworkChange(bool available) {
    if (available || !services_.needsNetwork) {
        sendNext();
        return;
    }
    if (queue_.internetRequireMessagesCount() > 0) services_.network->alertNoInternet({}, true);
}

}  // namespace game
