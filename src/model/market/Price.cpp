/*
 * Chooses at construction whether an amount is held masked or plain.
 */
#include "model/market/Price.h"

#include <cmath>
#include <cstdint>

namespace game::market {

Price::Price(double amount, std::string currency, std::optional<std::string> locale)
    : currency_(std::move(currency)), locale_(std::move(locale)) {
    // 5.0 is masked; 0.99 and 3000000000 stay plain. The range test also keeps the cast defined.
    if (std::isfinite(amount) && amount == std::trunc(amount) && amount >= double(INT32_MIN) &&
        amount <= double(INT32_MAX))
        masked_.emplace(int64_t(amount));
    else
        plain_ = amount;
}

}  // namespace game::market
