#pragma once

#include <memory>

#include "screen/layers/IDialog.h"

namespace game {

// A source of one dialog for the start-up run of the map.
class IStartupDialogProvider {
public:
    virtual ~IStartupDialogProvider() = default;
    // Whether the source has a dialog to offer now; asked only while it is offered.
    virtual bool isNeedToShowStartupDialog() = 0;
    // The dialog, asked for when the source's turn comes.
    virtual std::shared_ptr<IDialog> createStartupDialog() = 0;
    // A forced source may push an ordinary one out of a full queue.
    virtual bool force() const = 0;
};

}  // namespace game
