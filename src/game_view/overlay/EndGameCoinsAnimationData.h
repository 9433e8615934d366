#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "display/Point.h"
#include "display/Rectangle.h"
#include "game_management/game/model/RoundComponents.h"
#include "game_view/field/ViewComponentData.h"
#include "model/LevelStars.h"
#include "runtime/Json.h"

namespace display {
class DisplayObjectContainer;
}

namespace game {

// What the victory sequence needs of the round it ends: the level's stars
// before the round, the round's result, and the HUD's star meter, lent for
// the length of the sequence.
class IEndGameCoinsAnimationData {
public:
    virtual ~IEndGameCoinsAnimationData() = default;
    // Moves the star meter into `container`, keeping its place on screen, and
    // answers a stage snapshot of it after the move.
    virtual ViewComponentData moveStarMeterTo(display::DisplayObjectContainer& container) = 0;
    virtual void moveStarMeterBack() = 0;
    // What the lent star meter must stay clear of (a stage rectangle, asked
    // anew whenever the meter is laid out; none: nothing), until it goes back.
    using Obstacle = std::function<std::optional<display::Rectangle>()>;
    virtual void keepStarMeterClearOf(Obstacle obstacle) = 0;
    virtual void activateStar(int32_t index) = 0;
    virtual display::Point getStarPivot(int32_t index) = 0;
    virtual display::Point getScoresPivot() = 0;
    // Empty after destroy.
    virtual std::optional<LevelStars> prevStars() const = 0;
    virtual std::optional<GameFinishInfo> gameFinishInfo() const = 0;
    virtual void scoreBlink() = 0;
    virtual void destroy() = 0;
};

// The record carried on the round's bus: the stars and the result are filled
// by the command that makes it, the star meter's operations by the HUD. It
// owns nothing; destroy forgets everything. An operation whose function is
// not set (before the HUD fills it, or after destroy) does nothing and
// answers a default (the container's origin, the point (0, 0)) with a warning.
class EndGameCoinsAnimationData : public IEndGameCoinsAnimationData {
public:
    using MoveTo = std::function<ViewComponentData(display::DisplayObjectContainer&)>;
    using MoveBack = std::function<void()>;
    using ActivateStar = std::function<void(int32_t)>;
    using GetStarPivot = std::function<display::Point(int32_t)>;
    using GetScoresPivot = std::function<display::Point()>;
    using ScoreBlink = std::function<void()>;

    // A record with the stars and the result the round's prepare command sends
    // ({previousStars, won, levelStars, totalScore, starCoins, scoreBonusCoins,
    // extraBonusCoins}); fields out of range or missing count as none.
    static std::shared_ptr<EndGameCoinsAnimationData> fromCommandData(const runtime::Json& data);

    void setStarMeterMethods(MoveTo moveTo, MoveBack moveBack, ActivateStar activateStar, GetStarPivot getStarPivot,
                             GetScoresPivot getScoresPivot, ScoreBlink scoreBlink);
    void setClearanceMethod(std::function<void(Obstacle)> keepClear) { keepClear_ = std::move(keepClear); }
    void setPrevStars(const LevelStars& stars) { prevStars_ = stars; }
    void setGameFinishInfo(const GameFinishInfo& info) { gameFinishInfo_ = info; }

    ViewComponentData moveStarMeterTo(display::DisplayObjectContainer& container) override;
    void moveStarMeterBack() override;
    void keepStarMeterClearOf(Obstacle obstacle) override;
    void activateStar(int32_t index) override;
    display::Point getStarPivot(int32_t index) override;
    display::Point getScoresPivot() override;
    std::optional<LevelStars> prevStars() const override { return prevStars_; }
    std::optional<GameFinishInfo> gameFinishInfo() const override { return gameFinishInfo_; }
    void scoreBlink() override;
    void destroy() override;

private:
    MoveTo moveTo_;
    MoveBack moveBack_;
    ActivateStar activateStar_;
    GetStarPivot getStarPivot_;
    GetScoresPivot getScoresPivot_;
    ScoreBlink scoreBlink_;
    std::function<void(Obstacle)> keepClear_;
    std::optional<LevelStars> prevStars_;
    std::optional<GameFinishInfo> gameFinishInfo_;
};

}  // namespace game
