/*
 * Owns the tooltip overlay and the single HUD controller, and publishes them through global access
 * points for dialogs and rounds. The constructor sets up tooltips and listens for the sound and
 * music buttons; create() adds the controller and the adapters that refer to it. The destructor
 * withdraws what was published before the objects behind it go.
 */
#include "app/CommonHUDHub.h"

#include "screen/audio/AudioEngine.h"
#include "screen/layers/IDialog.h"
#include "screen/layers/LayerManager.h"
#include "core/notifications/NotificationCenter.h"
#include "core/notifications/AppNotifications.h"
#include "graphics/tooltip/Tooltip.h"
#include "graphics/vector/SWFStorage.h"
#include "screen/layers/AbstractDialog.h"
#include "player/Player.h"

namespace game {

// The dialogs move the HUD above their shade through this.
class CommonHUDHub::DialogHUD : public IDialogHUD {
public:
    // Keeps only a reference, so the adapter is of use just as long as the controller lives.
    explicit DialogHUD(CommonHUDController& hud) : hud_(hud) {}
    void moveViewOn(IDialog& dialog) override { hud_.moveViewOn(CommonHUDHost(&dialog)); }
    bool isViewOn(const IDialog& dialog) const override { return hud_.isViewOn(CommonHUDHost(&dialog)); }
    void moveViewOnCurrentLayer() override { hud_.moveViewOnCurrentLayer(); }
    void unattachView() override { hud_.unattachView(); }
    void menuAvailability(bool available) override { hud_.menuAvailability(available); }
    void setMoreLiveButtonVisible(bool visible) override { hud_.setMoreLiveButtonVisible(visible); }
    double topPlatesBottom(const display::DisplayObject& space) const override {
        return hud_.hudView().topPlatesBottom(space);
    }

private:
    CommonHUDController& hud_;
};

class CommonHUDHub::Tooltips : public ITooltips {
public:
    void registerTooltip(display::DisplayObject* target, const std::string& label, int direction, float offsetX,
                         float offsetY) override {
        TooltipOverlay::registerTooltip(target, label, direction, offsetX, offsetY);
    }
    void unregisterTooltip(display::DisplayObject* target) override { TooltipOverlay::unregisterTooltip(target); }
};

CommonHUDHub::CommonHUDHub(LayerManager& layers, AudioEngine& audio) : layers_(layers), audio_(audio) {
    // The factory is looked up when a clip is asked for, not now, so it may be set after this hub
    // is made; until then the clip is null.
    overlay_ = std::make_shared<TooltipOverlay>([]() -> std::shared_ptr<vector::MovieClip> {
        IDisplayObjectFactory* factory = AbstractDialog::displayObjectFactory();
        return factory ? factory->createMovieClip(Tooltip::CLIP_NAME) : nullptr;
    });
    layers_.addChildToOverlay(*overlay_);
    // The source captures this and reads the size on each call; the destructor clears it for that
    // reason.
    Tooltip::setGameSizeSource([this] { return std::make_pair(layers_.GAME_WIDTH(), layers_.GAME_HEIGHT()); });
    tooltips_ = std::make_unique<Tooltips>();
    DialogServices::tooltips() = tooltips_.get();
    NotificationCenter::addObserver(CommonHUDNotifications::SFX_CLICKED, *this, "onSFXClicked");
    NotificationCenter::addObserver(CommonHUDNotifications::MUSIC_CLICKED, *this, "onMusicClicked");
}

// Each global is cleared only if it still points to this hub's object, so one set by somebody else
// stays. The victory plate goes before the controller it was built on.
CommonHUDHub::~CommonHUDHub() {
    NotificationCenter::removeObserverForAllNotifications(this);
    if (DialogServices::tooltips() == tooltips_.get()) DialogServices::tooltips() = nullptr;
    if (dialogHUD_ && DialogServices::hud() == dialogHUD_.get()) DialogServices::hud() = nullptr;
    if (controller_ && CommonHUD::instance() == controller_.get()) CommonHUD::instance() = nullptr;
    victoryPlate_.reset();
    controller_.reset();
    TooltipOverlay::reset();
    Tooltip::setGameSizeSource(nullptr);
}

// Once a controller exists, later calls return it and ignore their arguments, so another game type
// or environment has no effect.
CommonHUDController& CommonHUDHub::create(bool coinsGame, Player& player, CommonHUDEnv env) {
    if (controller_) return *controller_;
    controller_ = createCommonHUDController(coinsGame, player, std::move(env));
    dialogHUD_ = std::make_unique<DialogHUD>(*controller_);
    victoryPlate_ = std::make_unique<CommonHUDCoinsPlate>(*controller_);
    DialogServices::hud() = dialogHUD_.get();
    CommonHUD::instance() = controller_.get();
    return *controller_;
}

// Does nothing before create() has made the controller.
void CommonHUDHub::showPlayerCoins() {
    if (controller_) controller_->changeCoinsCountProvider(ICommonHUDController::CoinsProvider::Player, nullptr);
}

// Flips the engine's present setting, so no second copy of the state is kept here.
void CommonHUDHub::onSFXClicked() { audio_.setSFXEnabled(!audio_.isSFXEnabled()); }
void CommonHUDHub::onMusicClicked() { audio_.setBGEnabled(!audio_.isBGEnabled()); }

// The names must match the strings given to addObserver in the constructor; an unknown name gets
// an empty handler.
NotificationHandler CommonHUDHub::notificationHandler(std::string_view method) {
    if (method == "onSFXClicked") return [this](const std::any&) { onSFXClicked(); };
    if (method == "onMusicClicked") return [this](const std::any&) { onMusicClicked(); };
    return {};
}

}  // namespace game
