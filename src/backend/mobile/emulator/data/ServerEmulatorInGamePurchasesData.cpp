#include "backend/mobile/emulator/data/ServerEmulatorInGamePurchasesData.h"

#include "backend/mobile/emulator/data/JsonFields.h"
#include "backend/mobile/emulator/data/ServerEmulatorProfileData.h"
#include "core/localization/Localization.h"
#include "configuration/Constants.h"
#include "configuration/PricesStorage.h"

namespace game {

namespace {
// The player's text of an error key; the key itself where the table has none.
std::string errorText(const std::string& key) {
    std::string text = loc(key);
    return text.empty() ? key : text;
}
}  // namespace

void ServerEmulatorInGamePurchasesData::buyItem(const runtime::Json& data, const Callback& callback) {
    const std::string type = json::textOr(json::member(data, "type"));
    const std::string id = json::textOr(json::member(data, "id"));
    const auto priceValue = json::member(data, "price");
    // A price that is no whole non-negative number matches nothing.
    const std::optional<uint32_t> price = json::unsignedOf(priceValue);
    const uint32_t count = json::unsignedOr(json::member(data, "count"), 1);

    std::optional<std::string> error;
    bool matches = false;
    if (price) {
        if (type == "Booster")
            matches = int64_t(*price) == PricesStorage::getBoosterPrice(id).amount;
        else if (type == "RefillLives")
            matches = int64_t(*price) == PricesStorage::refillLivesPrice(count).amount;
        else if (type == "WildCard")
            matches = PricesStorage::getWildCardPrice() && int64_t(*price) == PricesStorage::getWildCardPrice()->amount;
    }
    if (!price || profile_.coins() < int64_t(*price))
        error = errorText("error_not_enough_money");
    else if (!matches)
        error = errorText("error_price_mismatch");
    else if (type == "RefillLives" && uint64_t(count) + profile_.lives() > Constants::MAX_LIVES_COUNT())
        error = errorText("error_invalid_lives_count");

    bool confirmed = false;
    if (!error) {
        if (type == "Booster") {
            profile_.addBooster(id);
            confirmed = true;
        } else if (type == "RefillLives") {
            profile_.addLives(count);
            confirmed = true;
        }
        // Only what is confirmed is charged: a wild card (or an undo) bought
        // this way gives nothing, so it is neither confirmed nor charged.
        if (confirmed) profile_.addCoins(-int64_t(*price));
    }
    if (callback) callback(confirmed, error);
}

}  // namespace game
