#pragma once

#include "core/notifications/AppNotifications.h"
#include <memory>
#include <string>

#include "core/localization/BaseLocProvider.h"
#include "core/localization/VLocale.h"
#include "core/notifications/NotificationObserver.h"
#include "core/save/ISaveManager.h"

namespace game {

// Chooses the start locale, switches it when the player picks a language
// ("CommonHUDNotifications_LANGUAGE_SWITCH" with the VLocale as data) and
// remembers the choice in the local save.
//
// The start locale is the saved one; else the system language (Portuguese
// becomes Spanish, an unknown code English). A saved or system locale the
// table lacks falls back to the system rule, then English, then the table's
// first locale: start-up never fails over a locale.
class LocalizationService final : public NotificationObserver {
public:
    static constexpr const char* CURRENT_LANGUAGE = "LanguageService_CURRENT";

    // The packed string table, the device's local save and system language.
    LocalizationService();
    // For tests and tools: the given table, save and system language.
    LocalizationService(std::shared_ptr<BaseLocProvider> provider, std::unique_ptr<ISaveManager> save,
                        const std::string& systemLanguage);
    ~LocalizationService() override;

    // Switches and saves; an unsupported locale throws and is not saved.
    void switchLanguage(const VLocale& locale);

    // The start locale for this table, saved code and system language.
    static const VLocale& chooseStartLocale(const BaseLocProvider& provider, const std::string* savedCode,
                                            const std::string& systemLanguage);

    NotificationHandler notificationHandler(std::string_view method) override;

private:
    void start(std::shared_ptr<BaseLocProvider> provider, const std::string& systemLanguage);
    void onLanguageSwitch(const VLocale* const& locale);

    std::unique_ptr<ISaveManager> save_;
};

}  // namespace game
