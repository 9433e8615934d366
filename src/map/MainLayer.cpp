/*
 * Joins the menu clip's buttons to the island map: taps become map moves or posted notifications,
 * and events from MapServices, the social connection and the layer stack come back as changed
 * buttons or a paused map. The constructor wires the buttons first, then creates the
 * MapController, whose view goes beneath the menu clip, and then sets the starting states. Calls
 * that drive the map are passed on to mapController_, which lives until destroy.
 * MainLayerCreatorComponent builds the layer and turns its two callbacks into loading progress.
 */
#include "map/MainLayer.h"

#include "anim/AssetTextures.h"
#include "anim/MovieClip.h"
#include "core/notifications/AppNotifications.h"
#include "core/notifications/NotificationCenter.h"
#include "screen/resources/BGLoadingController.h"
#include "screen/stage3d/LocalizationStarling.h"
#include "screen/stage3d/SMovieClip.h"
#include "core/notifications/AppNotifications.h"
#include "map/MapClipUtils.h"
#include "map/MapServices.h"

namespace game {

namespace {
}  // namespace

MainLayer::MainLayer(std::function<void()> viewInitedCallback, std::function<void()> mapReadyCallback) {
    // Advanced by the shared animator, so that the buttons' own clips (the
    // download button's running animation) move; the menu clip itself stands
    // on its frame.
    view_ = SMovieClip::create(TIMELINE);
    if (!view_) throw std::invalid_argument("no timeline MainLayer: the map's art is not loaded");
    view_->setScale(float(VIEW_SCALE));
    view_->gotoAndStop("lives");
    // Hidden until a running sale shows its countdown on it.
    if (auto* sale = view_->part("sale_timer"))
        saleTimer_ = std::make_unique<SaleTimer>(std::dynamic_pointer_cast<anim::MovieClip>(sale->sharedSelf()));
    starlingSprite_->addChild(view_);
    if (auto* fb = view_->part("btn_fb")) fb->setVisible(false);

    // A wrapper stays null when the art has no such clip, which is why buttons are tested before
    // use.
    leftBtn_ = wrap("btn_left");
    rightBtn_ = wrap("btn_right");
    alertBtn_ = wrap("btn_alert");
    downloadBtn_ = wrap("btn_download");
    inboxBtn_ = wrap("btn_inbox");
    viralBtn_ = wrap("btn_fb");
    freeCoinsBtn_ = wrap("btn_free_coins");
    if (alertBtn_) alertBtn_->extendHitArea(20);
    // Both arrow handlers read mapController_ when tapped, not now; it is created further down.
    if (leftBtn_)
        leftBtn_->setSelectHandler([this] {
            mapController_->moveLeft();
            NotificationCenter::post(MainLayerNotifications::MAP_LISTED);
        });
    if (rightBtn_)
        rightBtn_->setSelectHandler([this] {
            mapController_->moveRight();
            NotificationCenter::post(MainLayerNotifications::MAP_LISTED);
        });
    auto post = [](const runtime::EventKey<void>& key) { return [key] { NotificationCenter::post(key); }; };
    if (alertBtn_) alertBtn_->setSelectHandler(post(MainLayerNotifications::ALERT_CLICKED));
    if (downloadBtn_) downloadBtn_->setSelectHandler(post(MainLayerNotifications::DOWNLOAD_CLICKED));
    if (inboxBtn_) inboxBtn_->setSelectHandler(post(MainLayerNotifications::INBOX_CLICKED));
    if (freeCoinsBtn_) freeCoinsBtn_->setSelectHandler(post(MainLayerNotifications::FREE_COINS_CLICKED));

    auto& services = MapServices::instance();
    // A finished background download can open islands beyond the preloaded ones, so the map's
    // progress is refreshed as well as the button.
    if (services.bgLoading)
        statusListener_ = services.bgLoading->addEventListener(IBGLoadingController::STATUS, [this](runtime::Event&) {
            updateDownloadButton();
            if (MapServices::instance().bgLoadingComplete()) mapController_->updateProgress();
        });
    updateDownloadButton();
    if (services.freeCoinsChanges)
        freeCoinsListener_ = services.freeCoinsChanges->addEventListener("change", [this](runtime::Event&) {
            updateFreeCoinsButton();
        });
    updateFreeCoinsButton();

    resize_ = std::make_unique<ResizeUIComponent>(&ResizeComponent::FULL_HD);
    resize_->setChained(true);  // a resized window lays the buttons and the title out afresh
    // Two rules together pin a part: btn_left is centred vertically at the left edge, btn_alert
    // sits in the bottom right corner. A name the clip lacks is skipped.
    auto align = [this](const char* name, std::initializer_list<const char*> rules) {
        if (auto child = view_->getChildByName(name))
            for (const char* rule : rules) resize_->addItemAlign(child, rule);
    };
    align("btn_left", {ResizeComponent::CENTER_VERTICAL, ResizeComponent::LEFT});
    align("btn_right", {ResizeComponent::CENTER_VERTICAL, ResizeComponent::RIGHT});
    align("title", {ResizeComponent::BOTTOM, ResizeComponent::CENTER_HORIZONTAL});
    align("btn_alert", {ResizeComponent::RIGHT, ResizeComponent::BOTTOM});
    align("btn_download", {ResizeComponent::LEFT, ResizeComponent::BOTTOM});
    align("btn_inbox", {ResizeComponent::RIGHT, ResizeComponent::BOTTOM});
    align("btn_fb", {ResizeComponent::RIGHT, ResizeComponent::BOTTOM});
    align("btn_free_coins", {ResizeComponent::RIGHT, ResizeComponent::TOP});

    if (services.socialEnabled)
        if (auto* fb = view_->part("btn_fb")) fb->setVisible(true);

    mapController_ = std::make_unique<MapController>(sharedClipOf(view_.get(), "title"));
    // Keeps the arrows in step with the selected island, also when a swipe or an outside call
    // changes it.
    mapController_->setIslandSelectedHandler([this] { updateArrows(); });
    // The views built once the map takes input are not reported: whoever waited for the map is done with it.
    auto ready = std::make_shared<bool>(false);
    // Both callbacks share the ready flag on the heap because they outlive this constructor. If
    // three views are built before the map is ready, those three are reported and a fourth is not.
    mapController_->createView(
        [ready, callback = std::move(viewInitedCallback)] {
            if (!*ready && callback) callback();
        },
        [ready, callback = std::move(mapReadyCallback)] {
            *ready = true;
            if (callback) callback();
        });
    // Index 0 puts the map behind the menu clip, which was added earlier.
    starlingSprite_->addChildAt(mapController_->sharedView(), 0);

    updateArrows();
    setInboxAmount(0);
    setAlertAmount(0);
    updateViralBtn();
    // The method names are looked up as strings in notificationHandler, so a rename has to be made
    // in both places.
    NotificationCenter::addObserver(SocialNotification::CONNECTION_SUCCESS, *this, "updateViralBtn");
    NotificationCenter::addObserver(SocialNotification::SOCIAL_DISCONNECT, *this, "updateViralBtn");
    NotificationCenter::addObserver(LayerManagerNotifications::LAYER_SHOWN, *this, "onLayerShown");
    LocalizationStarling::translateResources(view_.get());
    if (auto sale = view_->getChildByName("sale_timer")) {
        resize_->addItemAlign(sale, ResizeComponent::TOP);
        resize_->addItemAlign(sale, ResizeComponent::LEFT);
    }
}

MainLayer::~MainLayer() { destroy(); }

NotificationHandler MainLayer::notificationHandler(std::string_view method) {
    // onLayerShown takes the shown layer, so its row also names the event that carries it;
    // updateViralBtn serves two events and takes no argument.
    static const NotificationHandlers<MainLayer> handlers{
        {"updateViralBtn", &MainLayer::updateViralBtn},
        {"onLayerShown", LayerManagerNotifications::LAYER_SHOWN, &MainLayer::onLayerShown},
    };
    return handlers.bind(*this, method);
}

std::unique_ptr<GameButton> MainLayer::wrap(const char* name) {
    auto clip = sharedClipOf(view_.get(), name);
    return clip ? std::make_unique<GameButton>(clip) : nullptr;
}

void MainLayer::showIsland(uint32_t island, std::function<void()> callback) {
    mapController_->selectIsland(island, std::move(callback));
}

void MainLayer::showPassedLevelStars(const LevelId& levelId, const LevelStars& levelStars,
                                     std::function<void()> callback) {
    mapController_->showPassedLevelStars(levelId, levelStars, std::move(callback));
}

void MainLayer::unlockLevel(const LevelId& levelId, std::function<void()> callback) {
    mapController_->unlockLevel(levelId, std::move(callback));
    updateArrows();
}

// Asks for the island after the current level's: from island 3, island 4. When that is out of
// range, the map scrolls back to the selected island and the callback is still passed on.
void MainLayer::lastLevelPassed(std::function<void()> callback) {
    mapController_->selectIsland(MapServices::instance().currentLevel().island() + 1, std::move(callback));
    NotificationCenter::post(MainLayerNotifications::MAP_LISTED);
}

void MainLayer::showTotem() { mapController_->showTotem(); }
void MainLayer::hideTotem() { mapController_->hideTotem(); }
void MainLayer::showAnimationStartMiniGame(const LevelId& levelId) { mapController_->showAnimationStartMiniGame(levelId); }
void MainLayer::updateProgress() { mapController_->updateProgress(); }

// Answers 0 while the constructor has not yet made the controller or its view, and again after
// destroy.
double MainLayer::viewInitProgress() const {
    return mapController_ && mapController_->view() ? mapController_->view()->initProgress() : 0;
}

// An amount of 0 hides the badge and sends no label, 99 shows "99" and 100 shows "99+".
void MainLayer::setCounter(GameButton* button, uint32_t amount, bool hideContentAtZero) {
    if (!button) return;
    runtime::Json counter = {{"visible", amount > 0}};
    if (amount > 0) counter["label"] = {{"text", amount > 99 ? std::string("99+") : std::to_string(amount)}};
    button->assignProperties({{"counter", counter}});
    if (hideContentAtZero) {
        if (auto* content = button->content()) content->setVisible(amount > 0);
        // Hidden, it takes no taps either: with nothing counted there is nothing
        // to open, and its transparent hit area would answer a tap on the bare
        // map corner with nothing.
        button->setEnabled(amount > 0);
    }
}

void MainLayer::setInboxAmount(uint32_t value) { setCounter(inboxBtn_.get(), value, false); }
void MainLayer::setAlertAmount(uint32_t value) { setCounter(alertBtn_.get(), value, true); }

// Sets picture and action together: connected gives frame 2 and a tap that posts INVITE_CLICKED,
// otherwise frame 1 and LOGIN_CLICKED. The handler keeps the key chosen now, so this must run
// again when the connection changes, which the two social observers see to.
void MainLayer::updateViralBtn() {
    if (!viralBtn_) return;
    const auto& services = MapServices::instance();
    const bool connected = services.socialConnected && services.socialConnected();
    if (auto* content = dynamic_cast<anim::MovieClip*>(viralBtn_->content())) content->gotoAndStop(connected ? 2 : 1);
    const runtime::EventKey<void> key = connected ? SocialNotification::INVITE_CLICKED : SocialNotification::LOGIN_CLICKED;
    viralBtn_->setSelectHandler([key] { NotificationCenter::post(key); });
}

void MainLayer::updateArrows() {
    if (leftBtn_) leftBtn_->setVisible(mapController_->isMoveLeftAvailable());
    if (rightBtn_) rightBtn_->setVisible(mapController_->isMoveRightAvailable());
}

// Without the needToShowDownloadButton hook the button stays hidden. Its clip runs while the
// status is "loading" and otherwise rests on frame 1.
void MainLayer::updateDownloadButton() {
    if (!downloadBtn_) return;
    const auto& services = MapServices::instance();
    const bool show = services.needToShowDownloadButton ? services.needToShowDownloadButton() : false;
    downloadBtn_->setVisible(show);
    if (auto* content = dynamic_cast<anim::MovieClip*>(downloadBtn_->content())) {
        if (services.bgLoading && services.bgLoading->status() == "loading")
            content->play();
        else
            content->gotoAndStop(1);
    }
}

void MainLayer::updateFreeCoinsButton() {
    if (!freeCoinsBtn_) return;
    const auto& services = MapServices::instance();
    // Here an unset hook means visible, the opposite of the download button.
    freeCoinsBtn_->setVisible(!services.freeCoinsAvailable || services.freeCoinsAvailable());
}

void MainLayer::onLayerShown(const std::shared_ptr<ILayer>& shown) {
    // Gives back the parallax pause taken in onMovedToStack, which onRestoredFromStack leaves
    // alone. Other layers being shown change nothing.
    if (shown.get() == static_cast<ILayer*>(this)) mapController_->resumeParallax();
}

void MainLayer::onDialogShown() {
    AbstractLayer::onDialogShown();
    mapController_->pause();
    // MapController counts parallax pauses, so repeated reports of a dialog must take just one:
    // onDialogHided gives back one, and a second would leave the motion stopped.
    if (!dialogPause_) {
        dialogPause_ = true;
        mapController_->pauseParallax();
    }
    updateDownloadButton();
}

void MainLayer::onDialogHided() {
    AbstractLayer::onDialogHided();
    mapController_->play();
    if (dialogPause_) {
        dialogPause_ = false;
        mapController_->resumeParallax();
    }
}

void MainLayer::onMovedToStack() {
    AbstractLayer::onMovedToStack();
    // Nothing draws the map while a screen over it (a round) is shown: its
    // atlases' GPU memory goes until it is shown again, when each decodes anew
    // from its file at its first draw.
    anim::AssetTextures::unloadDrawn(anim::AssetTextures::assetsIn(*starlingSprite_));
    mapController_->setMapVisibility(false);
    // Counted apart from a dialog's pause, so the two can overlap and the motion resumes after
    // both are given back.
    mapController_->pauseParallax();
    // onRestoredFromStack sets the clip going again through updateDownloadButton if the download
    // is still running.
    if (downloadBtn_)
        if (auto* content = dynamic_cast<anim::MovieClip*>(downloadBtn_->content())) content->stop();
}

void MainLayer::onRestoredFromStack() {
    AbstractLayer::onRestoredFromStack();
    mapController_->setMapVisibility(true);
    updateDownloadButton();
    updateFreeCoinsButton();
}

// Takes the layer apart once, whether called directly or from the destructor. The service
// listeners go first because they capture this and the status listener uses mapController_; the
// controller is dropped after the buttons and resize_, and the base class comes last. Calls that
// drive the map must come before this.
void MainLayer::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    if (saleTimer_) saleTimer_->destroy();
    auto& services = MapServices::instance();
    if (statusListener_ && services.bgLoading) services.bgLoading->removeEventListener(statusListener_);
    statusListener_ = 0;
    if (freeCoinsListener_ && services.freeCoinsChanges) services.freeCoinsChanges->removeEventListener(freeCoinsListener_);
    freeCoinsListener_ = 0;
    for (auto* button : {&leftBtn_, &rightBtn_, &alertBtn_, &downloadBtn_, &inboxBtn_, &viralBtn_, &freeCoinsBtn_})
        if (*button) (*button)->destroy();
    if (resize_) resize_->destroy();
    mapController_.reset();
    AbstractLayer::destroy();
}

void MainLayerCreatorComponent::startLoading(LoadingProgressCallback progressCallback, LoadingErrorCallback errorCallback) {
    BaseLoadingComponent::startLoading(std::move(progressCallback), std::move(errorCallback));
    // The first view is built inside the layer's constructor and reports 0; the
    // report of 1 comes when the map takes input.
    // The layer outlives this unit (a reload of the loading makes a new one while
    // the map goes on): its reports reach the unit only while the unit lives.
    std::weak_ptr<bool> alive = alive_;
    try {
        mainLayer_ = std::make_shared<MainLayer>(
            [this, alive] {
                // mainLayer_ is assigned after the constructor returns, so a report from inside it
                // has no layer to ask.
                if (!alive.expired()) setLoadingProgress(mainLayer_ ? mainLayer_->viewInitProgress() : 0);
            },
            [this, alive] {
                if (!alive.expired()) setLoadingProgress(1);
            });
    } catch (const std::exception& e) {
        // Art missing from the build: the loading ends in its error dialog, not in an abort.
        mainLayer_.reset();
        errorOccurred(LoadingError{std::string("the island map cannot be built: ") + e.what()});
    }
}

}  // namespace game
