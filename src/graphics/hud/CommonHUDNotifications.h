#pragma once

namespace game {

// The names of the common HUD's app-wide notifications.
struct CommonHUDNotifications {
    static constexpr const char* PREFIX = "CommonHUDNotifications_";
    static constexpr const char* SFX_CLICKED = "CommonHUDNotifications_SFX_CLICKED";
    static constexpr const char* MUSIC_CLICKED = "CommonHUDNotifications_MUSIC_CLICKED";
    static constexpr const char* EXIT_GAME_CLICKED = "CommonHUDNotifications_EXIT_GAME_CLICKED";
    // Data: the source text ("buy_coins" from the coins plate).
    static constexpr const char* BUY_COINS_CLICKED = "CommonHUDNotifications_BUY_COINS_CLICKED";
    // Data: Boolean, the first help page only.
    static constexpr const char* HELP_CLICKED = "CommonHUDNotifications_HELP_CLICKED";
    static constexpr const char* CHEAT_CLICKED = "CommonHUDNotifications_CHEAT_CLICKED";
    static constexpr const char* REPORT_CLICKED = "CommonHUDNotifications_REPORT_CLICKED";
    static constexpr const char* SHOW_LUCKY_CARD_DIALOG = "CommonHUDNotifications_SHOW_LUCKY_CARD_DIALOG";
    static constexpr const char* RATE_US_CLICKED = "CommonHUDNotifications_RATE_US_CLICKED";
    static constexpr const char* SELECT_LANGUAGE_CLICKED = "CommonHUDNotifications_SELECT_LANGUAGE_CLICKED";
    // Data: the chosen locale.
    static constexpr const char* LANGUAGE_SWITCH = "CommonHUDNotifications_LANGUAGE_SWITCH";
};

}  // namespace game
