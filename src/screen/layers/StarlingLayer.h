#pragma once

#include "display/DisplayObjectContainer.h"

namespace game {

// A plain GPU sprite: the companion of classic layers, the class of the GPU
// display list's root and the temporary root that collects children until
// the real root exists.
class StarlingLayer : public display::Sprite {};

}  // namespace game
