#pragma once

#include <functional>
#include <optional>

#include "backend/proxies/BaseBackendProxy.h"
#include "model/LevelId.h"

namespace game {

// The "mobile_cheat" area of the debug cheat dialog. No guard: every call
// sends, and each callback hears its own answer.
class BackendCheatProxy : public BaseBackendProxy {
public:
    // (the data's `wasLevelChanged`, the data's `currentLevel`; false and none without data)
    using ProgressCallback = std::function<void(bool wasLevelChanged, std::optional<LevelId> currentLevel)>;

    BackendCheatProxy() : BaseBackendProxy("BackendCheatProxy") {}
    void addCoins(int32_t value);
    void addProgress(int32_t numLevels, ProgressCallback callback = nullptr);
    void clearProgress(ProgressCallback callback = nullptr);

    // The callback's two values from an answer.
    static std::pair<bool, std::optional<LevelId>> progressOf(const BackendResponse& response);
};

}  // namespace game
