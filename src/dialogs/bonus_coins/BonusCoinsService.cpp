#include "dialogs/bonus_coins/BonusCoinsService.h"

#include <algorithm>

#include "core/logger/Log.h"
#include "core/notifications/AppNotifications.h"
#include "core/notifications/NotificationCenter.h"
#include "core/utils/ServerNumbers.h"
#include "dialogs/alert/AlertDialog.h"
#include "screen/layers/LayerManager.h"

namespace game {

namespace {
constexpr const char* LOG_TITLE = "BonusCoinsService";
constexpr const char* FREE_COINS_RECEIVED_SFX = "free_coins_received_mp3";

const runtime::Json* find(const runtime::Json& o, const char* key) {
    if (!o.is_object()) return nullptr;
    auto it = o.find(key);
    return it == o.end() ? nullptr : &*it;
}
// A count of the answer (coins or milliseconds), none when it is not one.
std::optional<uint32_t> count(const runtime::Json* v, const char* what) {
    if (!v) return std::nullopt;
    return serverCount(*v, 4294967295u, std::string("bonusCoins.") + what);
}
std::string textOf(const runtime::Json& error) { return error.is_string() ? error.get<std::string>() : error.dump(); }
}  // namespace

BonusCoinsService::BonusCoinsService(const runtime::Json& bonusCoins, BackendBonusCoinsProxy& proxy, Env env)
    : proxy_(proxy), env_(std::move(env)) {
    update(bonusCoins);
}

BonusCoinsService::~BonusCoinsService() {
    *alive_ = false;
    if (task_ && env_.timers) env_.timers->clear(*task_);
}

int64_t BonusCoinsService::now() const {
    return (env_.clock ? *env_.clock : runtime::Clock::instance()).monotonicMs();
}

void BonusCoinsService::update(const runtime::Json& bonusCoins) {
    const runtime::Json* daily = find(bonusCoins, "daily");
    dailyAvailable_ = daily && find(*daily, "available") && find(*daily, "available")->is_boolean() &&
                      find(*daily, "available")->get<bool>();
    dailyAmount_.setValue(daily ? uint32_t(count(find(*daily, "amount"), "daily.amount").value_or(0)) : 0u);
    gameAmount_.setValue(0);
    gameTime_ = 0;
    const runtime::Json* game = find(bonusCoins, "game");
    const auto wait = count(game, "game");
    gameAvailable_ = wait && *wait == 0;
    if (!gameAvailable_) scheduleGameBonus(wait.value_or(0));
    else if (task_ && env_.timers) {
        env_.timers->clear(*task_);
        task_.reset();
    }
}

void BonusCoinsService::scheduleGameBonus(int64_t waitMs) {
    gameTime_ = now() + waitMs;
    // One wait at a time: a newer one replaces the task of an older one.
    if (task_ && env_.timers) env_.timers->clear(*task_);
    task_.reset();
    if (!env_.timers) return;
    std::weak_ptr<bool> alive = alive_;
    task_ = env_.timers->setTimeout(
        [this, alive] {
            if (auto a = alive.lock(); a && *a) onGameBonusDue();
        },
        waitMs);
}

void BonusCoinsService::onGameBonusDue() {
    task_.reset();
    gameAvailable_ = true;
    NotificationCenter::post(MainLayerNotifications::GAME_BONUS_AVAILABLE, true);
}

int64_t BonusCoinsService::gameBonusTimeLeft() const { return gameTime_ - now(); }

void BonusCoinsService::fetchGameBonusSize(std::function<void(uint32_t)> callback) {
    fetchCallback_ = std::move(callback);
    std::weak_ptr<bool> alive = alive_;
    proxy_.fetchGameBonusAmount([this, alive](const runtime::Json& answer) {
        if (auto a = alive.lock(); !a || !*a) return;
        auto callback = std::move(fetchCallback_);
        fetchCallback_ = nullptr;
        const auto amount = serverCount(answer, 4294967295u, "bonus_coins.get_game_bonus_amount");
        if (!amount) {
            // An answer without an amount is not a bonus of nothing.
            Log::w(LOG_TITLE, "the game bonus's amount is not a number: " + answer.dump());
            return;
        }
        gameAmount_.setValue(uint32_t(*amount));
        if (callback) callback(*amount);
    });
}

void BonusCoinsService::claimGameBonus(std::function<void(uint32_t)> callback) {
    claimCallback_ = std::move(callback);
    std::weak_ptr<bool> alive = alive_;
    proxy_.claimGameBonus(gameBonusAmount(), [this, alive](const runtime::Json& error, uint64_t next, uint64_t amount) {
        if (auto a = alive.lock(); !a || !*a) return;
        auto callback = std::move(claimCallback_);
        claimCallback_ = nullptr;
        if (!error.is_null()) {
            showError("Take bonus coins error:\n", error);
            return;
        }
        gameAvailable_ = false;
        NotificationCenter::post(MainLayerNotifications::GAME_BONUS_AVAILABLE, false);
        gameAmount_.setValue(uint32_t(amount));
        scheduleGameBonus(int64_t(next));
        if (callback) callback(uint32_t(amount));
    });
}

std::shared_ptr<DailyBonusCoinsDialog> BonusCoinsService::dailyBonusDialog() {
    if (!dailyDialog_ || dailyDialog_->isDestroyed())
        dailyDialog_ = std::make_shared<DailyBonusCoinsDialog>(dailyBonusAmount(), [this] { claimDaily(); });
    return dailyDialog_;
}

void BonusCoinsService::claimDaily() {
    std::weak_ptr<bool> alive = alive_;
    proxy_.claimDailyBonus(dailyBonusAmount(), [this, alive](const runtime::Json& error) {
        if (auto a = alive.lock(); !a || !*a) return;
        auto dialog = dailyDialog_;
        if (!error.is_null()) {
            showError("Take daily bonus coins error:\n", error);
            if (dialog) dialog->onClaimFailed();
            return;
        }
        // Paid: this login's daily bonus is not offered again.
        dailyAvailable_ = false;
        if (env_.playSound) env_.playSound(FREE_COINS_RECEIVED_SFX);
        dailyDialog_.reset();
        if (dialog) dialog->onBonusClaimed();
    });
}

void BonusCoinsService::showError(const std::string& prefix, const runtime::Json& error) {
    Log::w(LOG_TITLE, error.dump());
    // Over any open dialog, in the stack, so that its button closes it.
    if (env_.layers) env_.layers->showDialog(std::make_shared<AlertDialog>("Error", prefix + textOf(error)), false, true);
}

}  // namespace game
