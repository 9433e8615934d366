#pragma once

#include <memory>
#include <string>
#include <vector>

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
    // The art groups its dialog is drawn from (DialogArt): in memory before
    // the dialog is asked for. None: the art the map's own dialogs use.
    virtual std::vector<std::string> startupDialogArt() const { return {}; }
    // A forced source may push an ordinary one out of a full queue.
    virtual bool force() const = 0;
};

}  // namespace game
