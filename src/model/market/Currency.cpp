/*
 * Defines the currency codes and the lists and lookups over them. Parsed text goes through the
 * same upper-casing as the in-game codes, which lets the lookup compare exactly.
 */
#include "model/market/Currency.h"

#include <utility>

#include <algorithm>

namespace game::market {

namespace {
// Changes only the bytes a to z, so multi-byte UTF-8 text such as "ФМ" passes through intact.
std::string upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return text;
}
}  // namespace

const std::string Currency::USD = "USD";

namespace {
// A function-local static is built on first use, so it is ready even during static initialisation.
std::string& heldPageNetwork() {
    static std::string network;
    return network;
}
}  // namespace

const std::string& Currency::pageNetwork() { return heldPageNetwork(); }
void Currency::setPageNetwork(std::string network) { heldPageNetwork() = std::move(network); }
const std::string Currency::EUR = "EUR";
const std::string Currency::RUB = "RUB";
const std::string Currency::OK = "OK";
const std::string Currency::VK = "VK";
const std::string Currency::MM = "MM";
const std::string Currency::FS = "ФМ";
// The in-game codes are registered from their lower-case words.
const std::string Currency::COINS = upper("coins");
const std::string Currency::LIVES = upper("lives");

std::string Currency::parse(const std::string& value) { return upper(value); }

std::string Currency::parse(const runtime::Json& value) {
    if (value.is_string()) return upper(value.get<std::string>());
    if (value.is_null()) return {};
    // Other JSON is written out first: 12 gives "12" and true gives "TRUE".
    return upper(value.dump());
}

const std::vector<std::string>& Currency::all() {
    // The codes are copied at the first call, which must therefore come after the constants above
    // are initialised.
    static const std::vector<std::string> codes{USD, EUR, RUB, OK, VK, MM, FS, COINS, LIVES};
    return codes;
}

const std::vector<std::string>& Currency::inGame() {
    static const std::vector<std::string> codes{COINS, LIVES};
    return codes;
}

bool Currency::isInGame(const std::string& code) {
    const auto& codes = inGame();
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

}  // namespace game::market
