/*
 * Gathers the platform, language and build values once and serves them by reference, unless an
 * override is installed, which then takes precedence. The language comes from the first locale
 * variable that is set and not empty, cut down to its leading letters.
 */
#include "runtime/PlatformInfo.h"

#include <sys/utsname.h>

#include <cctype>
#include <cstdlib>

#ifndef VELKARO_VERSION
#define VELKARO_VERSION "0.0.0"
#endif

namespace runtime {
namespace {
std::optional<PlatformInfo>& override_() {
    static std::optional<PlatformInfo> o;
    return o;
}

PlatformInfo detect() {
    PlatformInfo info;
    utsname u{};
    if (uname(&u) == 0) {
        info.osText = std::string(u.sysname) + " " + u.release + " " + u.machine;
        info.manufacturer = u.sysname;
    } else {
        info.osText = info.manufacturer = "Linux";
    }
    // The first non-empty variable decides even if it names no language: LC_ALL=C with
    // LANG=ru_RU.UTF-8 ends as "en", because the loop stops at LC_ALL.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v || !*v) continue;
        info.language = PlatformInfo::languageOfLocale(v);
        break;
    }
    if (info.language.empty()) info.language = "en";
    info.version = VELKARO_VERSION;
    info.runtimeVersion = std::string("velkaro-desktop ") + VELKARO_VERSION;
    return info;
}
}  // namespace

const PlatformInfo& PlatformInfo::current() {
    // This reference points into the shared override, so it must not be kept across a later
    // `setOverride`.
    if (override_()) return *override_();
    static const PlatformInfo machine = detect();
    return machine;
}

void PlatformInfo::setOverride(std::optional<PlatformInfo> info) { override_() = std::move(info); }

std::string PlatformInfo::languageOfLocale(const std::string& locale) {
    std::string lang;
    for (char c : locale) {
        // The cast matters because `isalpha` is undefined for negative char values.
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        lang += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (lang == "c" || lang == "posix") return {};
    return lang;
}

}  // namespace runtime
