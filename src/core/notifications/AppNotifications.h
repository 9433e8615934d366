#pragma once

#include <functional>
#include <memory>
#include <string>

#include "runtime/EventKey.h"
#include "runtime/Json.h"

// The names of the application-wide notifications, each declared once with the
// one payload type it carries. They live on the lowest floor of the game, so that
// every library that posts or observes one names the same key; a payload type
// defined on a higher floor is only forward-declared here, and whoever posts or
// reads it includes its definition.
namespace game {

class IDialog;
class ILayer;
class LevelId;
class VLocale;
class Booster;
struct StartLevelData;
struct LevelEndData;
struct GameWonBonusCoinsClick;
struct PaymentDescription;

using runtime::EventKey;

// The payload of "LayerManagerNotifications_dialogShown": the dialog shown and
// the layer under it. A manager that shows dialogs of its own kind (a round's
// stand-in) posts it without either and answers which dialog it meant.
struct DialogShownData {
    std::shared_ptr<IDialog> dialog;
    std::shared_ptr<ILayer> layer;
};

// Called once the window may open; answers whether it opened it itself.
using OpenWindowFn = std::function<bool(bool fullScreen)>;

// One purchase attempt as the purchase notifications carry it: the buyer's
// object travels through the whole payment, so observers can tell their own.
using PaymentDescriptionPtr = std::shared_ptr<PaymentDescription>;

struct LayerManagerNotifications {
    static constexpr const char* PREFIX = "LayerManagerNotifications_";
    // The manager closes the top dialog with animation.
    static constexpr EventKey<void> CLOSE_DIALOG_CLICKED{"LayerManagerNotifications_closeDialogClicked"};
    static constexpr EventKey<void> FULLSCREEN_CLICKED{"LayerManagerNotifications_fullScreenButtonClicked"};
    static constexpr EventKey<OpenWindowFn> ON_WINDOW_OPENED{"LayerManagerNotifications_OnWindowOpened"};
    // The new current layer.
    static constexpr EventKey<std::shared_ptr<ILayer>> LAYER_SHOWN{"LayerManagerNotifications_layerShown"};
    // Also the type of the plain event a dialog dispatches on itself when its
    // show animation has ended.
    static constexpr EventKey<DialogShownData> DIALOG_SHOWN{"LayerManagerNotifications_dialogShown"};
    // The closing dialog is still the current one while observers run.
    static constexpr EventKey<void> DIALOGS_HIDING{"LayerManagerNotifications_dialogsHiding"};
    // The current layer once the last dialog has gone.
    static constexpr EventKey<std::shared_ptr<ILayer>> DIALOGS_HIDDEN{"LayerManagerNotifications_dialogsHidden"};
    static constexpr EventKey<bool> FULLSCREEN_STATE_UPDATED{"LayerManagerNotifications_fullscreenStateUpdated"};
    // Runs once every dialog has closed.
    static constexpr EventKey<std::function<void()>> AFTER_DIALOGS_ACTION{"LayerManagerNotifications_afterDialogsAction"};
    static constexpr EventKey<PaymentDescriptionPtr> START_PURCHASE{"LayerManagerNotifications_startPurchase"};
    static constexpr EventKey<PaymentDescriptionPtr> PURCHASE_SUCCESS{"LayerManagerNotifications_purchaseSuccess"};
    static constexpr EventKey<PaymentDescriptionPtr> PURCHASE_FAILED{"LayerManagerNotifications_purchaseFailed"};
    static constexpr EventKey<PaymentDescriptionPtr> SHOW_PAYMENT{"LayerManagerNotifications_showPayment"};
    // {"x": the width does not fit, "y": the height does not fit}.
    static constexpr EventKey<runtime::Json> NOT_FIT_INTO_THE_SCREEN{"LayerManagerNotifications_notFitIntoTheScreen"};
    static constexpr EventKey<void> FIT_INTO_THE_SCREEN{"LayerManagerNotifications_fitIntoTheScreen"};
    static constexpr EventKey<void> ROOT_CREATED{"LayerManagerNotifications_rootCreated"};
};

// A store purchase the game server confirmed, posted just before
// "LayerManagerNotifications_purchaseSuccess" with the same description.
struct MarketNotifications {
    static constexpr const char* PREFIX = "Market_";
    static constexpr EventKey<PaymentDescriptionPtr> PURCHASE_COMPLETE{"Market_purchaseComplete"};
};

// Through these the map, the HUD plates, the dialogs and a round's facade talk
// to the application hub.
struct MainLayerNotifications {
    static constexpr const char* PREFIX = "MainLayerNotifications_";
    static constexpr EventKey<LevelId> START_LEVEL_CLICKED{"MainLayerNotifications_START_LEVEL_CLICKED"};
    static constexpr EventKey<StartLevelData> START_LEVEL{"MainLayerNotifications_START_LEVEL"};
    static constexpr EventKey<LevelEndData> LEVEL_END{"MainLayerNotifications_LEVEL_END"};
    static constexpr EventKey<void> START_TOTEM_GAME{"MainLayerNotifications_START_TOTEM_GAME"};
    static constexpr EventKey<void> END_TOTEM_GAME{"MainLayerNotifications_END_TOTEM_GAME"};
    static constexpr EventKey<std::shared_ptr<Booster>> BUY_BOOSTER{"MainLayerNotifications_BUY_BOOSTER"};
    static constexpr EventKey<void> FREE_COINS_CLICKED{"MainLayerNotifications_FREE_COINS_CLICKED"};
    // The free pack's prize the server drew for a watched video: {coins, size}.
    static constexpr EventKey<runtime::Json> FREE_PACK_PRIZE_DRAWN{"MainLayerNotifications_FREE_PACK_PRIZE_DRAWN"};
    static constexpr EventKey<void> INBOX_CLICKED{"MainLayerNotifications_INBOX_CLICKED"};
    // Whether a game bonus can be taken now.
    static constexpr EventKey<bool> GAME_BONUS_AVAILABLE{"MainLayerNotifications_GAME_BONUS_AVAILABLE"};
    // The id of the booster bought.
    static constexpr EventKey<std::string> BOOSTER_BOUGHT{"MainLayerNotifications_BOOSTER_BOUGHT"};
    static constexpr EventKey<void> PREGAME_ANIMATION_COMPLETE{"MainLayerNotifications_PREGAME_ANIMATION_COMPLETE"};
    static constexpr EventKey<void> DOWNLOAD_CLICKED{"MainLayerNotifications_DOWNLOAD_CLICKED"};
    static constexpr EventKey<void> MAP_LISTED{"MainLayerNotifications_MAP_LISTED"};
    static constexpr EventKey<void> ASK_FRIENDS_CLICKED{"MainLayerNotifications_ASK_FRIENDS_CLICKED"};
    static constexpr EventKey<void> UPDATE_INBOX_AMOUNT{"MainLayerNotifications_UPDATE_INBOX_AMOUNT"};
    static constexpr EventKey<void> TOTEM_ISLAND_CLICKED{"MainLayerNotifications_TOTEM_ISLAND_CLICKED"};
    static constexpr EventKey<void> TOTEM_ISLAND_ANIMATION_COMPLETE{"MainLayerNotifications_TOTEM_ISLAND_ANIMATION_COMPLETE"};
    static constexpr EventKey<void> EXPERT_LEVELS_CLICKED{"MainLayerNotifications_EXPERT_LEVELS_CLICKED"};
    static constexpr EventKey<void> MORE_LIVES_CLICKED{"MainLayerNotifications_MORE_LIVES_CLICKED"};
    static constexpr EventKey<void> REFILL_LIVES_CLICKED{"MainLayerNotifications_REFILL_LIVES_CLICKED"};
    static constexpr EventKey<void> ALERT_CLICKED{"MainLayerNotifications_ALERT_CLICKED"};
};

// The plates and menus of the common HUD.
struct CommonHUDNotifications {
    static constexpr const char* PREFIX = "CommonHUDNotifications_";
    static constexpr EventKey<void> SFX_CLICKED{"CommonHUDNotifications_SFX_CLICKED"};
    static constexpr EventKey<void> MUSIC_CLICKED{"CommonHUDNotifications_MUSIC_CLICKED"};
    static constexpr EventKey<void> EXIT_GAME_CLICKED{"CommonHUDNotifications_EXIT_GAME_CLICKED"};
    // Where the shop was asked for ("buy_booster", "buy_5_cards", …; empty from the plate).
    static constexpr EventKey<std::string> BUY_COINS_CLICKED{"CommonHUDNotifications_BUY_COINS_CLICKED"};
    // Whether the help was asked for from inside a round.
    static constexpr EventKey<bool> HELP_CLICKED{"CommonHUDNotifications_HELP_CLICKED"};
    static constexpr EventKey<void> CHEAT_CLICKED{"CommonHUDNotifications_CHEAT_CLICKED"};
    static constexpr EventKey<void> REPORT_CLICKED{"CommonHUDNotifications_REPORT_CLICKED"};
    static constexpr EventKey<void> SHOW_LUCKY_CARD_DIALOG{"CommonHUDNotifications_SHOW_LUCKY_CARD_DIALOG"};
    static constexpr EventKey<void> RATE_US_CLICKED{"CommonHUDNotifications_RATE_US_CLICKED"};
    static constexpr EventKey<void> SELECT_LANGUAGE_CLICKED{"CommonHUDNotifications_SELECT_LANGUAGE_CLICKED"};
    // The locale to switch to.
    static constexpr EventKey<const VLocale*> LANGUAGE_SWITCH{"CommonHUDNotifications_LANGUAGE_SWITCH"};
};

// The audio engine's switches: whether music or effects are now on.
struct AudioNotifications {
    static constexpr EventKey<bool> BG_STATE_UPDATE{"bgStateUpdated"};
    static constexpr EventKey<bool> SFX_STATE_UPDATE{"sfxStateUpdated"};
};

struct PlayerNotifications {
    static constexpr EventKey<void> BOOSTERS_UPDATED{"PlayerNotifications_BOOSTERS_UPDATED"};
    static constexpr EventKey<void> WILD_CARDS_UPDATED{"PlayerNotifications_WILD_CARDS_UPDATED"};
    static constexpr EventKey<void> APP_FRIENDS_GOT{"PlayerNotifications_APP_FRIENDS_GOT"};
    static constexpr EventKey<void> ALL_FRIENDS_GOT{"PlayerNotifications_ALL_FRIENDS_GOT"};
    static constexpr EventKey<void> FRIENDS_PROGRESS_FETCHED{"PlayerNotifications_FRIENDS_PROGRESS_FETCHED"};
    static constexpr EventKey<void> PROGRESS_UPDATE{"PlayerNotifications_PROGRESS_UPDATE"};
    static constexpr EventKey<void> SOCIAL_DATA_UPDATE{"PlayerNotifications_SOCIAL_DATA_UPDATE"};
};

// A round's facade.
struct GameFacadeNotifications {
    static constexpr EventKey<void> LEVEL_LOADED{"GameFacadeNotifications_LEVEL_LOADED"};
    static constexpr EventKey<void> GAME_LAYER_READY{"GameFacadeNotifications_GAME_LAYER_READY"};
    static constexpr EventKey<GameWonBonusCoinsClick> GAME_WON_BONUS_COINS_CLICK{
        "GameFacadeNotifications_GAME_WON_BONUS_COINS_CLICK"};
};

// The social network's login and buttons.
struct SocialNotification {
    static constexpr EventKey<void> CONNECTION_SUCCESS{"SocialNotificationConnectionSuccess"};
    static constexpr EventKey<void> SOCIAL_DISCONNECT{"SocialNotificationSOCIAL_DISCONNECT"};
    static constexpr EventKey<void> INVITE_CLICKED{"SocialNotificationINVITE_CLICKED"};
    static constexpr EventKey<void> LOGIN_CLICKED{"SocialNotificationLOGIN_CLICKED"};
    static constexpr EventKey<void> LOGOUT_CLICKED{"SocialNotificationLOGOUT_CLICKED"};
};

}  // namespace game
