#pragma once

#include <optional>
#include <string>

namespace runtime {

// What the program knows of the machine and of its own build.
struct PlatformInfo {
    // The operating system as a text: "Linux 6.1.0-18-amd64 x86_64".
    std::string osText;
    // Who made the platform: "Linux" on the desktop (phones say "Android ..."
    // or "iOS ...").
    std::string manufacturer;
    // The user's language, as a lower-case ISO 639 code ("ru", "en"), from the
    // locale settings (LC_ALL, LC_MESSAGES, LANG); "en" when none is set.
    std::string language;
    // The build's version number: "0.1.0".
    std::string version;
    // The runtime under the game: "velkaro-desktop 0.1.0".
    std::string runtimeVersion;

    // The machine's values, or the ones a test installed.
    static const PlatformInfo& current();
    static void setOverride(std::optional<PlatformInfo> info);

    // The language part of a POSIX locale name: "ru_RU.UTF-8" -> "ru";
    // empty for "C", "POSIX" and the empty text.
    static std::string languageOfLocale(const std::string& locale);
};

}  // namespace runtime
