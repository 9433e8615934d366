/*
 * Connects the HUD's view to the application. Coin values come in through a binding, pass through
 * onCoins, which remembers them and forwards them unless paused, and reach the view's counter.
 * Presses go out through the view's callbacks, mostly as notifications, and audio changes come
 * back as notifications that switch the button faces. The countdown helpers serve derived classes,
 * which must cancel their countdowns before the base is destroyed.
 */
#include "graphics/hud/CommonHUDController.h"

#include <algorithm>
#include <cmath>

#include "display/Stage.h"
#include "screen/audio/AudioEngine.h"
#include "core/notifications/NotificationCenter.h"
#include "game_management/game/model/GamePlayerBudget.h"
#include "graphics/hud/CoinsCommonHUDController.h"
#include "core/notifications/AppNotifications.h"
#include "graphics/hud/LivesCommonHUDController.h"
#include "player/Player.h"

namespace game {

namespace {

// Turns a bound value into a coin count. The negated test turns NaN away along with zero and
// negatives, and large values are capped because an out-of-range cast to uint32_t is undefined. So
// "abc" and -5 give 0, 12.9 gives 12 and 5000000000 gives 4294967295.
uint32_t coinsOf(const runtime::Json& value) {
    if (!value.is_number()) return 0;
    const double v = value.get<double>();
    if (!(v > 0)) return 0;
    return v >= double(UINT32_MAX) ? UINT32_MAX : static_cast<uint32_t>(v);
}

}  // namespace

CommonHUDController::CommonHUDController(Player& player, CommonHUDEnv env, const ViewFactory& makeView)
    : player_(player), env_(std::move(env)) {
    // 1. The audio switches.
    NotificationCenter::addObserver(AudioNotifications::BG_STATE_UPDATE, *this, "onBgStateUpdated");
    NotificationCenter::addObserver(AudioNotifications::SFX_STATE_UPDATE, *this, "onSfxStateUpdated");
    // 2. The view and its eight callbacks.
    CommonHUDView::Callbacks callbacks;
    callbacks.music = [] { NotificationCenter::post(CommonHUDNotifications::MUSIC_CLICKED); };
    callbacks.sound = [] { NotificationCenter::post(CommonHUDNotifications::SFX_CLICKED); };
    callbacks.help = [] { NotificationCenter::post(CommonHUDNotifications::HELP_CLICKED, false); };
    callbacks.exit = [] { NotificationCenter::post(CommonHUDNotifications::EXIT_GAME_CLICKED); };
    callbacks.openMarket = [] { NotificationCenter::post(CommonHUDNotifications::BUY_COINS_CLICKED, std::string("buy_coins")); };
    callbacks.cheat = [] { NotificationCenter::post(CommonHUDNotifications::CHEAT_CLICKED); };
    callbacks.report = [] { NotificationCenter::post(CommonHUDNotifications::REPORT_CLICKED); };
    callbacks.showMenu = [this] { onMenuClicked(); };
    CommonHUDView::Options options;
    options.clock = env_.clock;
    options.debug = env_.debug;
    // The view has to exist before the switches are set and before the coins are bound, as both
    // write to it.
    view_ = makeView(std::move(callbacks), options);
    // 3. The switches as they are now; no exit off a level.
    view_->soundEnabled(env_.audio ? env_.audio->isSFXEnabled() : true);
    view_->musicEnabled(env_.audio ? env_.audio->isBGEnabled() : true);
    view_->setExitButtonAvailable(false);
    // 4. The player's coins, counting up from the view's 0.
    changeCoinsCountProvider(player_);
}

// The observers and the binding lead back to this object and its view, so both are cut before the
// view is destroyed. The explicit destroy is needed because the view is shared and a host
// container may still hold it.
CommonHUDController::~CommonHUDController() {
    NotificationCenter::removeObserverForAllNotifications(this);
    if (coinsBinding_) Binding::unbind(coinsBinding_);
    if (view_) view_->destroy();
}

// Maps the method names given to addObserver to handlers; the strings must match those in the
// constructor. An unknown name gives an empty handler, and derived classes pass on the names they
// don't handle themselves.
NotificationHandler CommonHUDController::notificationHandler(std::string_view method) {
    if (method == "onBgStateUpdated") return [this](const std::any& data) { onBgStateUpdated(notificationPayload(AudioNotifications::BG_STATE_UPDATE, data)); };
    if (method == "onSfxStateUpdated") return [this](const std::any& data) { onSfxStateUpdated(notificationPayload(AudioNotifications::SFX_STATE_UPDATE, data)); };
    return {};
}

void CommonHUDController::onMenuClicked() {
    // On the map the menu button opens the settings; elsewhere the plate.
    if (env_.isMainLayerCurrent && env_.isMainLayerCurrent()) {
        // The press ends here even when no dialog function is set, so the plate does not open over
        // the map.
        if (env_.showSettingsDialog) env_.showSettingsDialog();
        return;
    }
    view_->switchMenu();
}

// --- the coins counter -------------------------------------------------------------

void CommonHUDController::changeCoinsCountProvider(BindingSource& provider) {
    // The old provider is let go first; otherwise two providers would write to the same counter.
    if (coinsBinding_) Binding::unbind(coinsBinding_);
    coinsBinding_ = 0;
    coinsBinding_ = Binding::bindToFunction(
        provider, "coinsCount",
        [this](const runtime::Json& value, const runtime::Json&, const std::string&, const BindingDescription&) {
            onCoins(coinsOf(value), AUTO_TIME);
        },
        true);
}

// A round budget that is asked for but null falls back to the player, so the counter stays bound
// to some provider.
void CommonHUDController::changeCoinsCountProvider(CoinsProvider provider, GamePlayerBudget* budget) {
    if (provider == CoinsProvider::RoundBudget && budget) changeCoinsCountProvider(static_cast<BindingSource&>(*budget));
    else changeCoinsCountProvider(static_cast<BindingSource&>(player_));
}

// Records the value even while paused, so nothing is lost. If 150 and then 200 arrive during a
// pause, the view hears of neither until resumeCoinsChanging hands it 200 in one step.
void CommonHUDController::onCoins(uint32_t value, double tweenTime) {
    actualCoinsCount_ = value;
    if (!isCoinsChangingPaused_) view_->setCoins(value, tweenTime);
}

void CommonHUDController::pauseCoinsChanging() { isCoinsChangingPaused_ = true; }

void CommonHUDController::resumeCoinsChanging(double tweenTime) {
    // Resuming without a pause does nothing, so a running count is not restarted with another
    // duration.
    if (!isCoinsChangingPaused_) return;
    isCoinsChangingPaused_ = false;
    view_->setCoins(actualCoinsCount_, tweenTime);
}

// Moves the counter without touching the provider; the next value from the provider replaces the
// result. The sum is made in 64 bits and clamped, so 30 with -50 gives 0 instead of wrapping
// round. During a pause it is held back like any other value.
void CommonHUDController::fakeAddCoinsToCounter(int value) {
    const int64_t raised = std::clamp<int64_t>(int64_t(actualCoinsCount_) + value, 0, UINT32_MAX);
    onCoins(static_cast<uint32_t>(raised), AUTO_TIME);
}

// --- re-parenting --------------------------------------------------------------------

void CommonHUDController::moveViewOn(const CommonHUDHost& host) {
    if (host.container) {
        // The view is taken off its old parent before it joins the new one. With no container it
        // stays where it is and only its layout is refreshed.
        view_->removeFromParent();
        host.container->addChild(view_);
    }
    view_->updateResizePosition();
}

bool CommonHUDController::isViewOn(const CommonHUDHost& host) const {
    // The container is tested first, because a detached view has a null parent and would otherwise
    // match a host without a container.
    return host.container && view_->parent() == host.container;
}

void CommonHUDController::unattachView() { view_->removeFromParent(); }

void CommonHUDController::moveViewOnCurrentLayer() {
    // The call is virtual, so a derived controller also adjusts its own parts for the new host.
    if (env_.currentLayer) moveViewOn(env_.currentLayer());
}

// --- parts of the HUD ----------------------------------------------------------------

bool CommonHUDController::visible() const { return view_->visible(); }
void CommonHUDController::setVisible(bool visible) { view_->setVisible(visible); }
void CommonHUDController::exitAvailability(bool available) { view_->setExitButtonAvailable(available); }
bool CommonHUDController::isExitAvailable() const { return view_->extButtonAvailable(); }
void CommonHUDController::menuAvailability(bool available) { view_->setMenuButtonAvailable(available); }
void CommonHUDController::marketAvailability(bool available) { view_->setMarketButtonAvailable(available); }
void CommonHUDController::openMarketAvailability(bool available) { view_->setOpenMarketAvailability(available); }

display::Point CommonHUDController::getMarketButtonPosition() const { return view_->getMarketButtonPosition(); }

// Bounds of the coins plate in stage coordinates. There is no value when the view or the plate is
// hidden or missing, or when the plate is not on a stage, so callers must handle the empty case.
std::optional<display::Rectangle> CommonHUDController::coinsPlateBounds() const {
    if (!view_ || !view_->clip() || !visible()) return std::nullopt;
    display::DisplayObject* plate = view_->clip()->part("coins");
    if (!plate || !plate->visible() || !plate->stage()) return std::nullopt;
    return plate->getBounds(plate->stage());
}

std::shared_ptr<display::DisplayObjectContainer> CommonHUDController::coinsAnimationContainer() const {
    return view_->coinsAnimationContainer();
}

void CommonHUDController::startCoinsUpdateAnimation() { view_->startCoinsUpdateAnimation(); }
void CommonHUDController::stopCoinsUpdateAnimation() { view_->stopCoinsUpdateAnimation(); }

void CommonHUDController::onBgStateUpdated(bool enabled) { view_->musicEnabled(enabled); }
void CommonHUDController::onSfxStateUpdated(bool enabled) { view_->soundEnabled(enabled); }

// --- countdowns ----------------------------------------------------------------------

void CommonHUDController::startCountdown(Countdown& countdown, std::function<void()> run) {
    // Starting again replaces the running pair of tasks, so a repeated call does not double the
    // ticks.
    cancelCountdown(countdown);
    if (!env_.timers) return;
    // The first run also goes through the timers, so the caller finishes its own work before it.
    // The function is copied here because the next line moves it away.
    countdown.first = env_.timers->setTimeout(run, 0);
    countdown.every = env_.timers->setInterval(std::move(run), COUNTDOWN_PERIOD_MS);
}

// An id of 0 stands for no task. Both ids are reset at the end, so cancelling twice, or cancelling
// a countdown that was never started, does nothing.
void CommonHUDController::cancelCountdown(Countdown& countdown) {
    if (env_.timers) {
        if (countdown.first) env_.timers->clear(countdown.first);
        if (countdown.every) env_.timers->clear(countdown.every);
    }
    countdown = {};
}

std::unique_ptr<CommonHUDController> createCommonHUDController(bool coinsGame, Player& player, CommonHUDEnv env) {
    if (coinsGame) return std::make_unique<CoinsCommonHUDController>(player, std::move(env));
    return std::make_unique<LivesCommonHUDController>(player, std::move(env));
}

}  // namespace game
