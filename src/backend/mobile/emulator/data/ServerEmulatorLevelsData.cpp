/*
 * Finds the address of a level's file and keeps downloaded copies with one time stamp per series.
 * The constructor loads the saved stamps, lifts them to those of the packed copies and then reads
 * the packed index. Lookups go from the downloaded file to the packed one, then to the index and
 * last to the base address. Saves check their input, write the files and only then raise the
 * series' stamp, so a failed save leaves the stamp as it was. Results go to the caller's handlers,
 * which may be empty.
 */
#include "backend/mobile/emulator/data/ServerEmulatorLevelsData.h"

#include <algorithm>
#include <system_error>

#include "core/logger/Log.h"
#include "runtime/Files.h"
#include "runtime/ZipArchive.h"

namespace game {

namespace {

bool allDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// "<digits>.json" -> the number; none otherwise.
std::optional<uint32_t> levelFileNumber(std::string_view name) {
    constexpr std::string_view ext = ".json";
    if (name.size() <= ext.size() || name.substr(name.size() - ext.size()) != ext) return std::nullopt;
    const std::string_view stem = name.substr(0, name.size() - ext.size());
    // This test runs before std::stoul, which would throw on a stem that is no number or is too
    // large.
    if (!ServerEmulatorLevelsData::isUnsignedKey(stem)) return std::nullopt;
    return static_cast<uint32_t>(std::stoul(std::string(stem)));
}

// Writes through a temporary file beside the target and a rename, so a file
// exists under its name only when it is complete.
std::optional<LoadingError> writeFile(const std::filesystem::path& file, const runtime::Bytes& bytes) {
    // A failed write becomes a returned error, so the callers can pass it to their error handler
    // and stop before the time stamp is raised.
    try {
        runtime::Files::writeFileDurably(file, bytes);
        return std::nullopt;
    } catch (const std::exception& e) {
        return LoadingError{e.what()};
    }
}

}  // namespace

bool ServerEmulatorLevelsData::isSeriesId(std::string_view id) {
    // Neither a dot nor a slash passes, so an id such as ".." cannot lead a path built from it out
    // of the levels folder.
    if (id.empty() || id.size() > 64) return false;
    for (char c : id)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
            return false;
    return true;
}

bool ServerEmulatorLevelsData::isUnsignedKey(std::string_view key) {
    // Ten digits are the length of 4294967295, so capping the length first keeps std::stoull in
    // range; 4294967296 also has ten digits and is turned down by the comparison.
    if (!allDigits(key) || key.size() > 10) return false;
    return std::stoull(std::string(key)) <= 0xFFFFFFFFull;
}

std::string ServerEmulatorLevelsData::fileUrl(const std::filesystem::path& file) {
    return "file://" + std::filesystem::absolute(file).lexically_normal().generic_string();
}

// Members are initialised in the order the class declares them, so places_ must stay declared
// ahead of levelsFolder_, which reads the storage folder from it after the argument has been
// moved.
ServerEmulatorLevelsData::ServerEmulatorLevelsData(ISaveManager& save, Places places)
    : save_(save), places_(std::move(places)), levelsFolder_(places_.storageFolder / "levels") {
    if (auto stored = save_.read(KEY); stored && stored->is_object()) {
        for (const auto& [series, value] : stored->items())
            if (value.is_number()) map_[series] = value.get<double>();
    }
    // A bare number (or anything but a map) is replaced by an empty map.
    mergePackedTimestamps();
    if (!places_.fetchedAddress.empty()) readFetchedIndex();
}

// Entries are "<series>/<island>/<level>" keys naming "<word>_<32 hex digits>.json"
// files; anything else in the index is skipped, and the index is bounded in
// size and count.
void ServerEmulatorLevelsData::readFetchedIndex() {
    const auto file = places_.packedFolder / "levels" / FETCHED_INDEX;
    std::error_code ec;
    // The size is asked for before reading, so an oversized index is not loaded; a missing one
    // ends here without a warning.
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) return;
    if (size > MAX_FETCHED_INDEX_BYTES) {
        Log::w("ServerEmulatorLevelsData", file.string() + " is larger than 1 MiB; no level file is fetched");
        return;
    }
    const auto bytes = runtime::Files::readFile(file);
    const auto index = bytes ? runtime::parseJson(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()))
                             : std::nullopt;
    if (!index || !index->is_object()) {
        Log::w("ServerEmulatorLevelsData", file.string() + " is not an index of level files");
        return;
    }
    auto isFileName = [](std::string_view name) {
        constexpr std::string_view ext = ".json";
        // The shortest name is one word character, an underscore, 32 digits and ".json", 39
        // characters in all. This test comes first because the subtractions below would wrap round
        // on a much shorter name; at 39 the digest starts at 2 and the word is 1 long.
        if (name.size() < 1 + 1 + 32 + ext.size() || name.size() > 200 || name.substr(name.size() - ext.size()) != ext)
            return false;
        const std::string_view digest = name.substr(name.size() - ext.size() - 32, 32);
        const std::string_view word = name.substr(0, name.size() - ext.size() - 33);
        return name[word.size()] == '_' && !word.empty() &&
               std::all_of(digest.begin(), digest.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }) &&
               std::all_of(word.begin(), word.end(), [](char c) {
                   return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
               });
    };
    for (const auto& [key, name] : index->items()) {
        if (fetched_.size() >= MAX_PACK_ENTRIES) break;
        // Without a first slash the second search also starts at npos, since npos + 1 would wrap
        // to 0. In "main/3/12" the slashes are at 4 and 6, which leaves "3" and "12"; a further
        // slash would end up in the last part and fail the digit test.
        const std::size_t first = key.find('/'), second = key.find('/', first == std::string::npos ? first : first + 1);
        if (first == std::string::npos || second == std::string::npos || !name.is_string() ||
            !isSeriesId(std::string_view(key).substr(0, first)) ||
            !isUnsignedKey(std::string_view(key).substr(first + 1, second - first - 1)) ||
            !isUnsignedKey(std::string_view(key).substr(second + 1)) || !isFileName(name.get<std::string>()))
            continue;
        fetched_[key] = name.get<std::string>();
    }
}

void ServerEmulatorLevelsData::mergePackedTimestamps() {
    for (const auto& [series, timestamp] : places_.packedTimestamps) {
        // The later stamp wins: a saved 100 against a packed 120 becomes 120, while a saved 150
        // stays.
        auto it = map_.find(series);
        if (it == map_.end() || it->second < timestamp) map_[series] = timestamp;
    }
    // This runs even when nothing was raised, so entries the constructor dropped also leave the
    // save.
    store();
}

void ServerEmulatorLevelsData::store() {
    runtime::Json o = runtime::Json::object();
    for (const auto& [series, value] : map_) o[series] = value;
    save_.write(KEY, std::move(o));
}

void ServerEmulatorLevelsData::clear() {
    // Only the stamps go back to those of the packed copies; files on disk are not touched.
    map_.clear();
    mergePackedTimestamps();
}

double ServerEmulatorLevelsData::getSeriesTimestamp(const std::string& series) const {
    auto it = map_.find(series);
    // A series without a stamp counts as 0, so any positive stamp is newer to raiseTimestamp.
    return it == map_.end() ? 0 : it->second;
}

void ServerEmulatorLevelsData::setSeriesTimestamp(const std::string& series, double value) {
    // The value is taken as given, even when it is lower than the present one; raiseTimestamp is
    // the way in that only goes up.
    map_[series] = value;
    store();
}

runtime::Json ServerEmulatorLevelsData::getSeriesTimestampMap() const {
    runtime::Json o = runtime::Json::object();
    for (const auto& [series, value] : map_) o[series] = value;
    return o;
}

void ServerEmulatorLevelsData::raiseTimestamp(const std::string& series, double timestamp) {
    // An equal or older stamp changes nothing and skips the write. One saved level or island is
    // enough to raise the stamp of its whole series.
    if (timestamp > getSeriesTimestamp(series)) setSeriesTimestamp(series, timestamp);
}

std::filesystem::path ServerEmulatorLevelsData::downloadedPath(const std::string& series, uint32_t island,
                                                               uint32_t level) const {
    return levelsFolder_ / series / std::to_string(island) / (std::to_string(level) + ".json");
}

std::filesystem::path ServerEmulatorLevelsData::packedPath(const std::string& series, uint32_t island,
                                                           uint32_t level) const {
    return places_.packedFolder / "levels" / series / std::to_string(island) / (std::to_string(level) + ".1.json");
}

std::optional<std::string> ServerEmulatorLevelsData::getLevelUrl(const std::string& seriesId, uint32_t islandId,
                                                                 uint32_t levelId) const {
    // The id becomes part of a path and of an address, so it is checked before either is built.
    if (!isSeriesId(seriesId)) return std::nullopt;
    std::error_code ec;
    const auto downloaded = downloadedPath(seriesId, islandId, levelId);
    // With an error code passed, a file that cannot be examined counts as absent instead of
    // throwing, and the search moves on.
    if (std::filesystem::is_regular_file(downloaded, ec)) return fileUrl(downloaded);
    const auto packed = packedPath(seriesId, islandId, levelId);
    // An empty folder is ruled out because the path would then be relative and looked up in the
    // working directory.
    if (!places_.packedFolder.empty() && std::filesystem::is_regular_file(packed, ec)) return fileUrl(packed);
    // The name is appended with no separator, so the fetched address must bring any slash it
    // needs, whereas the base address below gets one added.
    if (auto it = fetched_.find(seriesId + "/" + std::to_string(islandId) + "/" + std::to_string(levelId)); it != fetched_.end())
        return places_.fetchedAddress + it->second;
    if (baseURL_.empty()) return std::nullopt;
    return baseURL_ + "/" + seriesId + "/" + std::to_string(islandId) + "/" + std::to_string(levelId) + ".json";
}

void ServerEmulatorLevelsData::saveLevel(uint32_t island, uint32_t level, const std::string& series,
                                         const runtime::Bytes& data, double timestamp, Done doneHandler,
                                         Error errorHandler) {
    if (!isSeriesId(series)) {
        if (errorHandler) errorHandler(LoadingError{"bad level series id \"" + series + "\""});
        return;
    }
    if (data.size() > MAX_LEVEL_FILE_BYTES) {
        if (errorHandler) errorHandler(LoadingError{"level file " + series + "/" + std::to_string(island) + "/" +
                                                    std::to_string(level) + " is too big"});
        return;
    }
    const auto folder = levelsFolder_ / series / std::to_string(island);
    if (!runtime::Files::ensureFolder(folder)) {
        if (errorHandler) errorHandler(LoadingError{"cannot make the folder " + folder.string()});
        return;
    }
    if (auto error = writeFile(folder / (std::to_string(level) + ".json"), data)) {
        if (errorHandler) errorHandler(*error);
        return;
    }
    raiseTimestamp(series, timestamp);
    if (doneHandler) doneHandler();
}

void ServerEmulatorLevelsData::saveIsland(uint32_t island, const std::string& series, const runtime::Bytes& data,
                                          double timestamp, Done doneHandler, Error errorHandler) {
    // The series is still unchecked here, but the path is only put together; savePack tests the id
    // before it touches the disk.
    savePack(levelsFolder_ / series / std::to_string(island), false, series, data, timestamp, std::move(doneHandler),
             std::move(errorHandler));
}

void ServerEmulatorLevelsData::saveSeries(const std::string& series, const runtime::Bytes& data, double timestamp,
                                          Done doneHandler, Error errorHandler) {
    savePack(levelsFolder_ / series, true, series, data, timestamp, std::move(doneHandler), std::move(errorHandler));
}

void ServerEmulatorLevelsData::savePack(const std::filesystem::path& folder, bool seriesPack,
                                        const std::string& series, const runtime::Bytes& data, double timestamp,
                                        Done doneHandler, Error errorHandler) {
    auto fail = [&](const std::string& message) {
        if (errorHandler) errorHandler(LoadingError{message});
    };
    if (!isSeriesId(series)) return fail("bad level series id \"" + series + "\"");
    try {
        runtime::ZipArchive zip(data);
        const auto& entries = zip.entries();
        if (entries.size() > MAX_PACK_ENTRIES)
            return fail("the level pack of " + series + " holds too many entries (" + std::to_string(entries.size()) +
                        ")");
        // Every entry is checked before anything is written: a pack with one bad
        // name or size writes nothing.
        std::vector<PackFile> files;
        uint64_t total = 0;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const auto& e = entries[i];
            std::string_view name = e.name;
            // A folder entry holds no data of its own: "12/" without its last character is "12"
            // and is passed over. In an island pack a folder entry is an error.
            if (seriesPack && e.folder && isUnsignedKey(name.substr(0, name.size() - 1))) continue;
            std::filesystem::path sub = folder;
            std::string_view file = name;
            if (seriesPack) {
                // "12/7.json" splits into the island folder "12" and the file "7.json". A deeper
                // entry such as "12/a/7.json" leaves "a/7.json", which levelFileNumber rejects.
                const std::size_t slash = name.find('/');
                if (slash == std::string_view::npos || !isUnsignedKey(name.substr(0, slash)))
                    return fail("bad entry \"" + e.name + "\" in the level pack of " + series);
                sub /= std::string(name.substr(0, slash));
                file = name.substr(slash + 1);
            }
            if (e.folder || !levelFileNumber(file))
                return fail("bad entry \"" + e.name + "\" in the level pack of " + series);
            // The total grows only by sizes that passed the first test, and the pack is refused
            // once it is over the cap, so the sum cannot overflow. Sixteen files of 4 MiB make
            // exactly 64 MiB and pass; one more byte fails.
            if (e.size > MAX_LEVEL_FILE_BYTES || (total += e.size) > MAX_PACK_UNPACKED_BYTES)
                return fail("the level pack of " + series + " is too big");
            files.push_back(PackFile{i, sub, std::string(file)});
        }
        // Written from the last entry to the first.
        for (auto it = files.rbegin(); it != files.rend(); ++it) {
            // The cap is given again for the unpacking itself, because the check above saw only
            // the size listed for the entry. A failure from here on leaves the files already
            // written in place and the stamp unraised.
            const runtime::Bytes bytes = zip.read(it->index, MAX_LEVEL_FILE_BYTES);
            if (!runtime::Files::ensureFolder(it->folder)) return fail("cannot make the folder " + it->folder.string());
            if (auto error = writeFile(it->folder / it->fileName, bytes)) {
                if (errorHandler) errorHandler(*error);
                return;
            }
        }
    } catch (const runtime::ZipError& e) {
        return fail(e.what());
    }
    raiseTimestamp(series, timestamp);
    if (doneHandler) doneHandler();
}

void ServerEmulatorLevelsData::deleteUnnecessarySeries(const std::vector<std::string>& keep, Done doneHandler) {
    std::vector<std::string> kept = keep;
    // The built-in series are added to whatever the caller names, so an empty list does not remove
    // them.
    kept.insert(kept.end(), {SERIES_MAIN, SERIES_EXPERT, SERIES_UNDERWATER});
    std::vector<std::string> doomed;
    // Candidates come from the stamps, not from the disk, so a folder without a stamp is left
    // alone. The names are collected first because the loop below erases from map_.
    for (const auto& [series, value] : map_)
        if (std::find(kept.begin(), kept.end(), series) == kept.end()) doomed.push_back(series);
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) {
        // A name that is no series id never names a folder here.
        if (!isSeriesId(*it)) continue;
        const auto folder = levelsFolder_ / *it;
        std::error_code ec;
        // symlink_status does not follow links, so a link standing in for the series folder is not
        // taken for a directory and stays.
        if (!std::filesystem::is_directory(std::filesystem::symlink_status(folder, ec))) continue;
        std::filesystem::remove_all(folder, ec);
        if (ec) {
            Log::w("ServerEmulatorLevelsData", "cannot delete the level series " + *it + ": " + ec.message());
            continue;
        }
        // The stamp goes only after its folder is gone. One that the packed copies supply comes
        // back at the next merge.
        map_.erase(*it);
    }
    // One write covers all removals; a series that could not be deleted was only logged, and the
    // done handler still runs.
    store();
    if (doneHandler) doneHandler();
}

}  // namespace game
