#include "game_view/overlay/EndGameCoinsAnimationData.h"

#include "common/logger/Log.h"
#include "display/DisplayObjectContainer.h"

namespace game {

namespace {

void unset(const char* operation) {
    Log::w("EndGameCoinsAnimationData", std::string(operation) + " called without the star meter's operations");
}

}  // namespace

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

void EndGameCoinsAnimationData::scoreBlink() {
    if (scoreBlink_)
        scoreBlink_();
    else
        unset("scoreBlink");
}

void EndGameCoinsAnimationData::destroy() {
    moveTo_ = nullptr;
    moveBack_ = nullptr;
    activateStar_ = nullptr;
    getStarPivot_ = nullptr;
    getScoresPivot_ = nullptr;
    scoreBlink_ = nullptr;
    prevStars_.reset();
    gameFinishInfo_.reset();
}

}  // namespace game
