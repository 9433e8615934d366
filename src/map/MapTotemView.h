#pragma once

#include <functional>
#include <memory>

#include "screen/stage3d/GAFMCUtils.h"
#include "screen/stage3d/GameButton.h"
#include "display/DisplayObjectContainer.h"

namespace game {

// The totem standing on a level mark: it rises the first time it is shown in
// a run, then idles in a loop and can be tapped, and plays its activation when
// the mini-game starts.
class ParticlesLookup;

class MapTotemView : public display::Sprite {
public:
    static constexpr const char* TIMELINE = "MapTotem";

    explicit MapTotemView(std::function<void()> onTotemHandler);
    ~MapTotemView() override;

    void show(std::function<void()> callback);
    void idle();
    void activate(std::function<void()> callback);
    void play();
    void pause();
    void dispose() override;

    bool tappable() const { return btn_ && btn_->enabled(); }

private:
    std::shared_ptr<anim::MovieClip> mc_;
    std::unique_ptr<GameButton> btn_;
    std::unique_ptr<AnimatorTool> animator_;
    std::unique_ptr<ParticlesLookup> particles_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
