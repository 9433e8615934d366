#include "app/StarlingLoadingLayer.h"

#include <algorithm>
#include <cmath>

#include "anim/AssetTextures.h"
#include "core/localization/Localization.h"
#include "core/network/INetworkManager.h"
#include "core/notifications/NotificationCenter.h"
#include "screen/stage3d/GAFMCUtils.h"
#include "screen/stage3d/LocalizationStarling.h"

namespace game {

namespace {

std::shared_ptr<anim::MovieClip> sharedClip(anim::MovieClip* clip) {
    return clip ? std::dynamic_pointer_cast<anim::MovieClip>(clip->sharedSelf()) : nullptr;
}
}  // namespace

StarlingLoadingLayer::StarlingLoadingLayer(Hooks hooks) : AbstractStarlingLayer(TIMELINE), hooks_(std::move(hooks)) {
    anim::MovieClip& clip = *mainMovieClip_;
    content_ = clip.clip("content");
    background_ = clip.part("background");
    if (content_) {
        content_->stop();
        if (auto* progress = content_->clip("progress")) {
            barMask_ = progress->part("mustShow_progress_bar");
            loadingText_ = progress->textField("loading");
            bar_ = sharedClip(progress->clip("progress_bar"));
        }
        loginSpinner_ = content_->clip("login_preloader");
    }
    LocalizationStarling::translateResources(mainMovieClip_.get());
    layout();

    if (barMask_) fullBarWidth_ = barMask_->width();
    if (auto* version = clip.textField("tf_version")) {
        version->setText("v." + hooks_.version + " ");
        version->setX(version->x() - static_cast<float>(version->fieldWidth() / 5));
    }
    if (bar_) bar_->play();
    if (loginSpinner_) loginSpinner_->setVisible(false);

    if (auto helpClip = sharedClip(clip.clip("btn_help"))) {
        help_ = std::make_unique<GameButton>(helpClip);
        help_->setSelectHandler([this] {
            if (hooks_.openHelp) hooks_.openHelp();
        });
    }
    login_ = makeButton("btn_login", false);
    playWithoutLogin_ = makeButton("btn_play_without_login", true);
    play_ = makeButton("btn_play", true);
    if (login_) {
        login_->setLabel("label", loc("settings_dialog_connect"));
        login_->setSelectHandler([this] { onLoginClicked(); });
    }
    if (playWithoutLogin_) playWithoutLogin_->setSelectHandler([this] { runCallback(); });
    if (play_) play_->setSelectHandler([this] { runCallback(); });

    // The help button keeps to the left and bottom edges, the version to the right and bottom.
    // The art is drawn for full HD, and so are its edge rules.
    resize_ = std::make_unique<ResizeComponent>(&ResizeComponent::FULL_HD);
    resize_->setChained(true);
    resize_->beforeUpdate = [this] { layout(); };  // a resized window lays the screen out again
    if (auto helpObject = clip.getChildByName("btn_help")) {
        resize_->addItemAlign(helpObject, ResizeComponent::LEFT);
        resize_->addItemAlign(helpObject, ResizeComponent::BOTTOM);
    }
    if (auto versionObject = clip.getChildByName("tf_version")) {
        // Each entry sets both coordinates and the last one wins: the bottom rule
        // (which keeps the art's place) goes first, so the right edge rule holds.
        resize_->addItemAlign(versionObject, ResizeComponent::BOTTOM);
        resize_->addItemAlign(versionObject, ResizeComponent::RIGHT);
    }
    setPercent(0);
}

StarlingLoadingLayer::~StarlingLoadingLayer() { destroy(); }

void StarlingLoadingLayer::dispose() {
    destroy();
    AbstractStarlingLayer::dispose();
}

std::unique_ptr<GameButton> StarlingLoadingLayer::makeButton(const char* name, bool withHitArea) {
    anim::MovieClip* holder = content_ ? content_->clip(name) : nullptr;
    if (!holder) return nullptr;
    auto target = sharedClip(holder->clip("btn"));
    if (!target) return nullptr;
    auto button = std::make_unique<GameButton>(target);
    if (withHitArea) {
        if (auto area = holder->getChildByName("hitArea")) button->setHitArea(area);
        // The label shows the frame of the current language.
        if (auto* label = dynamic_cast<anim::MovieClip*>(target->partByPath("content.label"))) {
            try {
                label->gotoAndStop(hooks_.localeCode);
            } catch (const std::exception&) {
                label->gotoAndStop(1);
            }
        }
    }
    holder->setVisible(false);
    holder->stop(true);
    button->setEnabled(false);
    return button;
}

void StarlingLoadingLayer::layout() {
    const auto [screenWidth, screenHeight] = hooks_.screenSize ? hooks_.screenSize() : std::make_pair(870.0, 670.0);
    // The art's full-HD height fills the design height (670), as every screen's art
    // does: in a window taller than the design shape that is the height the window's
    // width gives, so the edge rules keep the help button and the version at the edges.
    const double designHeight = std::min(screenHeight, screenWidth * 670.0 / 870.0);
    const double scale = designHeight / FULL_HD_HEIGHT;
    mainMovieClip_->setScale(static_cast<float>(scale));
    const float centreX = static_cast<float>(screenWidth / 2 / scale);
    const float centreY = static_cast<float>(screenHeight / 2 / scale);
    if (background_) {
        // Covers the screen: the larger of the two ratios to full HD, relative to the clip's scale.
        const double cover = std::max(screenHeight / FULL_HD_HEIGHT, screenWidth / FULL_HD_WIDTH) / scale;
        const display::Rectangle bounds = background_->getBounds(background_);
        background_->setPivotX(bounds.x + bounds.width / 2);
        background_->setPivotY(bounds.y + bounds.height / 2);
        background_->setScale(static_cast<float>(cover));
        background_->setX(centreX);
        background_->setY(centreY);
    }
    if (content_) {
        // The logo and the buttons fit the screen's width too: in a narrow
        // (portrait) window they shrink, with a margin, instead of falling off it.
        content_->setScale(1);
        const display::Rectangle bounds = content_->getBounds(content_);
        const double room = screenWidth / scale * 0.92;
        const double fit = bounds.width > 0 ? std::min(1.0, room / bounds.width) : 1.0;
        content_->setScale(static_cast<float>(fit));
        content_->setX(centreX);
        content_->setY(centreY);
    }
}

void StarlingLoadingLayer::setPercent(double percent) {
    if (destroyed_) return;
    if (percent < 0) percent = 0;
    if (percent > 1) percent = 1;
    if (loadingText_) loadingText_->setText(std::to_string(static_cast<int>(std::floor(percent * 100 + 0.5))) + "%");
    if (barMask_ && fullBarWidth_ > 0) barMask_->setWidth(static_cast<float>(std::max(fullBarWidth_ * percent, 0.01)));
}

std::string StarlingLoadingLayer::progressText() const { return loadingText_ ? loadingText_->text() : std::string(); }
double StarlingLoadingLayer::barWidth() const { return barMask_ ? barMask_->width() : 0; }

void StarlingLoadingLayer::showGameStartDialog(std::function<void()> callback) {
    if (destroyed_) return;
    callback_ = std::move(callback);
    const bool playOnly = !hooks_.socialConnectedOrDisabled || hooks_.socialConnectedOrDisabled();
    std::vector<GameButton*> shown;
    if (playOnly)
        shown = {play_.get()};
    else
        shown = {login_.get(), playWithoutLogin_.get()};
    // The buttons take a tap at once, while `content` plays the progress out and
    // the buttons in; their own clips start when it has.
    for (GameButton* button : shown) {
        if (!button) continue;
        if (button->target() && button->target()->parent()) button->target()->parent()->setVisible(true);
        button->setEnabled(true);
    }
    auto reveal = [this, shown] {
        if (destroyed_) return;
        for (GameButton* button : shown)
            if (button)
                if (auto* holder = dynamic_cast<anim::MovieClip*>(button->target()->parent())) holder->play();
    };
    if (auto content = sharedClip(content_))
        GAFMCUtils::create(content)->playOnce().then(reveal);
    else
        reveal();
}

void StarlingLoadingLayer::hideGameStartDialog() {
    if (observingConnection_) NotificationCenter::removeObserver(SocialNotification::CONNECTION_SUCCESS, *this, "onConnectionSuccess");
    observingConnection_ = false;
    callback_ = nullptr;
}

void StarlingLoadingLayer::withdrawGameStart() {
    hideGameStartDialog();
    for (auto* button : {login_.get(), playWithoutLogin_.get(), play_.get()}) {
        if (!button) continue;
        button->setEnabled(false);
        if (button->target() && button->target()->parent()) button->target()->parent()->setVisible(false);
    }
}

void StarlingLoadingLayer::runCallback() {
    auto callback = std::move(callback_);
    callback_ = nullptr;
    if (callback) callback();
}

void StarlingLoadingLayer::onLoginClicked() {
    if (hooks_.networkManager && !hooks_.networkManager->isAvailable()) {
        hooks_.networkManager->alertNoInternet([this] { onLoginClicked(); });
        return;
    }
    if (!observingConnection_) NotificationCenter::addObserver(SocialNotification::CONNECTION_SUCCESS, *this, "onConnectionSuccess");
    observingConnection_ = true;
    NotificationCenter::post(SocialNotification::LOGIN_CLICKED);
}

void StarlingLoadingLayer::onConnectionSuccess() { runCallback(); }

NotificationHandler StarlingLoadingLayer::notificationHandler(std::string_view method) {
    static const NotificationHandlers<StarlingLoadingLayer> handlers{
        {"onConnectionSuccess", &StarlingLoadingLayer::onConnectionSuccess}};
    return handlers.bind(*this, method);
}

void StarlingLoadingLayer::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    hideGameStartDialog();
    NotificationCenter::removeObserverForAllNotifications(this);
    if (help_) help_->destroy();
    for (auto* button : {login_.get(), playWithoutLogin_.get(), play_.get()})
        if (button) button->destroy();
    if (bar_) bar_->stop();
    bar_.reset();
    if (resize_) resize_->destroy();
    content_ = nullptr;
    background_ = nullptr;
    barMask_ = nullptr;
    loadingText_ = nullptr;
    bar_ = nullptr;
    loginSpinner_ = nullptr;
    // Nothing draws the boot art after the boot screen: its atlas textures go
    // with the screen, those something still draws from (its last frames) with
    // their last holder (the boot font's page, which the game's texts use, is a
    // texture of its own). Its clips are disposed, so none stays alive in the
    // animation clock.
    const auto art = anim::AssetTextures::assetsIn(*this);
    removeChildren(0, -1, true);
    AbstractStarlingLayer::destroy();
    anim::AssetTextures::releaseUnused(art);
}

}  // namespace game
