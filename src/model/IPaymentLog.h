#pragma once

#include "model/IBuyable.h"

namespace game {

class GameModel;

// The purchase-context log: what was bought, used and listed, with the round it
// happened in. The player model records every purchase answer in it, the round
// engine its deck listings and boosters.
class IPaymentLog {
public:
    virtual ~IPaymentLog() = default;
    virtual void setGameModel(GameModel*) {}
    // The round's model is being destroyed: whatever kept it must let it go.
    virtual void forgetGameModel(const GameModel*) {}
    virtual void openNextDeckCard() {}
    virtual void buyItem(const IBuyable&) {}
    virtual void useBooster(const IBuyable&) {}
};

}  // namespace game
