#include "dialogs/market/MoreCoinsDialog.h"

#include <cmath>

#include "core/localization/Localization.h"
#include "dialogs/market/MarketTexts.h"
#include "dialogs/utils/ClipHelpers.h"
#include "dialogs/utils/DialogClosing.h"
#include "screen/stage3d/GAFMCUtils.h"
#include "screen/stage3d/LocalizationStarling.h"
#include "screen/stage3d/SMovieClip.h"

namespace game {

namespace {
void showPart(anim::MovieClip* parent, const char* name, bool visible) {
    if (!parent) return;
    if (auto* part = ArtContract::part(parent, name)) part->setVisible(visible);
}
}  // namespace

MoreCoinsDialog::MoreCoinsDialog(std::function<void()> claim, std::function<void()> buy, std::function<void()> ask,
                                 bool askAvailable, uint32_t bigGiftAmount)
    : MoreCoinsDialog(COINS_FRAME, std::move(claim), std::move(buy), std::move(ask), askAvailable, bigGiftAmount) {}

MoreCoinsDialog::MoreCoinsDialog(const std::string& frameLabel, std::function<void()> claim, std::function<void()> buy,
                                 std::function<void()> ask, bool askAvailable, uint32_t bigGiftAmount)
    : StarlingDialog(CLIP_NAME, true),
      frameLabel_(frameLabel),
      onClaim_(std::move(claim)),
      onBuy_(std::move(buy)),
      onAsk_(std::move(ask)) {
    mainMovieClip_->stop(true);
    mainMovieClip_->gotoAndStop(1);
    view_ = neededClip(mainMovieClip_.get(), "view");
    if (!view_) return;
    view_->gotoAndStop(frameLabel_);
    LocalizationStarling::translateResources(view_.get());
    // Every frame of the art holds both frames' places, the other frame's see-through; hidden,
    // they take no tap meant for this frame's own.
    for (int i = 0; i < view_->numChildren(); ++i)
        if (const auto child = view_->getChildAt(i)) {
            const std::string& name = child->name();
            for (const std::string place : {"buy_", "social_bonus_"})
                if (name.rfind(place, 0) == 0 && name != place + frameLabel_) child->setVisible(false);
        }
    // The places of the view's frame are told here, if missing, and looked up quietly after.
    if (anim::MovieClip* b = ArtContract::clip(view_.get(), "bonus")) {
        if (auto clip = neededClip(b, "btn_confirm")) {
            claim_ = std::make_shared<GameButton>(clip);
            claim_->setSelectHandler([this] {
                if (onClaim_) onClaim_();
            });
            destroyer_.addChild(claim_);
            claim_->setVisible(false);
        }
        for (const char* part : {"notification", "time", "time_bg"}) showPart(b, part, false);
    }
    if (anim::MovieClip* social = ArtContract::clip(view_.get(), "social_bonus_" + frameLabel_)) {
        // Only the coins' frame shows how many a friend's gift may bring.
        setChildText(social, "count", markettext::groupedCount(bigGiftAmount) + "+");
        if (auto clip = neededClip(social, "btn_ask")) {
            ask_ = std::make_shared<GameButton>(clip);
            ask_->setLabel("label", loc("free_magic_dialog_btn_ask_friends"));
            ask_->setSelectHandler([this] {
                auto next = onAsk_;
                closeAction();
                if (next) next();
            });
            destroyer_.addChild(ask_);
            if (!askAvailable) ask_->setVisible(false);
        }
        // With nobody to ask, the whole place goes: its picture alone would be a bare heart or coin.
        if (!askAvailable) social->setVisible(false);
    }
    if (anim::MovieClip* buyBox = ArtContract::clip(view_.get(), "buy_" + frameLabel_)) {
        if (auto clip = neededClip(buyBox, "btn_buy")) {
            buy_ = std::make_shared<GameButton>(clip);
            buy_->setLabel("price", loc("more_coins_dialog_buy"));
            buy_->setSelectHandler([this] {
                auto next = onBuy_;
                closeAction();
                if (next) next();
            });
            destroyer_.addChild(buy_);
        }
        // The art sets the two places side by side; with the asking place gone, the buying one
        // moves to the middle between them, so the panel holds no empty half.
        anim::MovieClip* social = view_->clip("social_bonus_" + frameLabel_);
        if (!askAvailable && social) {
            const display::Rectangle asking = social->getBounds(view_.get());
            const display::Rectangle buying = buyBox->getBounds(view_.get());
            const float middle = (asking.x + asking.width / 2 + buying.x + buying.width / 2) / 2;
            buyBox->setX(buyBox->x() + middle - (buying.x + buying.width / 2));
        }
    }
    if (auto clip = neededClip(view_.get(), "btn_close")) {
        close_ = std::make_shared<GameButton>(clip);
        close_->extendHitArea(15);
        close_->setSelectHandler([this] { requestClose(CloseRoute::CloseButton); });
        destroyer_.addChild(close_);
    }
    setClaimGameBonusAvailable(false);
}

MoreCoinsDialog::~MoreCoinsDialog() = default;

anim::MovieClip* MoreCoinsDialog::socialBonusContainer() const {
    return view_ ? view_->clip("social_bonus_" + frameLabel_) : nullptr;
}
anim::MovieClip* MoreCoinsDialog::buyContainer() const { return view_ ? view_->clip("buy_" + frameLabel_) : nullptr; }
anim::MovieClip* MoreCoinsDialog::bonus() const { return view_ ? view_->clip("bonus") : nullptr; }

void MoreCoinsDialog::setGameBonusAmount(uint32_t amount) {
    if (claim_) claim_->setLabel("label", markettext::groupedCount(amount));
}

void MoreCoinsDialog::setClaimGameBonusAvailable(bool available) {
    anim::MovieClip* b = bonus();
    if (!b) return;
    if (claim_) claim_->setVisible(available);
    showPart(b, "notification", available);
    showPart(b, "time", !available);
    showPart(b, "time_bg", !available);
    if (auto* label = ArtContract::text(b, "label")) {
        label->setText(loc(available ? "more_coins_dialog_game_bonus" : "more_coins_dialog_game_bonus_await"));
        label->setVerticalAlign("center");
    }
}

void MoreCoinsDialog::setGameBonusTime(const std::string& text) { setChildText(bonus(), "time", text == "0" ? "" : text); }

void MoreCoinsDialog::showGameBonusAnimation() {
    anim::MovieClip* b = bonus();
    if (!b) return;
    auto particles = SMovieClip::create("FreeCoinsDialogCoinsParticles");
    if (!particles) return;
    b->addChild(particles);
    GAFMCUtils::create(particles)->setDestroyer(destroyer_).playOnce().then([particles] { particles->removeFromParent(); });
}

void MoreCoinsDialog::scaleMainMovieClip(double gameWidth, double gameHeight) {
    mainMovieClip_->setScale(static_cast<float>(fittedHeight(gameWidth, gameHeight) / 1080));
}

void MoreCoinsDialog::calculateMainMCPosition(const display::Rectangle& area, double, double gameHeight) {
    setupPosition(std::round(area.x + area.width / 2), std::round(gameHeight / 2));
}

double MoreCoinsDialog::timeShowShadow() const { return mainMovieClip_ ? mainMovieClip_->totalFrames() / 60.0 : 0.25; }

void MoreCoinsDialog::playShowAnimation(std::function<void()> completeCallback) {
    GAFMCUtils::create(mainMovieClip_)->setDestroyer(destroyer_).playOnce().then(std::move(completeCallback));
}

void MoreCoinsDialog::destroy() {
    if (isDestroyed()) return;
    StarlingDialog::destroy();
    destroyer_.destroy();
    claim_.reset();
    buy_.reset();
    ask_.reset();
    close_.reset();
    view_.reset();
}

}  // namespace game
