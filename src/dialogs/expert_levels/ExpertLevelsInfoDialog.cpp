#include "dialogs/expert_levels/ExpertLevelsInfoDialog.h"

#include <cmath>

#include "anim/Extensions.h"
#include "anim/Settings.h"
#include "core/localization/Localization.h"
#include "core/notifications/NotificationCenter.h"
#include "dialogs/utils/ClipButtons.h"
#include "dialogs/info/BaseInfoDialog.h"
#include "dialogs/utils/ClipHelpers.h"
#include "screen/stage3d/GAFMCUtils.h"
#include "screen/stage3d/LocalizationStarling.h"

namespace game {

ExpertLevelsInfoDialog::ExpertLevelsInfoDialog(const std::string& header, const std::string& description,
                                               const std::string& button, double descriptionSize)
    : StarlingDialog(CLIP_NAME) {
    mainMovieClip_->stop(true);
    mainMovieClip_->gotoAndStop(1);
    LocalizationStarling::translateResources(mainMovieClip_.get());
    keepHeaderHolder();
    setNeededText(mainMovieClip_.get(), "view.title.mask_sprite.tf", header);
    if (anim::ClipTextField* field = neededText(mainMovieClip_.get(), "view.description.label")) {
        anim::TextFormatSettings format = field->getTextFormat();
        format.size = descriptionSize;
        field->setTextFormat(format);
        field->setVerticalAlign("middle");
        field->setText(description);
    }
    std::weak_ptr<bool> alive = alive_;
    continue_ = makeClipButton(
        mainMovieClip_.get(), "view.btn_continue",
        [this, alive] {
            if (alive.lock() && !isDestroyed()) onContinue();
        },
        destroyer_, true);
    if (continue_) {
        BaseInfoDialog::setButtonColor(*continue_, BaseInfoDialog::BTN_GREEN);
        continue_->setLabel("label", button);
    }
    close_ = makeClipButton(
        mainMovieClip_.get(), "view.btn_close",
        [this, alive] {
            if (alive.lock() && !isDestroyed()) closeAction();
        },
        destroyer_, true);
    if (close_) close_->extendHitArea();
}

ExpertLevelsInfoDialog::~ExpertLevelsInfoDialog() { *alive_ = false; }

void ExpertLevelsInfoDialog::keepHeaderHolder() {
    // The header's holder is named "mask_sprite", which on these clips is the
    // sign of a mask called "sprite": the mask controller would pair it and
    // hide it, and the header with it. Here it is plain art that is drawn.
    std::shared_ptr<anim::MovieClip> holder = neededClip(mainMovieClip_.get(), "view.title.mask_sprite");
    if (!holder || holder->maskName().empty()) return;
    if (anim::Settings::maskController) anim::Settings::maskController->unregisterMask(holder.get(), holder->maskName());
    holder->setMaskName("");
    holder->setVisible(true);
}

std::string ExpertLevelsInfoDialog::header() const {
    auto* field = childText(mainMovieClip_.get(), "view.title.mask_sprite.tf");
    return field ? field->text() : std::string();
}

std::string ExpertLevelsInfoDialog::description() const {
    auto* field = childText(mainMovieClip_.get(), "view.description.label");
    return field ? field->text() : std::string();
}

void ExpertLevelsInfoDialog::onContinue() {
    if (answered_) return;
    answered_ = true;
    auto confirm = std::move(confirm_);
    confirm_ = nullptr;
    closeAction();
    if (confirm) confirm();
}

void ExpertLevelsInfoDialog::closeAction() {
    // Once: a second tap while the dialog hides would close the dialog under it.
    if (isDestroyed() || closing_) return;
    closing_ = true;
    StarlingDialog::closeAction();
}

void ExpertLevelsInfoDialog::scaleMainMovieClip(double gameWidth, double gameHeight) {
    mainMovieClip_->setScale(static_cast<float>(fittedHeight(gameWidth, gameHeight) / 1080));
}

void ExpertLevelsInfoDialog::calculateMainMCPosition(const display::Rectangle& area, double, double gameHeight) {
    setupPosition(std::round(area.x + area.width / 2), std::round(gameHeight / 2));
}

double ExpertLevelsInfoDialog::timeShowShadow() const {
    return mainMovieClip_ ? mainMovieClip_->totalFrames() / 60.0 : 0.25;
}

void ExpertLevelsInfoDialog::playShowAnimation(std::function<void()> completeCallback) {
    GAFMCUtils::create(mainMovieClip_)->setDestroyer(destroyer_).playOnce().then(std::move(completeCallback));
}

void ExpertLevelsInfoDialog::destroy() {
    if (isDestroyed()) return;
    *alive_ = false;
    confirm_ = nullptr;
    destroyer_.destroy();
    StarlingDialog::destroy();
}

namespace {
std::string fill(std::string text, const std::string& value) {
    const auto at = text.find("{0}");
    if (at != std::string::npos) text.replace(at, 3, value);
    return text;
}
}  // namespace

ExpertLevelsLockedDialog::ExpertLevelsLockedDialog(uint32_t threshold)
    : ExpertLevelsInfoDialog(loc("expert_levels_unavailable_header"),
                             fill(loc("expert_levels_unavailable_description"), std::to_string(threshold)),
                             loc("expert_levels_unavailable_confirm"), 30) {
    // Named by kind, so that a scripted run tells the three messages apart.
    mainMovieClip_->setName("ExpertLevelsLockedDialog");
}

ExpertLevelsUnlockedDialog::ExpertLevelsUnlockedDialog(std::function<void()> showAccentCallback,
                                                       std::function<void()> hideAccentCallback)
    : ExpertLevelsUnlockedDialog(loc("expert_levels_dialog_header"), loc("expert_levels_unlocked_description"),
                                 loc("expert_levels_unavailable_confirm"), std::move(showAccentCallback),
                                 std::move(hideAccentCallback)) {
    mainMovieClip_->setName("ExpertLevelsUnlockedDialog");
}

ExpertLevelsUnlockedDialog::ExpertLevelsUnlockedDialog(const std::string& header, const std::string& description,
                                                       const std::string& button, std::function<void()> showAccentCallback,
                                                       std::function<void()> hideAccentCallback)
    : ExpertLevelsInfoDialog(header, description, button, 23),
      showAccent_(std::move(showAccentCallback)),
      hideAccent_(std::move(hideAccentCallback)) {}

void ExpertLevelsUnlockedDialog::onContinue() {
    if (answered_) return;
    answered_ = true;
    // The map offers no expert-levels button to point at: the dialog fades,
    // the expert levels follow, and it closes.
    if (tweens())
        tweens()->to(static_cast<tween::TargetKey>(mainMovieClip_.get()), FADE_S)
            .prop("alpha", [clip = mainMovieClip_] { return double(clip->alpha()); },
                  [clip = mainMovieClip_](double v) { clip->setAlpha(float(v)); }, 0)
            .tieTo(mainMovieClip_);
    NotificationCenter::post(MainLayerNotifications::EXPERT_LEVELS_CLICKED);
    auto hide = hideAccent_;
    if (hide) hide();
    closeAction();
}

ExpertLevelsOfferDialog::ExpertLevelsOfferDialog(std::function<void()> showAccentCallback,
                                                 std::function<void()> hideAccentCallback)
    : ExpertLevelsUnlockedDialog(loc("expert_levels_offer_header"), loc("expert_levels_offer_description"),
                                 loc("expert_levels_offer_confirm"), std::move(showAccentCallback),
                                 std::move(hideAccentCallback)) {
    mainMovieClip_->setName("ExpertLevelsOfferDialog");
}

}  // namespace game
