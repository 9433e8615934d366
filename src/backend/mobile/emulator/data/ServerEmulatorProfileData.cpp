/*
 * Keeps the player's profile as separately saved properties, with the lives in an object of their
 * own. parse() takes over a whole server profile, while the add, remove and spend methods change
 * single parts. toObject() builds the form for answers, and getChanges() compares that form with
 * the one it stored last time to report only what differs. The getters check the stored type again
 * and fall back to a default when it does not fit.
 */
#include "backend/mobile/emulator/data/ServerEmulatorProfileData.h"

#include <algorithm>
#include <map>

#include "backend/mobile/emulator/data/JsonFields.h"
#include "backend/mobile/emulator/data/ServerEmulatorData.h"
#include "configuration/Constants.h"

namespace game {

namespace {
// A missing value equals only a missing or null one.
bool looselyEqual(const runtime::Json& a, const runtime::Json& b) {
    if (a.is_null() || b.is_null()) return a.is_null() && b.is_null();
    if (a.is_number() && b.is_number()) return a.get<double>() == b.get<double>();
    return a == b;
}
}  // namespace

ServerEmulatorProfileData::ServerEmulatorProfileData(ISaveManager& save, ServerEmulatorData& data)
    : addCardsFree_("isAddCardsFree", save, true),
      coins_("coins", save, 0),
      wildCards_("wildCards", save, 0),
      boosters_("boosters", save),
      userId_("userId", save, nullptr),
      lastSavedProfile_("lastSavedProfile", save, runtime::Json::object()),
      serverName_("serverName", save, nullptr),
      lives_(save, data.constants()) {}

int64_t ServerEmulatorProfileData::coins() const {
    const auto& v = coins_.getValue();
    // A stored -5 reads as 0, as does anything that is not a number.
    return v.is_number() ? std::clamp<int64_t>(int64_t(v.get<double>()), 0, MAX_COINS) : 0;
}
uint32_t ServerEmulatorProfileData::wildCards() const { return json::unsignedOr(wildCards_.getValue(), 0); }
bool ServerEmulatorProfileData::isAddCardsFree() const {
    const auto& v = addCardsFree_.getValue();
    return v.is_boolean() ? v.get<bool>() : true;
}
std::optional<std::string> ServerEmulatorProfileData::userId() const {
    const auto& v = userId_.getValue();
    if (v.is_string()) return v.get<std::string>();
    // An integer id such as 42 is given out as the text "42", so callers see one type whichever
    // way the id was stored.
    if (v.is_number_integer()) return v.dump();
    return std::nullopt;
}
std::optional<std::string> ServerEmulatorProfileData::serverName() const {
    const auto& v = serverName_.getValue();
    return v.is_string() ? std::optional<std::string>(v.get<std::string>()) : std::nullopt;
}

// Not const: building the lives form first applies the refill by time, which can change the saved
// lives.
runtime::Json ServerEmulatorProfileData::toObject() {
    runtime::Json boosters = boosters_.getValue().is_array() ? boosters_.getValue() : runtime::Json::array();
    runtime::Json user = userId() ? runtime::Json(*userId()) : runtime::Json();
    return {{"coins", coins()},
            {"lives", lives_.toObject()},
            {"wildCards", wildCards()},
            {"boosters", std::move(boosters)},
            {"userId", std::move(user)}};
}

runtime::Json ServerEmulatorProfileData::getChanges() {
    runtime::Json snapshot = lastSavedProfile_.getValue().is_object() ? lastSavedProfile_.getValue() : runtime::Json::object();
    runtime::Json current = toObject();
    // "lives" is present even when nothing changed, so a second call straight after the first
    // usually yields just an empty "lives".
    runtime::Json diff{{"lives", runtime::Json::object()}};
    for (const char* key : {"coins", "wildCards"})
        if (!looselyEqual(current[key], json::member(snapshot, key))) diff[key] = current[key];
    const runtime::Json oldLives = snapshot.contains("lives") && snapshot["lives"].is_object() ? snapshot["lives"] : runtime::Json::object();
    // "nextTime" is not compared: it is the time left and shrinks between calls, while
    // "nextLifeTS" is the fixed moment. A key gone from the current form, such as "nextLifeTS" at
    // full lives, is reported as null.
    for (const char* key : {"count", "refillFree", "infiniteTimeLeft", "nextLifeTS"})
        if (!looselyEqual(json::member(current["lives"], key), json::member(oldLives, key)))
            diff["lives"][key] = json::member(current["lives"], key);
    // The fallback is an object while the current form is an array, so with no snapshot the
    // boosters are reported even if there are none.
    const runtime::Json oldBoosters = snapshot.contains("boosters") ? snapshot["boosters"] : runtime::Json::object();
    // The comparison is by text, so a new order alone counts as a change. The ids a, b, a go out
    // as {"a": 2, "b": 1}: full counts, not differences.
    if (current["boosters"].dump() != oldBoosters.dump()) {
        std::map<std::string, int> counts;
        for (const auto& id : current["boosters"])
            if (id.is_string()) ++counts[id.get<std::string>()];
        runtime::Json b = runtime::Json::object();
        for (const auto& [id, n] : counts) b[id] = n;
        diff["boosters"] = std::move(b);
    }
    // Reading the changes uses them up: a diff the caller loses is not produced again.
    lastSavedProfile_.setValue(current);
    return diff;
}

runtime::Json ServerEmulatorProfileData::spendLife() {
    runtime::Json lives = lives_.spendLife();
    if (lives.is_null()) return nullptr;
    return {{"lives", std::move(lives)}};
}

void ServerEmulatorProfileData::parse(const runtime::Json& data) {
    if (!data.is_object()) return;
    // A profile that does not say keeps the flag (true after a rebuild).
    if (const auto free = json::member(data, "freeAdditionalCardsAvailable"); !free.is_null())
        addCardsFree_.setValue(json::isTrue(free));
    // From here an absent field resets its value: coins and wild cards to 0, boosters to an empty
    // list, the user id and server name to null. Lives are the exception, as their parse() ignores
    // anything but an object.
    coins_.setValue(std::clamp<int64_t>(json::signedOr(json::member(data, "coins"), 0), 0, MAX_COINS));
    lives_.parse(json::member(data, "lives"));
    wildCards_.setValue(json::unsignedOr(json::member(data, "wildCards"), 0));
    runtime::Json boosters = runtime::Json::array();
    if (const auto b = json::member(data, "boosters"); b.is_array())
        for (const auto& id : b)
            if (id.is_string()) boosters.push_back(id);
    boosters_.setValue(std::move(boosters));
    const auto user = json::member(data, "userId");
    userId_.setValue(user.is_string() || user.is_number_integer() ? user : runtime::Json());
    const auto server = json::member(data, "server");
    serverName_.setValue(server.is_string() ? server : runtime::Json());
}

void ServerEmulatorProfileData::addBooster(const std::string& id) { boosters_.addItem(id); }
void ServerEmulatorProfileData::removeBooster(const std::string& id) { boosters_.removeItem(id); }

void ServerEmulatorProfileData::addCoins(int64_t value) {
    coins_.setValue(std::clamp<int64_t>(coins() + value, 0, MAX_COINS));
}

void ServerEmulatorProfileData::resetCoins() { coins_.setValue(int64_t(Constants::DEFAULT_COINS_COUNT)); }

void ServerEmulatorProfileData::addWildCards(int64_t value) {
    // Refused rather than clamped, unlike coins: taking 3 cards from 2 changes nothing. Only the
    // upper end is cut to the maximum.
    const int64_t next = int64_t(wildCards()) + value;
    if (next >= 0) wildCards_.setValue(std::min<int64_t>(next, MAX_COINS));
}

void ServerEmulatorProfileData::clear() {
    addCardsFree_.setValue(true);
    // A cleared profile gets the default coin count, not the 0 given in the constructor. The
    // snapshot is emptied below, so the next getChanges() compares against nothing.
    resetCoins();
    lives_.reset();
    wildCards_.setValue(0);
    boosters_.setValue(runtime::Json::array());
    userId_.setValue(nullptr);
    lastSavedProfile_.setValue(runtime::Json::object());
}

}  // namespace game
