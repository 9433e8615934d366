/*
 * Loads an island's background resource and puts its animated clip on the GPU root. create()
 * starts the load, and onLoaded() builds the clip when it ends, or at once when there is no loader
 * or resource name.
 */
#include "map/MapIslandViewBg.h"

#include "anim/MovieClip.h"
#include "screen/stage3d/SMovieClip.h"
#include "graphics/starling/StarlingService.h"
#include "map/MapIslandViewDataContainer.h"
#include "map/MapServices.h"

namespace game {

std::shared_ptr<MapIslandViewBg> MapIslandViewBg::create(const runtime::Json& viewData) {
    auto bg = std::make_shared<MapIslandViewBg>(viewData);
    // Kept out of the constructor: onLoaded may run inside this call and needs a shared pointer to
    // the object to join the root.
    bg->load();
    return bg;
}

void MapIslandViewBg::load() {
    const std::string bad = viewData_.value("bad", std::string());
    std::weak_ptr<bool> alive = alive_;
    auto loaded = [this, alive] {
        if (!alive.expired()) onLoaded();
    };
    auto& services = MapServices::instance();
    if (services.loadResource && !bad.empty())
        services.loadResource(bad, loaded);
    else
        loaded();
}

MapIslandViewBg::~MapIslandViewBg() { alive_.reset(); }

void MapIslandViewBg::onLoaded() {
    // A load that ends after destroy(), or a second time, changes nothing.
    if (destroyed_ || mc_) return;
    mc_ = SMovieClip::create(MapIslandViewDataContainer::backgroundClipName(viewData_.value("bad", std::string())),
                             true);
    if (!mc_) return;
    mc_->play(true);
    addChild(mc_);
    if (auto self = sharedSelf()) StarlingService::instance().root().addChild(self);
}

void MapIslandViewBg::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    removeFromParent();
    if (mc_) {
        mc_->removeFromParent();
        mc_->dispose();
        mc_.reset();
    }
}

}  // namespace game
