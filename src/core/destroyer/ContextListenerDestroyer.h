#pragma once

#include "core/destroyer/ViewListenerDestroyer.h"

namespace game {

// Removes one listener a mediator registered on its context's event bus, through
// the mediator's clear function, on its first destroy.
class ContextListenerDestroyer : public ViewListenerDestroyer {
public:
    using ViewListenerDestroyer::ViewListenerDestroyer;
};

}  // namespace game
