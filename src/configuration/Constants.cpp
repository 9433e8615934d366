/*
 * Turns the server's constants object into typed values held in one process-wide struct, which the
 * static getters read. The helpers look up a key, decide whether its value counts as given and
 * hold numbers to the field's range, so each field ends up with a value whatever the payload
 * holds. The getters may be called before init and then answer the struct's defaults. Only the
 * first init has an effect, until reset restores the defaults and lets init run again.
 */
#include "configuration/Constants.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/logger/Log.h"

namespace game {

namespace {

// These initial values are what the getters answer before init and after reset. init passes the
// same defaults to the read helpers, so a changed default has to be changed in both places. The
// Json members start as null.
struct Values {
    bool inited = false;
    uint32_t islandsCount = 3;
    uint32_t maxLives = 5;
    uint32_t minExpertKey = 72;
    bool showComics = false;
    int32_t minTotemLevel = 11;
    uint32_t bigRewardsLimit = 10;
    bool totemAvailable = false;
    int32_t expertLevelsCount = 100;
    bool livesAnnouncement = false;
    runtime::Json conversionDivider;
    bool showBuyCardsDialog = false;
    bool paymentLogEnabled = false;
    runtime::Json levelFolderNames;
    double installationDate = 0;
    uint32_t refillTimeout = 20;
    runtime::Json ads, freePack, winBonus;
    int32_t starCoins = 0;
};

// Built on first use, so the getters also work when they are called while other static objects are
// being initialised.
Values& values() {
    static Values v;
    return v;
}

// Null, false, 0 and an empty string count as not given, and the readers below then take their
// default. An empty array or object is not zero-like and is kept.
bool zeroLike(const runtime::Json& v) {
    return v.is_null() || (v.is_boolean() && !v.get<bool>()) || (v.is_number() && v.get<double>() == 0) ||
           (v.is_string() && v.get<std::string>().empty());
}

// The pointer leads into o, so it is valid only while o lives unchanged. A payload that is not an
// object has no keys, which is why init needs no type check of its own.
const runtime::Json* find(const runtime::Json& o, const char* key) {
    if (!o.is_object()) return nullptr;
    auto it = o.find(key);
    return it == o.end() ? nullptr : &*it;
}

// A number held to [low, high]: a value outside is mended to the nearest end, with a warning.
double clampedNumber(const runtime::Json& v, const char* key, double low, double high) {
    // Cutting comes before the range test: for an unsigned field -0.5 becomes 0 without a warning,
    // while -3 is logged and becomes 0. The callers cast the result straight to an integer type,
    // which is undefined for a double outside that type's range.
    const double d = std::trunc(v.get<double>());
    if (d >= low && d <= high) return d;
    Log::w("Constants", std::string(key) + ": " + v.dump() + " is out of range, taken as " +
                            std::to_string(int64_t(d < low ? low : high)));
    return d < low ? low : high;
}

// Whole numbers are cut; negative counts clamp at 0 for unsigned fields.
uint32_t readUnsigned(const runtime::Json& o, const char* key, uint32_t def) {
    auto v = find(o, key);
    // A 0 from the server gives def, not 0. So with a default of 5, both 0 and the text "7" give
    // 5, while 7.9 gives 7.
    if (!v || zeroLike(*v) || !v->is_number()) return def;
    return static_cast<uint32_t>(clampedNumber(*v, key, 0.0, 4294967295.0));
}

int32_t readSigned(const runtime::Json& o, const char* key, int32_t def) {
    auto v = find(o, key);
    if (!v || zeroLike(*v) || !v->is_number()) return def;
    return static_cast<int32_t>(clampedNumber(*v, key, -2147483648.0, 2147483647.0));
}

bool readBool(const runtime::Json& o, const char* key, bool def) {
    auto v = find(o, key);
    if (!v || zeroLike(*v)) return def;
    // Values of other types that are not zero-like count as true, even the text "false". The calls
    // in init all pass false as def, so an explicit false and a missing key agree.
    return v->is_boolean() ? v->get<bool>() : true;
}

runtime::Json readObject(const runtime::Json& o, const char* key) {
    auto v = find(o, key);
    // The value is copied without a type check, so a number or an array comes through as it is.
    // Missing and zero-like values become null.
    return v && !zeroLike(*v) ? *v : runtime::Json();
}

}  // namespace

void Constants::init(const runtime::Json& c, int64_t nowEpochMs) {
    Values& v = values();
    if (v.inited) return;
    // Set before anything is read, so even an empty payload uses up the one parse and later
    // payloads are ignored.
    v.inited = true;
    // Only a missing key takes the default islands count; 0 or null stays 0.
    if (auto islands = find(c, "islands_count")) {
        // Here 4.8 gives 4, -2 gives 0 with a warning, and a text gives 0.
        v.islandsCount = islands->is_number() ? static_cast<uint32_t>(clampedNumber(*islands, "islands_count", 0.0, 4294967295.0)) : 0;
    }
    v.maxLives = readUnsigned(c, "max_lives_count", 5);
    v.minExpertKey = readUnsigned(c, "min_level_num_for_expert_levels", 72);
    v.showComics = readBool(c, "show_comics", false);
    v.minTotemLevel = readSigned(c, "min_totem_available_level_num", 11);
    v.bigRewardsLimit = readUnsigned(c, "max_big_rewards_count_per_expiration_time", 10);
    v.totemAvailable = readBool(c, "totem_available", false);
    v.expertLevelsCount = readSigned(c, "expert_levels_count", 100);
    v.livesAnnouncement = readBool(c, "lives_announcement", false);
    v.conversionDivider = readObject(c, "conversion_divider");
    v.showBuyCardsDialog = readBool(c, "show_buy_cards_dialog", false);
    v.paymentLogEnabled = readBool(c, "markers_log_enabled", false);
    v.levelFolderNames = readObject(c, "level_folder_names");
    auto date = find(c, "installation_date");
    // Unlike the other numbers, the date is neither cut nor clamped. Without a usable one the
    // caller's time is taken, which is 0 when nowEpochMs is left at its default.
    v.installationDate = date && date->is_number() && !zeroLike(*date) ? date->get<double>() : double(nowEpochMs);
    v.refillTimeout = readUnsigned(c, "refill_lives_timeout_MM", 20);
    v.ads = readObject(c, "ads");
    v.freePack = readObject(c, "free_pack");
    v.winBonus = readObject(c, "win_game_bonus_coins_multiplier");
    v.starCoins = readSigned(c, "star_coins", 0);
}

// Assigns into the same static object, so references handed out by the Json getters stay valid but
// read null afterwards. Pointers to elements inside those values do not survive.
void Constants::reset() { values() = Values{}; }
bool Constants::isInited() { return values().inited; }
uint32_t Constants::ISLANDS_COUNT() { return values().islandsCount; }
uint32_t Constants::MAX_LIVES_COUNT() { return values().maxLives; }
uint32_t Constants::minLevelNumForExpertLevelsKey() { return values().minExpertKey; }
bool Constants::IS_INTRO_REQUIRED() { return values().showComics; }
int32_t Constants::MIN_TOTEM_AVAILABLE_LEVEL_NUM() { return values().minTotemLevel; }
uint32_t Constants::BIG_REWARDS_LIMIT() { return values().bigRewardsLimit; }
bool Constants::TOTEM_AVAILABLE() { return values().totemAvailable; }
int32_t Constants::EXPERT_LEVELS_COUNT() { return values().expertLevelsCount; }
bool Constants::IS_LIVES_ANNOUNCEMENT() { return values().livesAnnouncement; }
const runtime::Json& Constants::CONVERSION_DIVIDER() { return values().conversionDivider; }
bool Constants::SHOW_BUY_CARDS_DIALOG() { return values().showBuyCardsDialog; }
bool Constants::PAYMENT_LOG_ENABLED() { return values().paymentLogEnabled; }
const runtime::Json& Constants::LEVEL_FOLDER_NAMES() { return values().levelFolderNames; }
double Constants::INSTALLATION_DATE() { return values().installationDate; }
uint32_t Constants::REFILL_LIVES_TIMEOUT_MM() { return values().refillTimeout; }
const runtime::Json& Constants::adsConfig() { return values().ads; }
const runtime::Json& Constants::freePackConfig() { return values().freePack; }
const runtime::Json& Constants::winBonusCoinsMultiplierConfig() { return values().winBonus; }
int32_t Constants::coinsForSMStar() { return values().starCoins; }

}  // namespace game
