#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "backend/fake/IFakeLevelSource.h"

namespace game {

// The dormant fake server's level catalogue: at construction it asks its
// source for the catalogue and then for every level file of it, keeps the
// documents, copies each level's price and boosters into the island list,
// and pads the list to `islandsCount` islands with copies of the first
// island's first 18 levels. It is settled once ready, or once any of those
// requests failed (the failure then says why).
class ServerEmulatorLevelStorage {
public:
    static constexpr std::size_t MAX_ISLANDS = 100;
    static constexpr std::size_t MAX_LEVELS_PER_ISLAND = 200;
    static constexpr uint32_t COPIED_LEVELS = 18;

    ServerEmulatorLevelStorage(std::shared_ptr<IFakeLevelSource> source, uint32_t islandsCount);
    ServerEmulatorLevelStorage(const ServerEmulatorLevelStorage&) = delete;
    ServerEmulatorLevelStorage& operator=(const ServerEmulatorLevelStorage&) = delete;

    // The stored level document, none when there is none.
    std::optional<runtime::Json> getLevel(uint32_t island, uint32_t level) const;
    std::string getLevelUrl(uint32_t island, uint32_t level, bool expert = false, bool underwater = false) const;
    bool ready() const { return ready_; }
    const std::optional<std::string>& failure() const { return failure_; }
    // Array of {id, levels: [{id, price, boosters}]}.
    const runtime::Json& islands() const { return islands_; }
    // Called once when the storage is settled (at once when it already is); a
    // later setting before then replaces the waiting one.
    void setOnReady(std::function<void()> callback);
    void checkUpdates(double) {}

private:
    void start();
    void onStructure(const runtime::Json& structure);
    void onLevel(uint32_t island, uint32_t level, const runtime::Json& document);
    void fail(const std::string& why);
    void finish();
    void settle();

    std::shared_ptr<IFakeLevelSource> source_;
    uint32_t islandsCount_;
    runtime::Json islands_ = runtime::Json::array();
    std::map<uint32_t, std::map<uint32_t, runtime::Json>> levels_;
    std::size_t pending_ = 0;
    bool ready_ = false;
    std::optional<std::string> failure_;
    std::function<void()> onReady_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
