#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/notifications/NotificationObserver.h"
#include "dialogs/rateus/RateUsController.h"
#include "model/LevelId.h"

namespace game {

class AudioEngine;
class BackendCheatProxy;
class CheatDialog;
class HelpDialog;
class LayerManager;
class SelectLanguageDialog;
class SettingsDialog;

// The hub's answers to the menu's system dialogs: the map's menu button opens
// the settings; the settings' and the menu plate's buttons open the help, the
// language choice, the cheats (debug builds), the rate-us prompt and the
// support page.
class SystemDialogsHub : public NotificationObserver {
public:
    struct Env {
        LayerManager* layers = nullptr;
        AudioEngine* audio = nullptr;
        bool debug = false;
        bool socialNetwork = false;
        // Whether the player is logged in to it (the settings' button then logs out).
        std::function<bool()> socialConnected;
        std::function<BackendCheatProxy*()> cheatProxy;
        std::function<std::optional<LevelId>()> currentLevel;
        // The link opener (address, window).
        std::function<void(const std::string&, const std::string&)> openUrl;
        std::string storeUrl;
        // The help desk's report page, "{0}" standing for the language code.
        std::string reportUrl;
        std::function<bool()> isAndroid;
    };

    explicit SystemDialogsHub(Env env);
    ~SystemDialogsHub() override;
    SystemDialogsHub(const SystemDialogsHub&) = delete;
    SystemDialogsHub& operator=(const SystemDialogsHub&) = delete;

    void showSettingsDialog();
    void showSelectLanguageDialog();
    void showCheatDialog();
    void openReportPage();
    // The help, whole or its first page only (a round asks for that).
    void showHelpDialog(bool isOnlyFirstPage);
    std::shared_ptr<HelpDialog> helpDialog() const { return help_.lock(); }
    RateUsController& rateUs() { return rateUs_; }
    // The settings dialog last opened, while it lives.
    std::shared_ptr<SettingsDialog> settingsDialog() const { return settings_.lock(); }

    NotificationHandler notificationHandler(std::string_view method) override;

private:
    Env env_;
    RateUsController rateUs_;
    std::weak_ptr<SettingsDialog> settings_;
    std::weak_ptr<HelpDialog> help_;
    // Dropped with the hub: an opener whose art arrives later finds it gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
