#pragma once

#include "backend/mobile/save/BackendProperty.h"

namespace game {

// One opaque saved value under a given key, default null.
class ServerEmulatorSimpleData {
public:
    ServerEmulatorSimpleData(std::string name, ISaveManager& save) : property_(std::move(name), save, nullptr) {}
    virtual ~ServerEmulatorSimpleData() = default;
    void parse(const runtime::Json& data) { property_.setValue(data); }
    // A shallow copy of the stored object (any other value as it is), null when nothing is stored.
    runtime::Json toObject() const { return property_.getValue(); }
    void clear() { property_.setValue(nullptr); }

private:
    BackendProperty property_;
};

// The game bonuses of the login answer.
class ServerEmulatorBonusesData final : public ServerEmulatorSimpleData {
public:
    explicit ServerEmulatorBonusesData(ISaveManager& save) : ServerEmulatorSimpleData("bonuses", save) {}
};

// The totem mini-game's deal of the login answer; one deal serves one round.
class ServerEmulatorMiniGameData final : public ServerEmulatorSimpleData {
public:
    explicit ServerEmulatorMiniGameData(ISaveManager& save) : ServerEmulatorSimpleData("totem_data", save) {}
};

}  // namespace game
