#pragma once

#include <algorithm>
#include <optional>
#include <vector>

#include "screen/layers/IDialog.h"

namespace game {

// The hidden handlers of one dialog, whichever display tree draws it: each handler
// kept once, a priority one put first, the pass run on a copy of the list (a
// handler may add or remove others), and nothing kept or run once the dialog is
// destroyed.
class HiddenHandlers {
public:
    void add(const HiddenHandler& handler, bool isPriority) {
        if (!list_ || !handler) return;
        if (std::find(list_->begin(), list_->end(), handler) != list_->end()) return;
        if (isPriority)
            list_->insert(list_->begin(), handler);
        else
            list_->push_back(handler);
    }
    void remove(const HiddenHandler& handler) {
        if (!list_) return;
        auto it = std::find(list_->begin(), list_->end(), handler);
        if (it != list_->end()) list_->erase(it);
    }
    void run(IDialog& dialog) const {
        if (!list_) return;
        const std::vector<HiddenHandler> handlers = *list_;
        for (const HiddenHandler& h : handlers)
            if (h && *h) (*h)(dialog);
    }
    // The dialog is gone: the handlers are dropped and later ones ignored.
    void close() { list_.reset(); }

private:
    std::optional<std::vector<HiddenHandler>> list_{std::in_place};
};

}  // namespace game
