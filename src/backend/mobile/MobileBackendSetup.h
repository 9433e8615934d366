#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "backend/connection/BackendSettings.h"
#include "backend/mobile/MobileBackendConnection.h"
#include "backend/mobile/emulator/EmulatorEnvironment.h"
#include "backend/mobile/emulator/data/ServerEmulatorLevelsData.h"
#include "backend/mobile/emulator/handlers/auth/AuthEmulatorHandlers.h"

namespace game {

// What the game's one connection is made of.
struct MobileBackendOptions {
    runtime::Timers* timers = nullptr;
    runtime::HttpClient* http = nullptr;
    DelayedCall* delayedCall = nullptr;
    INetworkManager* network = nullptr;
    // Sends "activate" and "deactivate"; none: always active.
    runtime::EventDispatcher* application = nullptr;
    std::string version;
    std::function<std::optional<std::string>()> socialId;
    ServerEmulatorLevelsData::Places levelPlaces;
    EmulatorEnvironment environment;
    // The build's own local server answers in place of the game server, from
    // the first-start document; otherwise the game server over HTTPS, keyed
    // from `settings`.
    bool localServer = true;
    std::filesystem::path firstStartFile;
    BackendSettings settings;
    // Makes the level-file loader of each login's updates (none: over `http`).
    AuthLoginEmulatorHandler::LoaderFactory loaderFactory;
    // The local save (none: the device's own store, opened here).
    std::shared_ptr<ISaveManager> save;
};

// The offline-first connection over the emulator's saved mirror, its handler
// table and the chosen transport. Throws std::runtime_error saying why when it
// cannot be made (a first-start document that does not read, no server keys).
std::unique_ptr<MobileBackendConnection> makeMobileBackendConnection(MobileBackendOptions options);

}  // namespace game
