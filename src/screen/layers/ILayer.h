#pragma once

#include "core/destroyer/IDestroyable.h"
#include "screen/layers/IDisplayContent.h"

namespace game {

// One full screen, shown by the layer manager one at a time.
class ILayer : public IDisplayContent, public IAbstractDisplayObject, public IDestroyable {
public:
    // When another layer replaces this one: true keeps it on the back-stack,
    // false has it destroyed.
    virtual bool storeToStack() = 0;
    // After it was taken off display and pushed on the back-stack.
    virtual void onMovedToStack() = 0;
    // When it is popped from the back-stack, before it is shown again.
    virtual void onRestoredFromStack() = 0;
    // Each time a dialog is shown over it (also over another dialog).
    virtual void onDialogShown() = 0;
    // Once the last open dialog has closed and none waits.
    virtual void onDialogHided() = 0;
};

}  // namespace game
