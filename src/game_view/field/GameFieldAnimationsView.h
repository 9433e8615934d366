#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "screen/stage3d/DestroyableSprite.h"
#include "display/Point.h"
#include "game_view/field/cards/CardSprite.h"
#include "tween/Tween.h"

namespace game {

class KeyCardAnimationView;

// The layer of the field in which cards travel: a played card dropping onto
// the pile, the pile's top going back on an undo, a deck card flying through a
// bomb or a sealed card, a card falling off the field, the hunter flying onto
// its victim and both flying away, and the lucky card. Points are in the field
// view's space (this view stands at its origin) unless said otherwise. It never
// takes touches and never calls the model.
class GameFieldAnimationsView : public DestroyableSprite {
public:
    GameFieldAnimationsView();

    // The drop onto the pile; answers its duration in seconds.
    double dropCard(const CardSpritePtr& sprite, display::Point startPos, display::Point endPos, std::function<void()> callback = {});
    // The undo drop back to the field; both points are stage points.
    void reverseDropCard(const CardSpritePtr& sprite, display::Point startPos, display::Point endPos, double targetRotationDeg,
                         std::function<void()> callback = {});
    std::shared_ptr<display::Sprite> unlockTimerCard(const CardSpritePtr& flySprite, const CardSpritePtr& timerCard, display::Point startPos,
                                                     display::Point timerPos, std::function<void()> onTargetCallback);
    std::shared_ptr<display::Sprite> unlockSealedCard(const CardSpritePtr& flySprite, const CardSpritePtr& sealedSprite,
                                                      display::Point startPos, display::Point sealedPos);
    void removeCardFromField(const CardSpritePtr& sprite, display::Point cardPos);
    void removeCardOverlay(const CardSpritePtr& sprite);
    void setHunter(const CardSpritePtr& sprite, display::Point pos);
    void setVictim(const CardSpritePtr& sprite, display::Point pos);
    bool checkHunterVictimAnimation() const { return hunterCard_ && victimCard_; }
    void playHunterVictimAnimation(std::function<void()> callback);
    void showLuckyCard(const CardSpritePtr& sprite, display::Point startPosition, std::function<void()> callback);
    CardSpritePtr getCardById(uint32_t id) const;
    // The key card's flight, made and added as a child on the first call.
    KeyCardAnimationView& keyCardAnimation();
    bool hasKeyCardAnimation() const { return keyCardAnimation_ != nullptr; }
    void destroy() override;

    // For the latest fly-through: the time from its start until it passes its target.
    double lastFlyDuration = 0;

private:
    std::shared_ptr<display::Sprite> showFlyCard(const CardSpritePtr& flySprite, display::Point startPos, display::Point targetPos,
                                                 std::function<void()> onTargetCallback);
    void flyAway(const CardSpritePtr& sprite, double delay, double sigma);
    void delayed(double seconds, std::function<void()> fn);

    CardSpritePtr hunterCard_, victimCard_;
    std::optional<display::Point> hunterPos_, victimPos_;
    std::vector<tween::Tween> curves_;
    std::shared_ptr<KeyCardAnimationView> keyCardAnimation_;
};

}  // namespace game
