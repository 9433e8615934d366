#pragma once

#include <string>

#include "runtime/Json.h"

namespace game {

class ServerEmulatorProfileData;

// The player's inbox, in memory only: rewards to take, requests friends sent
// to the player and requests the player sent. Taking a reward credits the
// emulator's profile at once.
class ServerEmulatorMailData {
public:
    static constexpr std::size_t MAX_RECORDS = 1000;

    explicit ServerEmulatorMailData(ServerEmulatorProfileData& profile) : profile_(profile) {}

    runtime::Json toObject() const;
    // Replaces the three lists (absent ones become empty), or with `add`
    // appends what is given.
    void parse(const runtime::Json& data, bool add = false);
    runtime::Json getRewards() const { return rewards_; }
    runtime::Json getRequestsTo() const { return requestsTo_; }
    runtime::Json getRequestsFrom() const { return requestsFrom_; }
    void takeReward(const std::string& type, const std::string& userId);
    void takeAllRewards();
    void addOneLifeTotemReward(double timestamp);
    void clear();

private:
    void apply(runtime::Json& reward);
    ServerEmulatorProfileData& profile_;
    runtime::Json rewards_ = runtime::Json::array();
    runtime::Json requestsTo_ = runtime::Json::array();
    runtime::Json requestsFrom_ = runtime::Json::array();
};

}  // namespace game
