#pragma once

#include <memory>

namespace mvc {

// The partner of one view in a context. The mediator map builds it (through the
// injector, with the view mapped under its class for the duration), calls
// `initialize` once, and `destroy` once when the view leaves the tree, is
// unmediated or the context goes. A mediator that hands itself out (say, maps
// itself in the injector) reaches its owning pointer through `shared_from_this`.
class Mediator : public std::enable_shared_from_this<Mediator> {
public:
    virtual ~Mediator() = default;
    virtual void initialize() {}
    virtual void destroy() {}
};

}  // namespace mvc
