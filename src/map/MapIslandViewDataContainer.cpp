/*
 * Supplies the data records of the islands, one per packed JSON document and in island order. The
 * first request reads and checks all the documents, and a document that fails is logged and
 * replaced by a built-in record. Lookups by island number, the resource list and the default
 * avatar draw on data kept for the life of the program. The end of the file builds the level data
 * for islands that are not available.
 */
#include "map/MapIslandViewDataContainer.h"

#include <algorithm>
#include <cctype>

#include "core/logger/Log.h"
#include "display/ImageCodec.h"
#include "runtime/Files.h"

namespace game {

namespace {

constexpr std::size_t MAX_ENTRIES = 256;
constexpr std::size_t MAX_DOCUMENT_BYTES = 1 << 20;

// A null result marks a failure, so the parser's exceptions do not reach the callers.
runtime::Json parseJson(const std::string& text, std::string* error) {
    try {
        return runtime::Json::parse(text);
    } catch (const std::exception& e) {
        if (error) *error = std::string("not JSON: ") + e.what();
        return nullptr;
    }
}

// What a screen shows when its document cannot be read: its own names, no decor.
runtime::Json fallbackRecord(uint32_t island) {
    static const char* names[] = {"lake",     "whirlpool",  "tomb",      "lion",    "temple",
                                  "eagle",    "hovel",      "stonehenge", "lighthouse", "waterfall",
                                  "volcano",  "cave",       "pandaria"};
    // Islands count from 1, and the names must stay in the order of packedPaths(). Island 2 gives
    // "whirlpool", hence "whirlpool_island" and "WhirlpoolIslandRoute".
    const std::string stem = names[(island - 1) % MapIslandViewDataContainer::ISLANDS_COUNT];
    std::string camel = stem;
    camel[0] = char(std::toupper(static_cast<unsigned char>(camel[0])));
    return runtime::Json{{"bad", stem + "_island"}, {"route", camel + "IslandRoute"}, {"interactive", runtime::Json::object()}};
}

}  // namespace

const std::vector<std::string>& MapIslandViewDataContainer::packedPaths() {
    static const std::vector<std::string> paths = {
        "content/islands/01_lake_island.json",       "content/islands/02_whirlpool_island.json",
        "content/islands/03_tomb_island.json",       "content/islands/04_lion_island.json",
        "content/islands/05_temple_island.json",     "content/islands/06_eagle_island.json",
        "content/islands/07_hovel_island.json",      "content/islands/08_stonehenge_island.json",
        "content/islands/09_lighthouse_island.json", "content/islands/10_waterfall_island.json",
        "content/islands/11_volcano_island.json",    "content/islands/12_cave_island.json",
        "content/islands/13_pandaria_island.json"};
    return paths;
}

// Returns the document, or null with the reason in `error` when that is given. The first broken
// rule refuses the whole document; keys that are not named here pass unchecked.
runtime::Json MapIslandViewDataContainer::parseDocument(const std::string& text, std::string* error) {
    // Checked before parsing, so an oversized text costs no parsing.
    if (text.size() > MAX_DOCUMENT_BYTES) {
        if (error) *error = "document larger than 1 MiB";
        return nullptr;
    }
    runtime::Json doc = parseJson(text, error);
    if (doc.is_null()) return nullptr;
    auto refuse = [&](const std::string& why) {
        if (error) *error = why;
        return runtime::Json(nullptr);
    };
    if (!doc.is_object()) return refuse("an island document must be an object");
    // These two are required, since the background and the route clip are found by them. The two
    // sections below may be left out.
    for (const char* key : {"bad", "route"})
        if (!doc.contains(key) || !doc[key].is_string() || doc[key].get<std::string>().empty())
            return refuse(std::string("\"") + key + "\" must be a non-empty text");
    if (doc.contains("intermediateObjects")) {
        const auto& list = doc["intermediateObjects"];
        if (!list.is_array()) return refuse("\"intermediateObjects\" must be a list");
        if (list.size() > MAX_ENTRIES) return refuse("\"intermediateObjects\" has more than 256 entries");
        for (const auto& entry : list) {
            if (!entry.is_object() || !entry.contains("id") || !entry["id"].is_string())
                return refuse("a decor entry needs a text \"id\"");
            // The numbers are optional: an entry with only an "id" is accepted, but "x" given as a
            // text is refused.
            for (const char* key : {"x", "y", "z", "alpha"})
                if (entry.contains(key) && !entry[key].is_number())
                    return refuse(std::string("decor \"") + key + "\" must be a number");
        }
    }
    if (doc.contains("interactive")) {
        const auto& settings = doc["interactive"];
        if (!settings.is_object()) return refuse("\"interactive\" must be an object");
        if (settings.size() > MAX_ENTRIES) return refuse("\"interactive\" has more than 256 entries");
    }
    return doc;
}

// Reads the files on first use. An empty list counts as not loaded, so after setRecords with an
// empty list the next call reads the files again.
std::vector<runtime::Json>& MapIslandViewDataContainer::records() {
    static std::vector<runtime::Json> list;
    if (list.empty()) {
        uint32_t island = 0;
        for (const std::string& path : packedPaths()) {
            ++island;
            std::string error;
            runtime::Json doc;
            if (auto bytes = runtime::Files::readFile(runtime::Files::installFolder() / path))
                doc = parseDocument(std::string(bytes->begin(), bytes->end()), &error);
            else
                error = "cannot be read";
            // A bad document is replaced and not skipped. Skipping it would move each later island
            // one place down, as getIslandData finds a record by its position.
            if (doc.is_null()) {
                Log::e("MapIslandViewDataContainer", "island document " + path + ": " + error);
                doc = fallbackRecord(island);
            }
            list.push_back(std::move(doc));
        }
    }
    return list;
}

// Replaces all the records, so a reference taken earlier from getIslandData must not be used after
// this.
void MapIslandViewDataContainer::setRecords(std::vector<runtime::Json> list) { records() = std::move(list); }

std::shared_ptr<const display::Bitmap> MapIslandViewDataContainer::DEFAULT_AVATAR() {
    // Read and decoded once. A failure is kept too: later calls return null without trying or
    // logging again.
    static const std::shared_ptr<const display::Bitmap> avatar = []() -> std::shared_ptr<const display::Bitmap> {
        const auto path = runtime::Files::installFolder() / DEFAULT_AVATAR_PATH;
        auto bytes = runtime::Files::readFile(path);
        if (!bytes || bytes->size() > MAX_DOCUMENT_BYTES) {
            Log::w("MapIslandViewDataContainer",
                   "the default avatar " + path.string() + (bytes ? " is larger than 1 MiB" : " cannot be read"));
            return nullptr;
        }
        auto bitmap = std::make_shared<display::Bitmap>();
        std::string error;
        if (!display::ImageCodec::decode(bytes->data(), bytes->size(), path.string(), *bitmap, error)) {
            Log::w("MapIslandViewDataContainer", "the default avatar does not decode: " + error);
            return nullptr;
        }
        return bitmap;
    }();
    return avatar;
}

// Out-of-range numbers go to the nearest end: with 13 records, 0 gives the first and 20 the last.
// The list is never empty here because records() refills it.
const runtime::Json& MapIslandViewDataContainer::getIslandData(uint32_t island) {
    const auto& list = records();
    if (island < 1) island = 1;
    if (island > list.size()) island = uint32_t(list.size());
    return list[island - 1];
}

std::string MapIslandViewDataContainer::resForIsland(uint32_t island) {
    return getIslandData(island).value("bad", std::string());
}

// Islands that share a resource list it once, at the place of the first of them.
std::vector<std::string> MapIslandViewDataContainer::resourcesList() {
    std::vector<std::string> names;
    for (const auto& record : records()) {
        const std::string bad = record.value("bad", std::string());
        if (std::find(names.begin(), names.end(), bad) == names.end()) names.push_back(bad);
    }
    return names;
}

// Turns a resource name into its clip name by dropping the underscores and raising the letter
// after each, and the first one: "lake_island" becomes "LakeIslandBg".
std::string MapIslandViewDataContainer::backgroundClipName(const std::string& bad) {
    std::string out;
    bool upper = true;
    for (char c : bad) {
        if (c == '_') {
            upper = true;
            continue;
        }
        out += upper ? char(std::toupper(static_cast<unsigned char>(c))) : c;
        upper = false;
    }
    return out + "Bg";
}

namespace {
// Gives the island a full set of levels, numbered from 1 and priced 0, so the base class is built
// from a record with levels like any other.
runtime::Json placeholderRecord(uint32_t id) {
    runtime::Json levels = runtime::Json::array();
    for (uint32_t level = 1; level <= IslandsStorage::LEVELS_PER_ISLAND; ++level)
        levels.push_back({{"id", level}, {"price", 0}});
    return {{"id", id}, {"levels", levels}};
}
}  // namespace

NotAvailableIsland::NotAvailableIsland(uint32_t id, bool firstUnavailableIsland, bool coinsGame)
    : Island(placeholderRecord(id), false, coinsGame), firstUnavailableIsland_(firstUnavailableIsland) {}

}  // namespace game
