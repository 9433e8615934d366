#pragma once

#include <cstdint>
#include <string>

namespace game {

// What a price is paid in.
enum class Currency { COINS, LIVES };

// An amount in one currency.
struct Price {
    int64_t amount = 0;
    Currency currency = Currency::COINS;
    Price() = default;
    Price(int64_t a, Currency c = Currency::COINS) : amount(a), currency(c) {}
    bool operator==(const Price&) const = default;
};

// Anything bought inside the game for coins.
class IBuyable {
public:
    virtual ~IBuyable() = default;
    virtual Price price() const = 0;
    virtual std::string type() const = 0;
    virtual std::string id() const = 0;
    virtual uint32_t count() const = 0;
    virtual std::string logName() const = 0;
};

}  // namespace game
