#pragma once

#include <string>

namespace game {

// Finds font faces by name among the loaded resources.
class IFontFabric {
public:
    virtual ~IFontFabric() = default;
    // The name of the loaded face registered under `name`; empty when none is.
    virtual std::string getFontClass(const std::string& name) = 0;
};

}  // namespace game
