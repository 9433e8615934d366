#include "dialogs/inbox/InboxSlotDataProvider.h"

#include <stdexcept>

#include "configuration/PricesStorage.h"
#include "core/localization/Localization.h"
#include "core/utils/VStringUtils.h"
#include "dialogs/rewards/RewardsService.h"

namespace game {

namespace {
bool& instantiated() {
    static bool made = false;
    return made;
}

std::string coinsText(const char* key, uint32_t amount) {
    return VStringUtils::fillPlaceholders(loc(key), {std::to_string(amount), locNum(amount, "coin_num_")});
}
}  // namespace

InboxSlotDataProvider& InboxSlotDataProvider::inst() {
    static InboxSlotDataProvider provider;
    return provider;
}

InboxSlotDataProvider::InboxSlotDataProvider() {
    if (instantiated()) throw std::logic_error("This class could not be instantiated");
    instantiated() = true;
}

void InboxSlotDataProvider::update() {
    using R = RewardsService;
    const std::string accept = loc("inbox_accept_label"), send = loc("inbox_send_label");
    rewards_.clear();
    requests_.clear();
    rewards_[R::COINS_SMALL_REQUEST] = {InboxSlotData::USER, coinsText("viral_sent_small", PricesStorage::REWARD_SMALL_AMOUNT()),
                                        accept, ""};
    rewards_[R::COINS_BIG_REQUEST] = {InboxSlotData::USER, coinsText("viral_sent_big", PricesStorage::REWARD_BIG_AMOUNT()),
                                      accept, ""};
    rewards_[R::COINS_FOR_INVITE] = {InboxSlotData::USER,
                                     coinsText("viral_reward_for_invite", PricesStorage::REWARD_FOR_INVITE_AMOUNT()), accept, ""};
    rewards_[R::LIFE_REWARD] = {InboxSlotData::USER, coinsText("viral_sent_life", 1), accept, ""};
    rewards_[R::ONE_LIFE_TOTEM_REWARD] = {loc("one_life_totem_reward_title"), loc("one_life_totem_reward_text"), accept,
                                          "InboxTotemAvatar"};
    requests_[R::COINS_BIG_REQUEST] = {InboxSlotData::USER, loc("viral_request_big"), send, ""};
    requests_[R::ASK_LIFE] = {InboxSlotData::USER, loc("viral_request_life"), send, ""};
}

std::optional<InboxSlotData> InboxSlotDataProvider::data(const std::string& kind, const std::string& type) const {
    const auto& table = kind == RewardsService::REQUEST ? requests_ : rewards_;
    auto it = table.find(type);
    if (it == table.end()) return std::nullopt;
    return it->second;
}

}  // namespace game
