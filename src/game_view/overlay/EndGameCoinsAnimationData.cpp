/*
 * Carries a finished round's result to the victory sequence and forwards star meter calls to
 * functions lent from outside. The result is read leniently from JSON, with numbers clamped, so a
 * damaged field becomes a harmless value instead of stopping the sequence. Each star meter call
 * checks its own function first, and a missing one costs only a warning and a default answer.
 */
#include "game_view/overlay/EndGameCoinsAnimationData.h"

#include <algorithm>

#include "core/logger/Log.h"
#include "display/DisplayObjectContainer.h"

namespace game {

namespace {

void unset(const char* operation) {
    Log::w("EndGameCoinsAnimationData", std::string(operation) + " called without the star meter's operations");
}

// Reads a whole number into 0..limit; a missing key, a fraction or text gives 0. With limit 7, the
// value 9 becomes 7 and -1 becomes 0. The comparison is made in 64 bits, before the narrowing cast
// could wrap.
uint32_t unsignedOf(const runtime::Json& data, const char* key, uint32_t limit) {
    if (!data.is_object() || !data.contains(key) || !data[key].is_number_integer()) return 0;
    const int64_t v = data[key].get<int64_t>();
    return v < 0 ? 0u : v > int64_t(limit) ? limit : uint32_t(v);
}

}  // namespace

std::shared_ptr<EndGameCoinsAnimationData> EndGameCoinsAnimationData::fromCommandData(const runtime::Json& data) {
    auto record = std::make_shared<EndGameCoinsAnimationData>();
    record->setPrevStars(LevelStars::createFromMask(unsignedOf(data, "previousStars", 7)));
    GameFinishInfo info;
    info.won = data.is_object() && data.value("won", false);
    info.levelStars = LevelStars::createFromMask(unsignedOf(data, "levelStars", 7));
    info.totalScore = unsignedOf(data, "totalScore", 0x7FFFFFFF);
    // A reward is small: each part is kept below a million coins.
    constexpr uint32_t kMaxCoins = 999999;
    if (data.is_object() && data.contains("starCoins") && data["starCoins"].is_array())
        for (const auto& c : data["starCoins"]) {
            // The list ends up with exactly three entries: extras are dropped here and gaps are
            // filled with zeros below. A bad entry keeps its slot as 0, so later stars keep their
            // index: [10, "x", 30] gives 10, 0, 30.
            if (info.starCoins.size() == 3) break;
            info.starCoins.push_back(c.is_number_integer() ? uint32_t(std::clamp<int64_t>(c.get<int64_t>(), 0, kMaxCoins)) : 0u);
        }
    while (info.starCoins.size() < 3) info.starCoins.push_back(0);
    info.scoreBonusCoins = unsignedOf(data, "scoreBonusCoins", kMaxCoins);
    // The cast to a signed number cannot overflow, as the limit is far below the int32 maximum.
    info.extraBonusCoins = int32_t(unsignedOf(data, "extraBonusCoins", kMaxCoins));
    record->setGameFinishInfo(info);
    return record;
}

// Replaces all six functions at once, so an empty argument clears the earlier one. The clearance
// function is not among them and stays as setClearanceMethod left it.
void EndGameCoinsAnimationData::setStarMeterMethods(MoveTo moveTo, MoveBack moveBack, ActivateStar activateStar,
                                                    GetStarPivot getStarPivot, GetScoresPivot getScoresPivot,
                                                    ScoreBlink scoreBlink) {
    moveTo_ = std::move(moveTo);
    moveBack_ = std::move(moveBack);
    activateStar_ = std::move(activateStar);
    getStarPivot_ = std::move(getStarPivot);
    getScoresPivot_ = std::move(getScoresPivot);
    scoreBlink_ = std::move(scoreBlink);
}

ViewComponentData EndGameCoinsAnimationData::moveStarMeterTo(display::DisplayObjectContainer& container) {
    if (!moveTo_) {
        unset("moveStarMeterTo");
        return ViewComponentData::createFromPoint(display::Point(), container);
    }
    return moveTo_(container);
}

void EndGameCoinsAnimationData::moveStarMeterBack() {
    if (moveBack_)
        moveBack_();
    else
        unset("moveStarMeterBack");
}

void EndGameCoinsAnimationData::activateStar(int32_t index) {
    if (activateStar_)
        activateStar_(index);
    else
        unset("activateStar");
}

display::Point EndGameCoinsAnimationData::getStarPivot(int32_t index) {
    if (getStarPivot_) return getStarPivot_(index);
    unset("getStarPivot");
    return {};
}

display::Point EndGameCoinsAnimationData::getScoresPivot() {
    if (getScoresPivot_) return getScoresPivot_();
    unset("getScoresPivot");
    return {};
}

void EndGameCoinsAnimationData::keepStarMeterClearOf(Obstacle obstacle) {
    if (keepClear_)
        keepClear_(std::move(obstacle));
    else
        unset("keepStarMeterClearOf");
}

void EndGameCoinsAnimationData::scoreBlink() {
    if (scoreBlink_)
        scoreBlink_();
    else
        unset("scoreBlink");
}

// Dropping the functions also releases whatever they captured, so the record no longer keeps the
// lender's objects alive. A holder may still call it afterwards: the star meter operations take
// their warning branch, and the stars and result read as empty.
void EndGameCoinsAnimationData::destroy() {
    moveTo_ = nullptr;
    moveBack_ = nullptr;
    activateStar_ = nullptr;
    getStarPivot_ = nullptr;
    getScoresPivot_ = nullptr;
    scoreBlink_ = nullptr;
    keepClear_ = nullptr;
    prevStars_.reset();
    gameFinishInfo_.reset();
}

}  // namespace game
