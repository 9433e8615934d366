#pragma once

#include <functional>
#include <memory>

#include "core/destroyer/IDestroyable.h"
#include "display/Bitmap.h"

namespace game {

// Where the picture of the player's mark comes from.
class IPhotoSource : public IDestroyable {
public:
    using Pixels = std::shared_ptr<const display::Bitmap>;
    // Starts obtaining the picture.
    virtual void init() = 0;
    // `callback(pixels)` once the picture is there, at once when it already
    // is; the pixels may be none (then the mark shows its thumb).
    virtual void whenInited(std::function<void(const Pixels&)> callback) = 0;
};

}  // namespace game
