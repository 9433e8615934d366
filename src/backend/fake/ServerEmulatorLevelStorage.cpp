/*
 * Loads the catalogue through a chain of source callbacks: the constructor requests the structure,
 * onStructure checks it and requests the listed levels, and onLevel counts pending_ down until
 * finish pads the list. Both finish and fail end in settle, which runs the waiting callback. Full
 * documents go into levels_, while islands_ holds the short records for the client. Source
 * callbacks first test a weak reference to alive_, so answers that come after destruction are
 * dropped.
 */
#include "backend/fake/ServerEmulatorLevelStorage.h"

#include "core/logger/Log.h"

namespace game {

namespace {
constexpr const char* LOG_TITLE = "ServerEmulatorLevelStorage";

// Accepts whole numbers from 0 to 1,000,000; a missing, textual, fractional or out-of-range id
// gives none, which makes onStructure fail the whole catalogue.
std::optional<uint32_t> idOf(const runtime::Json& record) {
    if (!record.is_object()) return std::nullopt;
    auto it = record.find("id");
    if (it == record.end() || !it->is_number_integer()) return std::nullopt;
    const auto v = it->get<int64_t>();
    if (v < 0 || v > 1'000'000) return std::nullopt;
    return uint32_t(v);
}
}  // namespace

ServerEmulatorLevelStorage::ServerEmulatorLevelStorage(std::shared_ptr<IFakeLevelSource> source, uint32_t islandsCount)
    : source_(std::move(source)), islandsCount_(islandsCount) {
    if (!source_) throw std::invalid_argument("the level storage needs a level source");
    // The source may answer inside this call, so it comes last, when the members are initialised
    // and the source is known not to be null.
    start();
}

void ServerEmulatorLevelStorage::start() {
    std::weak_ptr<bool> alive = alive_;
    source_->fetch("/get_structure", [this, alive](std::optional<runtime::Json> doc, const std::string& error) {
        if (!alive.lock()) return;
        if (!doc) return fail("the level catalogue did not load: " + error);
        onStructure(*doc);
    });
}

void ServerEmulatorLevelStorage::onStructure(const runtime::Json& structure) {
    const auto islands = structure.is_object() ? structure.find("islands") : structure.end();
    if (!structure.is_object() || islands == structure.end() || !islands->is_array())
        return fail("the level catalogue has no island list");
    if (islands->size() > MAX_ISLANDS) return fail("the level catalogue has too many islands");
    // Requests are gathered first and sent after the whole catalogue has passed its checks, so a
    // malformed one causes no level requests. A level listed twice is requested twice and counted
    // twice, which keeps the countdown right.
    std::vector<std::pair<uint32_t, uint32_t>> wanted;
    for (const auto& island : *islands) {
        const auto islandId = idOf(island);
        const auto levels = island.is_object() ? island.find("levels") : island.end();
        if (!islandId || !island.is_object() || levels == island.end() || !levels->is_array())
            return fail("an island of the level catalogue has no id or no level list");
        if (levels->size() > MAX_LEVELS_PER_ISLAND) return fail("an island of the level catalogue has too many levels");
        runtime::Json entry{{"id", *islandId}, {"levels", runtime::Json::array()}};
        levels_[*islandId];
        for (const auto& level : *levels) {
            const auto levelId = idOf(level);
            if (!levelId) return fail("a level of island " + std::to_string(*islandId) + " has no id");
            entry["levels"].push_back({{"id", *levelId}});
            wanted.emplace_back(*islandId, *levelId);
        }
        islands_.push_back(std::move(entry));
    }
    // The full count is set before the first request because a source may answer within fetch.
    // Counting while sending would let the first answer of 30 bring it to zero and finish too
    // early.
    pending_ = wanted.size();
    // Without levels there is no answer to count down, so the storage finishes here.
    if (pending_ == 0) return finish();
    std::weak_ptr<bool> alive = alive_;
    for (const auto& [island, level] : wanted) {
        const std::string request =
            "/get_level?island=" + std::to_string(island) + "&level=" + std::to_string(level) + ".1";
        source_->fetch(request, [this, alive, island = island, level = level](std::optional<runtime::Json> doc,
                                                                              const std::string& error) {
            // After one level has failed, late answers of the others are ignored and cannot make
            // the storage ready.
            if (!alive.lock() || failure_) return;
            if (!doc || !doc->is_object())
                return fail("level " + std::to_string(island) + "-" + std::to_string(level) + " did not load: " +
                            (doc ? std::string("not an object") : error));
            onLevel(island, level, *doc);
        });
        // A failure delivered within fetch stops the remaining requests.
        if (failure_) return;
    }
}

// Both loops run on after a match, so duplicate records of a level are all filled.
void ServerEmulatorLevelStorage::onLevel(uint32_t island, uint32_t level, const runtime::Json& document) {
    levels_[island][level] = document;
    for (auto& entry : islands_) {
        if (entry["id"] != island) continue;
        for (auto& l : entry["levels"]) {
            if (l["id"] != level) continue;
            // The key is tested first because operator[] on a const document requires it to exist;
            // an absent value is stored as null.
            l["price"] = document.contains("price") ? document["price"] : runtime::Json();
            l["boosters"] = document.contains("boosters") ? document["boosters"] : runtime::Json();
        }
    }
    if (--pending_ == 0) finish();
}

void ServerEmulatorLevelStorage::finish() {
    if (!islands_.empty()) {
        // This is a copy, not a reference, because push_back below may move the array's elements.
        const runtime::Json first = islands_[0];
        const uint32_t firstId = first["id"].get<uint32_t>();
        uint32_t next = 0;
        // Copies are numbered from the highest id upwards so they cannot overwrite a loaded
        // island: with islands 1 to 3 and a target of 11, they become 4 to 11.
        for (const auto& entry : islands_) next = std::max(next, entry["id"].get<uint32_t>());
        while (islands_.size() < islandsCount_) {
            ++next;
            runtime::Json copy{{"id", next}, {"levels", runtime::Json::array()}};
            for (const auto& l : first["levels"]) {
                const uint32_t levelId = l["id"].get<uint32_t>();
                if (levelId < 1 || levelId > COPIED_LEVELS) continue;
                copy["levels"].push_back(l);
                auto doc = levels_[firstId].find(levelId);
                // Inserting into a std::map leaves doc valid, so the document can be copied
                // straight from one island to another.
                if (doc != levels_[firstId].end()) levels_[next][levelId] = doc->second;
            }
            islands_.push_back(std::move(copy));
        }
    }
    ready_ = true;
    settle();
}

// The first reason is kept and later ones are dropped, so the waiting callback is not run again.
void ServerEmulatorLevelStorage::fail(const std::string& why) {
    if (failure_) return;
    Log::e(LOG_TITLE, why);
    failure_ = why;
    settle();
}

void ServerEmulatorLevelStorage::settle() {
    // The callback is moved out and the member cleared before the call, so it runs once and may
    // itself call setOnReady.
    auto callback = std::move(onReady_);
    onReady_ = nullptr;
    if (callback) callback();
}

void ServerEmulatorLevelStorage::setOnReady(std::function<void()> callback) {
    if (ready_ || failure_) {
        if (callback) callback();
        return;
    }
    onReady_ = std::move(callback);
}

std::optional<runtime::Json> ServerEmulatorLevelStorage::getLevel(uint32_t island, uint32_t level) const {
    auto i = levels_.find(island);
    if (i == levels_.end()) return std::nullopt;
    auto l = i->second.find(level);
    if (l == i->second.end()) return std::nullopt;
    return l->second;
}

// Builds the address without checking that the level exists. When both flags are set, expert wins
// and underwater is left out.
std::string ServerEmulatorLevelStorage::getLevelUrl(uint32_t island, uint32_t level, bool expert, bool underwater) const {
    std::string url = source_->address() + "/get_level?island=" + std::to_string(island) +
                      "&level=" + std::to_string(level) + ".1";
    if (expert)
        url += "&expert=true";
    else if (underwater)
        url += "&underwater=true";
    return url;
}

}  // namespace game
