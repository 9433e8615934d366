#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace game {

// The signed address of the Fotostrana network's photo upload: the query's
// parameters sorted by name ignoring case, signed with the MD5 (lower-case
// hex) of the user id, every "name=value" in that order and the secret key.
// The signature covers the values as they are; the address carries them
// percent-encoded.
struct FsSignedUpload {
    static constexpr const char* METHOD = "UsephotoExternal.upload";
    static constexpr const char* PATH = "/apifs.php/";

    struct Query {
        std::string appId, albumId;
        int64_t timestampMs = 0;
        uint32_t rand = 0;  // 0 to 99 999
    };
    // The parameters by name, in the signature's order.
    static std::map<std::string, std::string> parameters(const Query& query);
    static std::string signature(const std::string& userId, const Query& query, const std::string& key);
    // `endpoint`: "https://" and the network's API host.
    static std::string address(const std::string& endpoint, const std::string& userId, const Query& query,
                               const std::string& key);
};

}  // namespace game
