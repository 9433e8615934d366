#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "mvc/IViewRoot.h"

namespace mvc {

// The view trees a context looks after: its mediators are made for the views
// in every container listed here.
class ViewManager {
public:
    // A container already listed is not listed twice.
    void addContainer(std::shared_ptr<IViewRoot> container);
    void removeContainer(const IViewRoot* container);
    const std::vector<std::shared_ptr<IViewRoot>>& containers() const { return containers_; }
    bool contains(const IViewRoot* container) const;
    void clear() { containers_.clear(); }

    // Told of each container added or removed (the context points these at its mediator map).
    std::function<void(const std::shared_ptr<IViewRoot>&)> onAdded;
    std::function<void(const std::shared_ptr<IViewRoot>&)> onRemoved;

private:
    std::vector<std::shared_ptr<IViewRoot>> containers_;
};

}  // namespace mvc
