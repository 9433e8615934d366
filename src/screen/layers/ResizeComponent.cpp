/*
 * Repositions registered display objects when the window's proportions change. Three shared static
 * sizes drive the arithmetic: the default (design) size, the current size in design units and the
 * screen size in pixels. Their setters only store numbers; objects move when an entry is added or
 * update runs, both through alignItem. Each entry remembers a default position, from which
 * alignItem works out the new one. The UI and island variants reuse that placement and add
 * scaling.
 */
#include "screen/layers/ResizeComponent.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "screen/layers/SizeManager.h"

namespace game {

const Size ResizeComponent::FULL_HD{1920, 1080};
const Size ResizeComponent::WEB{870, 670};
double ResizeComponent::defaultScreenWidth_ = 870;
double ResizeComponent::defaultScreenHeight_ = 670;
double ResizeComponent::currentWidth_ = 870;
double ResizeComponent::currentHeight_ = 670;
double ResizeComponent::screenWidth_ = 870;
double ResizeComponent::screenHeight_ = 670;

namespace {
// Truncates toward zero, so 821.9 becomes 821 and -3.7 becomes -3.
double whole(double v) { return std::trunc(v); }
}  // namespace

// With a default height of 670, a current height of 1005 and a screen 1005 pixels high, this gives
// 1005 * 670 / 1005 = 670.
double ResizeComponent::designPixelHeight() {
    // A window taller than the design shape shows the design height in part of
    // its height; the edges still lie at the window's sides.
    if (currentHeight_ > defaultScreenHeight_ + 0.5) return screenHeight_ * defaultScreenHeight_ / currentHeight_;
    return screenHeight_;
}

// ResizeItemData --------------------------------------------------------------

ResizeItemData::ResizeItemData(const std::shared_ptr<display::DisplayObject>& target, std::string align)
    : target_(target), key_(target.get()), align_(std::move(align)) {
    if (!target) throw std::invalid_argument("Resize Item target is not display object");
    // The default is wherever the object stands at registration, so place it before adding it.
    defaultPosition_ = {target->x(), target->y()};
}

ResizeItemData::ResizeItemData(const std::shared_ptr<vector::DisplayObject>& target, std::string align)
    : classicTarget_(target), key_(target.get()), align_(std::move(align)) {
    if (!target) throw std::invalid_argument("Resize Item target is not display object");
    defaultPosition_ = {target->x(), target->y()};
}

// Targets are held weakly and each constructor fills just one of the two pointers; an object that
// is already gone is skipped.
void ResizeItemData::setTargetPosition(double x, double y) {
    if (auto t = target_.lock()) {
        t->setX(static_cast<float>(x));
        t->setY(static_cast<float>(y));
    }
    if (auto t = classicTarget_.lock()) {
        t->setX(static_cast<float>(x));
        t->setY(static_cast<float>(y));
    }
}

void ResizeItemData::setTargetScale(double scale) {
    if (auto t = target_.lock()) t->setScale(static_cast<float>(scale));
    if (auto t = classicTarget_.lock()) {
        t->setScaleX(static_cast<float>(scale));
        t->setScaleY(static_cast<float>(scale));
    }
}

display::Point ResizeItemData::position() const {
    if (auto t = target_.lock()) return {t->x(), t->y()};
    if (auto t = classicTarget_.lock()) return {t->x(), t->y()};
    return {};
}

// An empty align matches every entry of the target; otherwise the align must match too. The key is
// only compared, never dereferenced, so it may outlive the object.
bool ResizeItemData::compare(const void* target, const std::string& align) const {
    return key_ == target && (align.empty() || align == align_);
}

void ResizeItemData::destroy() {
    target_.reset();
    classicTarget_.reset();
    key_ = nullptr;
    defaultPosition_ = {};
}

// ResizeComponent -------------------------------------------------------------

ResizeComponent::ResizeComponent(const Size* defaultSize) : defaultComponentSize_(defaultSize ? *defaultSize : WEB) {
    SizeManager::registerResizeComponent(this);
}

ResizeComponent::~ResizeComponent() { SizeManager::unregisterResizeComponent(this); }

void ResizeComponent::setDefaultSize(double width, double height) {
    defaultScreenWidth_ = width;
    defaultScreenHeight_ = height;
    // Also resets the current size, so a differing current size has to be set after this call.
    setCurrentSize(width, height);
}

void ResizeComponent::setCurrentSize(double width, double height) {
    currentWidth_ = width;
    currentHeight_ = height;
}

void ResizeComponent::setScreenSize(double width, double height) {
    screenWidth_ = width;
    screenHeight_ = height;
}

// Rounded to one decimal: 1920 by 1080 gives 1.8, and 870 by 670 gives 1.3.
double ResizeComponent::aspectRatio() {
    if (screenHeight_ == 0) return 0;
    return std::round(screenWidth_ / screenHeight_ * 10) / 10;
}

void ResizeComponent::addItemAlign(const std::shared_ptr<display::DisplayObject>& item, const std::string& align) {
    if (!destroyed_) add(std::make_unique<ResizeItemData>(item, align));
}

void ResizeComponent::addItemAlign(const std::shared_ptr<vector::DisplayObject>& item, const std::string& align) {
    if (!destroyed_) add(std::make_unique<ResizeItemData>(item, align));
}

void ResizeComponent::add(std::unique_ptr<ResizeItemData> entry) {
    // The reference is taken before the move and stays valid, because the entry lives on the heap
    // and only its pointer changes hands.
    ResizeItemData& added = *entry;
    items_.push_back(std::move(entry));
    alignItem(added);
}

void ResizeComponent::removeItemAlign(const void* item, const std::string& align) {
    items_.erase(std::remove_if(items_.begin(), items_.end(),
                                [&](const std::unique_ptr<ResizeItemData>& e) { return e->compare(item, align); }),
                 items_.end());
}

void ResizeComponent::setItemDefault(const void* item, const display::Point& position) {
    for (auto& e : items_)
        if (e->key() == item) {
            // Only the first entry of the object changes, and it takes effect at the next
            // alignment.
            e->setDefaultPosition(position);
            return;
        }
}

void ResizeComponent::update() {
    if (beforeUpdate) beforeUpdate();
    for (std::size_t i = 0; i < items_.size(); ++i) {
        // When chained, a repeated object starts from the position its nearest earlier entry has
        // just produced, so a horizontal and a vertical align can combine. Unchained, each entry
        // starts from its own stored default and the last one decides both axes.
        if (chained_)
            for (std::size_t j = i; j-- > 0;)
                if (items_[j]->key() == items_[i]->key()) {
                    items_[i]->setDefaultPosition(items_[j]->position());
                    break;
                }
        alignItem(*items_[i]);
    }
    if (afterUpdate) afterUpdate();
}

void ResizeComponent::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    SizeManager::unregisterResizeComponent(this);
    for (auto& item : items_) item->destroy();
    items_.clear();
}

void ResizeComponent::alignItem(ResizeItemData& item) {
    const display::Point d = item.defaultPosition();
    const Size& c = defaultComponentSize_;
    const double sw = screenWidth_, sh = screenHeight_;
    // r and q relate the component's height to the pixels of the design height.
    const double ph = designPixelHeight();
    // For a component height of 670 and a design height of 1340 pixels, r is 2 and q is 0.5. Zero
    // heights fall back to 1 instead of dividing.
    const double r = c.height() > 0 ? ph / c.height() : 1;
    const double q = ph > 0 ? c.height() / ph : 1;
    // Both axes start at the default, so an align that matches no branch leaves the item there.
    double x = d.x, y = d.y;
    const std::string& a = item.align();
    if (a == CENTER) {
        x = whole(currentWidth_ / 2 - (defaultScreenWidth_ / 2 - d.x));
        y = whole(currentHeight_ / 2 - (defaultScreenHeight_ / 2 - d.y));
    } else if (a == CENTER_VERTICAL) {
        y = whole((sh / 2 - (c.height() / 2 - d.y)) * q);
    } else if (a == CENTER_HORIZONTAL) {
        // The offset from the centre shrinks with r but never grows. With r 2, q 0.5, a component
        // width of 870, a screen width of 1740 and x 535, this gives (870 + 100) * 0.5 = 485;
        // SELF_CENTER_HORIZONTAL scales the offset fully and gives 535.
        x = whole((sw / 2 - (c.width() / 2 - d.x) * std::min(r, 1.0)) * q);
    } else if (a == SELF_CENTER_HORIZONTAL) {
        x = whole((sw / 2 - (c.width() / 2 - d.x) * r) * q);
    } else if (a == RIGHT) {
        x = whole((sw - (c.width() - d.x) * std::min(r, 1.0)) * q);
    } else if (a == BOTTOM && sh > ph + 0.5) {
        // A window taller than the design shape: the item keeps its distance from the bottom edge.
        y = whole(d.y + sh * q - c.height());
    }
    item.setTargetPosition(x, y);
}

// ResizeUIComponent -----------------------------------------------------------

void ResizeUIComponent::alignItem(ResizeItemData& item) {
    ResizeComponent::alignItem(item);
    const Size& c = defaultComponentSize();
    const double ph = designPixelHeight();
    if (!(ph > c.height())) return;
    // Shrinks the item as the design height grows: 670 over 1340 gives 0.5. A BOTTOM item at y 600
    // on a 1340 pixel screen then lands at (1340 - 70) * 0.5 = 635.
    const double s = c.height() / ph;
    item.setTargetScale(s);
    const display::Point d = item.defaultPosition();
    // Read back after the base placement, so an axis not recomputed below keeps the base result.
    display::Point p = item.position();
    double x = p.x, y = p.y;
    const std::string& a = item.align();
    if (a == LEFT) x = d.x * s;
    if (a == TOP) y = d.y * s;
    if (a == BOTTOM) y = std::trunc((screenHeight_ - (c.height() - d.y)) * s);
    item.setTargetPosition(x, y);
}

// ResizeIslandComponent -------------------------------------------------------

double ResizeIslandComponent::getScale() {
    // Equal current and default widths give v 0.9 and a scale of 1; a current width of 1200
    // against 870 gives about 1.24, capped at 1.15.
    const double v = currentWidth_ * 0.9 / defaultScreenWidth_;
    if (v > 1.15) return 1.15;
    if (v < 1) return 1 + v - 0.9;
    return v;
}

void ResizeIslandComponent::alignItem(ResizeItemData& item) {
    // The scale depends on the shared widths alone, and the base call writes only the position, so
    // neither overwrites the other.
    item.setTargetScale(getScale());
    ResizeComponent::alignItem(item);
}

}  // namespace game
