#include "dialogs/expert_levels/ExpertItems.h"

#include "core/localization/Localization.h"
#include "dialogs/utils/ClipHelpers.h"
#include "display/ColorMatrixFilter.h"
#include "display/TouchEvent.h"
#include "graphics/tooltip/TooltipOverlay.h"
#include "screen/stage3d/GAFMCUtils.h"
#include "screen/stage3d/SMovieClip.h"

namespace game {

BaseExpertItem::BaseExpertItem(const std::string& clipName) : clip_(std::make_shared<SMovieClip>(clipName)) {
    clip_->setName(clipName);
    clip_->stop(true);
    clip_->gotoAndStop(1);
}

BaseExpertItem::~BaseExpertItem() = default;

void BaseExpertItem::makeButton(const std::string& path) {
    auto target = path.empty() ? clip_ : neededClip(clip_.get(), path);
    if (!target) return;
    button_ = std::make_shared<GameButton>(target, "content", !path.empty());
    button_->setSelectHandler([this] { click(); });
    destroyer_.addChild(button_);
}

void BaseExpertItem::setClickable(bool value) {
    clickable_ = value;
    if (button_) button_->setEnabled(value);
    if (!value && clip_) clip_->setUseHandCursor(false);
}

void BaseExpertItem::click() {
    if (!clickable()) return;
    // The handler may destroy this item (a pack opens its levels): a copy runs.
    auto handler = handler_;
    if (handler) handler();
}

void BaseExpertItem::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    handler_ = nullptr;
    if (button_) button_->clearSelectHandler();
    // The button itself stays until the item goes: its click may be what destroys the item.
    destroyer_.destroy();
}

ExpertPackItem::ExpertPackItem(uint32_t firstOrdinal, uint32_t lastOrdinal, bool locked)
    : BaseExpertItem(locked ? CLIP_LOCKED : CLIP), locked_(locked) {
    setNeededText(clip_.get(), "view.interval.label.tf",
                  std::to_string(firstOrdinal) + "-" + std::to_string(lastOrdinal));
    if (auto view = neededClip(clip_.get(), "view")) {
        view->stop(true);
        view->gotoAndStop(1);
    }
    if (locked) {
        setClickable(false);
        clip_->setTouchable(true);
        TooltipOverlay::registerTooltip(clip_.get(), loc(TOOLTIP_KEY), 0, 0, -12);
        return;
    }
    makeButton("");
    hover_ = clip_->addEventListener(display::DisplayEvent::TOUCH, [this](runtime::Event& e) { onTouch(e); });
}

std::string ExpertPackItem::intervalText() const {
    auto* field = childText(clip_.get(), "view.interval.label.tf");
    return field ? field->text() : std::string();
}

void ExpertPackItem::onTouch(runtime::Event& event) {
    auto& e = static_cast<display::TouchEvent&>(event);
    const bool over = e.getTouch(clip_.get()) != nullptr;
    if (over == hovered_) return;
    hovered_ = over;
    auto view = childClip(clip_.get(), "view");
    if (!view) return;
    if (over) {
        view->gotoAndStop(1);
        GAFMCUtils::create(view)->setDestroyer(destroyer_).playOnce();
    } else {
        view->stop(true);
        view->gotoAndStop(1);
    }
}

void ExpertPackItem::destroy() {
    if (hover_ && clip_) clip_->removeEventListener(hover_);
    hover_ = 0;
    if (locked_ && clip_) TooltipOverlay::unregisterTooltip(clip_.get());
    BaseExpertItem::destroy();
}

ExpertLevelItem::ExpertLevelItem(uint32_t levelId, uint32_t ordinal, const LevelStars& stars, Kind kind)
    : BaseExpertItem(CLIP), levelId_(levelId), ordinal_(ordinal), kind_(kind) {
    auto view = neededClip(clip_.get(), "view");
    if (view) {
        view->stop(true);
        view->gotoAndStop(kind == Kind::Current ? 2 : 1);
    }
    makeButton("view.item");
    if (button()) button()->setLabel("level", std::to_string(ordinal));
    // The medallion of the current level is gold.
    if (auto plate = neededClip(clip_.get(), "view.item.content.plate")) {
        plate->stop(true);
        plate->gotoAndStop(kind == Kind::Current ? 2 : 1);
    }
    const std::array<bool, 3> won = {stars.first(), stars.second(), stars.third()};
    for (int i = 0; i < 3; ++i) {
        anim::MovieClip* part = ArtContract::clip(clip_.get(), "view.star_" + std::to_string(i));
        if (!part) continue;
        part->stop(true);
        part->gotoAndStop(won[std::size_t(i)] ? 2 : 1);
        if (kind == Kind::Locked) part->setVisible(false);
    }
    if (kind == Kind::Locked) {
        setClickable(false);
        clip_->setFilter(std::make_shared<display::ColorMatrixFilter>(EXPERT_SEPIA_MATRIX));
    }
}

anim::MovieClip* ExpertLevelItem::star(int index) const {
    return dynamic_cast<anim::MovieClip*>(clip_->partByPath("view.star_" + std::to_string(index)));
}

}  // namespace game
