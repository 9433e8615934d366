/*
 * Replaces credential values and e-mail addresses in text and JSON before a record is kept. Free
 * text goes through hidePairs, which looks for a secret name followed by a value, and then through
 * hideEmails. JSON is walked node by node: isSecretKey judges the object keys, and the remaining
 * strings get the same treatment as free text.
 */
#include "core/logger/TransportRedaction.h"

#include <cctype>
#include <vector>

namespace game {

namespace {
// Keeps letters and digits alone, in lower case: "Session_ID" becomes "sessionid", which contains
// "session".
std::string normalised(const std::string& key) {
    std::string out;
    for (unsigned char c : key)
        if (std::isalnum(c)) out += char(std::tolower(c));
    return out;
}

// Names of credentials, compared without case, '_' or '-'.
const char* const SECRET_PARTS[] = {"session", "password", "passwd", "token",  "receipt",   "mail",
                                    "secret",  "signature", "auth",  "cookie", "credential"};
// These must equal the whole name, because as parts they would hit ordinary words: "key" is in
// "monkey" and "sig" in "design".
const char* const SECRET_NAMES[] = {"sid", "pass", "pwd", "key", "sig", "sk", "apikey"};

bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'; }
bool isLocalPartChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '%' || c == '+' || c == '-';
}
bool isDomainChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-'; }
bool endsPlainValue(char c) {
    return c == '&' || c == ',' || c == ';' || c == '}' || c == ']' || c == '"' ||
           std::isspace(static_cast<unsigned char>(c));
}

// name=value / name: value / "name": "value" pairs whose name is a secret.
std::string hidePairs(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        // A name starts at a letter that does not continue an earlier name, so "x-token" is judged
        // once and whole.
        const bool startsName = std::isalpha(static_cast<unsigned char>(text[i])) && (i == 0 || !isNameChar(text[i - 1]));
        if (!startsName) {
            out += text[i++];
            continue;
        }
        std::size_t j = i;
        while (j < n && isNameChar(text[j])) ++j;
        const std::string name = text.substr(i, j - i);
        std::size_t k = j;
        // In a pair such as "sid": "abc" the name's closing quote stands before the colon; it is
        // skipped only if the same quote opened the name.
        if (k < n && (text[k] == '"' || text[k] == '\'') && i > 0 && text[i - 1] == text[k]) ++k;
        while (k < n && text[k] == ' ') ++k;
        if (k >= n || (text[k] != '=' && text[k] != ':') || !TransportRedaction::isSecretKey(name)) {
            out.append(text, i, j - i);
            // Resumes right after the name, not after the separator, so in "a=token=5" the name
            // "token" still gets its own turn.
            i = j;
            continue;
        }
        ++k;
        while (k < n && text[k] == ' ') ++k;
        // The name, separator and spaces are copied as written, so the reader still sees which
        // field was hidden.
        out.append(text, i, k - i);
        if (k < n && text[k] == '"') {
            // A backslash skips the character after it, so an escaped quote does not end the
            // value. That step can pass the end of the text, hence the test below; an unclosed
            // value is hidden up to the end.
            std::size_t end = k + 1;
            while (end < n && text[end] != '"') end += text[end] == '\\' ? 2 : 1;
            out += std::string("\"") + TransportRedaction::HIDDEN + "\"";
            i = end < n ? end + 1 : n;
        } else {
            // In "sid=abc&level=3" the value ends at "&", so "abc" is replaced and "&level=3" is
            // kept. An empty value gets no marker.
            std::size_t end = k;
            while (end < n && !endsPlainValue(text[end])) ++end;
            if (end > k) out += TransportRedaction::HIDDEN;
            i = end;
        }
    }
    return out;
}

std::string hideEmails(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    // Everything before this index is already in the output; the leftward search stops there so
    // that no text is taken twice.
    std::size_t copied = 0;
    for (std::size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + 1)) {
        if (at < copied) continue;
        std::size_t left = at;
        while (left > copied && isLocalPartChar(text[left - 1])) --left;
        std::size_t right = at + 1;
        while (right < text.size() && isDomainChar(text[right])) ++right;
        while (right > at + 1 && text[right - 1] == '.') --right;
        const std::string domain = text.substr(at + 1, right - at - 1);
        // The dot test must come before front(), which is undefined on an empty domain. A skipped
        // "@" leaves copied unchanged, so its text goes out with the next append.
        if (left == at || domain.find('.') == std::string::npos || domain.front() == '.') continue;
        out.append(text, copied, left - copied);
        out += TransportRedaction::EMAIL;
        copied = right;
    }
    out.append(text, copied, std::string::npos);
    return out;
}
}  // namespace

bool TransportRedaction::isSecretKey(const std::string& key) {
    // Normalising first lets "api_key" and "API-Key" both equal "apikey".
    const std::string k = normalised(key);
    if (k.empty()) return false;
    for (const char* name : SECRET_NAMES)
        if (k == name) return true;
    for (const char* part : SECRET_PARTS)
        if (k.find(part) != std::string::npos) return true;
    return false;
}

// The pairs go first, so hideEmails works on text whose secret values are already replaced.
std::string TransportRedaction::redactText(const std::string& text) { return hideEmails(hidePairs(text)); }

runtime::Json TransportRedaction::redactData(const runtime::Json& data) {
    runtime::Json copy = data;
    // Walked without recursion, so a deep payload costs no stack.
    std::vector<runtime::Json*> pending{&copy};
    // The stored pointers stay valid because the walk replaces values in place and never adds or
    // removes elements.
    while (!pending.empty()) {
        runtime::Json* node = pending.back();
        pending.pop_back();
        if (node->is_object()) {
            for (auto it = node->begin(); it != node->end(); ++it) {
                // A secret key hides its whole value, even an object or array, which is then not
                // walked: in {"user":{"token":[1,2]}} the list is replaced and "user" stays an
                // object. Null stays null, showing that nothing was sent.
                if (isSecretKey(it.key()) && !it->is_null())
                    *it = HIDDEN;
                else
                    pending.push_back(&*it);
            }
        } else if (node->is_array()) {
            for (auto& item : *node) pending.push_back(&item);
        } else if (node->is_string()) {
            *node = redactText(node->get<std::string>());
        }
    }
    return copy;
}

}  // namespace game
