#pragma once

#include <string>
#include <vector>

#include "core/localization/VLocale.h"
#include "runtime/Json.h"

namespace game {

// A string table: {"loc": {id: {locale code: text}}}. Its entry "lang" names
// the locales the table supports. Missing texts are warned about and read as
// the empty text.
class BaseLocProvider {
public:
    virtual ~BaseLocProvider() = default;

    bool isLocaleSupported(const VLocale& locale) const;
    const std::vector<std::string>& supportedCodes() const noexcept { return supported_; }
    std::string getText(const std::string& id, bool capitalizeFirstChar, const VLocale& locale) const;
    std::string getTextForm(const std::string& id, unsigned form, const VLocale& locale) const;

    // Upper-cases the first letter (Latin, Cyrillic and Greek letters and
    // those with diacritics); other texts come back as they are.
    static std::string capitalizeFirstLetter(const std::string& text);

protected:
    // Parses a table. Text that does not parse is logged as an error naming
    // `source`, the line and the column, and leaves the table empty. Answers
    // whether it parsed.
    bool parseTexts(const std::string& json, const std::string& source);

private:
    runtime::Json loc_;  // null until parsed
    std::vector<std::string> supported_;
};

// The string table packed with the application.
class LocProvider : public BaseLocProvider {
public:
    static constexpr const char* PACKED_PATH = "content/strings/strings.json";
    // Reads the packed table from the install folder.
    LocProvider();
    // Reads the table from a text (for tools and tests).
    LocProvider(const std::string& json, const std::string& source);
};

}  // namespace game
