#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "comics/ComicsData.h"

namespace game {

// The comics documents packed with the game under comics/ of the packed
// content: "intro" (before the first level) and "island_1_ending".
class ComicsDocuments {
public:
    static constexpr const char* INTRO = "intro";
    static constexpr const char* ISLAND_1_ENDING = "island_1_ending";
    // A document from outside is bounded in size (and in nesting by the reader).
    static constexpr std::size_t MAX_BYTES = 256 * 1024;

    // The document read from `folder`/`name`.json; none when it is missing,
    // too big, not JSON or without a "frames" array (the reason goes to the log).
    static std::optional<runtime::Json> read(const std::filesystem::path& folder, const std::string& name);
    // The comics of the island 1 ending, shown after its last level, with the
    // resource of its page.
    static std::optional<ComicsData> islandOneEnding(const std::filesystem::path& folder);
};

}  // namespace game
