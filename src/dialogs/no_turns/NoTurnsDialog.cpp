#include "dialogs/no_turns/NoTurnsDialog.h"

#include <cmath>

#include "core/localization/Localization.h"
#include "screen/stage3d/GAFMCUtils.h"
#include "screen/stage3d/LocalizationStarling.h"
#include "screen/stage3d/SMovieClip.h"
#include "dialogs/utils/ClipHelpers.h"

namespace game {

void PlayOnBtn::showPrice(const std::string& caption, int64_t amount) {
    auto* content = dynamic_cast<anim::MovieClip*>(this->content());
    if (!content) return;
    content->gotoAndStop(1);
    anim::MovieClip* price = ArtContract::clip(content, "price");
    display::DisplayObject* bg = ArtContract::part(content, "bg");
    if (!price) return;
    anim::ClipTextField* label = ArtContract::text(price, "label");
    display::DisplayObject* coin = ArtContract::part(price, "coin");
    anim::ClipTextField* value = ArtContract::text(price, "amount");
    if (!label || !coin || !value) return;
    label->setText(caption);
    value->setText(std::to_string(amount));
    // The row: caption, coin, amount, 15 units apart, centred on the plate.
    const double labelWidth = label->textWidth(), valueWidth = value->textWidth();
    const double rowWidth = labelWidth + GAP + coin->width() + GAP + valueWidth;
    const double bgX = bg ? bg->x() : 0, bgWidth = bg ? bg->width() : rowWidth;
    const double start = bgX + (bgWidth - rowWidth) / 2 - price->x();
    label->setX(static_cast<float>(start));
    label->getTextFormat().align = "left";
    label->setTextFormat(label->getTextFormat());
    coin->setX(static_cast<float>(start + labelWidth + GAP));
    value->getTextFormat().align = "left";
    value->setTextFormat(value->getTextFormat());
    value->setX(static_cast<float>(start + labelWidth + GAP + coin->width() + GAP));
    const double top = (bg ? bg->y() : 0) + GAP - price->y();
    label->setY(static_cast<float>(top));
    value->setY(static_cast<float>(top));
    coin->setY(static_cast<float>(top + (label->fieldHeight() - coin->height()) / 2));
}

void PlayOnBtn::showLabel(const std::string& text) {
    auto* content = dynamic_cast<anim::MovieClip*>(this->content());
    if (!content) return;
    content->gotoAndStop(2);
    setLabel("label", text);
    // "Continue for free" in Russian is wider than the button drawn for it.
    fitToFieldWidth(neededText(content, "label"));
}

NoTurnsDialog::NoTurnsDialog(std::function<void(const PlayOnBonuses&)> playOn, std::function<void()> finish)
    : StarlingDialog(CLIP_NAME, false), onPlayOn_(std::move(playOn)), onFinish_(std::move(finish)) {
    mainMovieClip_->stop(true);
    mainMovieClip_->gotoAndStop(1);
    view_ = neededClip(mainMovieClip_.get(), "view");
    if (!view_) return;
    view_->stop(true);
    view_->gotoAndStop(1);
    setNeededText(view_.get(), "cards_left_tf", loc("no_turns_dialog_description"));
    title_ = std::make_shared<DialogTitleViewHandler>(ArtContract::clip(view_.get(), "title"));
    title_->restrictWidth = TITLE_WIDTH;
    title_->setText(loc("no_turns_dialog_header"));
    destroyer_.addChild(title_);
    if (auto clip = neededClip(view_.get(), "close_btn")) {
        close_ = std::make_shared<GameButton>(clip);
        close_->extendHitArea();
        close_->setSelectHandler([this] {
            if (auto finish = onFinish_) finish();
        });
        destroyer_.addChild(close_);
    }
    if (auto clip = neededClip(view_.get(), "confirm_btn")) {
        playOn_ = std::make_shared<PlayOnBtn>(clip);
        playOn_->setSelectHandler([this] { onPlayOn(); });
        destroyer_.addChild(playOn_);
    }
}

NoTurnsDialog::~NoTurnsDialog() = default;

void NoTurnsDialog::setContent(uint32_t cardsLeft, int64_t price, const std::optional<std::vector<GameBonusPtr>>& bonuses) {
    if (!view_ || isDestroyed()) return;
    setNeededText(view_.get(), "cards_left_value", std::to_string(cardsLeft));
    for (auto& wild : wildCards_) wild->removeFromParent(true);
    wildCards_.clear();
    auto bonusView = neededClip(view_.get(), "bonuses");
    addCards_ = false;
    others_.clear();
    if (bonuses) {
        hasContent_ = true;
        if (playOn_) {
            if (price > 0)
                playOn_->showPrice(loc("no_turns_dialog_button_label"), price);
            else
                playOn_->showLabel(loc("no_turns_dialog_button_free"));
        }
        for (const GameBonusPtr& bonus : *bonuses) {
            if (!bonus) continue;
            if (bonus->type() == GameBonus::ADD_CARDS)
                addCards_ = true;
            else
                others_.push_back(bonus);
        }
        std::string frame;
        if (!others_.empty()) frame = others_.size() == 1 ? "one_bonus" : "some_bonuses";
        if (addCards_) frame = frame.empty() ? "add_cards" : "add_cards_" + frame;
        bonusFrame_ = frame;
        // Neither extra cards nor a bonus card: the view keeps what it shows.
        if (bonusView && !frame.empty()) bonusView->gotoAndStop(frame);
        if (others_.size() > 0) fillSlot("card_1", others_[0]);
        if (others_.size() > 1) fillSlot("card_2", others_[1]);
    } else {
        hasContent_ = false;
        if (playOn_) playOn_->showLabel(loc("no_turns_dialog_button_label_use"));
        bonusFrame_ = "one_bonus";
        if (bonusView) bonusView->gotoAndStop(bonusFrame_);
        fillSlot("card_1", nullptr);
    }
    LocalizationStarling::translateResources(mainMovieClip_.get());
}

void NoTurnsDialog::fillSlot(const std::string& name, const GameBonusPtr& bonus) {
    auto slot = neededClip(view_.get(), "bonuses." + name);
    if (!slot) return;
    if (display::DisplayObject* emitter = ArtContract::part(slot.get(), "card_emitter")) emitter->setAlpha(0);
    const std::string type = bonus ? bonus->type() : std::string(GameBonus::WILD_CARD);
    slot->gotoAndStop(type);
    if (type != GameBonus::WILD_CARD) return;
    if (auto wild = SMovieClip::create("NoTurnsWildCard")) {
        wild->stop(true);
        LocalizationStarling::translateResources(wild.get());
        wild->setScale(1.3f);
        slot->addChild(wild);
        wildCards_.push_back(wild);
    }
}

void NoTurnsDialog::onPlayOn() {
    PlayOnBonuses map;
    if (hasContent_) {
        const char* slots[] = {"card_1", "card_2"};
        for (std::size_t i = 0; i < others_.size() && i < 2; ++i) {
            CardSlotSnapshot snapshot;
            // The slots were told, if missing, when they were filled.
            if (auto slot = childClip(view_.get(), std::string("bonuses.") + slots[i]))
                if (display::DisplayObject* emitter = slot->part("card_emitter")) {
                    snapshot.globalMatrix = emitter->getTransformationMatrix(nullptr);
                    snapshot.globalBounds = emitter->getBounds(nullptr);
                }
            map.cards.emplace_back(others_[i], snapshot);
        }
    }
    if (auto playOn = onPlayOn_) playOn(map);
}

void NoTurnsDialog::scaleMainMovieClip(double gameWidth, double gameHeight) {
    mainMovieClip_->setScale(static_cast<float>(fittedHeight(gameWidth, gameHeight) / 1080));
}

void NoTurnsDialog::calculateMainMCPosition(const display::Rectangle& area, double, double gameHeight) {
    setupPosition(std::round(area.x + area.width / 2), std::round(gameHeight / 2));
}

void NoTurnsDialog::playShowAnimation(std::function<void()> completeCallback) {
    if (view_) GAFMCUtils::create(view_)->setDestroyer(destroyer_).playOnce();
    GAFMCUtils::create(mainMovieClip_)->setDestroyer(destroyer_).playOnce().then(std::move(completeCallback));
}

void NoTurnsDialog::destroy() {
    if (isDestroyed()) return;
    onPlayOn_ = nullptr;
    onFinish_ = nullptr;
    wildCards_.clear();
    StarlingDialog::destroy();
    destroyer_.destroy();
    view_.reset();
}

}  // namespace game
