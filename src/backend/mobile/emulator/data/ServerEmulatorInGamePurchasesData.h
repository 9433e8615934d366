#pragma once

#include <functional>
#include <optional>
#include <string>

#include "runtime/Json.h"

namespace game {

class ServerEmulatorProfileData;

// Purchases for coins inside the game (boosters, refills of lives), checked as
// the server checks them. A purchase is charged only when it is confirmed.
class ServerEmulatorInGamePurchasesData {
public:
    using Callback = std::function<void(bool confirmed, const std::optional<std::string>& error)>;
    explicit ServerEmulatorInGamePurchasesData(ServerEmulatorProfileData& profile) : profile_(profile) {}
    void buyItem(const runtime::Json& data, const Callback& callback);
    void clear() {}

private:
    ServerEmulatorProfileData& profile_;
};

}  // namespace game
