#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "model/market/Price.h"
#include "runtime/Json.h"

namespace game {

// A price in a store's money: the amount (masked when whole), the currency
// code (upper case) and the store's price locale (none when the store gave none).
using ProductPrice = market::Price;

// What a store product gives: coins, boosters by id, wild cards and hours of
// infinite lives.
struct ProductPack {
    uint32_t coins = 0;
    runtime::Json boosters;  // booster id to count, null when none
    uint32_t wildCards = 0;
    uint32_t infiniteHours = 0;
};

// One store product as the server and the store describe it.
class Product {
public:
    static constexpr std::size_t MAX_TEXT_LENGTH = 4096;

    // Reads a product record (`code`, `id`, `name`, `description`,
    // `attributes`, `price` as {value, currency, price_locale} or a bare
    // amount beside the record's `currency`, `old_count`, `old_price`,
    // `discount_percent`, `bonus_percent`, `hit`, `profitable`, `percent`,
    // `pack`). None, with `error` saying which member is wrong, when the
    // record is not an object, a text is not a text or too long, or a number
    // is not finite or out of its range. A price without `currency` is in
    // the social network's currency: on VK builds the localised word for
    // votes that agrees with the amount (the plural forms under
    // `VK_VOTE_NUM`), else "USD" on these builds; a given currency is
    // upper-cased. `discount_percent` and `bonus_percent` are rounded to whole
    // numbers, halves upward (33.5 gives 34, 33.4 gives 33).
    static std::optional<Product> fromRecord(const runtime::Json& record, std::string& error);
    // The currency of a price record without one.
    static constexpr const char* DEFAULT_CURRENCY = "USD";
    // The stem of the plural forms of the word for VK's votes.
    static constexpr const char* VK_VOTE_NUM = "vk_vote_num_";

    // A record of the shape `fromRecord` reads: rebuilt from it, the product
    // is the same (its currencies upper-cased). Absent numbers are null,
    // `pack` always has `boosters` (empty when none) and `infinite_hours`.
    runtime::Json toObject() const;

    const std::string& id() const { return id_; }
    const std::string& code() const { return code_; }
    const std::string& name() const { return name_; }
    const std::string& description() const { return description_; }
    const runtime::Json& attributes() const { return attributes_; }
    const ProductPrice& price() const { return price_; }
    const std::optional<ProductPrice>& oldPrice() const { return oldPrice_; }
    uint32_t oldCount() const { return oldCount_; }
    // NaN when the record has none.
    double discountPercent() const { return discountPercent_; }
    double bonusPercent() const { return bonusPercent_; }
    double percent() const { return percent_; }
    bool hit() const { return hit_; }
    bool profitable() const { return profitable_; }
    const ProductPack& pack() const { return pack_; }
    // The record it was read from, for the shop's views.
    const runtime::Json& record() const { return record_; }

private:
    std::string id_, code_, name_, description_;
    runtime::Json attributes_;
    ProductPrice price_;
    std::optional<ProductPrice> oldPrice_;
    uint32_t oldCount_ = 0;
    bool hasOldCount_ = false;
    double discountPercent_ = std::numeric_limits<double>::quiet_NaN();
    double bonusPercent_ = std::numeric_limits<double>::quiet_NaN();
    double percent_ = std::numeric_limits<double>::quiet_NaN();
    bool hit_ = false, profitable_ = false;
    ProductPack pack_;
    runtime::Json record_;
};

}  // namespace game
