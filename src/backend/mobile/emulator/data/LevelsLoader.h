#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backend/mobile/emulator/data/ILevelFilesFetcher.h"
#include "backend/mobile/emulator/data/ILevelsLoader.h"
#include "runtime/Crypto.h"

namespace game {

// Downloads what an update document names, one file after another in the
// document's order, and then hands every download, the last first, to the
// level store. The document's `levels` maps a series id to a number (the whole
// series as one zip pack), or to islands; an island maps to a number (the
// island as one zip pack) or to levels, each a number: the time stamp of that
// file. Keys that are no series id or no unsigned number are skipped with a
// warning, and so is everything past MAX_ENTRIES files; an update whose
// downloads pass MAX_TOTAL_BYTES fails.
//
// A failed download or save reaches the error callback (nothing more is
// saved); the done callback runs after the last save.
class LevelsLoader final : public ILevelsLoader {
public:
    static constexpr const char* KIND_SERIES = "series";
    static constexpr const char* KIND_ISLAND = "island";
    static constexpr const char* KIND_LEVEL = "level";
    // Bounds on what one update may ask for: files, and bytes held until saved.
    static constexpr std::size_t MAX_ENTRIES = 10000;
    static constexpr std::size_t MAX_TOTAL_BYTES = 256u << 20;

    struct Entry {
        std::string seriesId;
        uint32_t islandId = 0;
        uint32_t levelId = 0;
        std::string kind;
        double timestamp = 0;
        std::string url;
    };

    explicit LevelsLoader(std::shared_ptr<ILevelFilesFetcher> fetcher) : fetcher_(std::move(fetcher)) {}
    ~LevelsLoader() override;

    void load(const runtime::Json& data, Done doneCallback, Error errorCallback) override;
    void setServerEmulatorData(ServerEmulatorData* data) override { data_ = data; }
    void destroy() override;

    // The downloads an update document names, in order.
    static std::vector<Entry> entriesOf(const runtime::Json& data);

private:
    void downloadNext();
    void saveNext();
    void fail(const LoadingError& error);

    std::shared_ptr<ILevelFilesFetcher> fetcher_;
    ServerEmulatorData* data_ = nullptr;
    Done doneCallback_;
    Error errorCallback_;
    std::vector<Entry> entries_;
    std::size_t downloaded_ = 0;
    std::size_t totalBytes_ = 0;
    std::map<std::string, runtime::Bytes> loadingResult_;
    std::vector<std::string> saveQueue_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
