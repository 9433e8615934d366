#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/connection/BackendConnection.h"
#include "backend/mobile/RunWhenActive.h"
#include "backend/mobile/emulator/handlers/EmulatorHandlerTable.h"
#include "backend/mobile/save/MobileBackendMessagesQueue.h"
#include "core/callbacks/DelayedCall.h"
#include "core/network/INetworkManager.h"
#include "core/save/ISaveManager.h"

namespace game {

class ServerEmulatorData;

// The offline-first connection: every command first runs through its
// emulator handler. A command that needs no connection is answered from the
// emulator's state and kept in the saved send queue; a connection-required
// command waits in memory for the server's answer, which its handler passes
// on. The queue goes to the server in order, one message at a time, while the
// network is up; a failed send retries the same head (same id, same bytes)
// after a delay that doubles from 500 ms up to 30 s, and nothing behind it is
// sent meanwhile.
//
// A connection-required command waits within bounds: once MAX_WAITING_ATTEMPTS
// sends have failed while it waited, or a send fails after it has waited
// MAX_WAITING_MS, it leaves the queue and its handler gets an error answer
// ("the game server cannot be reached: ..."), which reaches its caller as a
// server error does (a version check or login then fails into the reload
// dialog). A server address the transport cannot use is logged once when it
// is set; from then on nothing is sent and every connection-required command
// gets that error answer at once. Offline commands stay in the saved queue in
// both cases and go out with a later run or attempt.
//
// Any answer that came back removes the item, an error answer too. When the
// server answers the offline head with an HTTP error status and nothing it
// can read, the head stays and is retried as above, but connection-required
// commands go ahead of it meanwhile, so a saved command the server refuses
// never keeps the game from its version check and login.
//
// The server's answer to an offline command is only logged. The callback of
// `sendMessage` never sees a transport error.
//
// Each command's handling, and each server answer a handler applies, writes
// the local save as one batch (one flush), and its caller hears the answer
// only once that batch is on the disk.
class MobileBackendConnection : public BackendConnection {
public:
    static constexpr int64_t FIRST_RETRY_MS = 500;
    static constexpr int64_t MAX_RETRY_MS = 30'000;
    static constexpr int MAX_WAITING_ATTEMPTS = 5;
    static constexpr int64_t MAX_WAITING_MS = 60'000;

    struct Services {
        // What the connection keeps alive for its whole life (the emulator
        // state and the save the members below point into); it goes last.
        std::shared_ptr<void> owned;
        ServerEmulatorData* data = nullptr;
        EmulatorHandlerTable handlers;
        DelayedCall* delayedCall = nullptr;
        INetworkManager* network = nullptr;
        // Sends "activate" and "deactivate"; none: always active.
        runtime::EventDispatcher* application = nullptr;
        // The client's version, and the player's social id when a player exists.
        std::string version;
        std::function<std::optional<std::string>()> socialId;
        // False when the transport is the build's own local server: sending
        // needs no network, and no connection-required command waits for one.
        bool needsNetwork = true;
    };

    // Over the ciphering HTTP transport keyed from `settings` (throws
    // std::invalid_argument when the keys are not set).
    MobileBackendConnection(const BackendSettings& settings, runtime::HttpClient& http, runtime::Timers& timers,
                            ISaveManager& save, Services services);
    // Over a transport and cipher of the caller's.
    MobileBackendConnection(std::unique_ptr<IBackendTransport> transport,
                            std::shared_ptr<const IDataCryptographer> cipher, runtime::Timers& timers,
                            ISaveManager& save, Services services);
    ~MobileBackendConnection() override;

    // Handled on the next frame (commands of one frame in the order sent).
    void sendMessage(BackendMessage message, Callback callback) override;
    // Takes the address; one the transport cannot use is logged as an error.
    void setServerHost(std::string host) override;

    const MobileBackendMessagesQueue& queue() const noexcept { return queue_; }
    ServerEmulatorData& emulatorData() noexcept { return *services_.data; }
    bool isBusy() const noexcept { return busy_; }
    // The wait before the next retry after a failure.
    int64_t retryDelayMs() const noexcept { return retryDelayMs_; }

private:
    void handle(BackendMessage message, Callback callback);
    AbstractEmulatorHandler* handlerFor(const BackendMessage& message, std::unique_ptr<AbstractEmulatorHandler>& made);
    void sendNext();
    void onRespond(const std::optional<BackendResponse>& response, const std::optional<BackendError>& error);
    void onNetworkChange(bool available);
    // The answer step of a connection-required item, when the application is active.
    void applyAnswer(std::shared_ptr<MobileBackendMessagesWrapper> item, BackendResponse answer);
    // Answers the connection-required items `pick` chooses with an error of `reason`.
    void failWaiting(const std::string& reason, const std::function<bool(MobileBackendMessagesWrapper&)>& pick);
    bool networkUp() const;
    // Runs `work` as one batch of saved writes; the answers it gives through
    // `deliverAfterSave` reach their callers after the batch is on the disk.
    void batched(const std::function<void()>& work);
    AbstractEmulatorHandler::Callback deliverAfterSave(Callback callback, std::shared_ptr<AbstractEmulatorHandler> keep);

    std::shared_ptr<const IDataCryptographer> cipher_;
    ISaveManager& save_;
    Services services_;
    int batchDepth_ = 0;
    // Sent, waiting for the next frame's handling, in order.
    std::deque<std::pair<BackendMessage, Callback>> waitingFrame_;
    bool closing_ = false;
    std::vector<std::function<void()>> afterSave_;
    MobileBackendMessagesQueue queue_;
    RunWhenActive whenActive_;
    bool busy_ = false;
    int64_t retryDelayMs_ = FIRST_RETRY_MS;
    runtime::TimerId retryTimer_ = 0;
    // Why the server address cannot be used, when it cannot.
    std::optional<std::string> hostRefusal_;
    // The item whose message is with the transport.
    MobileBackendMessagesWrapper* inFlight_ = nullptr;
    runtime::ListenerId networkListener_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
