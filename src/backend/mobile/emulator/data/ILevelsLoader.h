#pragma once

#include <functional>
#include <string>

#include "core/destroyer/IDestroyable.h"
#include "core/loading/LoadingError.h"
#include "runtime/Json.h"

namespace game {

class ServerEmulatorData;

// Brings the stored level files up to date from an update document.
class ILevelsLoader : public IDestroyable {
public:
    using Done = std::function<void()>;
    using Error = std::function<void(const LoadingError& error)>;
    virtual void load(const runtime::Json& data, Done doneCallback, Error errorCallback) = 0;
    virtual void setServerEmulatorData(ServerEmulatorData* data) = 0;
};

}  // namespace game
