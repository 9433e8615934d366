#pragma once

#include "backend/mobile/emulator/handlers/AbstractEmulatorHandler.h"

namespace game {

// "viral"/"connect": keeps the social id and appends the answer's mail lists.
class ViralConnectEmulatorHandler final : public AbstractEmulatorHandler {
public:
    using AbstractEmulatorHandler::AbstractEmulatorHandler;
    bool isConnectionRequired() const override { return true; }
    void prepareBeforeServerSending(BackendMessage& message) override;
    void onServerRespond(const BackendResponse& response, BackendMessage& message, Callback callback) override;
};

// "viral"/"disconnect": carries the offline changes, then rebuilds the mirror
// from the answer and forgets the social id.
class ViralDisconnectEmulatorHandler final : public AbstractEmulatorHandler {
public:
    using AbstractEmulatorHandler::AbstractEmulatorHandler;
    bool isConnectionRequired() const override { return true; }
    void prepareBeforeServerSending(BackendMessage& message) override;
    void onServerRespond(const BackendResponse& response, BackendMessage& message, Callback callback) override;
};

// "viral"/"recover": rebuilds the mirror from the recovered state.
class ViralRecoverEmulatorHandler final : public AbstractEmulatorHandler {
public:
    using AbstractEmulatorHandler::AbstractEmulatorHandler;
    bool isConnectionRequired() const override { return true; }
    void onServerRespond(const BackendResponse& response, BackendMessage& message, Callback callback) override;
};

}  // namespace game
