/*
 * Parses a JSON string table and looks texts up in it by id and locale code. `parseTexts` fills
 * the two members that the lookups read: the "loc" object and the list of supported codes. A
 * failed load leaves both empty, so every later lookup ends in a warning and an empty text rather
 * than an exception. The helpers above the class methods turn an error offset into a position and
 * upper-case one letter by its code point.
 */
#include "core/localization/BaseLocProvider.h"

#include <cstdint>

#include "core/logger/Log.h"
#include "runtime/Files.h"

namespace game {
namespace {
// The line and column (from 1) of a byte offset.
std::string positionOf(const std::string& text, std::size_t offset) {
    // Columns count bytes, not letters, and an offset beyond the text stops at its end. In "{",
    // newline, two spaces, offset 4 gives 2:3.
    int line = 1, column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return std::to_string(line) + ":" + std::to_string(column);
}

uint32_t upperOf(uint32_t c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    // 0xF7 is the division sign, which sits among the letters and has no upper case.
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 32;
    // The five excluded code points do not follow the pairing below.
    if (c >= 0x100 && c <= 0x17F && c != 0x131 && c != 0x138 && c != 0x149 && c != 0x178 && c != 0x17F) {
        // Latin Extended-A pairs upper/lower on even/odd, with a shift at 0x139..0x148 and 0x179..0x17E.
        const bool oddIsLower = !((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E));
        // For example 0x101 becomes 0x100, while in the shifted ranges 0x13A becomes 0x139.
        if (oddIsLower && (c & 1)) return c - 1;
        if (!oddIsLower && !(c & 1)) return c - 1;
        return c;
    }
    // 0x3C2, the final sigma, is left out because 32 below it there is no letter.
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 32;
    if (c >= 0x430 && c <= 0x44F) return c - 32;
    // This Cyrillic row lies 80 above its capitals: 0x451 becomes 0x401.
    if (c >= 0x450 && c <= 0x45F) return c - 80;
    return c;
}

// Handles code points up to 0xFFFF, which is enough here: the caller decodes at most two bytes, so
// at most 0x7FF.
void appendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}
}  // namespace

std::string BaseLocProvider::capitalizeFirstLetter(const std::string& text) {
    if (text.empty()) return text;
    const auto b0 = static_cast<unsigned char>(text[0]);
    uint32_t c;
    std::size_t len;
    if (b0 < 0x80) {
        c = b0;
        len = 1;
    } else if ((b0 & 0xE0) == 0xC0 && text.size() >= 2) {
        // Five bits of the lead byte and six of the next: 0xD1 0x91 gives 0x451, whose capital
        // 0x401 is written as 0xD0 0x81.
        c = ((b0 & 0x1F) << 6) | (static_cast<unsigned char>(text[1]) & 0x3F);
        len = 2;
    } else {
        return text;  // three-byte letters and beyond are left as they are
    }
    std::string out;
    appendUtf8(out, upperOf(c));
    return out + text.substr(len);
}

bool BaseLocProvider::parseTexts(const std::string& json, const std::string& source) {
    // Cleared first, so a failure does not leave texts of an earlier table behind.
    loc_ = nullptr;
    supported_.clear();
    runtime::JsonError error;
    std::optional<runtime::Json> parsed = runtime::parseJson(json, &error);
    if (!parsed) {
        Log::e("LocalizationError",
               "string table " + source + ":" + positionOf(json, error.offset) + ": does not parse: " + error.message);
        return false;
    }
    runtime::Json doc = std::move(*parsed);
    if (!doc.is_object() || !doc.contains("loc") || !doc["loc"].is_object()) {
        Log::e("LocalizationError", "string table " + source + ":1:1: no \"loc\" object at the root");
        return false;
    }
    loc_ = std::move(doc["loc"]);
    // A table without a "lang" object still parses, but then supports no locale. Codes that
    // `VLocale` does not know are skipped.
    if (auto lang = loc_.find("lang"); lang != loc_.end() && lang->is_object()) {
        for (const auto& [code, label] : lang->items())
            if (VLocale::isLocaleSupported(code)) supported_.push_back(code);
    }
    return true;
}

bool BaseLocProvider::isLocaleSupported(const VLocale& locale) const {
    for (const auto& c : supported_)
        if (c == locale.code()) return true;
    return false;
}

// Any missing level, be it table, id or locale, falls through to the one warning. A text that is
// present but empty is returned without it.
std::string BaseLocProvider::getText(const std::string& id, bool capitalizeFirstChar, const VLocale& locale) const {
    if (loc_.is_object()) {
        if (auto entry = loc_.find(id); entry != loc_.end() && entry->is_object()) {
            if (auto text = entry->find(locale.code()); text != entry->end() && text->is_string()) {
                const auto& s = text->get_ref<const std::string&>();
                return capitalizeFirstChar ? capitalizeFirstLetter(s) : s;
            }
        }
    }
    Log::w("BaseLocProvider", "No localization text for id: " + id + ", locale: " + locale.code());
    return {};
}

std::string BaseLocProvider::getTextForm(const std::string& id, unsigned form, const VLocale& locale) const {
    if (loc_.is_object()) {
        if (auto entry = loc_.find(id); entry != loc_.end() && entry->is_object()) {
            if (auto member = entry->find(locale.code()); member != entry->end()) {
                if (member->is_array() && !member->empty()) {
                    // A form past the end takes the last one: with three forms, form 5 reads the
                    // third. A plain string below serves every form.
                    const auto& item = form < member->size() ? (*member)[form] : member->back();
                    if (item.is_string()) return item.get<std::string>();
                } else if (member->is_string()) {
                    return member->get<std::string>();
                }
            }
        }
    }
    Log::w("BaseLocProvider", "No localization text for id: " + id + ", form: " + std::to_string(form));
    return {};
}

LocProvider::LocProvider() {
    const auto file = runtime::Files::installFolder() / PACKED_PATH;
    const auto bytes = runtime::Files::readFile(file);
    if (!bytes) {
        Log::e("LocalizationError", "string table " + file.string() + " cannot be read");
        // The object is still constructed, with an empty table.
        return;
    }
    parseTexts(runtime::toString(*bytes), file.string());
}

LocProvider::LocProvider(const std::string& json, const std::string& source) { parseTexts(json, source); }

}  // namespace game
