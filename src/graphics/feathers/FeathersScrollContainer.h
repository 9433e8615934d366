#pragma once

#include "graphics/feathers/ScrollBarPlacement.h"
#include "ui/ImageLoader.h"
#include "ui/List.h"
#include "ui/ScrollContainer.h"

namespace game {

// The library's scroll container with the game's placement of its bars.
class FeathersScrollContainer : public ui::ScrollContainer {
public:
    bool scaleScrollBars = false;
    bool scrollBarInside = true;
    std::string verticalScrollBarPosition = "right";

protected:
    void layoutChildren() override;
};

// The library's list with the game's placement of its bars; a sized bar
// leaves `scrollBarPadding` free at each end.
class FeathersList : public ui::List {
public:
    bool scrollBarInside = true;
    bool scaleScrollBars = false;
    int scrollBarPadding = 20;
    std::string verticalScrollBarPosition = "right";

protected:
    void layoutChildren() override;
};

// The one texture cache of the player photos' image loaders: room for 100.
class ImageLoaderTextureCache {
public:
    static ui::TextureCache& USER_PHOTO();
};

}  // namespace game
