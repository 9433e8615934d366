#pragma once

// The services that take their part of a login answer and are not built yet.
// Each has the smallest interface the hub calls while it applies the answer,
// and a plainly named stand-in that keeps what it was given, so the dialogs
// built later can read it. The README lists them.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/StandIns.h"
#include "runtime/Json.h"

namespace game {

// The friends' gifts and requests of the login answer.
class IRewardsService {
public:
    virtual ~IRewardsService() = default;
    // Each list as the answer has it; an absent one is empty.
    virtual void update(const runtime::Json& requestsToUser, const runtime::Json& requestsFromUser,
                        const runtime::Json& rewards) = 0;
    virtual const runtime::Json& rewards() const = 0;
};

class StandInRewardsService final : public StandInService, public IRewardsService {
public:
    // Longer lists are cut to this many records.
    static constexpr std::size_t MAX_RECORDS = 1000;
    StandInRewardsService() : StandInService("RewardsService: keeps the login's gifts and requests") {}
    void update(const runtime::Json& requestsToUser, const runtime::Json& requestsFromUser,
                const runtime::Json& rewards) override;
    const runtime::Json& rewards() const override { return rewards_; }
    const runtime::Json& requestsToUser() const { return requestsToUser_; }
    const runtime::Json& requestsFromUser() const { return requestsFromUser_; }

private:
    runtime::Json requestsToUser_ = runtime::Json::array();
    runtime::Json requestsFromUser_ = runtime::Json::array();
    runtime::Json rewards_ = runtime::Json::array();
};

// Finds the reward left for coins converted into lives.
class ILivesAnnouncementController {
public:
    virtual ~ILivesAnnouncementController() = default;
    virtual void update() = 0;
};

class StandInLivesAnnouncementController final : public StandInService, public ILivesAnnouncementController {
public:
    static constexpr const char* CONVERSION_REWARD = "conversion_reward";
    explicit StandInLivesAnnouncementController(const IRewardsService& rewards)
        : StandInService("LivesAnnouncementController: keeps the conversion reward, shows no dialog"), rewards_(rewards) {}
    // The first untaken reward of the conversion's type, or none.
    void update() override;
    const std::optional<runtime::Json>& conversionReward() const { return conversionReward_; }

private:
    const IRewardsService& rewards_;
    std::optional<runtime::Json> conversionReward_;
};

// The stand-ins the hub keeps for the run, in the order it applies a login.
struct LoginStandIns {
    StandInRewardsService rewards;
    StandInLivesAnnouncementController livesAnnouncement{rewards};
};

}  // namespace game
