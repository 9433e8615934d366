#pragma once

#include <functional>
#include <optional>

#include "backend/message/BackendMessage.h"
#include "backend/message/BackendResponse.h"
#include "runtime/Json.h"

namespace game {

class ServerEmulatorData;

// The per-command logic of the offline emulator. The connection calls
// `prepareBeforeServerSending` once for each command before it is queued, then
// `onServerRespond`: at once on an empty answer for a command that needs no
// connection, or on the server's answer for one that does. Every handler
// answers exactly once, through `respond` (the game-action handler never does).
class AbstractEmulatorHandler {
public:
    using Callback = std::function<void(const BackendResponse& response)>;

    explicit AbstractEmulatorHandler(ServerEmulatorData& data) : _data(data) {}
    virtual ~AbstractEmulatorHandler() = default;
    AbstractEmulatorHandler(const AbstractEmulatorHandler&) = delete;
    AbstractEmulatorHandler& operator=(const AbstractEmulatorHandler&) = delete;

    // Remembers the command and puts the stored user id into it.
    virtual void prepareBeforeServerSending(BackendMessage& message);
    // Answers with the response's data, profile and error unchanged. A handler
    // may change the command it answers (the end of a round writes the new
    // balance into it): the connection keeps the command as it is after this call.
    virtual void onServerRespond(const BackendResponse& response, BackendMessage& message, Callback callback);
    virtual bool isConnectionRequired() const { return false; }

    // A copy of `message` whose data is `data` (everything else kept).
    static BackendMessage withData(const BackendMessage& message, runtime::Json data);

protected:
    // Builds the answer, names the command it answers, forgets the command and
    // calls back (an empty callback is not called).
    void respond(const Callback& callback, runtime::Json data = nullptr, runtime::Json profile = nullptr,
                 runtime::Json error = nullptr);
    // The command being handled: the prepared one, else the one answered.
    const BackendMessage* current() const { return _message ? &*_message : nullptr; }

    ServerEmulatorData& _data;
    std::optional<BackendMessage> _message;
};

// The handler of a command that has no handler of its own: the base unchanged.
class NullEmulatorHandler final : public AbstractEmulatorHandler {
public:
    using AbstractEmulatorHandler::AbstractEmulatorHandler;
};

// A handler that only passes the server's answer on, for a command that needs the server.
class ConnectionRequiredEmulatorHandler : public AbstractEmulatorHandler {
public:
    using AbstractEmulatorHandler::AbstractEmulatorHandler;
    bool isConnectionRequired() const override { return true; }
};

}  // namespace game
