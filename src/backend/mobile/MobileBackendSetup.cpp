/*
 * Checks the options, opens or adopts the save, builds the emulator's mirror and its handler table
 * over it, and joins them to a connection that talks either to the in-process server or to HTTP.
 * In a local build the handlers and the server share one mirror, so both sides see the same state.
 * A single save batch spans the building of the mirror and the connection, and is committed before
 * the caller receives anything.
 */
#include "backend/mobile/MobileBackendSetup.h"

#include <stdexcept>

#include "backend/connection/BackendHttpTransport.h"
#include "backend/crypto/BackendDataCryptographer.h"
#include "backend/crypto/NullableDataCryptographer.h"
#include "backend/mobile/emulator/LocalEmulatorServer.h"
#include "backend/mobile/emulator/LocalEmulatorTransport.h"
#include "backend/mobile/emulator/data/LevelsLoader.h"
#include "backend/mobile/emulator/data/HttpLevelFilesFetcher.h"
#include "backend/mobile/emulator/data/ServerEmulatorData.h"
#include "backend/mobile/emulator/handlers/EmulatorHandlerTable.h"
#include "core/save/SaveBatch.h"
#include "core/save/SharedObjectSaveManager.h"

namespace game {

namespace {
// Members are destroyed in reverse order, so the mirror goes before the save it was built over.
// Swapping the two could leave it referring to a destroyed save.
struct Owned {
    std::shared_ptr<ISaveManager> save;
    std::unique_ptr<ServerEmulatorData> data;
};
}  // namespace

std::unique_ptr<MobileBackendConnection> makeMobileBackendConnection(MobileBackendOptions options) {
    if (!options.timers || !options.delayedCall || !options.network)
        throw std::invalid_argument("the connection needs timers, next-frame calls and a network manager");
    auto owned = std::make_shared<Owned>();
    owned->save = options.save ? options.save : std::make_shared<SharedObjectSaveManager>();

    std::optional<runtime::Json> firstStart;
    // These refusals come before the mirror is built, so a bad document or missing keys throws
    // without any defaults having been written.
    if (options.localServer) {
        std::string error;
        firstStart = LocalEmulatorServer::loadFirstStart(options.firstStartFile, error);
        if (!firstStart) throw std::runtime_error("the local server cannot start: " + error);
    } else if (!options.settings.hasKeys()) {
        throw std::runtime_error("the server keys are not configured");
    } else if (!options.http) {
        throw std::invalid_argument("the game server's connection needs an HTTP client");
    }

    // A first start writes the mirror's defaults and the empty send queue: one
    // write of the store for both (committed below, so a refused write still
    // fails the set-up).
    SaveBatch firstWrites(*owned->save);
    owned->data = std::make_unique<ServerEmulatorData>(*owned->save, options.levelPlaces, options.environment);
    AuthLoginEmulatorHandler::LoaderFactory loaders = options.loaderFactory;
    // The lambda copies the client's pointer because `options` ends with this call; the client
    // itself must outlive the handlers. With neither a factory nor a client, `loaders` stays
    // empty.
    if (!loaders && options.http) {
        runtime::HttpClient* http = options.http;
        loaders = [http] { return std::make_unique<LevelsLoader>(std::make_shared<HttpLevelFilesFetcher>(*http)); };
    }

    MobileBackendConnection::Services services;
    // Shares ownership rather than moving it: the local `owned` is still dereferenced below, after
    // `services` has been moved into the connection.
    services.owned = owned;
    services.data = owned->data.get();
    services.handlers = makeEmulatorHandlerTable(*owned->data, loaders);
    services.delayedCall = options.delayedCall;
    services.network = options.network;
    services.application = options.application;
    services.version = options.version;
    services.socialId = options.socialId;
    services.needsNetwork = !options.localServer;

    std::unique_ptr<MobileBackendConnection> connection;
    // `firstStart` surely holds a document in this branch, since a failed load has already thrown
    // above.
    if (options.localServer) {
        // The queue's batches are never read by a server of this build: plain text serves.
        auto transport = std::make_unique<LocalEmulatorTransport>(
            std::make_unique<LocalEmulatorServer>(*owned->data, std::move(*firstStart)), *options.delayedCall);
        connection = std::make_unique<MobileBackendConnection>(std::move(transport),
                                                               std::make_shared<NullableDataCryptographer>(),
                                                               *options.timers, *owned->save, std::move(services));
    } else {
        connection = std::make_unique<MobileBackendConnection>(options.settings, *options.http, *options.timers,
                                                               *owned->save, std::move(services));
    }
    firstWrites.commit();
    return connection;
}

}  // namespace game
