/*
 * Keeps the game constants as saved JSON properties, one for each row of a static table that pairs
 * a save key with the name used in the server's answer. The constructor creates the properties in
 * table order, so storing, exporting and resetting reach a property and its row by the same index,
 * while lookups by key scan the list. Readers get the stored JSON as it is, null included; the
 * lives cap alone is range checked.
 */
#include "backend/mobile/emulator/data/ServerEmulatorConstantsData.h"

#include <stdexcept>

#include "runtime/Clock.h"

namespace game {

namespace {
constexpr const char* INSTALLATION_DATE = "constants_installationDate";
constexpr const char* MAX_LIVES = "constants_max_lives_count";
}  // namespace

// The row index is also the index into `properties_`, so both must keep the same order and length.
// Keys must be unique, since `property` returns the first match.
const std::vector<ServerEmulatorConstantsData::Field>& ServerEmulatorConstantsData::fields() {
    static const std::vector<Field> f{
        {"constants_islands_count", "islands_count", true},
        {"constants_underwater_islands_count", "underwater_islands_count", true},
        {"constants_max_big_rewards_count_per_expiration_time", "max_big_rewards_count_per_expiration_time", true},
        {"constants_min_level_num_for_expert_levels", "min_level_num_for_expert_levels", true},
        {"constants_min_level_num_for_underwater_levels", "min_level_num_for_underwater_levels", true},
        {"constants_expert_levels_count", "expert_levels_count", true},
        {MAX_LIVES, "max_lives_count", true},
        {"constants_refill_lives_timeout_MM", "refill_lives_timeout_MM", true},
        {"constants_level_folder_names", "level_folder_names", true},
        {"constants_is_totem_available", "totem_available", true},
        {"constants_show_comics", "show_comics", false},
        {"constants_ads", "ads", false},
        {"constants_free_pack", "free_pack", false},
        {"constants_win_bonus_multiplier", "win_game_bonus_coins_multiplier", false},
        {"constants_star_coins", "star_coins", false},
        {"constants_bonus_coins", "bonus_coins", false},
        // Whether the purchase log keeps its records: without it the log never starts.
        {"constants_markers_log_enabled", "markers_log_enabled", false},
        {INSTALLATION_DATE, "installation_date", true},
    };
    return f;
}

// Keys without a line here, such as constants_ads or constants_star_coins, default to null.
runtime::Json ServerEmulatorConstantsData::defaultOf(const std::string& key) {
    if (key == "constants_islands_count") return 5;
    if (key == "constants_underwater_islands_count") return 1;
    if (key == "constants_max_big_rewards_count_per_expiration_time") return 300;
    if (key == "constants_min_level_num_for_expert_levels") return 72;
    if (key == "constants_min_level_num_for_underwater_levels") return 120;
    if (key == "constants_expert_levels_count") return 100;
    if (key == MAX_LIVES) return 5;
    if (key == "constants_refill_lives_timeout_MM") return 20;
    // Pairs that start with a string build a JSON object, not a list of lists: main maps to
    // encrypted, expert to expert_encrypted.
    if (key == "constants_level_folder_names") return {{"main", "encrypted"}, {"expert", "expert_encrypted"}};
    if (key == "constants_is_totem_available" || key == "constants_show_comics") return false;
    // Evaluated at each call, so the constructor offers the present time as the default on each
    // start.
    if (key == INSTALLATION_DATE) return runtime::Clock::instance().epochMs();
    return nullptr;
}

ServerEmulatorConstantsData::ServerEmulatorConstantsData(ISaveManager& save) {
    for (const auto& f : fields()) properties_.push_back(std::make_unique<BackendProperty>(f.key, save, defaultOf(f.key)));
}

// An unknown key throws, and so do `value` and `set`, which come through here.
BackendProperty& ServerEmulatorConstantsData::property(const std::string& key) const {
    for (const auto& p : properties_)
        if (p->property() == key) return *p;
    throw std::logic_error("no emulator constant " + key);
}

const runtime::Json& ServerEmulatorConstantsData::value(const std::string& key) const { return property(key).getValue(); }

// Anything but an object changes nothing, while an empty object sets each constant except the
// installation date to null.
void ServerEmulatorConstantsData::parse(const runtime::Json& constants) {
    if (!constants.is_object()) return;
    for (std::size_t i = 0; i < fields().size(); ++i) {
        const Field& f = fields()[i];
        if (std::string(f.key) == INSTALLATION_DATE) continue;
        auto it = constants.find(f.wireName);
        // An absent constant stores no value, not its default.
        properties_[i]->setValue(it == constants.end() ? runtime::Json() : *it);
    }
}

// Uses the server's names, so the result has the shape `parse` reads. The installation date is
// included, and constants without a value appear as null.
runtime::Json ServerEmulatorConstantsData::toObject() const {
    runtime::Json o = runtime::Json::object();
    for (std::size_t i = 0; i < fields().size(); ++i) o[fields()[i].wireName] = properties_[i]->getValue();
    return o;
}

void ServerEmulatorConstantsData::clear() {
    // The installation date is the first one this device saw: a rebuild of the
    // mirror does not move it.
    for (std::size_t i = 0; i < fields().size(); ++i) {
        const Field& f = fields()[i];
        // Rows flagged false keep their last stored value: the lives cap returns to 5, but
        // constants_ads stays as it was.
        if (f.resetByClear && std::string(f.key) != INSTALLATION_DATE) properties_[i]->setValue(defaultOf(f.key));
    }
}

uint32_t ServerEmulatorConstantsData::maxLivesCount() const {
    const auto& v = value(MAX_LIVES);
    // The range is tested before the cast, because converting a double that does not fit uint32_t
    // is undefined. A stored 7.9 gives 7; 0.5, 1001 or null give 5.
    if (v.is_number() && v.get<double>() >= 1 && v.get<double>() <= 1000) return static_cast<uint32_t>(v.get<double>());
    return 5;
}

}  // namespace game
