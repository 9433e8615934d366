#pragma once

#include "display/DisplayObject.h"
#include "runtime/Json.h"

namespace game {

// Nested maps of values mirroring a piece of art by names: a key is a named
// part (whose value is a map applied to that part) or a property of the object
// ("text", "visible", "alpha", "x", "y"). Applying sets a property only when
// the value has the property's type; keys the object lacks are skipped.
struct ContentProperties {
    static void apply(display::DisplayObject& object, const runtime::Json& props);
    // Merges `from` into `into` at any depth, creating missing maps.
    static void merge(runtime::Json& into, const runtime::Json& from);
};

}  // namespace game
