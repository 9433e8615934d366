#include "dialogs/viral/RecoverProgressDialog.h"

#include <algorithm>
#include <cmath>

#include "anim/ClipParts.h"
#include "core/localization/Localization.h"
#include "dialogs/info/BaseInfoDialog.h"
#include "dialogs/utils/ClipButtons.h"
#include "dialogs/utils/ClipHelpers.h"
#include "screen/stage3d/GAFMCUtils.h"

namespace game {

ProgressPreview::ProgressPreview(std::shared_ptr<anim::MovieClip> clip, const ProgressRecoveryPoint& point)
    : clip_(std::move(clip)) {
    if (!clip_) return;
    setNeededText(clip_.get(), "tf_1", loc("recover_progress_level_tf"));
    setNeededText(clip_.get(), "tf_2", loc("recover_progress_coins_tf"));
    setNeededText(clip_.get(), "tf_1_value", std::to_string(point.progress));
    anim::ClipTextField* coins = neededText(clip_.get(), "tf_2_value");
    if (!coins) return;
    coins->setText(std::to_string(point.coins));
    // The field ends where the art ends it; a longer number shrinks rather than runs over the caption.
    const double artWidth = coins->fieldWidth(), height = coins->fieldHeight();
    const double right = coins->x() + artWidth * coins->scaleX();
    const double middle = coins->y() + height * coins->scaleY() / 2;
    const double width = coins->textWidth() + TEXT_PADDING_RIGHT;
    coins->setFieldSize(width, height);
    const double scale = width > artWidth ? artWidth / width : 1.0;
    coins->setScale(static_cast<float>(scale));
    coins->setX(static_cast<float>(right - width * scale));
    coins->setY(static_cast<float>(middle - height * scale / 2));
}

std::string ProgressPreview::level() const {
    const anim::ClipTextField* field = childText(clip_.get(), "tf_1_value");
    return field ? field->text() : std::string();
}

std::string ProgressPreview::coins() const {
    const anim::ClipTextField* field = childText(clip_.get(), "tf_2_value");
    return field ? field->text() : std::string();
}

RecoverProgressDialog::RecoverProgressDialog(const ProgressRecoveryPoint& first, const ProgressRecoveryPoint& second,
                                             std::function<void()> onFirst, std::function<void()> onSecond)
    : StarlingDialog(CLIP_NAME, false), onFirst_(std::move(onFirst)), onSecond_(std::move(onSecond)) {
    setName("RecoverProgressDialog");
    mainMovieClip_->stop(true);
    mainMovieClip_->gotoAndStop(1);
    const anim::MovieClip* root = mainMovieClip_.get();
    setNeededText(root, "view.text_layer.title", loc("recover_progress_title"));
    setNeededText(root, "view.text_layer.message", loc("recover_progress_message"));
    setNeededText(root, "view.text_layer.warning", loc("recover_progress_warning"));
    setNeededText(root, "view.options_title.option_1", loc("recover_progress_option_local"));
    setNeededText(root, "view.options_title.option_2", loc("recover_progress_option_server"));
    firstPreview_ =
        std::make_shared<ProgressPreview>(neededClip(root, "view.text_layer.option_1_preview"), first);
    secondPreview_ =
        std::make_shared<ProgressPreview>(neededClip(root, "view.text_layer.option_2_preview"), second);
    destroyer_.addChild(firstPreview_);
    destroyer_.addChild(secondPreview_);
    std::weak_ptr<bool> alive = alive_;
    first_ = makeClipButton(
        root, "view.option_1_btn",
        [this, alive] {
            if (alive.lock()) choose(true);
        },
        destroyer_, true);
    second_ = makeClipButton(
        root, "view.option_2_btn",
        [this, alive] {
            if (alive.lock()) choose(false);
        },
        destroyer_, true);
    for (GameButton* button : {first_.get(), second_.get()}) {
        if (!button) continue;
        BaseInfoDialog::setButtonColor(*button, BaseInfoDialog::BTN_GREEN);
        button->setLabel("label", loc("recover_progress_select_btn"));
    }
}

RecoverProgressDialog::~RecoverProgressDialog() { *alive_ = false; }

void RecoverProgressDialog::choose(bool first) {
    if (answered_ || isDestroyed()) return;
    answered_ = true;
    std::shared_ptr<display::DisplayObject> keep = sharedSelf();
    auto handler = std::move(first ? onFirst_ : onSecond_);
    onFirst_ = onSecond_ = nullptr;
    closeAction();
    if (handler) handler();
}

void RecoverProgressDialog::scaleMainMovieClip(double gameWidth, double gameHeight) {
    mainMovieClip_->setScale(static_cast<float>(fittedHeight(gameWidth, gameHeight) / 1080));
}

void RecoverProgressDialog::calculateMainMCPosition(const display::Rectangle& area, double, double gameHeight) {
    setupPosition(std::round(area.x + area.width / 2), std::round(gameHeight / 2));
}

void RecoverProgressDialog::playShowAnimation(std::function<void()> completeCallback) {
    GAFMCUtils::create(mainMovieClip_)->setDestroyer(destroyer_).playOnce().then(std::move(completeCallback));
}

void RecoverProgressDialog::destroy() {
    if (isDestroyed()) return;
    *alive_ = false;
    onFirst_ = onSecond_ = nullptr;
    destroyer_.destroy();
    StarlingDialog::destroy();
}

}  // namespace game
