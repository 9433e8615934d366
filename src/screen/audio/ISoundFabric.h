#pragma once

#include <memory>
#include <string>

#include "runtime/Audio.h"

namespace game {

// Makes sounds by name from the loaded resources.
class ISoundFabric {
public:
    virtual ~ISoundFabric() = default;
    // Null when no loaded resource has that name.
    virtual std::shared_ptr<runtime::Sound> createSound(const std::string& name) = 0;
};

}  // namespace game
