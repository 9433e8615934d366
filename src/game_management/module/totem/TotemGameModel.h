#pragma once

#include <cstddef>
#include <memory>
#include <optional>

#include "backend/message/BackendResponse.h"
#include "core/destroyer/Destroyer.h"
#include "core/destroyer/IDestroyable.h"
#include "game_management/game/events/IRoundBus.h"
#include "game_management/module/totem/TotemGameData.h"
#include "mvc/Injector.h"

namespace game::totem {

// The cursor over the deal: hands out the server's cards in order, one per
// click, never going back within a round.
class TotemGameFieldModel : public IDestroyable {
public:
    void prepare(std::shared_ptr<TotemGameData> data) { totemGameData_ = std::move(data); }
    // The next card of the deal; none (with a warning) once the deal is used up.
    std::optional<CardData> getNextCard();
    void onStart() {}
    const std::shared_ptr<TotemGameData>& totemGameData() const { return totemGameData_; }
    std::size_t cardCounter() const { return counter_; }
    void destroy() override { totemGameData_.reset(); }

private:
    std::shared_ptr<TotemGameData> totemGameData_;
    std::size_t counter_ = 0;
};

// The state of one totem round: the deal, the next card on each click, the
// reward won on the prize wheel, and the round's phases on the bus. The card
// the player sees is always the next one the server dealt; the slot touched
// only says where it shows.
class TotemGameModel : public BaseActor, public IDestroyable {
public:
    TotemGameModel();
    void inject(mvc::Injector& injector);

    void prepareGame(std::shared_ptr<TotemGameData> data);
    void start();
    void openCard(int32_t cardId);
    // The answer of every card report: a missing or failed one ends the round.
    void onResultUseCard(const BackendResponse* response);
    void gameEnded();

    const std::optional<RewardData>& wonReward() const { return wonReward_; }
    void setWonReward(std::optional<RewardData> reward) { wonReward_ = std::move(reward); }
    const std::shared_ptr<TotemGameData>& totemGameData() const { return totemGameData_; }
    LevelId levelId() const { return totemGameData_ ? totemGameData_->levelId : LevelId(); }
    const TotemGameFieldModel& field() const { return *field_; }

    void destroy() override;

private:
    Destroyer destroyer_;
    std::shared_ptr<TotemGameFieldModel> field_;
    std::shared_ptr<TotemGameData> totemGameData_;
    std::optional<RewardData> wonReward_;
};

}  // namespace game::totem
