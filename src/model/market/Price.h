#pragma once

#include <optional>
#include <string>

#include "core/utils/CryptInt.h"

namespace game::market {

// A shop price: an amount, its currency code and the store's price locale.
// An amount that a 32-bit signed integer holds exactly is kept only masked,
// so the plain number never sits in memory; any other (0.99, or beyond 32
// bits) is kept as a plain real. Immutable.
class Price {
public:
    Price() : Price(0, std::string()) {}
    Price(double amount, std::string currency, std::optional<std::string> locale = std::nullopt);

    double amount() const { return masked_ ? double(masked_->value()) : plain_; }
    const std::string& currency() const { return currency_; }
    const std::optional<std::string>& locale() const { return locale_; }
    // Whether the amount is kept masked.
    bool isMasked() const { return masked_.has_value(); }

    bool operator==(const Price& other) const {
        return amount() == other.amount() && currency_ == other.currency_ && locale_ == other.locale_;
    }

private:
    std::optional<CryptInt> masked_;
    double plain_ = 0;
    std::string currency_;
    std::optional<std::string> locale_;
};

}  // namespace game::market
