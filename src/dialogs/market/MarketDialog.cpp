#include "dialogs/market/MarketDialog.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/localization/Localization.h"
#include "dialogs/utils/ClipHelpers.h"
#include "dialogs/utils/DialogClosing.h"
#include "dialogs/utils/DialogServices.h"
#include "screen/stage3d/SMovieClip.h"
#include "screen/stage3d/GAFMCUtils.h"
#include "screen/stage3d/LocalizationStarling.h"

namespace game {

MarketDialog::MarketDialog(MarketItemView::BuyCallback buy, bool hidePriceInBigSlots) : StarlingDialog(CLIP_NAME, true) {
    mainMovieClip_->stop(true);
    mainMovieClip_->gotoAndStop(1);
    field_ = neededClip(mainMovieClip_.get(), "field");
    if (!field_) return;
    LocalizationStarling::translateResources(field_.get());
    setNeededText(field_.get(), "title", loc("market_dialog_title"));
    for (int i = 0; i < SLOTS; ++i) {
        auto slot = std::make_shared<MarketItemView>(neededClip(field_.get(), "slot_" + std::to_string(i)), i, buy,
                                                     hidePriceInBigSlots);
        destroyer_.addChild(slot);
        slots_.push_back(slot);
    }
    if (auto closeClip = neededClip(field_.get(), "btn_close")) {
        close_ = std::make_shared<GameButton>(closeClip);
        close_->extendHitArea();
        close_->setSelectHandler([this] { requestClose(CloseRoute::CloseButton); });
        destroyer_.addChild(close_);
    }
}

MarketDialog::~MarketDialog() = default;

void MarketDialog::showProducts(const std::vector<Product>& products) {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (i < products.size())
            slots_[i]->show(products[i]);
        else
            slots_[i]->clear();
    }
}

std::vector<std::string> MarketDialog::valuedTexts() const {
    std::vector<std::string> parts;
    for (const auto& slot : slots_)
        for (const std::string& part : slot->valuedParts())
            parts.push_back("field.slot_" + std::to_string(slot->index()) + "." + part);
    return parts;
}

void MarketDialog::clear() {
    for (auto& slot : slots_) slot->clear();
}

void MarketDialog::preShow() {
    IDialogHUD* hud = DialogServices::hud();
    if (!hud) return;
    hud->moveViewOn(*this);
    hud->menuAvailability(false);
    // The shop sells coins: the lives plate's own offer stays away meanwhile (lives games only).
    hud->setMoreLiveButtonVisible(false);
    hudMoved_ = true;
}

void MarketDialog::restoreHud() {
    if (!hudMoved_) return;
    hudMoved_ = false;
    IDialogHUD* hud = DialogServices::hud();
    if (!hud || !hud->isViewOn(*this)) return;
    hud->moveViewOnCurrentLayer();
    hud->menuAvailability(true);
    hud->setMoreLiveButtonVisible(true);
}

void MarketDialog::scaleMainMovieClip(double gameWidth, double gameHeight) {
    gameHeight_ = gameHeight;
    scale_ = static_cast<float>(std::min(gameHeight / 1080, gameWidth / 1920));
    mainMovieClip_->setScale(scale_);
}

void MarketDialog::calculateMainMCPosition(const display::Rectangle& area, double, double gameHeight) {
    setupPosition(std::round(area.x + area.width / 2), std::round(gameHeight / 2));
}

double MarketDialog::timeShowShadow() const { return mainMovieClip_ ? mainMovieClip_->totalFrames() / 60.0 : 0.25; }

void MarketDialog::playShowAnimation(std::function<void()> completeCallback) {
    auto done = [this, completeCallback] {
        for (auto& slot : slots_) slot->restFrames();
        if (completeCallback) completeCallback();
        if (isDestroyed() || mascot_) return;
        // The mascot stands on the bottom edge of the screen, at the shop's scale.
        mascot_ = SMovieClip::create(MASCOT_CLIP);
        if (!mascot_) return;
        mascot_->setTouchable(false);
        mascot_->setScale(scale_);
        mascot_->setX(0);
        mascot_->setY(static_cast<float>(gameHeight_ / 2));
        addChild(mascot_);
        GAFMCUtils::create(mascot_)->setDestroyer(destroyer_).playOnce();
    };
    auto run = GAFMCUtils::create(mainMovieClip_);
    showRun_ = run;
    run->setDestroyer(destroyer_).playOnce().then(done);
}

void MarketDialog::hide(bool withAnimation) {
    if (hiding_) {
        if (withAnimation) return;
        // Hidden at once while the close plays: the close ends without completing.
        if (auto run = hideRun_.lock()) run->stop(false);
        hiding_ = false;
    }
    if (!withAnimation || isDestroyed() || !mainMovieClip_) {
        if (mascot_) mascot_->removeFromParent();
        mascot_.reset();
        StarlingDialog::hide(withAnimation);
        return;
    }
    hiding_ = true;
    // A show still running ends here, so it cannot make the dialog touchable again.
    if (auto run = showRun_.lock()) run->stop(false);
    setInteractionEnabled(false);
    hideShadow();
    if (auto mascot = std::exchange(mascot_, nullptr)) {
        GAFMCUtils::create(mascot)->setDestroyer(destroyer_).playBack().then([mascot] { mascot->removeFromParent(); });
    }
    auto run = GAFMCUtils::create(mainMovieClip_);
    hideRun_ = run;
    run->setDestroyer(destroyer_).playBack().then([this] {
        hiding_ = false;
        onHided();
    });
}

void MarketDialog::onHided() {
    restoreHud();
    StarlingDialog::onHided();
}

void MarketDialog::destroy() {
    if (isDestroyed()) return;
    if (hudMoved_) {
        IDialogHUD* hud = DialogServices::hud();
        if (hud && hud->isViewOn(*this)) hud->unattachView();
        hudMoved_ = false;
    }
    if (mascot_) mascot_->removeFromParent();
    mascot_.reset();
    StarlingDialog::destroy();
    destroyer_.destroy();
    slots_.clear();
    close_.reset();
    field_.reset();
}

}  // namespace game
