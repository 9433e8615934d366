#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "vector/MovieClip.h"

namespace game {

// Builds objects of the classic vector display list by linkage name; the main
// resource manager is the factory of the classic dialogs and layers.
class IDisplayObjectFactory {
public:
    virtual ~IDisplayObjectFactory() = default;
    // A new clip of the symbol, or null when no loaded movie holds it.
    virtual std::shared_ptr<vector::MovieClip> createMovieClip(const std::string& linkage) = 0;
};

// A classic screen or dialog named its art while no factory was set.
class DisplayObjectFactoryNotSetError : public std::runtime_error {
public:
    DisplayObjectFactoryNotSetError(const std::string& text, int id) : std::runtime_error(text), id_(id) {}
    int errorID() const noexcept { return id_; }

private:
    int id_;
};

}  // namespace game
