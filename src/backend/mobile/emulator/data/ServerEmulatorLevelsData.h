#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/loading/LoadingError.h"
#include "core/save/ISaveManager.h"
#include "runtime/Crypto.h"
#include "runtime/Json.h"

namespace game {

// The store of level files. Files come in series (one folder each: "encrypted"
// for the main levels, "expert_encrypted" and "underwater_encrypted"), and in a
// series by island. Copies are packed with the application; newer ones are
// downloaded into the storage folder:
//
//   downloaded  <storage>/levels/<series>/<island>/<level>.json
//   packed      <packed>/levels/<series>/<island>/<level>.1.json
//   fetched     <fetched address><name the index gives>
//   remote      <base>/<series>/<island>/<level>.json
//
// A web page leaves its level files out of its package: they lie beside the
// page under names that carry their content's MD5, and the packed index
// <packed>/levels/fetched.json names each one's file ("<series>/<island>/<level>"
// to "level_<series>_<island>_<level>_<md5>.json").
//
// The store keeps, per series, the newest time stamp of the files the device
// holds (saved under "last_level_timestamp"), never older than the packed
// copies' time stamps of the build configuration. It never looks inside a file.
//
// Everything it is given from outside is checked: series ids are
// [A-Za-z0-9_-]+, islands and levels unsigned numbers, pack entries
// "<island>/<level>.json" (series pack) or "<level>.json" (island pack) with
// caps on their count and unpacked size. Nothing is written or deleted outside
// <storage>/levels/.
class ServerEmulatorLevelsData {
public:
    using Done = std::function<void()>;
    using Error = std::function<void(const LoadingError& error)>;

    static constexpr const char* KEY = "last_level_timestamp";
    static constexpr const char* SERIES_MAIN = "encrypted";
    static constexpr const char* SERIES_EXPERT = "expert_encrypted";
    static constexpr const char* SERIES_UNDERWATER = "underwater_encrypted";
    static constexpr std::size_t MAX_PACK_ENTRIES = 4096;
    static constexpr uint64_t MAX_LEVEL_FILE_BYTES = 4u << 20;
    static constexpr uint64_t MAX_PACK_UNPACKED_BYTES = 64u << 20;

    struct Places {
        std::filesystem::path storageFolder;  // holds levels/ of the downloaded copies
        std::filesystem::path packedFolder;   // the embedded directory, holds levels/ of the packed copies
        std::map<std::string, double> packedTimestamps;  // series id to the packed copies' time stamp
        std::string fetchedAddress;  // where the files of the packed index lie (empty: no index is read)
    };
    static constexpr const char* FETCHED_INDEX = "fetched.json";
    static constexpr uint64_t MAX_FETCHED_INDEX_BYTES = 1u << 20;

    ServerEmulatorLevelsData(ISaveManager& save, Places places);

    // The address of a level's file: the downloaded copy, else the packed one,
    // else the one the packed index names, else the remote one. None when the series id is not a series id, or when
    // neither copy exists and no base address is known.
    std::optional<std::string> getLevelUrl(const std::string& seriesId, uint32_t islandId, uint32_t levelId) const;

    void saveLevel(uint32_t island, uint32_t level, const std::string& series, const runtime::Bytes& data,
                   double timestamp, Done doneHandler, Error errorHandler);
    void saveIsland(uint32_t island, const std::string& series, const runtime::Bytes& data, double timestamp,
                    Done doneHandler, Error errorHandler);
    void saveSeries(const std::string& series, const runtime::Bytes& data, double timestamp, Done doneHandler,
                    Error errorHandler);
    // Deletes the stored series that are neither kept nor built in; a series
    // whose folder is missing or cannot be deleted keeps its time stamp.
    void deleteUnnecessarySeries(const std::vector<std::string>& keep, Done doneHandler);

    void setBaseLevelsURL(std::string url) { baseURL_ = std::move(url); }
    // The embedded directory that holds levels/ of the packed copies (empty: none).
    const std::filesystem::path& packedFolder() const { return places_.packedFolder; }
    const std::string& baseLevelsURL() const { return baseURL_; }

    double getSeriesTimestamp(const std::string& series) const;
    void setSeriesTimestamp(const std::string& series, double value);
    // A copy: series id to time stamp.
    runtime::Json getSeriesTimestampMap() const;
    void clear();

    static bool isSeriesId(std::string_view id);
    // True for a non-empty run of decimal digits that fits 32 bits.
    static bool isUnsignedKey(std::string_view key);

    const std::filesystem::path& levelsFolder() const { return levelsFolder_; }
    std::filesystem::path downloadedPath(const std::string& series, uint32_t island, uint32_t level) const;
    std::filesystem::path packedPath(const std::string& series, uint32_t island, uint32_t level) const;

    // The file address of a local file.
    static std::string fileUrl(const std::filesystem::path& file);

private:
    struct PackFile {
        std::size_t index;
        std::filesystem::path folder;
        std::string fileName;
    };
    void savePack(const std::filesystem::path& folder, bool seriesPack, const std::string& series,
                  const runtime::Bytes& data, double timestamp, Done doneHandler, Error errorHandler);
    void raiseTimestamp(const std::string& series, double timestamp);
    void mergePackedTimestamps();
    void readFetchedIndex();
    void store();

    ISaveManager& save_;
    Places places_;
    std::filesystem::path levelsFolder_;
    std::map<std::string, double> map_;
    std::map<std::string, std::string> fetched_;  // "<series>/<island>/<level>" to its file's name
    std::string baseURL_;
};

}  // namespace game
