/*
 * Copies five price entries of the login answer into five saved properties and back, unchanged and
 * without checking their type.
 */
#include "backend/mobile/emulator/data/ServerEmulatorPricesData.h"

namespace game {

ServerEmulatorPricesData::ServerEmulatorPricesData(ISaveManager& save)
    : boosters_("prices_boosters", save, 1000),
      moreCards_("prices_more_cards", save, runtime::Json::array()),
      undo_("prices_undo", save, runtime::Json::array()),
      refillLives_("prices_refill_lives", save, runtime::Json::array()),
      wildCard_("prices_wild_card", save, 2000) {}

void ServerEmulatorPricesData::parse(const runtime::Json& prices) {
    if (!prices.is_object()) return;
    // A key the answer lacks reads as null, and that null is stored over the old price: a partial
    // object does not keep the prices it leaves out.
    auto get = [&](const char* k) { return prices.contains(k) ? prices[k] : runtime::Json(); };
    boosters_.setValue(get("boosters"));
    moreCards_.setValue(get("more_cards"));
    undo_.setValue(get("undo"));
    refillLives_.setValue(get("refill_lives"));
    wildCard_.setValue(get("wild_card"));
}

runtime::Json ServerEmulatorPricesData::toObject() const {
    return {{"boosters", boosters_.getValue()},
            {"more_cards", moreCards_.getValue()},
            {"undo", undo_.getValue()},
            {"refill_lives", refillLives_.getValue()},
            {"wild_card", wildCard_.getValue()}};
}

void ServerEmulatorPricesData::clear() {
    // The same values as in the constructor; change both together, or a cleared record will differ
    // from a fresh one.
    boosters_.setValue(1000);
    moreCards_.setValue(runtime::Json::array());
    undo_.setValue(runtime::Json::array());
    refillLives_.setValue(runtime::Json::array());
    wildCard_.setValue(2000);
}

}  // namespace game
