#pragma once

#include <functional>
#include <memory>

#include "screen/stage3d/DestroyableSprite.h"

namespace anim {
class MovieClip;
}

namespace game {

class Destroyer;
class GAFMCUtils;
class ParticlesLookup;
struct OverlayServices;

// The victory character: a full-screen clip played once when a round is won,
// with the victory jingle over the paused music, two bursts of sparks that
// follow the clip's art and a good-game greeting. A touch on it ends it at
// once. At its end it calls its callback once and destroys itself (through
// the host's destroyer when it was given one).
class WinGirlAnimation : public DestroyableSprite {
public:
    static constexpr const char* WIN_SFX = "win_mp3";

    explicit WinGirlAnimation(std::function<void()> callback, std::shared_ptr<const OverlayServices> services = {});
    ~WinGirlAnimation() override;

    void setDestroyer(Destroyer* destroyer) { destroyer_ = destroyer; }
    void advanceTime(double seconds);
    void destroy() override;

    const std::shared_ptr<anim::MovieClip>& clip() const { return winAnimation_; }
    ParticlesLookup* particles1() const { return particlesLookup1_.get(); }
    ParticlesLookup* particles2() const { return particlesLookup2_.get(); }

private:
    void complete();
    void layout();
    uint64_t sizeWatch_ = 0;

    std::shared_ptr<anim::MovieClip> winAnimation_;
    std::shared_ptr<GAFMCUtils> animationUtils_;
    std::function<void()> callback_;
    std::unique_ptr<ParticlesLookup> particlesLookup1_, particlesLookup2_;
    Destroyer* destroyer_ = nullptr;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool completed_ = false;
};

}  // namespace game
