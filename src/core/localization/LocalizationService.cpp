/*
 * Picks the locale at start-up, hands it with the string table to Localization, and later applies
 * and stores language changes. Both constructors fill save_ first and then run start, which
 * subscribes to LANGUAGE_SWITCH, reads the saved code and lets chooseStartLocale decide. A later
 * notification goes through the handler table to onLanguageSwitch, which calls switchLanguage.
 */
#include "core/localization/LocalizationService.h"

#include "core/localization/Localization.h"
#include "core/logger/Log.h"
#include "core/notifications/NotificationCenter.h"
#include "core/save/SharedObjectSaveManager.h"
#include "runtime/PlatformInfo.h"

namespace game {
namespace {
// The system rule: the language's locale, Spanish for Portuguese, English for
// anything unknown.
const VLocale& systemLocale(const std::string& systemLanguage) {
    // The whole code has to match, as no region is cut off: "de" gives German, while "de-at"
    // matches no synonym and gives English with a warning.
    const VLocale* l = VLocale::fromString(systemLanguage);
    if (!l) {
        Log::w("LocalizationService", "locale unknown: " + systemLanguage);
        return VLocale::EN;
    }
    // Comparing addresses works because a VLocale cannot be copied.
    if (l == &VLocale::PT) return VLocale::ES;
    return *l;
}
}  // namespace

LocalizationService::LocalizationService() : save_(std::make_unique<SharedObjectSaveManager>()) {
    start(std::make_shared<LocProvider>(), runtime::PlatformInfo::current().language);
}

LocalizationService::LocalizationService(std::shared_ptr<BaseLocProvider> provider, std::unique_ptr<ISaveManager> save,
                                         const std::string& systemLanguage)
    : save_(std::move(save)) {
    start(std::move(provider), systemLanguage);
}

LocalizationService::~LocalizationService() { NotificationCenter::removeObserverForAllNotifications(this); }

const VLocale& LocalizationService::chooseStartLocale(const BaseLocProvider& provider, const std::string* savedCode,
                                                      const std::string& systemLanguage) {
    // A saved Portuguese stays Portuguese if the table has it; the Spanish rule applies to the
    // system language. With nothing saved, system "pt" and a table of French and German, Spanish
    // and English are both refused and the order of LIST gives French.
    if (savedCode) {
        const VLocale* saved = VLocale::fromString(*savedCode);
        if (saved && provider.isLocaleSupported(*saved)) return *saved;
        Log::w("LocalizationService", "saved locale " + *savedCode + " is not in the string table");
    }
    const VLocale& system = systemLocale(systemLanguage);
    if (provider.isLocaleSupported(system)) return system;
    if (provider.isLocaleSupported(VLocale::EN)) return VLocale::EN;
    for (const VLocale* l : VLocale::LIST)
        if (provider.isLocaleSupported(*l)) return *l;
    // Reached when the table supports nothing in LIST; start then checks support again and takes
    // its error branch.
    return VLocale::EN;
}

void LocalizationService::start(std::shared_ptr<BaseLocProvider> provider, const std::string& systemLanguage) {
    // The method name given here is also the key in the handlers table below, so the two strings
    // must stay equal.
    NotificationCenter::addObserver(CommonHUDNotifications::LANGUAGE_SWITCH, *this, "switchLanguage");
    std::optional<std::string> saved;
    // A stored value that is not a string counts as nothing saved.
    if (auto value = save_->read(CURRENT_LANGUAGE); value && value->is_string()) saved = value->get<std::string>();
    const VLocale& locale = chooseStartLocale(*provider, saved ? &*saved : nullptr, systemLanguage);
    if (provider->isLocaleSupported(locale)) {
        Localization::init(std::move(provider), locale);
    } else {
        // A broken or empty table: start anyway, with empty texts.
        Log::e("LocalizationError", "the string table supports no locale; texts will be empty");
        try {
            Localization::init(std::move(provider), locale);
        } catch (const LocaleNotSupportedError&) {
            Localization::forceLocale(locale);
        }
    }
}

void LocalizationService::switchLanguage(const VLocale& locale) {
    // The locale is set before the write: if setLocale throws, the save keeps the last code that
    // was accepted.
    Localization::setLocale(locale);
    save_->write(CURRENT_LANGUAGE, locale.code());
}

void LocalizationService::onLanguageSwitch(const VLocale* const& locale) {
    if (locale) {
        switchLanguage(*locale);
    } else {
        Log::w("LocalizationService", "language switch without a locale");
    }
}

NotificationHandler LocalizationService::notificationHandler(std::string_view method) {
    static const NotificationHandlers<LocalizationService> handlers{
        {"switchLanguage", CommonHUDNotifications::LANGUAGE_SWITCH, &LocalizationService::onLanguageSwitch}};
    return handlers.bind(*this, method);
}

}  // namespace game
