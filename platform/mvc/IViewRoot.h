#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "mvc/IView.h"

namespace mvc {

// The top of the view tree a context looks after (its context view). Any
// display tree takes part through a small adapter that reports the views
// joining and leaving the tree below it.
class IViewRoot {
public:
    using ViewListener = std::function<void(const std::shared_ptr<IView>&)>;
    using WatchId = uint64_t;

    virtual ~IViewRoot() = default;

    // From now on, `added` is told of every view that joins the tree (each view
    // of an added branch, parents first) and `removed` of every view that leaves
    // it. Answers an id for `unwatch`, never 0.
    virtual WatchId watch(ViewListener added, ViewListener removed) = 0;
    virtual void unwatch(WatchId id) = 0;
    // Every view in the tree now, the root's own view (when it is one) first,
    // then parents before their children.
    virtual void forEachView(const ViewListener& visit) const = 0;
};

}  // namespace mvc
