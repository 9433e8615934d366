/*
 * Keeps size-limited copies of a login answer's three mail lists, and picks out of a reward list
 * the first conversion reward not yet taken.
 */
#include "app/LoginStandIns.h"

#include <cmath>


namespace game {

namespace {

// Null passes as a plain absence and gives an empty list silently; any other non-list gives one
// too, but with a warning.
runtime::Json boundedList(const runtime::Json& list, const char* name) {
    if (!list.is_array()) {
        if (!list.is_null()) Log::w("RewardsService", std::string("the login's ") + name + " is not a list");
        return runtime::Json::array();
    }
    if (list.size() <= StandInRewardsService::MAX_RECORDS) return list;
    Log::w("RewardsService", std::string("the login's ") + name + " is cut to " +
                                 std::to_string(StandInRewardsService::MAX_RECORDS) + " records");
    return runtime::Json(list.begin(), list.begin() + StandInRewardsService::MAX_RECORDS);
}

}  // namespace

void StandInRewardsService::update(const runtime::Json& requestsToUser, const runtime::Json& requestsFromUser,
                                   const runtime::Json& rewards) {
    requestsToUser_ = boundedList(requestsToUser, "requestsToUser");
    requestsFromUser_ = boundedList(requestsFromUser, "requestsFromUser");
    rewards_ = boundedList(rewards, "rewards");
}

void StandInLivesAnnouncementController::update() {
    // Cleared first, so a search that finds nothing leaves no reward from an earlier call.
    conversionReward_.reset();
    for (const auto& reward : rewards_.rewards()) {
        if (!reward.is_object() || reward.value("type", runtime::Json()) != CONVERSION_REWARD) continue;
        const auto taken = reward.find("taken");
        // true or 1 skips the reward; false, 0, a missing flag or one of another type, such as a
        // string, leaves it eligible.
        if (taken != reward.end() && ((taken->is_boolean() && taken->get<bool>()) ||
                                      (taken->is_number() && taken->get<double>() != 0)))
            continue;
        conversionReward_ = reward;
        return;
    }
}

}  // namespace game
