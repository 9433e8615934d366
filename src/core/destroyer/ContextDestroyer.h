#pragma once

#include <memory>

#include "core/destroyer/IDestroyable.h"
#include "mvc/Context.h"

namespace game {

// Destroys a framework context on its first destroy, then lets it go.
class ContextDestroyer : public IDestroyable {
public:
    explicit ContextDestroyer(std::shared_ptr<mvc::Context> context) : context_(std::move(context)) {}

    void destroy() override {
        auto context = std::move(context_);
        context_.reset();
        if (context) context->destroy();
    }

private:
    std::shared_ptr<mvc::Context> context_;
};

}  // namespace game
