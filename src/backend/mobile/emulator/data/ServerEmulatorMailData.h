#pragma once

#include <string>

#include "backend/mobile/save/BackendProperty.h"
#include "runtime/Json.h"

namespace game {

class ServerEmulatorProfileData;

// The player's inbox: rewards to take, requests friends sent to the player
// and requests the player sent. Taking a reward credits the emulator's
// profile at once.
//
// The three lists are kept on the local save under "mail", like the other
// records of the mirror: in a build whose only server is the emulator, mail
// that lived in memory would be gone at the next start, and with it every
// gift the player had not taken yet. A reward stays until it is taken (or a
// login, social disconnect or recovery answer replaces the lists).
class ServerEmulatorMailData {
public:
    static constexpr std::size_t MAX_RECORDS = 1000;
    static constexpr const char* KEY = "mail";

    ServerEmulatorMailData(ServerEmulatorProfileData& profile, ISaveManager& save);

    runtime::Json toObject() const;
    // Replaces the three lists (absent ones become empty), or with `add`
    // appends what is given.
    void parse(const runtime::Json& data, bool add = false);
    runtime::Json getRewards() const { return list("rewards"); }
    runtime::Json getRequestsTo() const { return list("requestsTo"); }
    runtime::Json getRequestsFrom() const { return list("requestsFrom"); }
    void takeReward(const std::string& type, const std::string& userId);
    void takeAllRewards();
    void addOneLifeTotemReward(double timestamp);
    void clear();

private:
    runtime::Json list(const char* key) const;
    void store(runtime::Json rewards, runtime::Json requestsTo, runtime::Json requestsFrom);
    void apply(runtime::Json& reward);
    ServerEmulatorProfileData& profile_;
    BackendProperty mail_;
};

}  // namespace game
