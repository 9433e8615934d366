#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "backend/mobile/emulator/data/ILevelsLoader.h"
#include "backend/mobile/emulator/handlers/AbstractEmulatorHandler.h"

namespace game {

// "auth"/"version": the server's data alone; its error is not passed on.
class AuthValidateVersionEmulatorHandler final : public AbstractEmulatorHandler {
public:
    using AbstractEmulatorHandler::AbstractEmulatorHandler;
    bool isConnectionRequired() const override { return true; }
    void onServerRespond(const BackendResponse& response, BackendMessage& message, Callback callback) override;
};

// "auth"/"login": carries the offline changes to the server (profile diff with
// progress changes, level time stamps), rebuilds the mirror from the answer,
// brings the level files up to date and answers the login payload built from
// the mirror. A failed download or save of level files is logged and the login
// is answered with what is stored.
class AuthLoginEmulatorHandler final : public AbstractEmulatorHandler {
public:
    using LoaderFactory = std::function<std::unique_ptr<ILevelsLoader>()>;

    // `loaderFactory` makes the loader of each update (default: over the shared HTTP client).
    AuthLoginEmulatorHandler(ServerEmulatorData& data, LoaderFactory loaderFactory = nullptr);
    ~AuthLoginEmulatorHandler() override;
    bool isConnectionRequired() const override { return true; }
    void prepareBeforeServerSending(BackendMessage& message) override;
    void onServerRespond(const BackendResponse& response, BackendMessage& message, Callback callback) override;
    // Rebuilds the mirror from a successful answer; false (and the state as it
    // was) for an answer with an error or one that lacks what a login needs.
    bool handleResponse(const BackendResponse& response);

    // The payload of a login answer, built from the mirror.
    static runtime::Json loginPayload(ServerEmulatorData& data, const runtime::Json& isUpdateAvailable,
                                      const runtime::Json& recoveryPoint);

private:
    void finish();

    LoaderFactory loaderFactory_;
    std::unique_ptr<ILevelsLoader> loader_;
    runtime::Json _updatedLevels;
    Callback _callback;
    runtime::Json _error;
    runtime::Json _isUpdateAvailable = false;
    runtime::Json _recoveryPoint;
    std::vector<std::string> _actualLevelFolders;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The fields a login or a social disconnect adds before it is sent: the
// profile diff with the progress changes (only with a stored user id), the
// attribution id and the level series time stamps raised by 1.
runtime::Json addOfflineChanges(ServerEmulatorData& data, runtime::Json messageData);

}  // namespace game
