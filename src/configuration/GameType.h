#pragma once

namespace game {

// Whether this build pays in coins (score is money) or in lives. The build
// configuration sets it at start; the coins game is the default.
class GameType {
public:
    static bool isCoinsGame() { return coinsGame(); }
    static void setCoinsGame(bool value) { coinsGame() = value; }

private:
    static bool& coinsGame() {
        static bool value = true;
        return value;
    }
};

}  // namespace game
