#pragma once

#include <map>
#include <memory>
#include <string>

#include "backend/mobile/emulator/handlers/AbstractEmulatorHandler.h"
#include "backend/mobile/emulator/handlers/auth/AuthEmulatorHandlers.h"

namespace game {

// One handler for each command the emulator knows, keyed by "title/event",
// all on the one emulator state. A command without an entry is served by a
// fresh NullEmulatorHandler.
using EmulatorHandlerTable = std::map<std::string, std::unique_ptr<AbstractEmulatorHandler>>;
EmulatorHandlerTable makeEmulatorHandlerTable(ServerEmulatorData& data,
                                              AuthLoginEmulatorHandler::LoaderFactory loaderFactory = nullptr);

}  // namespace game
