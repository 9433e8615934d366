#include "dialogs/market/MoreLivesDialog.h"

#include <algorithm>

#include "configuration/PricesStorage.h"
#include "core/localization/Localization.h"
#include "core/time/TimeUtils.h"
#include "dialogs/utils/ClipHelpers.h"
#include "player/LivesController.h"
#include "screen/stage3d/SMovieClip.h"

namespace game {

MoreLivesDialog::MoreLivesDialog(LivesController& lives, std::function<void()> refill, std::function<void()> ask,
                                 bool askAvailable, runtime::Timers* timers)
    : MoreCoinsDialog(LIVES_FRAME, {}, std::move(refill), std::move(ask), askAvailable, 0),
      lives_(lives),
      timers_(timers),
      refillFree_(lives.refillFree()) {
    if (anim::MovieClip* v = view()) {
        setNeededText(v, "title.tf__more_coins_dialog_header", loc("more_lives_dialog_title"));
        setNeededText(v, "tf__get_more_lives", loc("more_lives_dialog_get_more_lives"));
    }
    if (anim::MovieClip* b = bonus()) {
        setNeededText(b, "label", loc("more_lives_dialog_free_lives_in"));
        if (auto* time = ArtContract::part(b, "time")) time->setVisible(true);
        if (auto* bg = ArtContract::part(b, "time_bg")) bg->setVisible(true);
    }
    binding_ = Binding::bindToFunction(
        lives_, "count", [this](const runtime::Json&, const runtime::Json&, const std::string&, const BindingDescription&) {
            onLivesChanged();
        },
        true);
}

MoreLivesDialog::~MoreLivesDialog() {
    stopRefresh();
    if (binding_) Binding::unbind(binding_);
}

void MoreLivesDialog::onLivesChanged() {
    if (isDestroyed() || closing_) return;
    const uint32_t needed = lives_.neededCount();
    std::string count = "+";  // appended: joined to a literal, GCC 12 warns of an overlapping copy
    count += std::to_string(needed);
    setNeededText(buyContainer(), "count", count);
    if (needed == 0) {
        // Full: this dialog goes, wherever it stands (open or still queued).
        closing_ = true;
        stopRefresh();
        closeAction();
        return;
    }
    updateTimer();
    if (timers_ && !refresh_) refresh_ = timers_->setInterval([this] { updateTimer(); }, REFRESH_MS);
    if (GameButton* button = buyButton()) {
        auto* content = dynamic_cast<anim::MovieClip*>(button->content());
        if (refillFree_) {
            button->setLabel("price", loc("free_lives"));
            if (content)
                if (auto* coin = ArtContract::part(content, "coin")) coin->setVisible(false);
        } else {
            const double price = PricesStorage::refillLivesPrice(needed).amount;
            button->setLabel("price", std::to_string(static_cast<long long>(std::max(0.0, price))));
        }
    }
    if (refillFree_ && !hint_) {
        hint_ = SMovieClip::create(HINT_CLIP);
        if (hint_) {
            hint_->stop(true);
            hint_->setVisible(false);
            hint_->setTouchable(false);
        }
        shade_ = std::make_shared<display::Quad>(1920, 1080, 0x000000);
        shade_->setAlpha(0);
        shade_->setVisible(false);
        shade_->setTouchable(false);
    }
}

void MoreLivesDialog::updateTimer() {
    if (isDestroyed()) return;
    const int64_t left = std::max<int64_t>(0, lives_.nextLifeTimeLeft());
    setChildText(bonus(), "time", TimeUtils::getShortStringFromSeconds(uint32_t(left / 1000)));
}

void MoreLivesDialog::stopRefresh() {
    if (refresh_ && timers_) timers_->clear(refresh_);
    refresh_ = 0;
}

void MoreLivesDialog::onShown() {
    MoreCoinsDialog::onShown();
    anim::MovieClip* v = view();
    anim::MovieClip* buy = buyContainer();
    if (!refillFree_ || !hint_ || !shade_ || !v || !buy) return;
    // A half-dark shade over the dialog, the buy button's box above it (bright),
    // and the mascot's hint on top.
    const display::Rectangle area = v->getBounds(v);
    shade_->setWidth(area.width * 2);
    shade_->setHeight(area.height * 2);
    shade_->setX(area.x - area.width / 2);
    shade_->setY(area.y - area.height / 2);
    shade_->setVisible(true);
    shade_->setAlpha(0.5f);
    v->addChildAt(shade_, std::max(0, v->getChildIndex(buy)));
    hint_->setVisible(true);
    v->addChild(hint_);
    hint_->play();
}

void MoreLivesDialog::onHided() {
    stopRefresh();
    MoreCoinsDialog::onHided();
}

void MoreLivesDialog::destroy() {
    if (isDestroyed()) return;
    stopRefresh();
    if (binding_) Binding::unbind(binding_);
    binding_ = 0;
    if (hint_) hint_->removeFromParent();
    if (shade_) shade_->removeFromParent();
    hint_.reset();
    shade_.reset();
    MoreCoinsDialog::destroy();
}

}  // namespace game
