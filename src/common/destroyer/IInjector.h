#pragma once

#include <typeindex>

namespace game {

// What a destroyer needs of a dependency injector: its mappings by type.
class IInjector {
public:
    virtual ~IInjector() = default;
    virtual bool hasMapping(std::type_index type) const = 0;
    virtual void unmap(std::type_index type) = 0;
};

}  // namespace game
