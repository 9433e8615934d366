/*
 * Decides which addresses may be opened and which opener the program uses, an installed one going
 * before the platform's.
 */
#include "native/UrlOpener.h"

#include <cctype>

namespace native {
namespace {
UrlOpener*& installed() {
    static UrlOpener* opener = nullptr;
    return opener;
}

// The prefix must be lower case, as only the text is lowered.
bool startsWithNoCase(const std::string& text, const char* prefix) {
    for (std::size_t i = 0; prefix[i]; ++i)
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}
}  // namespace

bool UrlOpener::isOpenable(const std::string& url) {
    std::size_t rest;
    if (startsWithNoCase(url, "https://"))
        rest = 8;
    else if (startsWithNoCase(url, "http://"))
        rest = 7;
    else
        return false;
    if (url.size() == rest) return false;
    // Read as unsigned, bytes from 0x80 up pass instead of comparing as negative.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return false;
    return true;
}

UrlOpener& UrlOpener::instance() { return installed() ? *installed() : platformOpener(); }

void UrlOpener::setInstance(UrlOpener* opener) { installed() = opener; }

}  // namespace native
