#pragma once

#include <memory>

#include "core/destroyer/IDestroyable.h"
#include "display/DisplayObjectContainer.h"
#include "runtime/Json.h"

namespace anim {
class MovieClip;
}

namespace game {

// The animated background of the classic island view. It loads the island's
// background resource, builds its clip once, plays it with every nested clip
// and stands on the GPU display root, beneath the classic tree.
class MapIslandViewBg : public display::Sprite, public IDestroyable {
public:
    // Makes the background and starts loading it.
    static std::shared_ptr<MapIslandViewBg> create(const runtime::Json& viewData);
    explicit MapIslandViewBg(const runtime::Json& viewData) : viewData_(viewData) {}
    ~MapIslandViewBg() override;

    // Only the flag changes.
    void lock() { locked_ = true; }
    void unlock() { locked_ = false; }
    bool locked() const { return locked_; }
    const std::shared_ptr<anim::MovieClip>& mc() const { return mc_; }
    const runtime::Json& viewData() const { return viewData_; }
    void destroy() override;

private:
    void load();
    void onLoaded();

    runtime::Json viewData_;
    bool locked_ = false, destroyed_ = false;
    std::shared_ptr<anim::MovieClip> mc_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
