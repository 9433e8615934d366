/*
 * Keeps three lists of mail records in one saved value and pays the rewards among them into the
 * profile. Lists from the save or from parse pass the same filter, which keeps only objects, up to
 * a cap. A change works on copies of the current lists and stores all three together.
 */
#include "backend/mobile/emulator/data/ServerEmulatorMailData.h"

#include "backend/mobile/emulator/data/JsonFields.h"
#include "backend/mobile/emulator/data/ServerEmulatorProfileData.h"
#include "configuration/PricesStorage.h"

namespace game {

namespace {
void fill(runtime::Json& list, const runtime::Json& data, const char* key, bool add) {
    const auto given = json::member(data, key);
    // Without add the list is emptied before the given one is examined, so a missing or wrongly
    // typed list ends as an empty array; with add the present records stay, and new ones are
    // dropped once the cap is reached.
    if (!add) list = runtime::Json::array();
    if (!given.is_array()) return;
    for (const auto& record : given)
        if (record.is_object() && list.size() < ServerEmulatorMailData::MAX_RECORDS) list.push_back(record);
}
}  // namespace

ServerEmulatorMailData::ServerEmulatorMailData(ServerEmulatorProfileData& profile, ISaveManager& save)
    : profile_(profile), mail_(KEY, save,
            {{"rewards", runtime::Json::array()}, {"requestsTo", runtime::Json::array()}, {"requestsFrom", runtime::Json::array()}}) {
    // A stored value from elsewhere is taken only as far as it is three bounded lists of records.
    const runtime::Json stored = mail_.getValue();
    runtime::Json rewards, requestsTo, requestsFrom;
    fill(rewards, stored, "rewards", false);
    fill(requestsTo, stored, "requestsTo", false);
    fill(requestsFrom, stored, "requestsFrom", false);
    // An extra key, a record that is no object or an overlong list makes the two differ, and the
    // trimmed lists are stored; a well-formed value is not set again.
    if (stored != runtime::Json{{"rewards", rewards}, {"requestsTo", requestsTo}, {"requestsFrom", requestsFrom}})
        store(std::move(rewards), std::move(requestsTo), std::move(requestsFrom));
}

runtime::Json ServerEmulatorMailData::list(const char* key) const {
    const runtime::Json found = json::member(mail_.getValue(), key);
    return found.is_array() ? found : runtime::Json::array();
}

void ServerEmulatorMailData::store(runtime::Json rewards, runtime::Json requestsTo, runtime::Json requestsFrom) {
    // The whole value is replaced, so a caller that changes one list must pass the other two as
    // they stand or lose them.
    mail_.setValue({{"rewards", std::move(rewards)}, {"requestsTo", std::move(requestsTo)}, {"requestsFrom", std::move(requestsFrom)}});
}

runtime::Json ServerEmulatorMailData::toObject() const {
    return {{"rewards", getRewards()}, {"requestsTo", getRequestsTo()}, {"requestsFrom", getRequestsFrom()}};
}

void ServerEmulatorMailData::parse(const runtime::Json& data, bool add) {
    runtime::Json rewards = getRewards(), requestsTo = getRequestsTo(), requestsFrom = getRequestsFrom();
    fill(rewards, data, "rewards", add);
    fill(requestsTo, data, "requestsTo", add);
    fill(requestsFrom, data, "requestsFrom", add);
    store(std::move(rewards), std::move(requestsTo), std::move(requestsFrom));
}

void ServerEmulatorMailData::apply(runtime::Json& reward) {
    reward["taken"] = 1;
    const std::string type = json::textOr(json::member(reward, "type"));
    if (type == "big_request")
        profile_.addCoins(PricesStorage::REWARD_BIG_AMOUNT());
    else if (type == "small_request")
        profile_.addCoins(PricesStorage::REWARD_SMALL_AMOUNT());
    else if (type == "life_reward") {
        // A count that is missing or no unsigned number gives no lives.
        if (const auto n = json::unsignedOf(json::member(reward, "lives_count"))) profile_.addLives(*n);
    } else if (type == "one_life_totem_reward")
        profile_.addLives(1);
}

void ServerEmulatorMailData::takeReward(const std::string& type, const std::string& userId) {
    runtime::Json rewards = getRewards();
    for (auto it = rewards.begin(); it != rewards.end(); ++it) {
        const auto from = json::member(*it, "from_user");
        // A sender may be stored as text or as a number: 42 is dumped as "42" and matches that
        // user id.
        const std::string sender = from.is_string() ? from.get<std::string>() : (from.is_number() ? from.dump() : "");
        if (json::textOr(json::member(*it, "type")) == type && sender == userId) {
            // The copy is needed because erase invalidates the iterator, and the return below
            // keeps the loop from using it again. Only the first match is taken; an equal second
            // reward waits for another call.
            runtime::Json reward = *it;
            rewards.erase(it);
            // Gone from the saved list before the credit, so a crash between the two never pays twice.
            store(std::move(rewards), getRequestsTo(), getRequestsFrom());
            apply(reward);
            return;
        }
    }
}

void ServerEmulatorMailData::takeAllRewards() {
    runtime::Json all = getRewards();
    // As in takeReward, the saved list is emptied before the first credit; the copy above still
    // holds what is to be paid.
    store(runtime::Json::array(), getRequestsTo(), getRequestsFrom());
    for (auto& reward : all) apply(reward);
}

void ServerEmulatorMailData::addOneLifeTotemReward(double timestamp) {
    runtime::Json rewards = getRewards();
    // At the cap the record at the front gives way, so the new reward always finds room.
    if (rewards.size() >= MAX_RECORDS) rewards.erase(rewards.begin());
    // The sender "0" is text, so takeReward finds this record when given that user id and this
    // type.
    rewards.push_back({{"from_user", "0"},
                       {"type", "one_life_totem_reward"},
                       {"timestamp", timestamp},
                       {"timeLeft", nullptr},
                       {"is_custom", false}});
    store(std::move(rewards), getRequestsTo(), getRequestsFrom());
}

void ServerEmulatorMailData::clear() {
    store(runtime::Json::array(), runtime::Json::array(), runtime::Json::array());
}

}  // namespace game
