#pragma once

#include "backend/mobile/save/BackendProperty.h"

namespace game {

// The in-game prices of the login answer, kept as received.
class ServerEmulatorPricesData {
public:
    explicit ServerEmulatorPricesData(ISaveManager& save);
    void parse(const runtime::Json& prices);
    runtime::Json toObject() const;
    void clear();

private:
    BackendProperty boosters_, moreCards_, undo_, refillLives_, wildCard_;
};

}  // namespace game
