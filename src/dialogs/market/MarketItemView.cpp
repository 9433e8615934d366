#include "dialogs/market/MarketItemView.h"

#include <cmath>

#include "anim/ClipParts.h"
#include "dialogs/market/MarketTexts.h"
#include "dialogs/utils/ClipHelpers.h"

namespace game {

namespace {
void setVisible(anim::MovieClip* parent, const char* name, bool visible) {
    if (!parent) return;
    if (auto* part = parent->part(name)) part->setVisible(visible);
}
void setText(anim::MovieClip* parent, const char* name, const std::string& text) {
    if (!parent) return;
    if (auto* field = parent->textField(name)) field->setText(text);
}
}  // namespace

MarketItemView::MarketItemView(std::shared_ptr<anim::MovieClip> clip, int index, BuyCallback buy,
                               bool hidePriceInBigSlots)
    : clip_(std::move(clip)), index_(index), buy_(std::move(buy)), hidePriceInBigSlots_(hidePriceInBigSlots) {
    if (!clip_) return;
    clip_->stop(true);
    clip_->setVisible(false);
    if (auto* count = ArtContract::part(clip_.get(), "count")) countY_ = count->y();
    restFrames();
    button_ = std::make_shared<GameButton>(clip_, "");
    button_->setSelectHandler([this] {
        if (code_ && buy_) buy_(*code_);
    });
}

MarketItemView::~MarketItemView() { destroy(); }

void MarketItemView::restFrames() {
    if (!clip_) return;
    if (auto* gold = clip_->clip("gold_icon")) gold->gotoAndStop(std::min(index_ + 1, std::max(1, gold->totalFrames())));
}

void MarketItemView::show(const Product& product) {
    if (!clip_) return;
    restFrames();
    code_ = product.code();
    clip_->setVisible(true);
    // Every slot shows its coins and price; its marks and badges vary with the slot.
    setNeededText(clip_.get(), "count", markettext::groupedCount(product.pack().coins));
    const bool priced = !(big() && hidePriceInBigSlots_);
    setNeededText(clip_.get(), "price", priced ? markettext::priceText(product.price()) : std::string());
    valuedParts_ = {"count"};
    if (priced) valuedParts_.push_back("price");
    const double profit = product.percent();
    const bool hasProfit = std::isfinite(profit) && profit != 0;
    setVisible(clip_.get(), "bonus", hasProfit);
    if (hasProfit) {
        // Appended, not joined to a literal: GCC 12 warns of an overlapping copy there.
        std::string text = "+";
        text += std::to_string(static_cast<long long>(std::llround(profit)));
        text += '%';
        // The badge is a plate with its label, or the label alone.
        anim::MovieClip* badge = clip_->clip("bonus");
        if (badge)
            setText(badge, "label", text);
        else setText(clip_.get(), "bonus", text);
        valuedParts_.push_back(badge ? "bonus.label" : "bonus");
    }
    setVisible(clip_.get(), "best_value", product.profitable());
    setVisible(clip_.get(), "popular", product.hit());
    const bool hasOld = product.oldCount() != 0;
    anim::MovieClip* old = clip_->clip("old");
    if (old) {
        old->setVisible(hasOld);
        if (hasOld) {
            anim::ClipTextField* count = old->textField("count");
            if (count) {
                count->setText(markettext::groupedCount(product.oldCount()));
                valuedParts_.push_back("old.count");
                if (auto* line = old->part("line")) {
                    // The strike line spans the text and a little more.
                    const double width = count->textWidth() + 5;
                    line->setWidth(static_cast<float>(width));
                    line->setX(static_cast<float>(count->x() + (count->fieldWidth() - width) / 2));
                }
            }
        }
    }
    if (auto* count = clip_->part("count"))
        count->setY(!big() && !hasOld ? COUNT_LOW_Y : countY_);
}

void MarketItemView::clear() {
    code_.reset();
    valuedParts_.clear();
    if (!clip_) return;
    clip_->setVisible(false);
    for (const char* mark : {"bonus", "best_value", "popular", "old"}) setVisible(clip_.get(), mark, false);
}

void MarketItemView::destroy() {
    if (button_) button_->destroy();
    button_.reset();
    buy_ = nullptr;
}

}  // namespace game
