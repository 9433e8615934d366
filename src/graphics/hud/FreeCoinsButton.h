#pragma once

#include <memory>
#include <string>

#include "core/localization/ILocalizedComponent.h"
#include "screen/stage3d/GameButton.h"

namespace game {

// The free-coins button whose face follows the locale: its content shows the
// frame labelled with the current locale's code.
class FreeCoinsButton : public GameButton, public ILocalizedComponent {
public:
    explicit FreeCoinsButton(std::shared_ptr<anim::MovieClip> target, std::string contentName = "content",
                             bool useFrameScheme = true);
    ~FreeCoinsButton() override;

    void localizationUpdate() override;
    void destroy() override;

private:
    bool listening_ = false;
};

}  // namespace game
