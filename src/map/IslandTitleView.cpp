/*
 * Lays out an island's name and star count on a plate that stretches to fit them, with a row of
 * page dots that fade as the active island changes. setIslandTitle stores the island's number and
 * writes the count, then layout fetches the localized name, measures both texts and places
 * everything from left to right. A language change runs layout again with the stored number.
 * Missing clips or fields are tolerated: what depends on them is left out.
 */
#include "map/IslandTitleView.h"

#include "anim/MovieClip.h"
#include "core/localization/Localization.h"
#include "screen/stage3d/SMovieClip.h"
#include "screen/stage3d/StarlingEnv.h"
#include "display/Mesh.h"
#include "display/TextField.h"
#include "tween/TweenManager.h"

namespace game {

namespace {

constexpr const char* TITLE_KEY_PREFIX = "mobile_island_title_";

void fadeTo(const std::shared_ptr<display::DisplayObject>& dot, float alpha) {
    auto tweens = StarlingEnv::tweens();
    // Without a tween manager the dot takes its final alpha at once.
    if (!tweens) {
        dot->setAlpha(alpha);
        return;
    }
    std::weak_ptr<display::DisplayObject> weak = dot;
    tweens->to(dot, 0.4).prop(
        "alpha", [weak] { auto d = weak.lock(); return d ? d->alpha() : 0.0; },
        [weak](double v) { if (auto d = weak.lock()) d->setAlpha(float(v)); }, alpha);
}

// The width the text takes as drawn, or an estimate while no font draws it.
float textWidthOf(anim::ClipTextField* field) {
    if (!field) return 0;
    if (auto* drawn = dynamic_cast<display::TextField*>(field->renderer().get())) {
        const auto bounds = drawn->textBounds();
        if (bounds.width > 0) return bounds.width;
    }
    // Takes an average character as 0.55 of the font size: ten characters at size 20 come to 110.
    return float(field->text().size() * field->settings().format.size * 0.55);
}

}  // namespace

IslandIndicatorView::IslandIndicatorView(int numIslands) {
    setTouchable(false);
    for (int i = 0; i < numIslands; ++i) {
        auto dot = SMovieClip::create(DOT_TIMELINE, false);
        // Stops at the first dot that cannot be made, so the row has no gaps and an index always
        // matches its place.
        if (!dot) break;
        dot->setX(float(i) * INDENT);
        dot->setAlpha(0.5f);
        addChild(dot);
        dots_.push_back(dot);
    }
    // Centres the row on its origin: with five dots the pivot lies two indents from the first one.
    if (!dots_.empty()) setPivotX(float(dots_.size() - 1) * INDENT / 2);
}

void IslandIndicatorView::activate(int id) {
    if (lastActive_ >= 0) fadeTo(dots_[lastActive_], 0.5f);
    // An id outside the row lights no dot; the one lit before has already been told to dim.
    if (id >= 0 && id < int(dots_.size())) {
        lastActive_ = id;
        fadeTo(dots_[id], 1.0f);
    } else {
        lastActive_ = -1;
    }
}

float IslandIndicatorView::dotAlpha(int id) const { return id >= 0 && id < int(dots_.size()) ? dots_[id]->alpha() : 0; }

IslandTitleView::IslandTitleView(std::shared_ptr<anim::MovieClip> view, int numCatalogueIslands) : view_(std::move(view)) {
    if (!view_) return;
    if (view_->numChildren() > 0) bg_ = view_->getChildAt(0).get();
    if (bg_) {
        // At least 1, because layout divides by it.
        bgOriginalWidth_ = std::max(1.0f, bg_->width());
        if (auto* image = dynamic_cast<display::Image*>(bg_)) {
            const float h = image->height() / std::max(0.001f, image->scaleY());
            // Keeps borders of 30 at the sides and 15 above and below unstretched: a plate of 200
            // by 80 leaves a middle of 140 by 50 to scale.
            image->setScale9Grid(display::Rectangle{30, 15, bgOriginalWidth_ - 60, h - 30});
        }
    }
    // The page dots run along the plate's lower edge, under the name, so they stay
    // off the island's level marks above the plate.
    indicator_ = std::make_shared<IslandIndicatorView>(numCatalogueIslands);
    indicator_->setY(DOTS_Y);
    view_->addChild(indicator_);
    Localization::addListener(this);
}

// The view is registered by plain pointer, so it has to leave the listeners before it goes.
IslandTitleView::~IslandTitleView() { Localization::removeListener(this); }

void IslandTitleView::setIslandTitle(int index, int currentStars, int maxStars) {
    index_ = index;
    // The count is written before layout, which measures it to size the plate.
    if (auto* content = view_ ? view_->clip("content") : nullptr)
        if (auto* stars = content->textField("stars")) stars->setText(std::to_string(currentStars) + "/" + std::to_string(maxStars));
    layout();
}

void IslandTitleView::layout() {
    auto* content = view_ ? view_->clip("content") : nullptr;
    if (!content) return;
    auto* label = content->textField("label");
    auto* stars = content->textField("stars");
    auto* star = content->part("star");
    // Both texts are required; the star picture is optional.
    if (!label || !stars) return;
    // One name per island, "mobile_island_title_" and its number.
    const std::string key = std::string(TITLE_KEY_PREFIX) + std::to_string(index_);
    label->setText(loc(key));
    const float labelWidth = textWidthOf(label);
    label->setFieldSize(labelWidth + 5, label->fieldHeight());
    label->setX(LABEL_PADDING);
    stars->setX(label->x() + labelWidth + LABEL_PADDING);
    const float starsWidth = textWidthOf(stars);
    // The count's box holds its text, as the name's does: "36/54" is wider than "0/54".
    stars->setFieldSize(starsWidth + 5, stars->fieldHeight());
    // The width grows as parts are placed. For a count 40 wide it is stars->x() + 50; a star 20
    // wide starts at stars->x() + 45 and makes it stars->x() + 75.
    float width = stars->x() + starsWidth + 10;
    if (star) {
        star->setX(stars->x() + starsWidth + 5);
        star->setY(-label->y() + float(label->fieldHeight() - star->height()) / 2 - 5 + label->y());
        width = star->x() + star->width() + 10;
    }
    content->setX(-width / 2);
    content->setY(-89);
    // The plate spans the page dots too.
    if (indicator_ && indicator_->dotCount() > 0)
        width = std::max(width, float(indicator_->dotCount() - 1) * IslandIndicatorView::INDENT + 60);
    if (bg_) {
        // Scaled from the original width, not the current one, so repeated layouts do not
        // compound: a width of 300 over an original 200 gives a scale of 1.5 and x = -150.
        bg_->setScaleX(width / bgOriginalWidth_);
        bg_->setX(-width / 2);
    }
}

void IslandTitleView::setActiveIsland(uint32_t id) {
    // Islands count from 1 and dots from 0, so island 1 lights dot 0, and id 0 becomes -1, which
    // lights none.
    if (indicator_) indicator_->activate(int(id) - 1);
}

void IslandTitleView::localizationUpdate() { layout(); }

std::string IslandTitleView::titleText() const {
    auto* content = view_ ? view_->clip("content") : nullptr;
    auto* label = content ? content->textField("label") : nullptr;
    return label ? label->text() : std::string();
}

std::string IslandTitleView::starsText() const {
    auto* content = view_ ? view_->clip("content") : nullptr;
    auto* stars = content ? content->textField("stars") : nullptr;
    return stars ? stars->text() : std::string();
}

float IslandTitleView::plateWidth() const { return bg_ ? bg_->width() : 0; }

}  // namespace game
