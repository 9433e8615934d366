#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>

#include "core/destroyer/IDestroyable.h"
#include "mvc/Context.h"
#include "mvc/Injector.h"

namespace game {

// Removes an injector's mapping of one type on its first destroy, when the type is
// still mapped. The injector (or the context that holds it) is held weakly.
class InjectionDestroyer : public IDestroyable {
public:
    InjectionDestroyer(const std::shared_ptr<mvc::Injector>& injector, std::type_index type, std::string name = {})
        : undo_([weak = std::weak_ptr<mvc::Injector>(injector), type, name] {
              if (auto injector = weak.lock()) unmap(*injector, type, name);
          }) {}
    InjectionDestroyer(const std::shared_ptr<mvc::Context>& context, std::type_index type, std::string name = {})
        : undo_([weak = std::weak_ptr<mvc::Context>(context), type, name] {
              if (auto context = weak.lock()) unmap(context->injector(), type, name);
          }) {}

    void destroy() override {
        auto undo = std::move(undo_);
        undo_ = nullptr;
        if (undo) undo();
    }

private:
    static void unmap(mvc::Injector& injector, std::type_index type, const std::string& name) {
        if (injector.hasMapping(type, name)) injector.unmap(type, name);
    }
    std::function<void()> undo_;
};

}  // namespace game
