#pragma once

#include "game_view/field/cards/UsualCardSprite.h"

namespace game {

// The remover card: its suited face on a storm picture with running lightning,
// still once it lies on the deck or has left the field.
class RemoverCardSprite : public UsualCardSprite {
public:
    explicit RemoverCardSprite(CardPtr card) : UsualCardSprite(std::move(card), CardFrontFactory::BG_FRAME_EMPTY) {}
    void setInDeckProperties() override { removeAnimation(); }
    void onRemoved() override {
        UsualCardSprite::onRemoved();
        removeAnimation();
    }
    const std::shared_ptr<display::Sprite>& frontAnimation() const { return frontAnimation_; }

protected:
    std::shared_ptr<display::Sprite> createFrontSprite(const Card& card) override;
    void afterInit() override;

private:
    void removeAnimation();
    std::shared_ptr<display::Sprite> frontContainer_;
    std::shared_ptr<display::Sprite> frontAnimation_;
};

}  // namespace game
