#include "dialogs/info/BaseInfoDialog.h"

#include <cmath>

#include "dialogs/utils/ClipButtons.h"
#include "screen/stage3d/GAFMCUtils.h"
#include "screen/stage3d/LocalizationStarling.h"
#include "dialogs/utils/ClipHelpers.h"
#include "dialogs/utils/DialogClosing.h"

namespace game {

BaseInfoDialog::BaseInfoDialog(const std::string& kind, const std::string& title, bool withCloseButton)
    : StarlingDialog(CLIP_NAME, withCloseButton), kind_(kind) {
    mainMovieClip_->stop(true);
    mainMovieClip_->gotoAndStop(1);
    view_ = neededClip(mainMovieClip_.get(), "view");
    if (view_) {
        if (kind_.empty())
            view_->gotoAndStop(1);
        else
            view_->gotoAndStop(kind_);  // throws for a kind the art lacks
        LocalizationStarling::translateResources(view_.get());
        if (auto anim = neededClip(view_.get(), "btn_close_anim")) {
            anim->stop(true);
            anim->setVisible(withCloseButton);
            if (auto close = neededClip(anim.get(), "btn_close")) {
                closeButton_ = std::make_shared<GameButton>(close);
                closeButton_->extendHitArea();
                closeButton_->setSelectHandler([this] { requestClose(CloseRoute::CloseButton); });
                destroyer_.addChild(closeButton_);
            }
            if (withCloseButton) addShowAnimation(anim);
        }
        title_ = std::make_shared<DialogTitleViewHandler>(ArtContract::clip(view_.get(), "title"));
        destroyer_.addChild(title_);
    }
    setTitle(title);
}

BaseInfoDialog::~BaseInfoDialog() = default;

anim::MovieClip* BaseInfoDialog::content() const {
    return view_ ? view_->clip(kind_ + "_content") : nullptr;
}

void BaseInfoDialog::setTitle(const std::string& text) {
    if (title_) title_->setText(text);
}

void BaseInfoDialog::addShowAnimation(const std::shared_ptr<anim::MovieClip>& clip) {
    if (clip) showClips_.push_back(clip);
}

std::shared_ptr<GameButton> BaseInfoDialog::makeButton(const std::string& path, std::function<void()> onSelect) {
    return makeClipButton(content(), path, std::move(onSelect), destroyer_, true);
}

void BaseInfoDialog::setButtonColor(GameButton& button, const std::string& color) {
    auto* content = dynamic_cast<anim::MovieClip*>(button.content());
    if (!content) return;
    content->gotoAndStop(color);
    if (color != BTN_GREEN_WIDE) return;
    // The caption spans the wide plate, centred on it.
    anim::ClipTextField* label = ArtContract::text(content, "label");
    display::DisplayObject* bg = ArtContract::part(content, "bg");
    if (!label || !bg) return;
    const double width = bg->width() - 24;
    label->setFieldSize(width, label->fieldHeight());
    label->setX(static_cast<float>(bg->x() + (bg->width() - width) / 2));
}

void BaseInfoDialog::scaleMainMovieClip(double gameWidth, double gameHeight) {
    mainMovieClip_->setScale(static_cast<float>(fittedHeight(gameWidth, gameHeight) / 1080));
}

void BaseInfoDialog::calculateMainMCPosition(const display::Rectangle& area, double, double gameHeight) {
    setupPosition(std::round(area.x + area.width / 2), std::round(gameHeight / 2));
}

double BaseInfoDialog::timeShowShadow() const {
    return mainMovieClip_ ? mainMovieClip_->totalFrames() / 60.0 : 0.25;
}

void BaseInfoDialog::playShowAnimation(std::function<void()> completeCallback) {
    for (const auto& clip : showClips_) GAFMCUtils::create(clip)->setDestroyer(destroyer_).playOnce();
    GAFMCUtils::create(mainMovieClip_)->setDestroyer(destroyer_).playOnce().then(std::move(completeCallback));
}

void BaseInfoDialog::destroy() {
    if (isDestroyed()) return;
    StarlingDialog::destroy();
    destroyer_.destroy();
    showClips_.clear();
    view_.reset();
}

}  // namespace game
