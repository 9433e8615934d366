#pragma once

#include <functional>
#include <memory>

#include "core/destroyer/IDestroyable.h"
#include "screen/layers/IDisplayContent.h"
#include "display/Rectangle.h"

namespace game {

class IDialog;

// A handler for the end of a dialog's hiding, called with the dialog. Handlers
// are told apart by identity: register and remove the same pointer.
using HiddenHandler = std::shared_ptr<const std::function<void(IDialog&)>>;

inline HiddenHandler makeHiddenHandler(std::function<void(IDialog&)> fn) {
    return std::make_shared<const std::function<void(IDialog&)>>(std::move(fn));
}

// What the layer manager needs of every dialog.
class IDialog : public IDisplayContent, public IAbstractDisplayObject, public IDestroyable {
public:
    // Starts showing over `area`; the sizes are the manager's current size in design units.
    virtual void show(const display::Rectangle& area, double gameWidth, double gameHeight) = 0;
    // Starts hiding; once hidden, the hidden handlers run.
    virtual void hide(bool withAnimation = true) = 0;
    // A handler already registered is ignored; a priority handler goes before all others.
    virtual void addHiddenHandler(const HiddenHandler& handler, bool isPriority = false) = 0;
    // An unknown handler is ignored.
    virtual void removeHiddenHandler(const HiddenHandler& handler) = 0;
    // The area for dialogs has changed.
    virtual void onResize(const display::Rectangle& area) = 0;
    // Called just before the manager hides the dialog.
    virtual void actionOnClose() = 0;
    // Whether the layer below stops taking input while this is the first dialog open.
    virtual bool lockCurrentLayer() = 0;
    // Whether the manager destroys the dialog once it has hidden.
    virtual bool destroyOnClose() const = 0;
};

}  // namespace game
