#pragma once

namespace game {

// What a destroyer needs of a model-view-controller context: its teardown.
class IContext {
public:
    virtual ~IContext() = default;
    virtual void destroy() = 0;
};

}  // namespace game
