#pragma once

#include <string>

namespace game {

// Everything that holds objects made from a resource forgets them on release.
class IResourceHolder {
public:
    virtual ~IResourceHolder() = default;
    virtual void releaseResource(const std::string& name) = 0;
};

// Posted by the application once start-up loading has built its texture atlases.
struct ResourceManagerNotifications {
    static constexpr const char* RESOURCES_LOADING_FINISHED = "ResourceManagerNotifications_RESOURCES_LOADING_FINISHED";
};

}  // namespace game
