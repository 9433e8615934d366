#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "anim/MovieClip.h"
#include "core/destroyer/IDestroyable.h"
#include "model/Product.h"
#include "screen/stage3d/GameButton.h"

namespace game {

// One pack slot of the shop: a heap of coins that grows with the slot's index,
// the coins, the price, the struck-out old count, the per-cent badge and the
// "best value" and "popular" marks. The whole slot is the buy button; a tap
// hands the shown product's code to the buy callback, a tap on an empty slot
// does nothing. Slots 4 and 5 are the big ones.
class MarketItemView : public IDestroyable {
public:
    using BuyCallback = std::function<void(const std::string& code)>;
    static constexpr int BIG_SLOT_FROM = 4;
    // Where `count` stands in a small slot without an old count.
    static constexpr float COUNT_LOW_Y = 53;

    // `hidePriceInBigSlots`: the big slots show no price (Odnoklassniki builds).
    MarketItemView(std::shared_ptr<anim::MovieClip> clip, int index, BuyCallback buy, bool hidePriceInBigSlots = false);
    ~MarketItemView() override;

    void show(const Product& product);
    void clear();
    // The heap of coins at the slot's own frame (after the shop's show has played its parts).
    void restFrames();
    void destroy() override;

    int index() const { return index_; }
    bool big() const { return index_ >= BIG_SLOT_FROM; }
    const std::optional<std::string>& code() const { return code_; }
    // The parts of the slot's clip (paths below it, as `partByPath` takes them)
    // that show a number of the pack shown: its coins, its price, and its badge's
    // per cent and old count where they show. None while the slot is empty.
    const std::vector<std::string>& valuedParts() const { return valuedParts_; }
    anim::MovieClip* clip() const { return clip_.get(); }
    GameButton* button() const { return button_.get(); }

private:
    std::shared_ptr<anim::MovieClip> clip_;
    int index_;
    BuyCallback buy_;
    bool hidePriceInBigSlots_;
    std::optional<std::string> code_;
    std::shared_ptr<GameButton> button_;
    std::vector<std::string> valuedParts_;
    float countY_ = 0;
};

}  // namespace game
