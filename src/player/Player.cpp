#include "player/Player.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

namespace {
uint32_t unsignedOf(const runtime::Json& v) {
    if (v.is_number()) {
        const double d = std::trunc(v.get<double>());
        return d <= 0 ? 0 : d >= 4294967295.0 ? 4294967295u : uint32_t(d);  // negative counts clamp at 0
    }
    if (v.is_string()) {
        try {
            return unsignedOf(runtime::Json(std::stod(v.get<std::string>())));
        } catch (...) {
            return 0;
        }
    }
    return 0;
}
}  // namespace

Player::Player() = default;

void Player::updateProfile(const runtime::Json& profile) {
    if (!profile.is_object()) return;
    for (const auto& [key, value] : profile.items()) {
        if (key == "coins") {
            const uint32_t old = coins_;
            coins_ = unsignedOf(value);
            if (onCoinsCountUpdated) onCoinsCountUpdated(coins_, old);
        } else if (key == "boosters") {
            boosters_.clear();
            if (value.is_array())
                for (const auto& id : value)
                    if (id.is_string())
                        if (auto booster = BoostersFactory::createBooster(id.get<std::string>())) boosters_.push_back(booster);
            post(PlayerNotifications::BOOSTERS_UPDATED);
        } else if (key == "vmpt") {
            paymentType_ = value.is_string() ? value.get<std::string>() : value.dump();
        } else if (key == "wildCards") {
            updateWildCards(unsignedOf(value));
        } else if (key == "session_num") {
            sessionIdx_ = unsignedOf(value);
        } else if (key == "userId") {
            userId_ = value.is_string() ? value.get<std::string>() : value.dump();
        }
    }
}

void Player::updateWildCards(uint32_t count) {
    wildCards_ = count;
    post(PlayerNotifications::WILD_CARDS_UPDATED);
}

void Player::useWildCard() { updateWildCards(wildCards_ == 0 ? 0 : wildCards_ - 1); }

void Player::useBooster(const std::string& id) {
    auto it = std::find_if(boosters_.begin(), boosters_.end(), [&](const BoosterPtr& b) { return b->id() == id; });
    if (it == boosters_.end()) return;
    boosters_.erase(it);
    post(PlayerNotifications::BOOSTERS_UPDATED);
}

BoosterPtr Player::getBoosterById(const std::string& id) const {
    for (const auto& b : boosters_)
        if (b->id() == id) return b;
    return nullptr;
}

uint32_t Player::getBoosterAmount(const std::string& id) const {
    return uint32_t(std::count_if(boosters_.begin(), boosters_.end(), [&](const BoosterPtr& b) { return b->id() == id; }));
}

bool Player::enoughResources(const Price& price) const {
    int64_t available = 0;
    if (price.currency == Currency::COINS) available = coins_;
    return available >= price.amount;
}

}  // namespace game
