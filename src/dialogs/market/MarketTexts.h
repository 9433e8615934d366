#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/Product.h"

namespace game::markettext {

// A count with a blank between groups of three digits: 1234567 reads "1 234 567".
std::string groupedCount(uint64_t count);

// A price as the shop writes it: an amount with a fraction has two decimals
// after a point, a whole one none, the whole part grouped by blanks, then a
// blank and the currency code (1234.5 USD reads "1 234.50 USD", 5 USD "5 USD").
std::string priceText(const ProductPrice& price);

// Fills "{0}", "{1}" … of a localised text in order.
std::string fill(std::string text, const std::vector<std::string>& values);

}  // namespace game::markettext
