#pragma once

#include <cstdint>
#include <memory>

#include "dialogs/info/BaseInfoDialog.h"

namespace game {

// The news of hours of infinite lives: the hours, the time left (shown once,
// it does not count down) and a continue button, the one way to close it.
class InfiniteLivesDialog : public BaseInfoDialog {
public:
    InfiniteLivesDialog(uint32_t hours, uint32_t secondsLeft);
    GameButton* continueButton() const { return continue_.get(); }

protected:

private:
    std::shared_ptr<GameButton> continue_;
};

}  // namespace game
