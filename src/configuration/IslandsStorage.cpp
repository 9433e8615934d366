/*
 * Builds the map's catalogue of islands, expert packs and level previews from server data, answers
 * lookups and level-order questions on it, and lets previews fetch friends' scores.
 * IslandsStorage's static methods share one catalogue; init reads the islands count and the game
 * type while building, so both have to be set before it. A preview's requestTop waits for the
 * friends' progress if needed and then sends one request to the shared top source. onTopReceived
 * stores, sorts and delivers the answer, while updateUserScore changes the stored list without
 * delivering it.
 */
#include "configuration/IslandsStorage.h"

#include <cmath>

#include <algorithm>

#include "core/notifications/NotificationCenter.h"
#include "configuration/Constants.h"
#include "configuration/GameType.h"
#include "core/utils/ServerNumbers.h"
#include "model/EngineLog.h"

namespace game {

namespace {

// Ids, prices and scores that are missing or not numbers become 0, so 0 can mean that the payload
// gave nothing usable.
uint32_t unsignedOf(const runtime::Json& v) {
    if (!v.is_number()) return 0;
    return uint32_t(serverCount(v, 4294967295u, "islands").value_or(0));
}

// topSource is a plain pointer that the catalogue does not own. The caller has to keep the source
// alive, or set another one or nullptr before destroying it.
struct Catalogue {
    std::vector<IslandPtr> islands;
    std::vector<IslandPtr> experts;
    bool expertsInited = false;
    ILevelTopSource* topSource = nullptr;
};


Catalogue& catalogue() {
    static Catalogue c;
    return c;
}

}  // namespace

// A level that is not an object leaves the members at their defaults, with id 0. In the lives game
// the payload's price is ignored and each level costs one life. Booster entries that are not
// strings are skipped.
LevelPreviewData::LevelPreviewData(const runtime::Json& level, uint32_t islandId, bool expert, bool coinsGame)
    : islandId_(islandId), expert_(expert) {
    if (!level.is_object()) return;
    id_ = unsignedOf(level.value("id", runtime::Json()));
    price_ = coinsGame ? Price(unsignedOf(level.value("price", runtime::Json())), Currency::COINS) : Price(1, Currency::LIVES);
    if (auto b = level.find("boosters"); b != level.end() && b->is_array())
        for (const auto& id : *b)
            if (id.is_string()) boosters_.push_back(id.get<std::string>());
    const auto hard = level.value("is_hard", runtime::Json());
    hard_ = hard.is_boolean() ? hard.get<bool>() : hard.is_number() && hard.get<double>() != 0;
}

LevelPreviewData::~LevelPreviewData() {
    // Only a preview still waiting for the friends' progress is registered, so only then is there
    // something to remove.
    if (waitingForFriends_) NotificationCenter::removeObserverForAllNotifications(this);
}

// The centre finds the method by name, so the text here has to match the one given to addObserver
// and removeObserver.
NotificationHandler LevelPreviewData::notificationHandler(std::string_view method) {
    static const NotificationHandlers<LevelPreviewData> handlers{{"onFriendsProgressFetched", &LevelPreviewData::onFriendsProgressFetched}};
    return handlers.bind(*this, method);
}

// Ids start at 1, which leaves 0 free to mean that nothing was added. Callbacks stay registered
// after a delivery, so an owner that goes away has to remove its own by id.
LevelPreviewData::CallbackId LevelPreviewData::addTopReceivedCallback(TopCallback callback) {
    if (!callback) return 0;
    callbacks_.push_back({nextCallbackId_, std::move(callback)});
    return nextCallbackId_++;
}

void LevelPreviewData::removeTopReceivedCallback(CallbackId id) {
    callbacks_.erase(std::remove_if(callbacks_.begin(), callbacks_.end(), [&](const auto& c) { return c.first == id; }),
                     callbacks_.end());
}

// The callback is registered on every path, and the state decides what else happens: without a
// source nothing is sent, before the friends' progress is there the preview waits, and after that
// the first call sends the request. Once the top is fetched, deliver answers from the stored list
// and calls all registered callbacks, not just the new one.
void LevelPreviewData::requestTop(TopCallback callback) {
    ILevelTopSource* source = IslandsStorage::topSource();
    if (!source) {
        addTopReceivedCallback(std::move(callback));
        return;
    }
    if (!source->isFriendsProgressFetched()) {
        // Without this flag, several calls during the wait would each register the preview again.
        if (!waitingForFriends_) {
            waitingForFriends_ = true;
            NotificationCenter::addObserver(PlayerNotifications::FRIENDS_PROGRESS_FETCHED, *this, "onFriendsProgressFetched");
        }
        addTopReceivedCallback(std::move(callback));
    } else if (!topFetched_) {
        addTopReceivedCallback(std::move(callback));
        if (!topRequested_) {
            // Raised before the request goes out, so further calls made before the answer only add
            // their callbacks.
            topRequested_ = true;
            // The answer may arrive after the preview is destroyed. The lambda holds a bare this,
            // so it checks the weak token before touching the object.
            std::weak_ptr<const void> alive = lifeToken();
            source->requestLevelTop(levelId(), [this, alive](const runtime::Json& list) {
                if (!alive.expired()) onTopReceived(list);
            });
        }
    } else {
        addTopReceivedCallback(std::move(callback));
        deliver();
    }
}

void LevelPreviewData::onFriendsProgressFetched() {
    NotificationCenter::removeObserver(PlayerNotifications::FRIENDS_PROGRESS_FETCHED, *this, "onFriendsProgressFetched");
    // Cleared before requestTop, so that a source still not ready makes the preview register
    // again. The call passes no callback, because those of the waiting callers are already stored.
    waitingForFriends_ = false;
    requestTop();
}

// An answer that is not an array gives an empty top, which still counts as fetched and is
// delivered.
void LevelPreviewData::onTopReceived(const runtime::Json& list) {
    const std::string me = IslandsStorage::topSource() ? IslandsStorage::topSource()->playerSocialId() : std::string();
    std::vector<TopFriendsSlotData> top;
    if (list.is_array()) {
        for (const auto& entry : list) {
            if (!entry.is_object()) continue;
            TopFriendsSlotData slot;
            const auto id = entry.value("socialId", runtime::Json());
            // A numeric id is turned into its text, so 42 becomes "42" and can match the player's
            // id, which is a string.
            slot.socialId = id.is_string() ? id.get<std::string>() : id.is_null() ? std::string() : id.dump();
            slot.score = unsignedOf(entry.value("score", runtime::Json()));
            // With an unknown player id no slot is marked; otherwise entries without an id would
            // count as the player's.
            slot.isUser = !me.empty() && slot.socialId == me;
            top.push_back(slot);
        }
    }
    top_ = std::move(top);
    sortTop();
    topFetched_ = true;
    deliver();
}

// Needs top_ to be set. The highest score comes first, and equal scores keep their earlier order.
void LevelPreviewData::sortTop() {
    std::stable_sort(top_->begin(), top_->end(), [](const auto& a, const auto& b) { return a.score > b.score; });
}

void LevelPreviewData::deliver() {
    // Both lists are copied because a callback may add or remove callbacks or change the top. One
    // removed during the loop is still called this time, and one added waits for the next
    // delivery.
    const auto callbacks = callbacks_;
    const std::vector<TopFriendsSlotData> top = top_.value_or(std::vector<TopFriendsSlotData>{});
    for (const auto& [id, callback] : callbacks) callback(top);
}

// The score is only ever raised: a slot at 300 stays there for a total of 250 and moves up for
// 400. A list started here does not count as fetched, so requestTop still asks the source.
void LevelPreviewData::updateUserScore(uint32_t total) {
    const std::string me = IslandsStorage::topSource() ? IslandsStorage::topSource()->playerSocialId() : std::string();
    if (!top_) top_.emplace();
    for (auto& slot : *top_) {
        if (!slot.isUser) continue;
        if (total > slot.score) {
            slot.score = total;
            sortTop();
        }
        return;
    }
    top_->push_back({me, total, true});
    sortTop();
}

// Each entry of the levels array makes a preview, even one that is not an object, so the level
// count follows the array's length.
Island::Island(const runtime::Json& island, bool expert, bool coinsGame) : expert_(expert) {
    if (!island.is_object()) return;
    id_ = unsignedOf(island.value("id", runtime::Json()));
    if (auto levels = island.find("levels"); levels != island.end() && levels->is_array())
        for (const auto& level : *levels) levels_.push_back(std::make_shared<LevelPreviewData>(level, id_, expert, coinsGame));
}

LevelPreviewPtr Island::getLevelPreview(uint32_t id) const {
    for (const auto& l : levels_)
        if (l->id() == id) return l;
    return nullptr;
}

// Goes by the highest id, not by position: ids 3, 1, 2 give level 3. An island without levels
// gives nullptr.
LevelPreviewPtr Island::getLastLevel() const {
    LevelPreviewPtr last;
    for (const auto& l : levels_)
        if (!last || l->id() > last->id()) last = l;
    return last;
}

// Rebuilds the normal islands and leaves the expert packs alone. The constant sets the number:
// with a count of 3 and 5 islands given, the last two are dropped. Island pointers handed out
// earlier stay alive but no longer belong to the catalogue.
void IslandsStorage::init(const runtime::Json& islands) {
    auto& c = catalogue();
    c.islands.clear();
    const uint32_t count = Constants::ISLANDS_COUNT();
    const size_t given = islands.is_array() ? islands.size() : 0;
    for (uint32_t i = 0; i < count; ++i) {
        if (i < given) {
            c.islands.push_back(std::make_shared<Island>(islands[i], false, GameType::isCoinsGame()));
        } else {
            // The map needs every island: a short list gets empty islands numbered on.
            EngineLog::warn("islands: the payload holds " + std::to_string(given) + " islands of " + std::to_string(count) +
                            ", island " + std::to_string(i + 1) + " is empty");
            c.islands.push_back(std::make_shared<Island>(i + 1, false, std::vector<LevelPreviewPtr>{}));
        }
    }
}

void IslandsStorage::initExperts(const runtime::Json& packs) {
    auto& c = catalogue();
    c.experts.clear();
    if (packs.is_array())
        for (const auto& pack : packs) c.experts.push_back(std::make_shared<Island>(pack, true, GameType::isCoinsGame()));
    // Set even when packs is not an array, so true means that the call was made, not that packs
    // exist.
    c.expertsInited = true;
}

// This also forgets the top source, which has to be set again afterwards.
void IslandsStorage::reset() { catalogue() = Catalogue{}; }
void IslandsStorage::setTopSource(ILevelTopSource* source) { catalogue().topSource = source; }
ILevelTopSource* IslandsStorage::topSource() { return catalogue().topSource; }
bool IslandsStorage::isExpertLevelsInited() { return catalogue().expertsInited; }
const std::vector<IslandPtr>& IslandsStorage::ISLANDS() { return catalogue().islands; }
const std::vector<IslandPtr>& IslandsStorage::EXPERTS() { return catalogue().experts; }

IslandPtr IslandsStorage::getIsland(uint32_t id, bool expert) {
    for (const auto& island : expert ? catalogue().experts : catalogue().islands)
        if (island->id() == id) return island;
    return nullptr;
}

IslandPtr IslandsStorage::getLastIsland(bool expert) {
    IslandPtr last;
    for (const auto& island : expert ? catalogue().experts : catalogue().islands)
        if (!last || island->id() > last->id()) last = island;
    return last;
}

LevelPreviewPtr IslandsStorage::getLevelPreview(const LevelId& levelId) {
    auto island = getIsland(levelId.island(), levelId.expert());
    return island ? island->getLevelPreview(levelId.level()) : nullptr;
}

uint32_t IslandsStorage::getLevelOrdinal(uint32_t island, uint32_t level, bool expert) {
    // Counts a fixed 18 levels per island, whatever the catalogue holds: island 2, level 5 gives
    // 18 + 5 = 23. Island 0 counts like island 1.
    if (!expert) return (island == 0 ? 0 : island - 1) * LEVELS_PER_ISLAND + level;
    uint32_t sum = 0;
    for (const auto& pack : catalogue().experts) {
        // Stopping at the first id not below the asked one relies on packs listed by rising id.
        // With packs 1 and 2 holding 10 and 12 levels, level 4 of pack 3 gives 26.
        if (pack->id() >= island) break;
        sum += pack->getLevelsAmount();
    }
    return sum + level;
}

// After the last level of an island comes level 1 of the next number, so level 18 of 18 on island
// 1 leads to island 2, level 1. At the end of the last island the same id comes back, which tells
// the caller that nothing follows. The result is not looked up in the catalogue.
LevelId IslandsStorage::nextLevelTo(const LevelId& levelId) {
    auto island = getIsland(levelId.island(), levelId.expert());
    // An island the catalogue does not know: the next level on the same island.
    if (!island) return LevelId(levelId.island(), levelId.level() + 1, levelId.expert());
    auto last = island->getLastLevel();
    if (last && levelId.level() >= last->id()) {
        auto lastIsland = getLastIsland(levelId.expert());
        if (lastIsland && lastIsland->id() == island->id()) return levelId;
        return LevelId(levelId.island() + 1, 1, levelId.expert());
    }
    return LevelId(levelId.island(), levelId.level() + 1, levelId.expert());
}

// Only the island with the highest id is asked. If it is empty there is no answer, even when
// earlier islands have levels.
std::optional<LevelId> IslandsStorage::lastLevelId(bool expert) {
    auto island = getLastIsland(expert);
    if (!island) return std::nullopt;
    auto last = island->getLastLevel();
    if (!last) return std::nullopt;
    return LevelId(island->id(), last->id(), expert);
}

}  // namespace game
