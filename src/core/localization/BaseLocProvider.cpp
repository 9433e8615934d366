#include "core/localization/BaseLocProvider.h"

#include <algorithm>
#include <cstdint>

#include "core/logger/Log.h"
#include "runtime/Files.h"

namespace game {
namespace {
// The line and column (from 1) of a byte offset.
std::string positionOf(const std::string& text, std::size_t offset) {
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
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 32;
    if (c >= 0x100 && c <= 0x17F && c != 0x131 && c != 0x138 && c != 0x149 && c != 0x178 && c != 0x17F) {
        // Latin Extended-A pairs upper/lower on even/odd, with a shift at 0x139..0x148 and 0x179..0x17E.
        const bool oddIsLower = !((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E));
        if (oddIsLower && (c & 1)) return c - 1;
        if (!oddIsLower && !(c & 1)) return c - 1;
        return c;
    }
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 32;
    if (c >= 0x430 && c <= 0x44F) return c - 32;
    if (c >= 0x450 && c <= 0x45F) return c - 80;
    return c;
}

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
        c = ((b0 & 0x1F) << 6) | (static_cast<unsigned char>(text[1]) & 0x3F);
        len = 2;
    } else {
        return text;  // three-byte letters and beyond are left as they are
    }
    std::string out;
    appendUtf8(out, upperOf(c));
    return out + text.substr(len);
}

// Builds the table from the parser's events. Only "loc" at the root is kept:
// each of its ids that holds an object gets its locales' texts or form lists.
// A key written twice keeps its last value, as a document would.
class BaseLocProvider::TableReader {
public:
    explicit TableReader(std::unordered_map<std::string, Entry>& texts) : texts_(texts) {}

    bool rootIsObject() const { return rootObject_; }
    bool hasLoc() const { return hasLoc_; }

    bool null() { return value(nullptr); }
    bool boolean(bool) { return value(nullptr); }
    bool number_integer(runtime::Json::number_integer_t) { return value(nullptr); }
    bool number_unsigned(runtime::Json::number_unsigned_t) { return value(nullptr); }
    bool number_float(runtime::Json::number_float_t, const runtime::Json::string_t&) { return value(nullptr); }
    bool string(runtime::Json::string_t& v) { return value(&v); }
    bool binary(runtime::Json::binary_t&) { return value(nullptr); }
    bool key(runtime::Json::string_t& k) {
        key_ = std::move(k);
        return true;
    }
    bool start_object(std::size_t) { return open(true); }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(false); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

private:
    enum class Frame { Root, Loc, Entry, Forms, Skip };

    Text& slot() {
        for (auto& [code, text] : *entry_)
            if (code == key_) return text = Text();
        return entry_->emplace_back(key_, Text()).second;
    }
    void dropLoc() {
        hasLoc_ = false;
        texts_.clear();
    }
    bool value(std::string* text) {
        if (stack_.empty()) return true;  // a root that is not an object
        switch (stack_.back()) {
            case Frame::Root:
                if (key_ == "loc") dropLoc();
                break;
            case Frame::Loc:
                texts_.erase(key_);
                break;
            case Frame::Entry: {
                Text& t = slot();
                if (text) {
                    t.kind = Text::Kind::Text;
                    t.text = std::move(*text);
                }
                break;
            }
            case Frame::Forms:
                forms_->forms.push_back(text ? std::optional<std::string>(std::move(*text)) : std::nullopt);
                break;
            case Frame::Skip:
                break;
        }
        return true;
    }
    bool open(bool object) {
        if (stack_.size() >= runtime::JsonLimits::DEFAULT_MAX_DEPTH) return false;
        Frame next = Frame::Skip;
        if (stack_.empty()) {
            rootObject_ = object;
            if (object) next = Frame::Root;
        } else {
            switch (stack_.back()) {
                case Frame::Root:
                    if (key_ == "loc") {
                        dropLoc();
                        hasLoc_ = object;
                        if (object) next = Frame::Loc;
                    }
                    break;
                case Frame::Loc:
                    if (object) {
                        entry_ = &texts_[key_];
                        entry_->clear();
                        next = Frame::Entry;
                    } else {
                        texts_.erase(key_);
                    }
                    break;
                case Frame::Entry: {
                    Text& t = slot();
                    if (!object) {
                        t.kind = Text::Kind::Forms;
                        forms_ = &t;
                        next = Frame::Forms;
                    }
                    break;
                }
                case Frame::Forms:
                    forms_->forms.push_back(std::nullopt);
                    break;
                case Frame::Skip:
                    break;
            }
        }
        stack_.push_back(next);
        return true;
    }
    bool close() {
        // An empty list holds no form.
        if (stack_.back() == Frame::Forms && forms_->forms.empty()) forms_->kind = Text::Kind::Other;
        stack_.pop_back();
        return true;
    }

    std::unordered_map<std::string, Entry>& texts_;
    std::vector<Frame> stack_;
    std::string key_;
    Entry* entry_ = nullptr;
    Text* forms_ = nullptr;
    bool rootObject_ = false;
    bool hasLoc_ = false;
};

bool BaseLocProvider::parseTexts(const std::string& json, const std::string& source) {
    texts_.clear();
    supported_.clear();
    TableReader reader(texts_);
    bool parsed = false;
    try {
        parsed = runtime::Json::sax_parse(json, &reader);
    } catch (const std::exception&) {
        parsed = false;
    }
    if (!parsed) {
        texts_.clear();
        // Said as every reader of outside JSON says it: the general reader finds the place and the reason.
        runtime::JsonError error;
        if (!runtime::parseJson(json, &error)) {
            Log::e("LocalizationError",
                   "string table " + source + ":" + positionOf(json, error.offset) + ": does not parse: " + error.message);
        } else {
            Log::e("LocalizationError", "string table " + source + ":1:1: does not parse");
        }
        return false;
    }
    if (!reader.rootIsObject() || !reader.hasLoc()) {
        texts_.clear();
        Log::e("LocalizationError", "string table " + source + ":1:1: no \"loc\" object at the root");
        return false;
    }
    if (auto lang = texts_.find("lang"); lang != texts_.end()) {
        for (const auto& [code, label] : lang->second)
            if (VLocale::isLocaleSupported(code)) supported_.push_back(code);
        // In the order of their codes, as a document's object keeps its keys.
        std::sort(supported_.begin(), supported_.end());
    }
    return true;
}

bool BaseLocProvider::isLocaleSupported(const VLocale& locale) const {
    for (const auto& c : supported_)
        if (c == locale.code()) return true;
    return false;
}

const BaseLocProvider::Text* BaseLocProvider::find(const std::string& id, const VLocale& locale) const {
    auto entry = texts_.find(id);
    if (entry == texts_.end()) return nullptr;
    for (const auto& [code, text] : entry->second)
        if (code == locale.code()) return &text;
    return nullptr;
}

std::string BaseLocProvider::getText(const std::string& id, bool capitalizeFirstChar, const VLocale& locale) const {
    if (const Text* text = find(id, locale); text && text->kind == Text::Kind::Text)
        return capitalizeFirstChar ? capitalizeFirstLetter(text->text) : text->text;
    Log::w("BaseLocProvider", "No localization text for id: " + id + ", locale: " + locale.code());
    return {};
}

std::string BaseLocProvider::getTextForm(const std::string& id, unsigned form, const VLocale& locale) const {
    if (const Text* text = find(id, locale)) {
        if (text->kind == Text::Kind::Forms) {
            const auto& item = form < text->forms.size() ? text->forms[form] : text->forms.back();
            if (item) return *item;
        } else if (text->kind == Text::Kind::Text) {
            return text->text;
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
        return;
    }
    parseTexts(runtime::toString(*bytes), file.string());
}

LocProvider::LocProvider(const std::string& json, const std::string& source) { parseTexts(json, source); }

}  // namespace game
