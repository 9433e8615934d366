/*
 * Keeps the state of the free coins in one JSON object under a single save key. Each change copies
 * that object, edits the copy and stores it whole, so an edit that is not stored is lost. The
 * methods that take something test, mark and answer in one call, so repeating the call does not
 * pay twice. For videos, `startVideo` gives an id, `finishVideo` turns it into a purpose once,
 * `videoWatched` adds to that purpose's count and `takeVideo` spends from it. The time is passed
 * in by the caller, in milliseconds.
 */
#include "backend/mobile/emulator/data/ServerEmulatorFreeCoinsData.h"

#include <algorithm>

#include "backend/mobile/emulator/data/JsonFields.h"

namespace game {

using json::member;

namespace {
constexpr int64_t DAY_MS = 24LL * 60 * 60 * 1000;
// Rounds down for negative times too: 86399999 is day 0, 86400000 is day 1 and -1 is day -1. Plain
// division would put -1 in day 0.
int64_t dayOf(int64_t epochMs) { return epochMs >= 0 ? epochMs / DAY_MS : (epochMs - DAY_MS + 1) / DAY_MS; }
// Only integers count; a saved fraction or text gives the fallback.
int64_t numberOr(const runtime::Json& v, int64_t fallback) {
    if (v.is_number_integer() || v.is_number_unsigned()) return v.get<int64_t>();
    return fallback;
}
bool knownPurpose(const std::string& purpose) {
    return purpose == ServerEmulatorFreeCoinsData::FREE_PACK || purpose == ServerEmulatorFreeCoinsData::WIN_BONUS;
}
}  // namespace

// Each field falls back by itself: {"daily": 500} gives 500, 100 and 1800000 ms.
ServerEmulatorFreeCoinsData::Settings ServerEmulatorFreeCoinsData::settingsOf(const runtime::Json& constant) {
    Settings s;
    s.dailyAmount = json::unsignedOr(member(constant, "daily"), s.dailyAmount);
    s.gameAmount = json::unsignedOr(member(constant, "game"), s.gameAmount);
    s.gameWaitMs = json::unsignedOr(member(constant, "game_wait_ms"), s.gameWaitMs);
    return s;
}

ServerEmulatorFreeCoinsData::ServerEmulatorFreeCoinsData(ISaveManager& save)
    : property_("free_coins", save, runtime::Json::object()) {}

// Returns a copy; a saved value that is no object reads as an empty state.
runtime::Json ServerEmulatorFreeCoinsData::state() const {
    return property_.getValue().is_object() ? property_.getValue() : runtime::Json::object();
}

runtime::Json ServerEmulatorFreeCoinsData::loginObject(const Settings& settings, int64_t nowMs) const {
    const runtime::Json s = state();
    // The comparison is not for equality, so a clock set back to an earlier day does not make the
    // bonus available again. INT64_MIN stands for never taken.
    const bool dailyTaken = numberOr(member(s, "daily_day"), INT64_MIN) >= dayOf(nowMs);
    // With the due time at 1800000 and now at 600000 the wait is 1200000; a due time already past
    // gives 0, not a negative wait.
    const int64_t wait = std::max<int64_t>(0, numberOr(member(s, "game_due"), 0) - nowMs);
    return {{"daily", {{"available", !dailyTaken}, {"amount", settings.dailyAmount}}}, {"game", wait}};
}

std::optional<uint32_t> ServerEmulatorFreeCoinsData::takeDaily(const Settings& settings, int64_t nowMs) {
    runtime::Json s = state();
    // The same test as in `loginObject`, so the two agree on whether the day's bonus is available.
    if (numberOr(member(s, "daily_day"), INT64_MIN) >= dayOf(nowMs)) return std::nullopt;
    s["daily_day"] = dayOf(nowMs);
    property_.setValue(std::move(s));
    return settings.dailyAmount;
}

std::optional<uint32_t> ServerEmulatorFreeCoinsData::takeGameBonus(const Settings& settings, int64_t nowMs) {
    runtime::Json s = state();
    if (nowMs < numberOr(member(s, "game_due"), 0)) return std::nullopt;
    // The next wait runs from the moment of taking, not from the old due time: due at 1000000 and
    // taken at 1500000, the next is due at 3300000.
    s["game_due"] = nowMs + int64_t(settings.gameWaitMs);
    property_.setValue(std::move(s));
    return settings.gameAmount;
}

void ServerEmulatorFreeCoinsData::videoWatched(const std::string& purpose) {
    if (!knownPurpose(purpose)) return;
    runtime::Json s = state();
    if (!s["videos"].is_object()) s["videos"] = runtime::Json::object();
    // The count comes from the stored state, which still lacks this video: 49 becomes 50, and 50
    // stays 50.
    s["videos"][purpose] = std::min(MAX_UNSPENT_VIDEOS, unspentVideos(purpose) + 1);
    property_.setValue(std::move(s));
}

uint32_t ServerEmulatorFreeCoinsData::unspentVideos(const std::string& purpose) const {
    // The limit is applied on reading too: a saved count of 80 reads as 50, and `takeVideo` then
    // stores 49.
    return std::min(MAX_UNSPENT_VIDEOS, json::unsignedOr(member(member(state(), "videos"), purpose.c_str()), 0));
}

bool ServerEmulatorFreeCoinsData::takeVideo(const std::string& purpose) {
    const uint32_t left = unspentVideos(purpose);
    if (left == 0) return false;
    runtime::Json s = state();
    s["videos"][purpose] = left - 1;
    property_.setValue(std::move(s));
    return true;
}

bool ServerEmulatorFreeCoinsData::isVideoPurpose(const std::string& purpose) { return knownPurpose(purpose); }

uint64_t ServerEmulatorFreeCoinsData::startVideo(const std::string& purpose) {
    runtime::Json s = state();
    // next_video holds the last id given, so the first id is 1. It is kept apart from the list, so
    // finishing or dropping a video does not free its id for reuse.
    const uint64_t id = uint64_t(std::max<int64_t>(0, numberOr(member(s, "next_video"), 0))) + 1;
    s["next_video"] = id;
    runtime::Json started = member(s, "started").is_array() ? s["started"] : runtime::Json::array();
    // The purpose is stored untested here; `videoWatched` is where an unknown one is ignored. With
    // 20 ids kept, a new one pushes out the oldest, which `finishVideo` then no longer finds.
    started.push_back({{"id", id}, {"purpose", purpose}});
    while (started.size() > MAX_STARTED_VIDEOS) started.erase(started.begin());
    s["started"] = std::move(started);
    property_.setValue(std::move(s));
    return id;
}

std::optional<std::string> ServerEmulatorFreeCoinsData::finishVideo(uint64_t id) {
    runtime::Json s = state();
    runtime::Json started = member(s, "started");
    if (!started.is_array()) return std::nullopt;
    for (std::size_t i = 0; i < started.size(); ++i) {
        const auto& video = started[i];
        if (numberOr(member(video, "id"), -1) != int64_t(id)) continue;
        // Copied before the erase, because `video` refers to an element of the list being changed.
        const std::string purpose = json::textOr(member(video, "purpose"));
        started.erase(started.begin() + std::ptrdiff_t(i));
        s["started"] = std::move(started);
        // The id is gone from the save before the purpose is returned, so a second report finds
        // nothing. The count of watched videos is not raised here.
        property_.setValue(std::move(s));
        return purpose;
    }
    return std::nullopt;
}

void ServerEmulatorFreeCoinsData::setDrawnPrize(runtime::Json prize) {
    runtime::Json s = state();
    s["drawn_prize"] = std::move(prize);
    property_.setValue(std::move(s));
}

std::optional<runtime::Json> ServerEmulatorFreeCoinsData::drawnPrize() const {
    const runtime::Json prize = member(state(), "drawn_prize");
    // A stored prize that is no object counts as none, and `takeDrawnPrize` then leaves it in
    // place.
    if (!prize.is_object()) return std::nullopt;
    return prize;
}

std::optional<runtime::Json> ServerEmulatorFreeCoinsData::takeDrawnPrize() {
    auto prize = drawnPrize();
    if (!prize) return std::nullopt;
    runtime::Json s = state();
    s.erase("drawn_prize");
    property_.setValue(std::move(s));
    return prize;
}

uint64_t ServerEmulatorFreeCoinsData::nextDrawSeed() {
    runtime::Json s = state();
    const uint64_t draws = uint64_t(std::max<int64_t>(0, numberOr(member(s, "draws"), 0)));
    s["draws"] = draws + 1;
    property_.setValue(std::move(s));
    // Seeded with the count before the increase: the first call uses `drawSeed(0)` and stores 1.
    return drawSeed(draws);
}

// There is one record, so a later win replaces an earlier one whose bonus was not taken.
void ServerEmulatorFreeCoinsData::roundWon(const LevelId& levelId, uint32_t coins) {
    runtime::Json s = state();
    s["won_round"] = {{"island", levelId.island()}, {"level", levelId.level()}, {"coins", coins}};
    property_.setValue(std::move(s));
}

std::optional<uint32_t> ServerEmulatorFreeCoinsData::takeWonRound(const LevelId& levelId) {
    runtime::Json s = state();
    const runtime::Json won = member(s, "won_round");
    if (!won.is_object()) return std::nullopt;
    // A request for another level answers none and leaves the record for the right one.
    if (json::unsignedOf(member(won, "island")) != levelId.island() ||
        json::unsignedOf(member(won, "level")) != levelId.level())
        return std::nullopt;
    s.erase("won_round");
    property_.setValue(std::move(s));
    // `won` is a copy, so it outlives the erase. An unreadable amount gives 0, which still spends
    // the record, unlike none.
    return json::unsignedOr(member(won, "coins"), 0);
}

// The counters go as well, so video ids start again at 1 and draws at `drawSeed(0)`.
void ServerEmulatorFreeCoinsData::clear() { property_.setValue(runtime::Json::object()); }

}  // namespace game
