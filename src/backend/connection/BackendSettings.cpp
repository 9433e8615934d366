/*
 * Fills the server client's settings from the `server` element of the build configuration. Key
 * attributes are read first, and a keys file that passes its checks then replaces both. Missing or
 * unusable time-outs keep their defaults. Bad values lead to warnings rather than a failure, so
 * hasKeys tells whether the cipher can be built.
 */
#include "backend/connection/BackendSettings.h"

#include <cstdlib>

#include "backend/crypto/BackendDataCryptographer.h"
#include "core/configuration/CommonConfig.h"
#include "core/logger/Log.h"
#include "runtime/Files.h"
#include "runtime/Json.h"

namespace game {

namespace {
// The build configuration's `server` element, read through the common reader.
struct ServerElement : CommonConfig {
    static std::string attribute(const char* name) { return read("server", name); }
};

std::optional<int64_t> milliseconds(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    // The whole text has to be a number: "500ms" stops at the "m" and is rejected. A value too
    // large for the type comes back as the largest long long and fails the upper limit.
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (*end != '\0' || value < 100 || value > 600'000) return std::nullopt;
    return value;
}
}  // namespace

bool BackendSettings::hasKeys() const {
    return cipherPassword.size() == BackendDataCryptographer::PASSWORD_LENGTH &&
           signingKey.size() == BackendDataCryptographer::SIGNING_KEY_LENGTH;
}

bool BackendSettings::readKeysFile(const std::filesystem::path& file, BackendSettings& settings) {
    const auto bytes = runtime::Files::readFile(file);
    if (!bytes) {
        Log::w("BackendSettings", "the server keys file " + file.string() + " cannot be read");
        return false;
    }
    const auto keys = runtime::parseJson(runtime::toString(*bytes));
    if (!keys || !keys->is_object() || !keys->contains("cipher_password") || !keys->contains("signing_key") ||
        !(*keys)["cipher_password"].is_string() || !(*keys)["signing_key"].is_string()) {
        Log::w("BackendSettings", "the server keys file " + file.string() +
                                      " is not an object with the texts cipher_password and signing_key");
        return false;
    }
    // Both keys are written only after the checks have passed, so a failed read leaves the
    // settings as they were, including keys taken from the attributes.
    settings.cipherPassword = (*keys)["cipher_password"].get<std::string>();
    settings.signingKey = (*keys)["signing_key"].get<std::string>();
    return true;
}

BackendSettings BackendSettings::fromBuildConfiguration() {
    BackendSettings settings;
    settings.cipherPassword = ServerElement::attribute("cipher_password");
    settings.signingKey = ServerElement::attribute("signing_key");
    if (const std::string file = ServerElement::attribute("keys_file"); !file.empty()) {
        std::filesystem::path path(file);
        if (path.is_relative()) path = runtime::Files::installFolder() / path;
        readKeysFile(path, settings);
    }
    const std::string connect = ServerElement::attribute("connect_timeout_ms");
    // An absent attribute keeps the default silently; one that is present but unusable keeps it
    // with a warning.
    if (auto ms = milliseconds(connect)) settings.connectTimeoutMs = *ms;
    else if (!connect.empty()) Log::w("BackendSettings", "connect_timeout_ms '" + connect + "' is not 100..600000");
    const std::string total = ServerElement::attribute("timeout_ms");
    if (auto ms = milliseconds(total)) settings.timeoutMs = *ms;
    else if (!total.empty()) Log::w("BackendSettings", "timeout_ms '" + total + "' is not 100..600000");
    settings.caFile = ServerElement::attribute("ca_file");
    // Only the exact text "true" turns this on; "True", "1" or a missing attribute leave plain
    // http refused.
    settings.allowPlainHttp = ServerElement::attribute("allow_http") == "true";
    // Having no keys at all passes without a warning here, since a connection without encryption
    // needs none. One key alone, or a wrong length, is reported.
    if (!settings.hasKeys() && (!settings.cipherPassword.empty() || !settings.signingKey.empty()))
        Log::w("BackendSettings", "the server keys are not 16 and 13 characters long; requests cannot be ciphered");
    return settings;
}

}  // namespace game
