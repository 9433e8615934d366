#pragma once

#include <string>

#include "display/RenderBackend.h"

namespace game {

// A per-quad effect of the batch renderer: its own fragment program with its
// own constants. The base draws the texture as it is.
class S3DFilter {
public:
    virtual ~S3DFilter() = default;
    // Part of the program key; filters of one id share a program.
    virtual std::string id() const { return ""; }
    // The display list's program that draws the filter.
    virtual display::Program program() const { return display::Program::Textured; }
    // Sets the program's constants for one draw.
    virtual void prepareConstants(display::DrawCommand& command) const {}
};

}  // namespace game
