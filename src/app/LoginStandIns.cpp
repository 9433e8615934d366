#include "app/LoginStandIns.h"

#include <cmath>

#include "core/notifications/NotificationCenter.h"
#include "social/SocialNotifications.h"


namespace game {

namespace {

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

void StandInRewardsService::sendToFriends(const std::vector<std::string>&) {
    // Nothing was sent: the selector hears so and keeps its friends.
    NotificationCenter::post(SocialNotifications::SOCIAL_SMALL_BONUS_SENT, runtime::Json::array());
}

void StandInRewardsService::update(const runtime::Json& requestsToUser, const runtime::Json& requestsFromUser,
                                   const runtime::Json& rewards) {
    requestsToUser_ = boundedList(requestsToUser, "requestsToUser");
    requestsFromUser_ = boundedList(requestsFromUser, "requestsFromUser");
    rewards_ = boundedList(rewards, "rewards");
}

std::unique_ptr<StandInSale> StandInSaleControllerFactory::createSale(const runtime::Json& saleData) {
    if (!saleData.is_object()) return nullptr;
    const auto type = saleData.find("type");
    if (type == saleData.end() || !type->is_string()) return nullptr;
    const std::string& name = type->get_ref<const std::string&>();
    for (const char* known : {"UsualSale", "NonPayingSale", "LuckyCardSale", "StarterPackSale", "FlashSale"})
        if (name == known) return std::make_unique<StandInSale>(name, saleData);
    return nullptr;
}

void StandInLivesAnnouncementController::update() {
    conversionReward_.reset();
    for (const auto& reward : rewards_.rewards()) {
        if (!reward.is_object() || reward.value("type", runtime::Json()) != CONVERSION_REWARD) continue;
        const auto taken = reward.find("taken");
        if (taken != reward.end() && ((taken->is_boolean() && taken->get<bool>()) ||
                                      (taken->is_number() && taken->get<double>() != 0)))
            continue;
        conversionReward_ = reward;
        return;
    }
}

}  // namespace game
