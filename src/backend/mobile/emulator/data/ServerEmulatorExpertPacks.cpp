/*
 * Loads the expert packs' catalogue from disk and turns it into a JSON list whose shape and limits
 * callers can rely on. Reading passes through size limits and the JSON parser, then hands over to
 * the check, which copies accepted fields into a new list as it goes. The first problem ends the
 * work with a reason that names the pack and level by position, and no partial list is returned.
 * On success the error text is left as it was, so the returned optional is what tells the outcome.
 */
#include "backend/mobile/emulator/data/ServerEmulatorExpertPacks.h"

#include "backend/mobile/emulator/data/JsonFields.h"
#include "runtime/Files.h"

namespace game {

std::optional<runtime::Json> ServerEmulatorExpertPacks::read(const std::filesystem::path& packedFolder, std::string& error) {
    // An empty folder would make the path below relative to the working directory.
    if (packedFolder.empty()) {
        error = "no packed folder";
        return std::nullopt;
    }
    const std::filesystem::path file = packedFolder / FILE;
    std::error_code ec;
    // The size is asked before reading, so an oversized file is never loaded. With the error code
    // a missing file is reported here instead of throwing.
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        error = "cannot read " + file.string();
        return std::nullopt;
    }
    if (size > MAX_FILE_BYTES) {
        error = file.string() + " is too big";
        return std::nullopt;
    }
    const auto bytes = runtime::Files::readFile(file);
    // The size is tested again on the bytes read, because the file can change between the two
    // calls.
    if (!bytes || bytes->size() > MAX_FILE_BYTES) {
        error = "cannot read " + file.string();
        return std::nullopt;
    }
    const std::optional<runtime::Json> parsed = runtime::parseJson(runtime::toString(*bytes));
    if (!parsed) {
        error = file.string() + " is not JSON";
        return std::nullopt;
    }
    return check(*parsed, error);
}

std::optional<runtime::Json> ServerEmulatorExpertPacks::check(const runtime::Json& packs, std::string& error) {
    auto refuse = [&](std::string why) -> std::optional<runtime::Json> {
        error = "expert packs: " + std::move(why);
        return std::nullopt;
    };
    if (!packs.is_array() || packs.empty()) return refuse("not a list of packs");
    if (packs.size() > MAX_PACKS) return refuse("too many packs");
    runtime::Json out = runtime::Json::array();
    // Counts the packs accepted so far, so the pack in hand must have the id one higher. With ids
    // 1 and 3 the second is refused as "pack 2 has another id". A missing id is refused too, as no
    // value equals no number.
    uint32_t packId = 0;
    for (const auto& pack : packs) {
        const std::string at = "pack " + std::to_string(packId + 1);
        if (!pack.is_object()) return refuse(at + " is not an object");
        if (json::unsignedOf(json::member(pack, "id")) != packId + 1) return refuse(at + " has another id");
        ++packId;
        const runtime::Json levels = json::member(pack, "levels");
        if (!levels.is_array() || levels.empty()) return refuse(at + " has no levels");
        if (levels.size() > MAX_LEVELS_PER_PACK) return refuse(at + " has too many levels");
        runtime::Json outLevels = runtime::Json::array();
        // Starts again for each pack, so level ids are unique only within their pack.
        uint32_t levelId = 0;
        for (const auto& level : levels) {
            const std::string where = at + " level " + std::to_string(levelId + 1);
            if (!level.is_object()) return refuse(where + " is not an object");
            if (json::unsignedOf(json::member(level, "id")) != levelId + 1) return refuse(where + " has another id");
            ++levelId;
            const auto price = json::unsignedOf(json::member(level, "price"));
            // Tests whether a price is present, not whether it is above zero: 0 and 1000000 pass,
            // 1000001 does not.
            if (!price || *price > MAX_PRICE) return refuse(where + " has no price");
            const runtime::Json hard = json::member(level, "is_hard");
            // A null flag is taken as not hard further down; 1 or "true" is refused instead of
            // converted.
            if (!hard.is_null() && !hard.is_boolean()) return refuse(where + " has a hard flag that is not true or false");
            const runtime::Json boosters = json::member(level, "boosters");
            runtime::Json outBoosters = runtime::Json::array();
            // A null list becomes an empty one, so each level in the result has a boosters list.
            if (!boosters.is_null()) {
                if (!boosters.is_array() || boosters.size() > MAX_BOOSTERS) return refuse(where + " has a bad booster list");
                for (const auto& b : boosters) {
                    // The type test must come first, since `get_ref` throws on a value that is no
                    // string. The length counts bytes, and 64 still passes.
                    if (!b.is_string() || b.get_ref<const std::string&>().empty() ||
                        b.get_ref<const std::string&>().size() > MAX_BOOSTER_ID)
                        return refuse(where + " has a bad booster id");
                    outBoosters.push_back(b);
                }
            }
            // Fields other than these four are dropped without an error.
            outLevels.push_back({{"id", levelId},
                                 {"is_hard", hard.is_boolean() && hard.get<bool>()},
                                 {"price", *price},
                                 {"boosters", std::move(outBoosters)}});
        }
        out.push_back({{"id", packId}, {"levels", std::move(outLevels)}});
    }
    return out;
}

}  // namespace game
