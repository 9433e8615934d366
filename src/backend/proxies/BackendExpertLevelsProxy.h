#pragma once

#include <functional>

#include "backend/proxies/BaseBackendProxy.h"

namespace game {

// The "expert_levels" area: the expert islands and their progress, one
// request at a time (a call while one waits sends nothing and its handler
// never runs; a call without a handler is sent and keeps nothing open).
class BackendExpertLevelsProxy : public BaseBackendProxy {
public:
    // (the data's `map`: array of expert islands, the data's `progress`; both null without data)
    using Handler = std::function<void(const runtime::Json& map, const runtime::Json& progress)>;

    BackendExpertLevelsProxy() : BaseBackendProxy("BackendExpertLevelsProxy") {}
    void requestMapAndProgress(Handler handler = nullptr);
    bool isWaiting() const { return static_cast<bool>(handler_); }

private:
    Handler handler_;
};

}  // namespace game
