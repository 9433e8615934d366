#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/destroyer/Destroyer.h"
#include "dialogs/utils/ClipHelpers.h"
#include "screen/stage3d/GameButton.h"

namespace game {

// A button over the part `path` of a dialog's clip, calling `onSelect` when
// pressed and destroyed with `destroyer`; null when the clip has no such part.
// With `needed`, a missing part is told through the art's contract.
inline std::shared_ptr<GameButton> makeClipButton(const anim::MovieClip* parent, const std::string& path,
                                                  std::function<void()> onSelect, Destroyer& destroyer,
                                                  bool needed = false) {
    auto clip = needed ? neededClip(parent, path) : childClip(parent, path);
    if (!clip) return nullptr;
    auto button = std::make_shared<GameButton>(clip);
    button->setSelectHandler(std::move(onSelect));
    destroyer.addChild(button);
    return button;
}

// A dialog's buttons kept by the names of their parts, for the dialogs that
// re-label, hide or disable them later by name.
class ClipButtons {
public:
    std::shared_ptr<GameButton> add(const anim::MovieClip* parent, const std::string& name,
                                    std::function<void()> onSelect, Destroyer& destroyer,
                                    bool needed = false) {
        auto button = makeClipButton(parent, name, std::move(onSelect), destroyer, needed);
        if (button) buttons_.emplace_back(name, button);
        return button;
    }
    GameButton* find(const std::string& name) const {
        for (const auto& [n, b] : buttons_)
            if (n == name) return b.get();
        return nullptr;
    }
    void clear() { buttons_.clear(); }

private:
    std::vector<std::pair<std::string, std::shared_ptr<GameButton>>> buttons_;
};

}  // namespace game
