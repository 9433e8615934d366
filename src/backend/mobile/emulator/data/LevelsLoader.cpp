#include "backend/mobile/emulator/data/LevelsLoader.h"

#include "backend/mobile/emulator/data/ServerEmulatorData.h"
#include "backend/mobile/emulator/data/ServerEmulatorLevelsData.h"
#include "core/logger/Log.h"

namespace game {

namespace {
uint32_t keyNumber(const std::string& key) { return static_cast<uint32_t>(std::stoul(key)); }
}  // namespace

LevelsLoader::~LevelsLoader() { *alive_ = false; }

void LevelsLoader::destroy() {
    doneCallback_ = nullptr;
    errorCallback_ = nullptr;
}

std::vector<LevelsLoader::Entry> LevelsLoader::entriesOf(const runtime::Json& data) {
    std::vector<Entry> out;
    if (!data.is_object()) return out;
    const std::string url = data.value("url", runtime::Json()).is_string() ? data["url"].get<std::string>() : "";
    const auto levels = data.find("levels");
    if (levels == data.end() || !levels->is_object()) return out;
    for (const auto& [series, islands] : levels->items()) {
        if (out.size() >= MAX_ENTRIES) {
            Log::w("LevelsLoader", "the update names more than " + std::to_string(MAX_ENTRIES) + " files; the rest waits");
            break;
        }
        if (!ServerEmulatorLevelsData::isSeriesId(series)) {
            Log::w("LevelsLoader", "skipped the level series \"" + series + "\": not a series id");
            continue;
        }
        if (islands.is_number()) {
            out.push_back({series, 0, 0, KIND_SERIES, islands.get<double>(), url + "/" + series + "/all.zip"});
            continue;
        }
        if (!islands.is_object()) continue;
        for (const auto& [island, levelsOfIsland] : islands.items()) {
            if (out.size() >= MAX_ENTRIES) break;
            if (!ServerEmulatorLevelsData::isUnsignedKey(island)) {
                Log::w("LevelsLoader", "skipped the island \"" + island + "\" of " + series + ": not a number");
                continue;
            }
            if (levelsOfIsland.is_number()) {
                out.push_back({series, keyNumber(island), 0, KIND_ISLAND, levelsOfIsland.get<double>(),
                               url + "/" + series + "/" + island + ".zip"});
                continue;
            }
            if (!levelsOfIsland.is_object()) continue;
            for (const auto& [level, timestamp] : levelsOfIsland.items()) {
                if (out.size() >= MAX_ENTRIES) break;
                if (!ServerEmulatorLevelsData::isUnsignedKey(level) || !timestamp.is_number()) {
                    Log::w("LevelsLoader", "skipped the level \"" + level + "\" of " + series + "/" + island);
                    continue;
                }
                out.push_back({series, keyNumber(island), keyNumber(level), KIND_LEVEL, timestamp.get<double>(),
                               url + "/" + series + "/" + island + "/" + level + ".json"});
            }
        }
    }
    return out;
}

void LevelsLoader::load(const runtime::Json& data, Done doneCallback, Error errorCallback) {
    doneCallback_ = std::move(doneCallback);
    errorCallback_ = std::move(errorCallback);
    entries_ = entriesOf(data);
    downloaded_ = 0;
    totalBytes_ = 0;
    loadingResult_.clear();
    saveQueue_.clear();
    downloadNext();
}

void LevelsLoader::downloadNext() {
    if (downloaded_ == entries_.size()) {
        for (const auto& e : entries_) saveQueue_.push_back(e.url);
        saveNext();
        return;
    }
    const std::string url = entries_[downloaded_].url;
    std::weak_ptr<bool> alive = alive_;
    fetcher_->fetch(url, [this, alive, url](std::optional<runtime::Bytes> bytes, const std::string& error) {
        if (!alive.lock()) return;
        if (!bytes) {
            fail(LoadingError{"RM IO_ERROR " + url + " " + error});
            return;
        }
        totalBytes_ += bytes->size();
        if (totalBytes_ > MAX_TOTAL_BYTES) {
            loadingResult_.clear();
            fail(LoadingError{"RM IO_ERROR " + url + " the update is too big"});
            return;
        }
        loadingResult_[url] = std::move(*bytes);
        ++downloaded_;
        downloadNext();
    });
}

void LevelsLoader::saveNext() {
    if (saveQueue_.empty()) {
        Done done = doneCallback_;
        if (done) done();
        return;
    }
    const std::string url = saveQueue_.back();
    saveQueue_.pop_back();
    const Entry* entry = nullptr;
    for (const auto& e : entries_)
        if (e.url == url) entry = &e;
    if (!data_ || !entry) {
        fail(LoadingError{"no level store to save " + url});
        return;
    }
    auto& store = data_->levels();
    const runtime::Bytes& bytes = loadingResult_[url];
    std::weak_ptr<bool> alive = alive_;
    auto done = [this, alive] {
        if (alive.lock()) saveNext();
    };
    auto error = [this, alive, url](const LoadingError& e) {
        if (!alive.lock()) return;
        Log::e("LevelsLoader", "saving " + url + " failed: " + e.message);
        fail(e);
    };
    if (entry->kind == KIND_SERIES)
        store.saveSeries(entry->seriesId, bytes, entry->timestamp, done, error);
    else if (entry->kind == KIND_ISLAND)
        store.saveIsland(entry->islandId, entry->seriesId, bytes, entry->timestamp, done, error);
    else
        store.saveLevel(entry->islandId, entry->levelId, entry->seriesId, bytes, entry->timestamp, done, error);
}

void LevelsLoader::fail(const LoadingError& error) {
    Error callback = errorCallback_;
    if (callback) callback(error);
}

}  // namespace game
