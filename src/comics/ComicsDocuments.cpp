/*
 * Loads a comics document from disk and lets it through only if it has the shape the page reader
 * needs. Each failure is logged and returned as an empty optional, so callers need a single check.
 */
#include "comics/ComicsDocuments.h"

#include "core/logger/Log.h"
#include "runtime/Files.h"

namespace game {

std::optional<runtime::Json> ComicsDocuments::read(const std::filesystem::path& folder, const std::string& name) {
    const std::filesystem::path file = folder / (name + ".json");
    const auto bytes = runtime::Files::readFile(file);
    if (!bytes) {
        Log::w("ComicsDocuments", "no comics document " + file.string());
        return std::nullopt;
    }
    // Checked before parsing, so an oversized file costs no parsing work.
    if (bytes->size() > MAX_BYTES) {
        Log::w("ComicsDocuments", file.string() + " is too big for a comics document");
        return std::nullopt;
    }
    runtime::JsonError error;
    auto doc = runtime::parseJson(std::string(bytes->begin(), bytes->end()), &error);
    // The order matters: each test relies on the one before it, down to indexing "frames" only
    // once it is known to exist.
    if (!doc || !doc->is_object() || !doc->contains("frames") || !(*doc)["frames"].is_array()) {
        Log::w("ComicsDocuments", file.string() + " is not a comics document" +
                                      (error.message.empty() ? std::string() : ": " + error.message));
        return std::nullopt;
    }
    return doc;
}

std::optional<ComicsData> ComicsDocuments::islandOneEnding(const std::filesystem::path& folder) {
    auto doc = read(folder, ISLAND_1_ENDING);
    if (!doc) return std::nullopt;
    // The same name serves as the file's name and as the resource to load and release.
    return ComicsData(std::move(*doc), ISLAND_1_ENDING);
}

}  // namespace game
