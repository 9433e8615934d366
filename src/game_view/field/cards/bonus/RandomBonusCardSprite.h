#pragma once

#include <memory>
#include <vector>

#include "game_view/field/cards/CardSprite.h"

namespace game {

// A bonus card shown before it is revealed: every turn up shows the next of
// the five bonus faces in a shuffled order, until `showTrueCard` is set; then
// every turn up shows the card's own face.
class RandomBonusCardSprite : public CardSprite {
public:
    explicit RandomBonusCardSprite(CardPtr card);
    bool showTrueCard() const { return showTrueCard_; }
    void setShowTrueCard(bool value) { showTrueCard_ = value; }
    void destroy() override;

    const std::vector<std::shared_ptr<display::Sprite>>& views() const { return views_; }
    const std::shared_ptr<display::Sprite>& currentFront() const { return currentFront_; }
    const std::shared_ptr<display::Sprite>& trueFront() const { return trueFront_; }

protected:
    std::shared_ptr<display::Sprite> createFrontOverlay() override;
    std::shared_ptr<display::Sprite> createBackSprite() override { return clip("RandomCard"); }
    void turn(bool up, bool firstTime = false) override;

private:
    bool showTrueCard_ = false;
    CardKind trueType_;
    std::shared_ptr<display::Sprite> frontContainer_;
    std::shared_ptr<display::Sprite> trueFront_;
    std::shared_ptr<display::Sprite> currentFront_;
    std::vector<std::shared_ptr<display::Sprite>> views_;
    std::size_t current_ = 0;
};

}  // namespace game
