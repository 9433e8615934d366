#pragma once

#include <memory>
#include <optional>
#include <typeindex>

#include "common/destroyer/IDestroyable.h"
#include "common/destroyer/IInjector.h"

namespace game {

// Removes an injector's mapping of one type on its first destroy, when the type is
// still mapped. The injector is held weakly.
class InjectionDestroyer : public IDestroyable {
public:
    InjectionDestroyer(const std::shared_ptr<IInjector>& injector, std::type_index type)
        : injector_(injector), type_(type) {}

    void destroy() override {
        auto injector = injector_.lock();
        injector_.reset();
        if (injector && type_ && injector->hasMapping(*type_)) injector->unmap(*type_);
        type_.reset();
    }

private:
    std::weak_ptr<IInjector> injector_;
    std::optional<std::type_index> type_;
};

}  // namespace game
