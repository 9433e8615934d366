#include "dialogs/alert/AlertDialog.h"

#include <cmath>
#include <sstream>

#include "core/notifications/AppNotifications.h"
#include "core/localization/Localization.h"
#include "core/logger/Log.h"
#include "screen/stage3d/ButtonUtils.h"
#include "screen/stage3d/StarlingEnv.h"
#include "screen/utils/TextFieldUtils.h"
#include "dialogs/alert/AlertArt.h"
#include "dialogs/utils/DialogClosing.h"
#include "runtime/HostingPage.h"
#include "vector/VectorEvent.h"

namespace game {

namespace {

// The half-dark shade behind a classic dialog, over everything up to `width` x `height`.
void drawShade(vector::Shape& backdrop, float width, float height) {
    vector::Graphics& g = backdrop.graphics();
    g.clear();
    g.beginFill(0x000000, 0.5f);
    g.drawRect(0, 0, width, height);
    g.endFill();
}

}  // namespace

void showClassicDialog(AbstractDialog& dialog, vector::MovieClip& clip, vector::Shape& backdrop,
                       const display::Rectangle& area, double gameWidth, double gameHeight, std::function<void()> done) {
    dialog.setInteractionEnabled(false);
    clip.setScaleX(static_cast<float>(gameHeight / 1080));
    clip.setScaleY(static_cast<float>(gameHeight / 1080));
    // The middle of the area for dialogs: (435, 335) on the 870 x 670 game area,
    // and still the middle when a wide window stretches the area.
    clip.setX(std::round(area.x + area.width / 2));
    clip.setY(std::round(gameHeight / 2));
    drawShade(backdrop, static_cast<float>(gameWidth), static_cast<float>(gameHeight));
    backdrop.setAlpha(0);
    const double time = clip.totalFrames() / 60.0;
    clip.gotoAndPlay(1);
    clip.addFrameScript(clip.totalFrames(), [&clip] { clip.stop(); });
    vector::Shape* shape = &backdrop;
    std::weak_ptr<vector::DisplayObject> owner = backdrop.sharedSelf();
    StarlingEnv::fade(
        StarlingEnv::tweens(), shape, owner, [shape] { return static_cast<double>(shape->alpha()); },
        [shape](double v) { shape->setAlpha(static_cast<float>(v)); }, 1, time, std::move(done));
}

AlertDialog::AlertDialog(const std::string& title, const std::string& description, std::function<void()> confirmCallback,
                         bool withCloseButton)
    : AbstractDialog(AlertArt::alertClip()), confirm_(std::move(confirmCallback)) {
    // Named for scripted runs and tests, which find dialogs by name.
    setName("AlertDialog");
    mainMovieClip_->stop();
    view_ = classicChild<vector::MovieClip>(mainMovieClip_, "view");
    backdrop_ = std::make_shared<vector::Shape>();
    addChildAt(backdrop_, 0);
    if (!view_) return;
    view_->stop();
    ButtonUtils::addButtonSounds(view_);
    setTitle(title);
    auto closeAnim = classicChild<vector::MovieClip>(view_, "btn_close_anim");
    if (closeAnim) {
        closeAnim->setVisible(withCloseButton);
        closeAnim->stop();
        close_ = classicChild<vector::DisplayObject>(closeAnim, "btn_close");
        if (close_) close_->addEventListener(vector::MouseEvent::CLICK, [this](runtime::Event&) { closeThis(); });
    }
    auto content = classicChild<vector::DisplayObject>(view_, "content");
    message_ = classicChild<vector::TextField>(content, "message");
    if (message_) {
        message_->setText(description);
        fitClassicText(*message_);
        TextFieldUtils::verticalAlignCenter(*message_);
    }
    continue_ = classicChild<vector::MovieClip>(content, "btn");
    if (continue_) {
        if (auto inner = classicChild<vector::MovieClip>(continue_, "content")) inner->gotoAndStop(1);
        setConfirmButtonLabel(loc("dialog_btn_continue"));
        continue_->addEventListener(vector::MouseEvent::CLICK, [this](runtime::Event&) { onConfirm(); });
    }
}

void AlertDialog::setTitle(const std::string& text) {
    if (view_) layOutClassicTitle(classicChild<vector::DisplayObject>(view_, "title"), text);
}

void AlertDialog::setConfirmButtonLabel(const std::string& text) {
    auto label = classicChild<vector::TextField>(classicChild<vector::DisplayObject>(continue_, "content"), "label");
    if (!label) return;
    label->setText(text);
    fitClassicText(*label);
}

void AlertDialog::closeThis() { closeDialog(*this); }

void AlertDialog::onConfirm() {
    if (answered_) return;
    answered_ = true;
    std::shared_ptr<vector::DisplayObject> keep = sharedSelf();
    auto confirm = std::move(confirm_);
    confirm_ = nullptr;
    closeThis();
    if (confirm) confirm();
}

void AlertDialog::show(const display::Rectangle& area, double gameWidth, double gameHeight) {
    if (!mainMovieClip_) return;
    setAlpha(1);
    showClassicDialog(*this, *mainMovieClip_, *backdrop_, area, gameWidth, gameHeight, [this] { onShown(); });
}

void AlertDialog::redrawShadow(const display::Rectangle& area) {
    if (backdrop_) drawShade(*backdrop_, area.x + area.width, area.y + area.height);
}

void AlertDialog::destroy() {
    confirm_ = nullptr;
    if (tweens_ && backdrop_) tweens_->killTweensOf(backdrop_.get());
    AbstractDialog::destroy();
    backdrop_.reset();
}

std::function<void()>& ReloadDialog::reloadHandler() {
    static std::function<void()> handler;
    return handler;
}

ReloadDialog::ReloadDialog(const std::string& description, const std::string& title, bool withCloseButton)
    : AlertDialog(title.empty() ? loc("reload_dialog_error") : title, description, nullptr, withCloseButton) {
    setName("ReloadDialog");
    setConfirmButtonLabel(loc("reload_label"));
}

void ReloadDialog::onConfirm() {
    AlertDialog::onConfirm();
    reloadGame();
}

void ReloadDialog::reloadGame() {
    runtime::HostingPage& page = runtime::HostingPage::instance();
    if (page.available()) {
        page.call("window.location.reload", runtime::Json::array({true}));
        return;
    }
    if (auto handler = reloadHandler())
        handler();
    else
        Log::w("ReloadDialog", "there is nothing to reload");
}

LoadingProgressDialog::LoadingProgressDialog(const std::string& title, const std::string& text)
    : AbstractDialog(AlertArt::progressClip()) {
    mainMovieClip_->stop();
    backdrop_ = std::make_shared<vector::Shape>();
    addChildAt(backdrop_, 0);
    view_ = classicChild<vector::MovieClip>(mainMovieClip_, "view");
    if (!view_) return;
    view_->stop();
    layOutClassicTitle(classicChild<vector::DisplayObject>(view_, "title"), title);
    if (auto description = classicChild<vector::TextField>(view_, "description")) description->setText(text);
    auto progressbar = classicChild<vector::DisplayObject>(view_, "progressbar");
    bar_ = classicChild<vector::DisplayObject>(progressbar, "bar");
    label_ = classicChild<vector::TextField>(progressbar, "label");
    if (bar_) fullScale_ = bar_->scaleX();
    setProgress(0);
}

void LoadingProgressDialog::setProgress(double fraction) {
    if (label_) {
        // The plain number, unrounded: 0.5 shows "50%", 0.125 "12.5%".
        std::ostringstream text;
        text << fraction * 100 << "%";
        label_->setText(text.str());
    }
    if (!bar_) return;
    vector::DisplayObject* bar = bar_.get();
    std::weak_ptr<vector::DisplayObject> owner = bar_;
    StarlingEnv::fade(
        StarlingEnv::tweens(), bar, owner, [bar] { return static_cast<double>(bar->scaleX()); },
        [bar](double v) { bar->setScaleX(static_cast<float>(v)); }, fraction * fullScale_, 0.3);
}

const std::string& LoadingProgressDialog::progressLabel() const {
    static const std::string none;
    return label_ ? label_->text() : none;
}

void LoadingProgressDialog::show(const display::Rectangle& area, double gameWidth, double gameHeight) {
    if (!mainMovieClip_) return;
    setAlpha(1);
    showClassicDialog(*this, *mainMovieClip_, *backdrop_, area, gameWidth, gameHeight, [this] { onShown(); });
}

void LoadingProgressDialog::redrawShadow(const display::Rectangle& area) {
    if (backdrop_) drawShade(*backdrop_, area.x + area.width, area.y + area.height);
}

void LoadingProgressDialog::destroy() {
    if (tweens_) {
        if (backdrop_) tweens_->killTweensOf(backdrop_.get());
        if (bar_) tweens_->killTweensOf(bar_.get());
    }
    AbstractDialog::destroy();
    backdrop_.reset();
}

}  // namespace game
