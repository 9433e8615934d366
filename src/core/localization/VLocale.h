#pragma once

#include <array>
#include <string>
#include <vector>

namespace game {

// The closed list of locales the code knows. Locales are compared by identity:
// use the constants (`VLocale::RU`...), never copies.
class VLocale {
public:
    static const VLocale RU, EN, IT, ES, FR, DE, TR, PT, ES_MX;
    static const std::array<const VLocale*, 9> LIST;

    VLocale(const VLocale&) = delete;
    VLocale& operator=(const VLocale&) = delete;

    const std::string& code() const noexcept { return code_; }
    const std::string& name() const noexcept { return name_; }
    bool areComplexPlural() const noexcept { return complexPlural_; }
    const std::string& toString() const noexcept { return code_; }

    // The text, lower-cased and with its first "_" made "-", is one of the
    // locale's synonyms (its code first).
    bool compare(const std::string& text) const;
    // The first locale of LIST that `compare` accepts; null for none.
    static const VLocale* fromString(const std::string& text);
    // Some locale's code is exactly `code`.
    static bool isLocaleSupported(const std::string& code);

private:
    VLocale(std::string code, std::string name, std::vector<std::string> extraSynonyms, bool complexPlural);
    std::string code_, name_;
    std::vector<std::string> synonyms_;
    bool complexPlural_;
};

}  // namespace game
