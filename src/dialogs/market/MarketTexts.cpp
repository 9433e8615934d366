#include "dialogs/market/MarketTexts.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "core/utils/VStringUtils.h"

namespace game::markettext {

std::string groupedCount(uint64_t count) {
    std::string digits = std::to_string(count);
    std::string out;
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += ' ';
        out += digits[i];
    }
    return out;
}

std::string priceText(const ProductPrice& price) {
    double amount = price.amount();
    if (!std::isfinite(amount) || amount < 0) amount = 0;
    // In cents, so 0.999 does not read as "0.100".
    const double cents = std::round(amount * 100);
    const uint64_t whole = static_cast<uint64_t>(cents / 100);
    const int fraction = static_cast<int>(std::fmod(cents, 100));
    std::string text = groupedCount(whole);
    if (fraction != 0) {
        char buffer[8];
        std::snprintf(buffer, sizeof buffer, ".%02d", fraction);
        text += buffer;
    }
    return text + " " + price.currency();
}

std::string fill(std::string text, const std::vector<std::string>& values) {
    return VStringUtils::fillPlaceholders(std::move(text), values);
}

}  // namespace game::markettext
