/*
 * Maps two kinds of request to JSON files in a folder and answers before returning, with either
 * the parsed document or a text saying what failed.
 */
#include "backend/fake/FolderFakeLevelSource.h"

#include <regex>

#include "runtime/Files.h"

namespace game {

void FolderFakeLevelSource::fetch(const std::string& request, Answer answer) {
    std::filesystem::path file;
    // The whole request must match, and the captured parts are digits only, so they cannot add
    // path separators. "/get_level?island=3&level=12.1" reads "3/12.1.json"; the expert and
    // underwater endings are accepted and lead to the same file.
    static const std::regex level(R"(/get_level\?island=([0-9]{1,6})&level=([0-9]{1,6})\.1(&expert=true|&underwater=true)?)");
    std::smatch m;
    if (request == "/get_structure")
        file = folder_ / "structure.json";
    else if (std::regex_match(request, m, level))
        file = folder_ / m[1].str() / (m[2].str() + ".1.json");
    else
        return answer(std::nullopt, "no such request: " + request);
    const auto bytes = runtime::Files::readFile(file);
    if (!bytes) return answer(std::nullopt, "cannot read " + file.string());
    if (bytes->size() > MAX_BYTES) return answer(std::nullopt, file.string() + " is too big");
    runtime::JsonError error;
    auto document = runtime::parseJson(runtime::toString(*bytes), &error);
    if (!document) return answer(std::nullopt, file.string() + " is not JSON at byte " + std::to_string(error.offset));
    answer(std::move(document), {});
}

}  // namespace game
