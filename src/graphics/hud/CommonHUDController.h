#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "core/binding/Binding.h"
#include "core/notifications/NotificationObserver.h"
#include "game_management/module/outside/IGameHUDView.h"
#include "game_management/module/outside/OutsideServices.h"
#include "graphics/hud/CommonHUDView.h"
#include "graphics/hud/ICommonHUD.h"
#include "runtime/Timers.h"

namespace game {

class AudioEngine;
class Player;

// The timed game bonus of a coins game, as the HUD's countdown reads it.
class IGameBonusTimer {
public:
    virtual ~IGameBonusTimer() = default;
    virtual bool gameBonusAvailable() const = 0;
    // Signed milliseconds until the bonus can be claimed.
    virtual int64_t gameBonusTimeLeft() const = 0;
};

// What the HUD's controllers reach of the application.
struct CommonHUDEnv {
    const runtime::Clock* clock = nullptr;
    // The countdowns' tasks; without timers the countdowns do not run.
    runtime::Timers* timers = nullptr;
    // The sound and music switches at the start; both on without one.
    const AudioEngine* audio = nullptr;
    bool debug = false;
    // Whether the map is the shown layer (the menu button then opens the settings).
    std::function<bool()> isMainLayerCurrent;
    std::function<void()> showSettingsDialog;
    // The layer manager's current layer, as a host.
    std::function<CommonHUDHost()> currentLayer;
    // The lives count of a full lives plate.
    std::function<uint32_t()> maxLives;
    // Coins game: the bonus-coins service (none: no countdown), and whether a host
    // hides the free-coins buttons (the level's layer, the shop).
    IGameBonusTimer* bonusCoins = nullptr;
    std::function<bool(const CommonHUDHost&)> hidesFreeCoins;
};

// The one common HUD of the run: owns the one view, binds its counter to a
// coins provider (the player, or the round's budget during a level) and
// buffers coin changes while a reward is counted in, moves the view onto the
// current host, switches its parts for that host, and turns its presses into
// app-wide notifications.
class CommonHUDController : public ICommonHUD, public ICommonHUDController, public NotificationObserver {
public:
    static constexpr int64_t COUNTDOWN_PERIOD_MS = 200;
    using ViewFactory = std::function<std::shared_ptr<CommonHUDView>(CommonHUDView::Callbacks, CommonHUDView::Options)>;

    ~CommonHUDController() override;
    CommonHUDController(const CommonHUDController&) = delete;
    CommonHUDController& operator=(const CommonHUDController&) = delete;

    // Binds the counter to another provider's "coinsCount".
    void changeCoinsCountProvider(BindingSource& provider);
    void changeCoinsCountProvider(CoinsProvider provider, GamePlayerBudget* budget) override;

    void pauseCoinsChanging() override;
    void resumeCoinsChanging(double tweenTime) override;
    void resumeCoinsChanging() override { resumeCoinsChanging(AUTO_TIME); }
    bool isCoinsChangingPaused() const override { return isCoinsChangingPaused_; }
    void fakeAddCoinsToCounter(int value) override;
    uint32_t actualCoinsCount() const { return actualCoinsCount_; }

    void moveViewOn(const CommonHUDHost& host) override;
    bool isViewOn(const CommonHUDHost& host) const override;
    void moveViewOn(const IGameHUDView* view) override { moveViewOn(CommonHUDHost(view)); }
    bool isViewOn(const IGameHUDView* view) const override { return isViewOn(CommonHUDHost(view)); }
    void unattachView() override;
    void moveViewOnCurrentLayer() override;
    std::shared_ptr<display::DisplayObjectContainer> view() const override { return view_; }

    bool visible() const override;
    void setVisible(bool visible) override;
    void exitAvailability(bool available) override;
    bool isExitAvailable() const override;
    void menuAvailability(bool available) override;
    void marketAvailability(bool available) override;
    void openMarketAvailability(bool available) override;
    void setMoreLiveButtonVisible(bool) override {}

    display::Point getMarketButtonPosition() const override;
    std::optional<display::Rectangle> coinsPlateBounds() const override;
    std::shared_ptr<display::DisplayObjectContainer> coinsAnimationContainer() const override;
    void startCoinsUpdateAnimation() override;
    void stopCoinsUpdateAnimation() override;

    void onBgStateUpdated(bool enabled);
    void onSfxStateUpdated(bool enabled);

    CommonHUDView& hudView() const { return *view_; }
    NotificationHandler notificationHandler(std::string_view method) override;

protected:
    CommonHUDController(Player& player, CommonHUDEnv env, const ViewFactory& makeView);
    // A task at the next frame and then every 200 ms until cancelled.
    struct Countdown {
        runtime::TimerId first = 0, every = 0;
    };
    void startCountdown(Countdown& countdown, std::function<void()> run);
    void cancelCountdown(Countdown& countdown);

    Player& player_;
    CommonHUDEnv env_;
    std::shared_ptr<CommonHUDView> view_;

private:
    void onCoins(uint32_t value, double tweenTime);
    void onMenuClicked();

    bool isCoinsChangingPaused_ = false;
    uint32_t actualCoinsCount_ = 0;
    BindingId coinsBinding_ = 0;
};

// The HUD of the game type: coins games get the free-coins buttons, lives games the lives plate.
std::unique_ptr<CommonHUDController> createCommonHUDController(bool coinsGame, Player& player, CommonHUDEnv env);

}  // namespace game
