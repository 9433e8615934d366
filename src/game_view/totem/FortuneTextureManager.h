#pragma once

#include "game_view/totem/FortuneManager.h"

namespace game::totem {

// The prize wheel's texture strip: three textures of 187 units 2 apart fill
// its period of 567; a slot stands at (X + offset) mod 567.
class FortuneTextureManager : public FortuneManager {
public:
    static constexpr int LIMIT = 567;
    static constexpr int GAP = 2;
    static constexpr int ITEM_WIDTH = 187;
    static constexpr double CONTAINER_X = -283.5;
    // The offset of the first texture (the others follow a slot apart).
    static constexpr double OFFSET = 73;

    explicit FortuneTextureManager(display::DisplayObjectContainer& view)
        : FortuneManager(view, {LIMIT, GAP, ITEM_WIDTH, CONTAINER_X}) {}

    static double x(double X, double offset) { return truncatedMod(X + offset, LIMIT); }

protected:
    void positionItem(FortuneManagerItem& item) override { item.setX(float(x(position(), item.offset()))); }
};

}  // namespace game::totem
