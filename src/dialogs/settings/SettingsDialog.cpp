#include "dialogs/settings/SettingsDialog.h"

#include <cmath>

#include "core/localization/Localization.h"
#include "core/notifications/AppNotifications.h"
#include "core/notifications/NotificationCenter.h"
#include "dialogs/utils/ClipHelpers.h"
#include "dialogs/utils/DialogClosing.h"
#include "screen/audio/AudioEngine.h"
#include "screen/stage3d/GAFMCUtils.h"

namespace game {

namespace {

// Goes to the frame of that label when the clip has one.
void gotoLabel(anim::MovieClip* clip, const std::string& label) {
    if (!clip) return;
    for (const auto& s : clip->getSequences())
        if (s.id == label) {
            clip->gotoAndStop(label);
            return;
        }
}

}  // namespace

SettingsDialog::SettingsDialog(SettingsDialogOptions options)
    : LocalizedStarlingDialog(CLIP_NAME, true), options_(std::move(options)) {
    mainMovieClip_->stop(true);
    mainMovieClip_->gotoAndStop(1);
    view_ = neededClip(mainMovieClip_.get(), "view");
    if (view_) view_->gotoAndStop(1);
    // 2. The toggles start from the audio engine's states.
    const bool musicOn = options_.audio ? options_.audio->isBGEnabled() : true;
    const bool soundOn = options_.audio ? options_.audio->isSFXEnabled() : true;
    if (auto clip = neededClip(view_.get(), "music_checkbox")) {
        music_ = std::make_shared<Checkbox>(clip, CommonHUDNotifications::MUSIC_CLICKED,
                                            AudioNotifications::BG_STATE_UPDATE, musicOn);
        destroyer_.addChild(music_);
    }
    if (auto clip = neededClip(view_.get(), "sound_checkbox")) {
        sound_ = std::make_shared<Checkbox>(clip, CommonHUDNotifications::SFX_CLICKED,
                                            AudioNotifications::SFX_STATE_UPDATE, soundOn);
        destroyer_.addChild(sound_);
    }
    // 3. Help closes the dialog first; support, rate and language leave it open.
    makeButton("help_btn", [this] {
        closeAction();
        NotificationCenter::post(CommonHUDNotifications::HELP_CLICKED, false);
    });
    makeButton("support_btn", [] { NotificationCenter::post(CommonHUDNotifications::REPORT_CLICKED); });
    makeButton("rate_btn", [] { NotificationCenter::post(CommonHUDNotifications::RATE_US_CLICKED); });
    makeButton("language_btn", [] { NotificationCenter::post(CommonHUDNotifications::SELECT_LANGUAGE_CLICKED); });
    setCaption("help_btn", "settings_dialog_help");
    setCaption("support_btn", "settings_dialog_support");
    setCaption("rate_btn", "settings_dialog_rate_us");
    setCaption("language_btn", "settings_dialog_language");
    if (GameButton* rate = button("rate_btn")) rate->setVisible(options_.rateAvailable);
    // 4. The social button logs in or out, then the dialog closes.
    makeButton("social_btn", [this] {
        NotificationCenter::post(socialConnected() ? SocialNotification::LOGOUT_CLICKED : SocialNotification::LOGIN_CLICKED);
        onSocialBtnCallback();
    });
    if (!options_.socialNetwork) {
        if (GameButton* social = button("social_btn")) social->setVisible(false);
        if (auto* message = view_ ? ArtContract::part(view_.get(), "message") : nullptr)
            message->setVisible(false);
    }
    // 5. The close button.
    makeButton("close_btn", [this] { requestClose(CloseRoute::CloseButton); });
    if (GameButton* close = button("close_btn")) close->extendHitArea();
    // 6. The cheats, in debug builds only.
    if (options_.debug) {
        makeButton("cheat_btn", [] { NotificationCenter::post(CommonHUDNotifications::CHEAT_CLICKED); });
    } else if (auto* cheat = view_ ? ArtContract::part(view_.get(), "cheat_btn") : nullptr) {
        cheat->setVisible(false);
    }
    // 7. A social login or logout elsewhere closes the dialog.
    NotificationCenter::addObserver(SocialNotification::CONNECTION_SUCCESS, *this, "onSocialChanged");
    NotificationCenter::addObserver(SocialNotification::SOCIAL_DISCONNECT, *this, "onSocialChanged");
}

SettingsDialog::~SettingsDialog() { NotificationCenter::removeObserverForAllNotifications(this); }

std::shared_ptr<GameButton> SettingsDialog::makeButton(const std::string& name, std::function<void()> onSelect) {
    return buttons_.add(view_.get(), name, std::move(onSelect), destroyer_, true);
}

GameButton* SettingsDialog::button(const std::string& name) const { return buttons_.find(name); }

void SettingsDialog::setCaption(const std::string& buttonName, const std::string& key) {
    captions_.push_back([this, buttonName, key] {
        if (GameButton* b = button(buttonName)) b->setLabel("label", loc(key));
    });
}

bool SettingsDialog::socialConnected() const { return options_.socialConnected && options_.socialConnected(); }

void SettingsDialog::localizationUpdate() {
    if (!view_ || isDestroyed()) return;
    setNeededText(view_.get(), "title", loc("settings_dialog_title"));
    setNeededText(view_.get(), "sound_tf", loc("settings_dialog_sound"));
    setNeededText(view_.get(), "music_tf", loc("settings_dialog_music"));
    setNeededText(view_.get(), "language_tf", loc("settings_dialog_language"));
    for (const auto& apply : captions_) apply();
    if (GameButton* language = button("language_btn"))
        if (auto* content = dynamic_cast<anim::MovieClip*>(language->content()))
            gotoLabel(ArtContract::clip(content, "flag"), Localization::locale().code());
    updateSocialBtnState();
}

void SettingsDialog::updateSocialBtnState() {
    if (!view_ || isDestroyed()) return;
    const bool connected = socialConnected();
    setNeededText(view_.get(), "message.tf",
                  loc(connected ? "settings_dialog_logout_warning" : "settings_dialog_login_message"));
    if (GameButton* social = button("social_btn"))
        social->setLabel("label", loc(connected ? "settings_dialog_disconnect" : "settings_dialog_connect"));
}

void SettingsDialog::onSocialBtnCallback() {
    if (GameButton* social = button("social_btn")) social->setEnabled(false);
    closeAction();
}

void SettingsDialog::onSocialChanged() { onSocialBtnCallback(); }

void SettingsDialog::scaleMainMovieClip(double gameWidth, double gameHeight) {
    // Fitted in both directions: a portrait window's height alone would run it past both sides.
    mainMovieClip_->setScale(static_cast<float>(fittedHeight(gameWidth, gameHeight) / 1080));
}

void SettingsDialog::calculateMainMCPosition(const display::Rectangle& area, double, double gameHeight) {
    setupPosition(std::round(area.x + area.width / 2), std::round(gameHeight / 2));
}

void SettingsDialog::playShowAnimation(std::function<void()> completeCallback) {
    updateSocialBtnState();
    if (view_) GAFMCUtils::create(view_)->setDestroyer(destroyer_).playOnce();
    GAFMCUtils::create(mainMovieClip_)->setDestroyer(destroyer_).playOnce().then(std::move(completeCallback));
}

NotificationHandler SettingsDialog::notificationHandler(std::string_view method) {
    if (method == "onSocialChanged") return [this](const std::any&) { onSocialChanged(); };
    return {};
}

void SettingsDialog::destroy() {
    if (isDestroyed()) return;
    NotificationCenter::removeObserverForAllNotifications(this);
    LocalizedStarlingDialog::destroy();
    destroyer_.destroy();
    music_.reset();
    sound_.reset();
    buttons_.clear();
    captions_.clear();
    view_.reset();
}

}  // namespace game
