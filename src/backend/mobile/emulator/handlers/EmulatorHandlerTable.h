#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "backend/mobile/emulator/handlers/AbstractEmulatorHandler.h"
#include "backend/mobile/emulator/handlers/auth/AuthEmulatorHandlers.h"

namespace game {

// One handler for each command the emulator knows, keyed by "title/event"
// (`emulatorCommand`, the form of BackendMessage::path()), all on the one
// emulator state. A command without an entry is served by a fresh
// NullEmulatorHandler. The keys are built from BackendProtocol's constants.
using EmulatorHandlerTable = std::map<std::string, std::unique_ptr<AbstractEmulatorHandler>>;
std::string emulatorCommand(std::string_view title, std::string_view event);
EmulatorHandlerTable makeEmulatorHandlerTable(ServerEmulatorData& data,
                                              AuthLoginEmulatorHandler::LoaderFactory loaderFactory = nullptr);

}  // namespace game
