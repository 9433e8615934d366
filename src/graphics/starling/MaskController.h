#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "anim/Animator.h"
#include "anim/Extensions.h"
#include "display/Mesh.h"
#include "runtime/Juggler.h"

namespace game {

// Pairs masks and masked containers by name over the whole program and, on
// every tick of the shared animator, clips each masked container to the
// rectangle its mask covers at that moment. The mask itself is never drawn.
//
// A record lives from the first registration of its name (as mask or as
// masked) until a mask of that name unregisters; the controller is an entry
// of the animator exactly while it holds a record.
class MaskController : public anim::IMaskController, public runtime::IAnimatable {
public:
    explicit MaskController(std::shared_ptr<anim::Animator> animator);
    ~MaskController() override;
    MaskController(const MaskController&) = delete;
    MaskController& operator=(const MaskController&) = delete;

    // The record of `name` takes `mask` as its mask, replacing an earlier one.
    void registerMask(display::DisplayObject* mask, const std::string& name) override;
    // Adds the container to the record of `name`; a new one gets a 10 by 10
    // white quad at its origin as its mask until the mask is seen on the stage.
    void registerMasked(display::Sprite* sprite, const std::string& name) override;
    // Ends the whole record of `name`, whichever object asks: every container
    // still in it is drawn whole again.
    void unregisterMask(display::DisplayObject* mask, const std::string& name) override;
    // The container leaves the record; its clip rectangle stays its mask.
    void unregisterMasked(display::Sprite* sprite, const std::string& name) override;

    void advanceTime(double seconds) override;

    bool hasRecord(const std::string& name) const { return records_.count(name) != 0; }
    bool registeredWithAnimator() const { return registered_; }

private:
    struct Masked {
        display::Sprite* sprite;
        std::shared_ptr<display::Quad> clip;
    };
    struct MaskData {
        std::string name;
        display::DisplayObject* mask = nullptr;
        std::vector<Masked> masked;
    };
    MaskData& record(const std::string& name);
    void destroyRecord(MaskData& data);

    std::weak_ptr<anim::Animator> animator_;
    std::map<std::string, std::shared_ptr<MaskData>> records_;
    std::vector<std::shared_ptr<MaskData>> list_;  // creation order
    bool registered_ = false;
};

}  // namespace game
