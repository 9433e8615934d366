#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "runtime/Json.h"

namespace game {

// The expert packs' catalogue packed with the levels ("levels/expert_packs.json"
// under the packed folder), as the game server sends it with the expert
// progress: a list of packs {`id`, `levels`: list of {`id`, `is_hard`,
// `price`, `boosters`}}. The file is outside input: it is read only when it is
// small, and taken only when every pack and level is well formed, with pack
// ids 1, 2, 3 ... in order and level ids 1, 2, 3 ... in each pack.
class ServerEmulatorExpertPacks {
public:
    static constexpr const char* FILE = "levels/expert_packs.json";
    static constexpr std::size_t MAX_FILE_BYTES = 1u << 20;
    static constexpr std::size_t MAX_PACKS = 64;
    static constexpr std::size_t MAX_LEVELS_PER_PACK = 1000;
    static constexpr std::size_t MAX_BOOSTERS = 16;
    static constexpr std::size_t MAX_BOOSTER_ID = 64;
    static constexpr uint32_t MAX_PRICE = 1000000;

    // The catalogue under `packedFolder`, rebuilt from the checked fields
    // alone; none and the reason when it is missing, too big or malformed.
    static std::optional<runtime::Json> read(const std::filesystem::path& packedFolder, std::string& error);
    // The same check of a parsed catalogue.
    static std::optional<runtime::Json> check(const runtime::Json& packs, std::string& error);
};

}  // namespace game
