#include "app/SystemDialogsHub.h"

#include "backend/proxies/BackendCheatProxy.h"
#include "core/localization/Localization.h"
#include "core/logger/Log.h"
#include "core/notifications/AppNotifications.h"
#include "core/notifications/NotificationCenter.h"
#include "dialogs/cheat/CheatDialog.h"
#include "dialogs/settings/SelectLanguageDialog.h"
#include "dialogs/settings/SettingsDialog.h"
#include "game_view/help/HelpDialog.h"
#include "screen/layers/DialogArt.h"
#include "screen/layers/LayerManager.h"

namespace game {

SystemDialogsHub::SystemDialogsHub(Env env) : env_(std::move(env)) {
    RateUsController::Env rate;
    rate.layers = env_.layers;
    rate.isAndroid = env_.isAndroid;
    rate.storeUrl = env_.storeUrl;
    rate.openUrl = env_.openUrl;
    rateUs_.setEnv(std::move(rate));
    NotificationCenter::addObserver(CommonHUDNotifications::SELECT_LANGUAGE_CLICKED, *this, "onSelectLanguageClicked");
    NotificationCenter::addObserver(CommonHUDNotifications::CHEAT_CLICKED, *this, "onCheatClicked");
    NotificationCenter::addObserver(CommonHUDNotifications::RATE_US_CLICKED, *this, "onRateUsClicked");
    NotificationCenter::addObserver(CommonHUDNotifications::REPORT_CLICKED, *this, "openZenDeskReports");
    NotificationCenter::addObserver(CommonHUDNotifications::HELP_CLICKED, *this, "onHelpClicked");
}

SystemDialogsHub::~SystemDialogsHub() { NotificationCenter::removeObserverForAllNotifications(this); }

void SystemDialogsHub::showSettingsDialog() {
    if (!env_.layers) return;
    if (auto open = settings_.lock(); open && env_.layers->isDialogOpenOrQueued(open.get())) return;
    // A second press while the art is on its way opens no second dialog.
    DialogArt::whenLoaded(DialogArt::SYSTEM, [this, alive = std::weak_ptr<bool>(alive_)] {
        if (alive.expired()) return;
        if (auto open = settings_.lock(); open && env_.layers->isDialogOpenOrQueued(open.get())) return;
        SettingsDialogOptions options;
        options.audio = env_.audio;
        options.debug = env_.debug;
        options.socialNetwork = env_.socialNetwork;
        options.socialConnected = env_.socialConnected;
        options.rateAvailable = !env_.storeUrl.empty();
        auto dialog = std::make_shared<SettingsDialog>(std::move(options));
        settings_ = dialog;
        env_.layers->showDialog(dialog);
    });
}

void SystemDialogsHub::showSelectLanguageDialog() {
    // First in line, above the settings dialog it was asked from.
    if (!env_.layers) return;
    DialogArt::whenLoaded(DialogArt::SYSTEM, [this, alive = std::weak_ptr<bool>(alive_)] {
        if (!alive.expired()) env_.layers->showDialog(std::make_shared<SelectLanguageDialog>(), true, true);
    });
}

void SystemDialogsHub::showCheatDialog() {
    if (!env_.debug) {
        Log::w("SystemDialogs", "cheats are not available in this build");
        return;
    }
    if (!env_.layers) return;
    DialogArt::whenLoaded(DialogArt::SYSTEM, [this, alive = std::weak_ptr<bool>(alive_)] {
        if (alive.expired()) return;
        env_.layers->showDialog(
            std::make_shared<CheatDialog>(env_.cheatProxy ? env_.cheatProxy() : nullptr, env_.currentLevel), false, true);
    });
}

void SystemDialogsHub::showHelpDialog(bool isOnlyFirstPage) {
    if (!env_.layers) return;
    DialogArt::whenLoaded(DialogArt::HELP, [this, isOnlyFirstPage, alive = std::weak_ptr<bool>(alive_)] {
        if (alive.expired()) return;
        auto dialog = HelpDialogController().createDialog(isOnlyFirstPage);
        help_ = dialog;
        // At once, above whatever is open (the settings have closed themselves first).
        env_.layers->showDialog(dialog, false, true);
    });
}

void SystemDialogsHub::openReportPage() {
    if (env_.reportUrl.empty() || !env_.openUrl) {
        Log::w("SystemDialogs", "this build names no support page");
        return;
    }
    std::string url = env_.reportUrl;
    if (auto at = url.find("{0}"); at != std::string::npos) url.replace(at, 3, Localization::locale().code());
    env_.openUrl(url, "_blank");
}

NotificationHandler SystemDialogsHub::notificationHandler(std::string_view method) {
    if (method == "onSelectLanguageClicked") return [this](const std::any&) { showSelectLanguageDialog(); };
    if (method == "onCheatClicked") return [this](const std::any&) { showCheatDialog(); };
    if (method == "onRateUsClicked") return [this](const std::any&) { rateUs_.rate(); };
    if (method == "onHelpClicked")
        return [this](const std::any& data) {
            showHelpDialog(data.has_value() && notificationPayload(CommonHUDNotifications::HELP_CLICKED, data));
        };
    if (method == "openZenDeskReports") return [this](const std::any&) { openReportPage(); };
    return {};
}

}  // namespace game
