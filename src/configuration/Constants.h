#pragma once

#include <cstdint>
#include <vector>

#include "runtime/Json.h"

namespace game {

// Server constants from the login payload, each with a working default.
class Constants {
public:
    static constexpr uint32_t DEFAULT_COINS_COUNT = 5000;
    static constexpr uint32_t MIN_LEVEL_NUM_FOR_EXPERT_LEVELS = 300;

    // Parses only on the first call of the run; later calls are ignored.
    static void init(const runtime::Json& constants, int64_t nowEpochMs = 0);
    // Back to the defaults and to "not parsed" (tests, a fresh run).
    static void reset();
    static bool isInited();

    static uint32_t ISLANDS_COUNT();
    static uint32_t MAX_LIVES_COUNT();
    static uint32_t minLevelNumForExpertLevelsKey();
    static bool IS_INTRO_REQUIRED();
    static int32_t MIN_TOTEM_AVAILABLE_LEVEL_NUM();
    static uint32_t BIG_REWARDS_LIMIT();
    static bool TOTEM_AVAILABLE();
    static int32_t EXPERT_LEVELS_COUNT();
    static bool IS_LIVES_ANNOUNCEMENT();
    static const runtime::Json& CONVERSION_DIVIDER();
    static bool SHOW_BUY_CARDS_DIALOG();
    static bool PAYMENT_LOG_ENABLED();
    static const runtime::Json& LEVEL_FOLDER_NAMES();
    static double INSTALLATION_DATE();
    static uint32_t REFILL_LIVES_TIMEOUT_MM();
    static const runtime::Json& adsConfig();
    static const runtime::Json& freePackConfig();
    static const runtime::Json& winBonusCoinsMultiplierConfig();
    static int32_t coinsForSMStar();
};

}  // namespace game
