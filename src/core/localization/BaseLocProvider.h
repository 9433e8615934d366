#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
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
    // One locale's text of an id: a text, or a list of forms (an item that is
    // not a text is none); whatever else the table holds there is no text.
    struct Text {
        enum class Kind { Text, Forms, Other } kind = Kind::Other;
        std::string text;
        std::vector<std::optional<std::string>> forms;
    };
    // An id's texts by locale code.
    using Entry = std::vector<std::pair<std::string, Text>>;
    class TableReader;

    const Text* find(const std::string& id, const VLocale& locale) const;

    // Read straight into this map from the parser's events, not through a
    // document first: the table is read at every start, before the first frame.
    std::unordered_map<std::string, Entry> texts_;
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
