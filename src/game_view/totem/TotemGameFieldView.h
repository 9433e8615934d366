#pragma once

#include <functional>
#include <memory>

#include "game_view/totem/ITotemGameFieldView.h"
#include "game_view/totem/TotemCardSprite.h"
#include "game_view/totem/TotemGameFieldTotemView.h"
#include "screen/stage3d/DestroyableSprite.h"

namespace game::totem {

// The totem field: the totem and the eleven cards beside it, laid out in the
// design area centred on the screen. Its own dispatcher carries the view's
// events to its mediator; card taps bubble up to it.
class TotemGameFieldView : public DestroyableSprite, public ITotemGameFieldView {
public:
    TotemGameFieldView();
    void prepare(std::shared_ptr<TotemGameData> data) override;
    void showStartAnimation() override;
    void openCard(int32_t cardId, const CardData& card, std::function<void()> end) override;
    void lockField(bool lock) override;
    void showWheelOfFortuneAnimation(const RewardData& totemReward) override;
    void showLooseAnimation(std::function<void()> callback) override;
    runtime::EventDispatcher& events() override { return *this; }
    void destroy() override;

    const std::shared_ptr<TotemGameFieldCardsView>& cardsView() const { return cards_; }
    const std::shared_ptr<TotemGameFieldTotemView>& totemView() const { return totem_; }
    bool locked() const { return locked_; }

private:
    void tell(const char* type);
    std::shared_ptr<TotemGameFieldTotemView> totem_;
    std::shared_ptr<TotemGameFieldCardsView> cards_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool locked_ = true;
};

}  // namespace game::totem
