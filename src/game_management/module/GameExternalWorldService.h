#pragma once

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/destroyer/IDestroyable.h"
#include "core/notifications/NotificationObserver.h"
#include "game_management/game/core/bonuses/GameBonus.h"
#include "game_management/game/events/IRoundBus.h"
#include "game_management/game/model/RoundComponents.h"
#include "game_management/levels/GenerationRules.h"
#include "game_management/levels/LevelData.h"
#include "game_management/levels/RoundSetup.h"
#include "model/LevelId.h"
#include "mvc/Injector.h"
#include "model/IBuyable.h"
#include "game_management/game/core/boosters/Booster.h"
#include "runtime/EventDispatcher.h"
#include "runtime/Timers.h"

namespace game {

struct GameModuleServices;
class GameEndController;
class GameModel;
class GamePlayerBudget;
class IGameHUDView;
class Player;

// The one door between a round's context and the rest of the application.
// The facade drives the start of the round through it; the commands and the
// views call it for the player's boosters, the common HUD, dialogs, help, the
// lucky card, the application's activation, the back key and the end of the
// round. Towards the context it talks only through events on the bus.
class GameExternalWorldService : public BaseActor, public IDestroyable, public NotificationObserver {
public:
    using EndHandler = std::function<void(const GameFinishInfo&, bool retry, bool next, bool share)>;
    using InvalidHandler = std::function<void()>;
    using LevelPreparedHandler = std::function<void(const std::vector<std::string>& availableBoosters)>;

    GameExternalWorldService(const LevelId& levelId, EndHandler onEnd, InvalidHandler onInvalid,
                             const GameModuleServices& services);
    ~GameExternalWorldService() override;

    // Takes the round's budget, the injector and the bus.
    void inject(mvc::Injector& injector);

    // The start of the round, in this order.
    // Hands the round its set-up; the round's deck modifier is this service's lucky card.
    void prepareLevel(RoundSetup setup, LevelPreparedHandler callback, Player* player);
    void modifyDeckCards(CardList& cards);
    void levelPrepared(const std::vector<std::string>& availableBoosters);
    void initBackground(std::function<void()> onBackgroundInited, std::function<void()> onStartAnimationFinished);
    void onBackgroundInited();
    void onStartAnimationFinished();
    void showSpecialCardLearning(const std::string& cardType, bool couldSkip, std::function<void()> callback);
    void onCardLearningHiddenCallback();
    void startLevel(std::vector<std::string> boostersToUse, bool freeAdditionalCardsAvailable);
    const std::vector<std::string>& boostersToUse() const { return boostersToUse_; }
    bool freeAdditionalCardsAvailable() const { return freeAdditionalCards_; }

    // Requests from the context.
    void hideBoosters();
    void hideStreakMeter();
    void makeFreeUndo();
    void makeFreeAddCards();
    bool isPlayerHasBooster(const std::string& boosterId) const;
    uint32_t getPlayerBoosterAmount(const std::string& boosterId) const;
    void usePlayerBooster(const std::string& boosterId);
    std::vector<BoosterPtr> playerBoosters() const;
    void openHelp();
    void showLuckyCardDialog();
    // Hands the offer to the end-of-round controller 500 ms later.
    void showNoTurnsDialog(int32_t cardsLeft, std::optional<Price> price, std::optional<std::vector<GameBonusPtr>> bonuses);
    void playOn();
    void setExitAvailable(bool available);
    bool exitAvailable() const { return exitAvailable_; }
    void onGameFinish(const GameFinishInfo& info);
    void onGameInvalid();
    void destroyModel();
    void destroy() override;

    GameEndController* endController() const { return endController_.get(); }
    NotificationHandler notificationHandler(std::string_view method) override;

private:
    void send(const char* type);
    void onDialogShown();
    void onDialogsHidden();
    void onExitClicked();
    void onKeyDown(int keyCode);
    void showExitDialog();
    void stopEndOfRoundWatch(bool roundOver);
    void stopKeys();

    LevelId levelId_;
    EndHandler onEnd_;
    InvalidHandler onInvalid_;
    const GameModuleServices& services_;
    std::unique_ptr<GameEndController> endController_;
    LevelPreparedHandler levelPrepared_;
    std::function<void()> backgroundReady_, startAnimationFinished_, lessonContinuation_;
    std::vector<std::string> boostersToUse_;
    bool freeAdditionalCards_ = false;
    bool exitAvailable_ = false;
    bool prepared_ = false;
    bool watching_ = false;
    // The dialogs' pause is on: sent once, until the last dialog has gone.
    bool pausedByDialogs_ = false;
    bool levelEndReported_ = false;
    bool destroyed_ = false;
    std::weak_ptr<GamePlayerBudget> budget_;
    std::weak_ptr<GameModel> model_;
    std::shared_ptr<IRoundBus> bus_;
    mvc::Injector* injector_ = nullptr;
    std::weak_ptr<IGameHUDView> hudView_;
    std::vector<runtime::ListenerId> appListeners_;
    runtime::ListenerId keyListener_ = 0;
    runtime::TimerId noTurnsTimer_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
