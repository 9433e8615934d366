#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace game {

// What the server client needs beyond the server address: the payload cipher's
// password and signing key, the request time-outs, an extra trusted
// certificate authority and whether plain "http://" addresses may be used.
//
// The keys are settings, never part of the program: the build configuration
// gives them on its `server` element (`cipher_password`, `signing_key`) or
// names a settings file (`keys_file`, a JSON object with the members
// "cipher_password" and "signing_key"; a relative name is taken from the
// install folder). Neither value is ever logged.
struct BackendSettings {
    std::string cipherPassword;
    std::string signingKey;
    int64_t connectTimeoutMs = 5'000;
    int64_t timeoutMs = 30'000;
    // A PEM file of certificate authorities trusted besides the system's.
    std::string caFile;
    // Plain "http://" server addresses are refused unless this is set.
    bool allowPlainHttp = false;

    // Both keys are there and of their lengths.
    bool hasKeys() const;

    // Reads the `server` element of the loaded build configuration, and the
    // keys file it names. A keys file that is missing or broken is logged (by
    // name, never its content) and leaves the keys empty.
    static BackendSettings fromBuildConfiguration();
    // Reads a keys file into `settings`; false (and a warning) when it fails.
    static bool readKeysFile(const std::filesystem::path& file, BackendSettings& settings);
};

}  // namespace game
