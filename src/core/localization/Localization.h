#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "core/localization/BaseLocProvider.h"
#include "core/localization/IClassicDisplayNode.h"
#include "core/localization/ILocalizedComponent.h"
#include "core/localization/VLocale.h"

namespace game {

// Raised for a locale the string table does not support (code 1413).
class LocaleNotSupportedError : public std::runtime_error {
public:
    static constexpr int CODE = 1413;
    explicit LocaleNotSupportedError(const VLocale& locale)
        : std::runtime_error("VLocale is not supported - " + locale.code()) {}
    int errorID() const noexcept { return CODE; }
};

// The process-wide current locale and the text lookups in it.
class Localization {
public:
    static constexpr const char* TF_SPLITTER = "tf__";
    static constexpr const char* MC_SPLITTER = "mc__";

    // Keeps the provider, then `setLocale(locale)`.
    static void init(std::shared_ptr<BaseLocProvider> provider, const VLocale& locale);
    // Makes `locale` current and calls every listener, in registration order,
    // also when it already was current. Throws LocaleNotSupportedError (and
    // changes nothing) when the table lacks it.
    static void setLocale(const VLocale& locale);
    static const VLocale& locale();
    static bool isInitialized();

    static std::string getText(const std::string& id, bool capitalizeFirstChar = false);
    // The plural form of the stem `id` for `num`: the stem followed by "1", "2" or "5".
    static std::string getNumText(double num, const std::string& id, bool capitalizeFirstChar = false);
    // "1", "2" or "5": which plural form `num` takes in `locale`.
    static const char* pluralSuffix(double num, const VLocale& locale);
    static std::string getTextForm(const std::string& id, unsigned form);

    static void addListener(ILocalizedComponent* component);
    static void removeListener(ILocalizedComponent* component);

    // Translates a classic display tree: text fields named with "tf__<id>"
    // show the text of <id>; timeline clips named with "mc__" go to the frame
    // labelled with the text of "lang" (the locale's art) and stop there.
    static void translateResources(IClassicDisplayNode* object);

    // The text id a display object's instance name carries: what follows the
    // first "tf__" up to the next one or the end; empty without a marker.
    static std::string textIdOfName(const std::string& instanceName);

    // Forgets the provider, the locale and the listeners (tests, a new run).
    static void reset();

private:
    friend class LocalizationService;
    // Sets the locale even when the table lacks it: the start-up's last resort
    // over a broken table, so that the game still starts (with empty texts).
    static void forceLocale(const VLocale& locale);
};

inline std::string loc(const std::string& id, bool capitalizeFirstChar = false) {
    return Localization::getText(id, capitalizeFirstChar);
}
inline std::string locNum(double num, const std::string& id, bool capitalizeFirstChar = false) {
    return Localization::getNumText(num, id, capitalizeFirstChar);
}

}  // namespace game
