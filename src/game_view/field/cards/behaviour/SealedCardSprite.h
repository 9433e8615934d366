#pragma once

#include "game_view/field/cards/UsualCardSprite.h"
#include "game_view/field/cards/behaviour/IRemovableOverlay.h"

namespace game {

// A suited card under a seal: the overlay shows while the card has both hit points.
class SealedCardSprite : public UsualCardSprite, public IRemovableOverlay {
public:
    using UsualCardSprite::UsualCardSprite;
    void removeOverlay() override;

protected:
    std::shared_ptr<display::Sprite> createFrontOverlay() override;
    void afterInit() override;
};

}  // namespace game
