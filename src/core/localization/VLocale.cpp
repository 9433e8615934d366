/*
 * Defines the locale constants and matches language codes against them. Each constant carries its
 * own synonyms, and fromString walks LIST asking compare, so callers get the address of a constant
 * and can compare pointers.
 */
#include "core/localization/VLocale.h"

#include <cctype>

namespace game {

const VLocale VLocale::RU("ru", "Русский", {}, true);
const VLocale VLocale::EN("en", "English", {}, false);
const VLocale VLocale::IT("it", "Italiano", {}, false);
const VLocale VLocale::ES("es", "Español", {"es-es"}, false);
const VLocale VLocale::FR("fr", "Français", {}, false);
const VLocale VLocale::DE("de", "Deutsch", {}, false);
const VLocale VLocale::TR("tr", "Türkçe", {}, false);
const VLocale VLocale::PT("pt", "", {}, false);
const VLocale VLocale::ES_MX("es-mx", "Español Mexicano", {}, false);
// The order counts: fromString returns the first match, and the last fallback of the start locale
// takes the first supported entry.
const std::array<const VLocale*, 9> VLocale::LIST = {&RU, &EN, &IT, &ES, &FR, &DE, &TR, &PT, &ES_MX};

VLocale::VLocale(std::string code, std::string name, std::vector<std::string> extraSynonyms, bool complexPlural)
    : code_(std::move(code)), name_(std::move(name)), complexPlural_(complexPlural) {
    synonyms_.push_back(code_);
    for (auto& s : extraSynonyms) synonyms_.push_back(std::move(s));
}

bool VLocale::compare(const std::string& text) const {
    std::string normal;
    for (char c : text) normal += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // "ES_ES" becomes "es_es", then "es-es", which is an extra synonym of ES.
    if (auto at = normal.find('_'); at != std::string::npos) normal[at] = '-';
    for (const auto& s : synonyms_)
        if (s == normal) return true;
    return false;
}

const VLocale* VLocale::fromString(const std::string& text) {
    for (const VLocale* l : LIST)
        if (l->compare(text)) return l;
    return nullptr;
}

// Stricter than compare: no case folding and no synonyms, so "EN" and "es-es" both give false.
bool VLocale::isLocaleSupported(const std::string& code) {
    for (const VLocale* l : LIST)
        if (l->code_ == code) return true;
    return false;
}

}  // namespace game
