/*
 * Writes a JSON value as text by walking it recursively. `convert` picks the form by the value's
 * type, passes texts to `quoted` and floating-point numbers to `numberToString`, and joins the
 * finished members of objects and arrays. One flag governs both the quoting of keys and the
 * escaping of texts. No state is kept between calls, so the same value and options give the same
 * text.
 */
#include "core/utils/JSONToString.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace game {

namespace {

std::string quoted(const std::string& text, bool escape) {
    if (!escape) return "\"" + text + "\"";
    // The library's escaping is standard JSON; replace broken UTF-8 rather than throw.
    return runtime::Json(text).dump(-1, ' ', false, runtime::Json::error_handler_t::replace);
}

}  // namespace

std::string JSONToString::numberToString(double value) {
    if (!std::isfinite(value)) return "null";
    // Negative zero compares equal to 0 too, so its sign is dropped.
    if (value == 0) return "0";
    // Find the fewest significant digits that read back as the same double.
    char buffer[40];
    int precision = 1;
    // Seventeen significant digits are enough to restore any double, so the loop finds a match by
    // then. For 0.1 the first try, "1e-01", already reads back exactly.
    for (; precision <= 17; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, value);
        if (std::strtod(buffer, nullptr) == value) break;
    }
    // buffer holds [-]d[.ddd]e±XX; split it into digits and a decimal exponent.
    std::string text(buffer);
    std::string sign;
    if (text[0] == '-') {
        sign = "-";
        text.erase(0, 1);
    }
    const std::size_t e = text.find('e');
    // `atoi` accepts the explicit sign and leading zeros, so "+03" gives 3.
    const int exponent = std::atoi(text.c_str() + e + 1);
    std::string digits;
    for (std::size_t i = 0; i < e; ++i)
        if (text[i] != '.') digits += text[i];
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    const int k = int(digits.size());
    // For 1234.5 the buffer is "1.2345e+03": the digits are 12345, k is 5 and n is 4.
    const int n = exponent + 1;  // position of the decimal point relative to the digits
    std::string out;
    if (k <= n && n <= 21) {
        // Whole number: 1500 has digits "15" and n = 4, so two zeros are appended.
        out = digits + std::string(std::size_t(n - k), '0');
    } else if (0 < n && n <= 21) {
        // The point falls inside the digits: 12345 with n = 4 gives "1234.5".
        out = digits.substr(0, std::size_t(n)) + "." + digits.substr(std::size_t(n));
    } else if (-6 < n && n <= 0) {
        // Small fraction: 0.00015 has n = -3, so three zeros go between "0." and "15".
        out = "0." + std::string(std::size_t(-n), '0') + digits;
    } else {
        // Exponent form for the rest: 0.00000015 has n = -6 and becomes "1.5e-7", without the zero
        // padding that `snprintf` puts into exponents.
        out = digits.substr(0, 1);
        if (k > 1) out += "." + digits.substr(1);
        out += (n - 1 >= 0 ? "e+" : "e-") + std::to_string(std::abs(n - 1));
    }
    return sign + out;
}

std::string JSONToString::convert(const runtime::Json& value, bool withKeyQuotes, bool pretty, unsigned offset) {
    // Only the separator carries the line break, so brackets stay on the line of their first and
    // last items. Each nesting level adds one tab through `offset + 1`.
    const std::string separator = pretty ? ",\n" + std::string(offset, '\t') : ",";
    auto join = [&](const std::vector<std::string>& items) {
        std::string out;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i) out += separator;
            out += items[i];
        }
        return out;
    };

    switch (value.type()) {
        case runtime::Json::value_t::null:
        case runtime::Json::value_t::discarded:
            return "null";
        case runtime::Json::value_t::object: {
            std::vector<std::string> items;
            items.reserve(value.size());
            for (auto it = value.begin(); it != value.end(); ++it) {
                const std::string key = withKeyQuotes ? quoted(it.key(), true) : it.key();
                items.push_back(key + ": " + convert(it.value(), withKeyQuotes, pretty, offset + 1));
            }
            // The finished texts are sorted, not the keys. Unquoted, "a1: " comes before "a: "
            // because '1' precedes ':'; with quoted keys the order is reversed, since the closing
            // quote precedes '1'.
            std::sort(items.begin(), items.end());
            return "{" + join(items) + "}";
        }
        case runtime::Json::value_t::array: {
            std::vector<std::string> items;
            items.reserve(value.size());
            for (const auto& element : value) items.push_back(convert(element, withKeyQuotes, pretty, offset + 1));
            return "[" + join(items) + "]";
        }
        case runtime::Json::value_t::string:
            // Without `withKeyQuotes` a quote inside the text is left as it is, so this form is
            // not parseable JSON in general.
            return quoted(value.get_ref<const std::string&>(), withKeyQuotes);
        case runtime::Json::value_t::boolean:
            return value.get<bool>() ? "true" : "false";
        case runtime::Json::value_t::number_integer:
            return std::to_string(value.get<int64_t>());
        case runtime::Json::value_t::number_unsigned:
            return std::to_string(value.get<uint64_t>());
        case runtime::Json::value_t::number_float:
            return numberToString(value.get<double>());
        case runtime::Json::value_t::binary:
            return "";
    }
    return "";
}

}  // namespace game
