/*
 * Reads and raises a stored attempt count and derives a bonus card chance from it. Reads and
 * writes each go to their own callback from setStore if it is set, else to ClientValuesStorage
 * once that is initialized, else to a counter in memory.
 */
#include "game_management/levels/Level13HardCode.h"

#include <algorithm>
#include <cmath>

#include "core/save/ClientValuesStorage.h"

namespace game {

namespace {
struct Store {
    uint32_t memory = 0;
    std::function<uint32_t()> read;
    std::function<void(uint32_t)> write;
};
Store& store() {
    static Store s;
    return s;
}
}  // namespace

void Level13HardCode::setStore(std::function<uint32_t()> read, std::function<void(uint32_t)> write) {
    store().read = std::move(read);
    store().write = std::move(write);
    store().memory = 0;
}

namespace {
// The client value when the storage is up; the in-memory count before (tests, tools).
uint32_t readClientValue() {
    if (!ClientValuesStorage::isInitialized()) return store().memory;
    auto value = ClientValuesStorage::getValue(Level13HardCode::CLIENT_VALUE);
    // The negated test makes NaN give 0 too, like a missing, non-numeric or negative value.
    if (!value || !value->is_number() || !(value->get<double>() > 0)) return 0;
    return uint32_t(std::min(std::trunc(value->get<double>()), 4294967295.0));
}
void writeClientValue(uint32_t value) {
    if (ClientValuesStorage::isInitialized()) ClientValuesStorage::setValue(Level13HardCode::CLIENT_VALUE, value);
    else store().memory = value;
}
}  // namespace

uint32_t Level13HardCode::attempts() {
    const uint32_t value = store().read ? store().read() : readClientValue();
    return std::min(value, MAX_ATTEMPTS);
}

void Level13HardCode::attemptUsed() {
    // Starts from the capped count: a stored 9 reads as 4, so nothing is written.
    const uint32_t value = attempts();
    if (value >= MAX_ATTEMPTS) return;
    if (store().write) store().write(value + 1);
    else writeClientValue(value + 1);
}

double Level13HardCode::bonusCardProbability() {
    switch (attempts()) {
        case 2: return 0.025;
        case 3: return 0.035;
        case 4: return 0.045;
        // Only 0 and 1 land here, because attempts() never exceeds 4.
        default: return 0;
    }
}

}  // namespace game
