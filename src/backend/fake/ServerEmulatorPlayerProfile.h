#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/Json.h"

namespace game {

// The dormant fake server's made-up player: coins by the game type, three
// lives with a free refill, no boosters, and a made-up progress over islands
// 1 to 11, levels 1 to 17.
class ServerEmulatorPlayerProfile {
public:
    static constexpr int32_t MAX_LIVES = 5;

    // `coinsGame`: the build's game type (coins or lives).
    explicit ServerEmulatorPlayerProfile(bool coinsGame);

    void addBooster(const std::string& name) { boosters_.push_back(name); }
    void removeBooster(const std::string& id);
    void spendCoins(int64_t price) { coins_ -= price; }
    void applyGameBalance(int64_t balance) { coins_ = balance; }
    void addCoins(int64_t amount) { coins_ += amount; }
    void spendLife();
    void claimFreeLive();
    void refillLives();

    int64_t coins() const { return coins_; }
    int32_t livesCount() const { return lives_; }
    const std::vector<std::string>& boosters() const { return boosters_; }
    // `count`, `refillFree`, `nextTime` (while fewer than the maximum) and `infiniteTimeLeft`.
    runtime::Json lives() const;
    const runtime::Json& progress() const { return progress_; }
    runtime::Json friendsProgress() const { return runtime::Json::array(); }
    // `coins`, `boosters`, and in the lives game `lives`.
    runtime::Json toObject() const;

private:
    bool coinsGame_;
    int64_t coins_;
    int32_t lives_ = 3;
    bool refillFree_ = true;
    int64_t infiniteLivesTime_ = 0;
    std::vector<std::string> boosters_;
    runtime::Json progress_ = runtime::Json::object();
};

}  // namespace game
