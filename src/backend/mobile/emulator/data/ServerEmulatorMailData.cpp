#include "backend/mobile/emulator/data/ServerEmulatorMailData.h"

#include "backend/mobile/emulator/data/JsonFields.h"
#include "backend/mobile/emulator/data/ServerEmulatorProfileData.h"
#include "configuration/PricesStorage.h"

namespace game {

namespace {
void fill(runtime::Json& list, const runtime::Json& data, const char* key, bool add) {
    const auto given = json::member(data, key);
    if (!add) list = runtime::Json::array();
    if (!given.is_array()) return;
    for (const auto& record : given)
        if (record.is_object() && list.size() < ServerEmulatorMailData::MAX_RECORDS) list.push_back(record);
}
}  // namespace

runtime::Json ServerEmulatorMailData::toObject() const {
    return {{"rewards", rewards_}, {"requestsTo", requestsTo_}, {"requestsFrom", requestsFrom_}};
}

void ServerEmulatorMailData::parse(const runtime::Json& data, bool add) {
    fill(rewards_, data, "rewards", add);
    fill(requestsTo_, data, "requestsTo", add);
    fill(requestsFrom_, data, "requestsFrom", add);
}

void ServerEmulatorMailData::apply(runtime::Json& reward) {
    reward["taken"] = 1;
    const std::string type = json::textOr(json::member(reward, "type"));
    if (type == "big_request")
        profile_.addCoins(PricesStorage::REWARD_BIG_AMOUNT());
    else if (type == "small_request")
        profile_.addCoins(PricesStorage::REWARD_SMALL_AMOUNT());
    else if (type == "life_reward") {
        if (const auto n = json::unsignedOf(json::member(reward, "lives_count"))) profile_.addLives(*n);
    } else if (type == "one_life_totem_reward")
        profile_.addLives(1);
}

void ServerEmulatorMailData::takeReward(const std::string& type, const std::string& userId) {
    for (auto it = rewards_.begin(); it != rewards_.end(); ++it) {
        const auto from = json::member(*it, "from_user");
        const std::string sender = from.is_string() ? from.get<std::string>() : (from.is_number() ? from.dump() : "");
        if (json::textOr(json::member(*it, "type")) == type && sender == userId) {
            runtime::Json reward = *it;
            rewards_.erase(it);
            apply(reward);
            return;
        }
    }
}

void ServerEmulatorMailData::takeAllRewards() {
    runtime::Json all = std::move(rewards_);
    rewards_ = runtime::Json::array();
    for (auto& reward : all) apply(reward);
}

void ServerEmulatorMailData::addOneLifeTotemReward(double timestamp) {
    rewards_.push_back({{"from_user", "0"},
                        {"type", "one_life_totem_reward"},
                        {"timestamp", timestamp},
                        {"timeLeft", nullptr},
                        {"is_custom", false}});
}

void ServerEmulatorMailData::clear() {
    rewards_ = runtime::Json::array();
    requestsTo_ = runtime::Json::array();
    requestsFrom_ = runtime::Json::array();
}

}  // namespace game
