/*
 * Both layouts copy the container's public settings into a fresh ScrollBarPlacement on each pass,
 * so a changed setting takes effect at the next layout.
 */
#include "graphics/feathers/FeathersScrollContainer.h"

#include "ui/ImageLoader.h"

namespace game {

void FeathersScrollContainer::layoutChildren() {
    ScrollBarPlacement placement;
    placement.scaleScrollBars = scaleScrollBars;
    placement.scrollBarInside = scrollBarInside;
    placement.verticalScrollBarPosition = verticalScrollBarPosition;
    placement.layout(*this, viewPort_.get(), blocker_.get(), hBar_.get(), vBar_.get(), scrollBarDisplayMode);
}

void FeathersList::layoutChildren() {
    ScrollBarPlacement placement;
    placement.scaleScrollBars = scaleScrollBars;
    placement.scrollBarInside = scrollBarInside;
    placement.verticalScrollBarPosition = verticalScrollBarPosition;
    placement.scrollBarPadding = static_cast<float>(scrollBarPadding);
    // A bar with no length of its own is sized here even when scaleScrollBars is off; the plain
    // container keeps the default, which leaves such a bar alone.
    placement.sizeUnsetBars = true;
    placement.layout(*this, viewPort_.get(), blocker_.get(), hBar_.get(), vBar_.get(), scrollBarDisplayMode);
}

// The cache is built at the first call and then shared by later callers, who get a reference to
// the same object.
ui::TextureCache& ImageLoaderTextureCache::USER_PHOTO() {
    static ui::TextureCache cache(100);
    return cache;
}

}  // namespace game
