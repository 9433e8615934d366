#pragma once

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "core/destroyer/IDestroyable.h"
#include "core/notifications/NotificationObserver.h"
#include "game_management/game/core/bonuses/GameBonus.h"
#include "game_management/game/events/RoundEvents.h"
#include "game_management/game/model/RoundComponents.h"
#include "model/LevelId.h"
#include "game_management/module/outside/GameDialog.h"
#include "model/IBuyable.h"

namespace game {

struct GameModuleServices;
class IGameEndCharacter;

// The dialogs at the end of a round: the offer to play on when no turns are
// left, and the end itself (a won level is recorded at once; a lost one offers
// the start-level dialog again). Keeps the end-of-round character in step with
// the dialogs above it.
class GameEndController : public NotificationObserver, public IDestroyable {
public:
    // (finish information, retry, next, share)
    using EndHandler = std::function<void(const GameFinishInfo&, bool retry, bool next, bool share)>;
    // The bonus cards bought with the play-on offer (none: cards only).
    using BuyHandler = std::function<void(const PlayOnBonusesPtr& chosenBonuses)>;
    using ExitHandler = std::function<void()>;

    GameEndController(const LevelId& levelId, const GameModuleServices& services);
    ~GameEndController() override;

    void showNoTurns(int32_t cardsLeft, std::optional<Price> moreCardPrice,
                     std::optional<std::vector<GameBonusPtr>> moreCardBonuses, BuyHandler buyHandler,
                     ExitHandler exitHandler);
    void playOn();
    // Throws std::logic_error "Game end dialog is shown twice" while the result dialog is open.
    void showGameEnd(const GameFinishInfo& info, EndHandler endHandler);
    void destroy() override;

    NotificationHandler notificationHandler(std::string_view method) override;

    const GameDialogPtr& noTurnsDialog() const { return noTurnsDialog_; }
    const GameDialogPtr& resultDialog() const { return resultDialog_; }
    int32_t dialogsAbove() const { return dialogsAbove_; }
    const std::shared_ptr<IGameEndCharacter>& character() const { return character_; }

private:
    void onDialogShown(const DialogShownData& shown);
    void onDialogsHiding();
    void onNoTurnsPlayOn(const std::any& data);
    void onNoTurnsEnd();
    void confirm(bool retry, bool next, bool share);
    void ensureCharacter();
    void hideCharacter(std::function<void()> onHidden);
    bool isEndDialog(const GameDialogPtr& dialog) const;

    LevelId levelId_;
    const GameModuleServices& services_;
    GameDialogPtr noTurnsDialog_, resultDialog_;
    std::optional<GameFinishInfo> finishInfo_;
    EndHandler endHandler_;
    std::shared_ptr<IGameEndCharacter> character_;
    bool characterWanted_ = false;
    BuyHandler buyHandler_;
    ExitHandler exitHandler_;
    int32_t dialogsAbove_ = 0;
    bool destroyed_ = false;
};

}  // namespace game
