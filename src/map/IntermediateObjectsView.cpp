/*
 * Builds decor clips from a JSON list and sorts them into a base layer and a cloud layer by depth.
 * setScreenVisible and setLocked each store their own flag and consult the other's, so they
 * restart the clips only when the view is both visible and unlocked; play itself checks neither.
 * Entries without a string id, or whose clip cannot be made, are skipped.
 */
#include "map/IntermediateObjectsView.h"

#include "anim/MovieClip.h"
#include "screen/stage3d/SMovieClip.h"

namespace game {

std::shared_ptr<anim::MovieClip> IntermediateObjectFactory::create(const std::string& id) const {
    return SMovieClip::create("Intermediate_" + id, false);
}

IntermediateObjectsView::IntermediateObjectsView(const IntermediateObjectFactory& factory, const runtime::Json& config) {
    setTouchable(false);
    baseContainer_ = std::make_shared<display::Sprite>();
    cloudsContainer_ = std::make_shared<display::Sprite>();
    addChild(baseContainer_);
    addChild(cloudsContainer_);
    if (!config.is_array()) return;
    for (const auto& entry : config) {
        if (!entry.is_object() || !entry.contains("id") || !entry["id"].is_string()) continue;
        auto piece = factory.create(entry["id"].get<std::string>());
        if (!piece) continue;
        const double x = entry.value("x", 0.0), y = entry.value("y", 0.0), z = entry.value("z", 0.0);
        piece->setX(float(x));
        piece->setY(float(y));
        piece->setAlpha(float(entry.value("alpha", 1.0)));
        movieClips_.push_back(piece);
        // Only pieces with a positive z follow the parallax; their configured position is kept as
        // the resting point.
        if (z > 0) {
            cloudsContainer_->addChild(piece);
            parallaxObjects_.push_back({piece, x, y, z});
        } else {
            baseContainer_->addChild(piece);
        }
    }
}

void IntermediateObjectsView::setScreenVisible(bool value) {
    setVisible(value);
    isScreenVisible_ = value;
    if (value && !isLocked_)
        play();
    else
        stop();
}

void IntermediateObjectsView::play() {
    for (auto& clip : movieClips_) clip->play(true);
}

void IntermediateObjectsView::stop() {
    for (auto& clip : movieClips_) clip->stop(true);
}

void IntermediateObjectsView::updateOffset(double dx, double dy) {
    for (auto& piece : parallaxObjects_) {
        // Counted from the resting point, so repeated updates do not add up: x0 = 100, dx = 50 and
        // z = 0.5 give 100 + 50 * 0.5 * 0.2 = 105.
        piece.object->setX(float(piece.x0 + dx * piece.z * 0.2));
        piece.object->setY(float(piece.y0 + dy * piece.z * 0.2));
    }
}

void IntermediateObjectsView::setLocked(std::shared_ptr<display::FragmentFilter> lockedFilter) {
    // Read before the filter is moved away on the next line.
    isLocked_ = lockedFilter != nullptr;
    baseContainer_->setFilter(std::move(lockedFilter));
    if (isLocked_)
        stop();
    else if (isScreenVisible_)
        play();
}

}  // namespace game
