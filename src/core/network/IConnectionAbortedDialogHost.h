#pragma once

#include <functional>

namespace game {

// Who opens the connection-lost dialog (the application hub). The player's
// confirmation, or a change of the network while it is open, calls
// `confirmCallback`; `force` opens the dialog without a way to close it
// unconfirmed, even when one was shown before.
class IConnectionAbortedDialogHost {
public:
    virtual ~IConnectionAbortedDialogHost() = default;
    virtual void showConnectionAbortedDialog(std::function<void()> confirmCallback, bool force) = 0;
};

}  // namespace game
