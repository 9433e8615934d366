#pragma once

#include <memory>

#include "runtime/Juggler.h"

namespace display {
class Stage;
}

namespace anim {

// Binds the shared animator to the display list: it joins `juggler` while it
// has entries to advance, and rebuilds its list whenever an object is added
// below the stage or leaves it. A second call throws "Animator is already inited".
void initAnimator(display::Stage& stage, const std::shared_ptr<runtime::Juggler>& juggler);

}  // namespace anim
