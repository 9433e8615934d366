#pragma once

#include "backend/proxies/BaseBackendProxy.h"

namespace game {

// The "profile" area: the fetch of the profile and the claim of the free
// life; their answers' profiles reach the player through the facade.
class BackendProfileProxy : public BaseBackendProxy {
public:
    BackendProfileProxy() : BaseBackendProxy("BackendProfileProxy") {}
    void requestProfileFetch();
    void claimFreeLive();
};

}  // namespace game
