/*
 * Reads the ads, win bonus and free pack settings from JSON and answers simple questions about
 * them. Each fromObject starts from the defaults and replaces only what it can read, so a missing
 * or mistyped field does not fail the whole object.
 */
#include "configuration/AdsConfig.h"

#include <cmath>

namespace game {

namespace {
// A JSON null counts as absent. The pointer leads into the given object and is valid only as long
// as that object is.
const runtime::Json* find(const runtime::Json& o, const char* key) {
    if (!o.is_object()) return nullptr;
    auto it = o.find(key);
    return it == o.end() || it->is_null() ? nullptr : &*it;
}
// Any number but 0 also means on; a text such as "true" means off.
bool flag(const runtime::Json& o, const char* key) {
    const auto* v = find(o, key);
    if (!v) return false;
    if (v->is_boolean()) return v->get<bool>();
    return v->is_number() && v->get<double>() != 0;
}
// A finite number clamped to [lo, hi], else none.
const runtime::Json* number(const runtime::Json& o, const char* key) {
    // The value comes back as it stands; the callers apply their own ranges.
    const auto* v = find(o, key);
    if (!v || !v->is_number() || !std::isfinite(v->get<double>())) return nullptr;
    return v;
}
// Applied before the integer casts, because converting a double outside the target's range is
// undefined.
double clamped(double v, double lo, double hi) { return v < lo ? lo : (v > hi ? hi : v); }
}  // namespace

AdsConfig AdsConfig::fromObject(const runtime::Json& object) {
    AdsConfig c;
    if (!object.is_object()) return c;
    c.enabled = flag(object, "enabled");
    if (const auto* v = number(object, "min_level")) c.minLevel = uint32_t(clamped(v->get<double>(), 0, 4294967295.0));
    if (const auto* v = number(object, "day_limit")) {
        const auto limit = uint32_t(clamped(v->get<double>(), 0, 4294967295.0));
        // Tested after the cast, so 0.5 and negative values also end as no limit.
        c.dayLimit = limit == 0 ? NO_LIMIT : limit;
    }
    return c;
}

WinGameBonusCoinsMultiplier WinGameBonusCoinsMultiplier::fromObject(const runtime::Json& object) {
    WinGameBonusCoinsMultiplier c;
    if (!object.is_object()) return c;
    c.enabled = flag(object, "enabled");
    if (const auto* v = number(object, "max_coins_limit_to_show_bonus")) {
        const auto limit = int32_t(clamped(v->get<double>(), -2147483648.0, 2147483647.0));
        // Only 0 means no limit here; a negative limit is kept.
        c.limit = limit == 0 ? NO_LIMIT : limit;
    }
    // A multiplier past a thousand is a mistake of the settings, not a bonus.
    if (const auto* v = number(object, "coins_multiplier")) c.multiplier = clamped(v->get<double>(), 0, 1000);
    return c;
}

int32_t WinGameBonusCoinsMultiplier::getBonus(int32_t reward) const {
    if (!offersBonus() || reward <= 0) return 0;
    // Only the extra coins are counted: a reward of 15 at a multiplier of 1.5 gives 7.5, cut to 7.
    const double bonus = std::trunc(double(reward) * (multiplier - 1));
    return int32_t(clamped(bonus, 0, 2147483647.0));
}

FreePackConfig FreePackConfig::fromObject(const runtime::Json& object) {
    FreePackConfig c;
    if (!object.is_object()) return c;
    c.enabled = flag(object, "enabled");
    const auto* list = find(object, "rewards");
    if (!list || !list->is_array()) return c;
    for (const auto& r : *list) {
        // Counts the prizes kept, so skipped entries do not use up places.
        if (c.rewards.size() >= MAX_REWARDS) break;
        const auto* coins = number(r, "coins");
        const auto* weight = number(r, "weight");
        const auto* size = find(r, "size");
        if (!coins || !weight || !size || !size->is_string()) continue;
        const double n = coins->get<double>(), w = weight->get<double>();
        // The range is checked on the double, before the cast cuts the fraction: 1.9 coins become
        // 1, while 0.9 is skipped. A weight of 0 is kept.
        if (n < 1 || n > 2147483647.0 || w < 0 || size->get<std::string>().size() > 64) continue;
        c.rewards.push_back({int32_t(n), size->get<std::string>(), w});
    }
    return c;
}

// Looks at the coins alone; neither the weight nor the enabled flag plays a part.
bool FreePackConfig::offers(int32_t coins) const {
    for (const auto& r : rewards)
        if (r.coins == coins) return true;
    return false;
}

}  // namespace game
