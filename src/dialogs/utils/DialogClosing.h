#pragma once

#include "screen/layers/IDialog.h"

namespace game {

// Closes this very dialog through the layer manager: an open dialog hides
// wherever it stands in the stack, a queued one leaves the queue. Without a
// layer manager the close request is posted for whoever shows dialogs.
void closeDialog(IDialog& dialog, bool withAnimation = true);

}  // namespace game
