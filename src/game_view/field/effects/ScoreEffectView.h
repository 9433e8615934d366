#pragma once

#include <cstdint>
#include <memory>

#include "core/destroyer/Destroyer.h"
#include "display/DisplayObjectContainer.h"

namespace game {

// One score popup: particles and the points with their streak line, both
// clips from the effect pools, played once and handed back.
class ScoreEffectView : public display::Sprite, public IDestroyable {
public:
    ScoreEffectView(int32_t value, uint32_t streak, bool surplus = false, bool goodGame = false);
    ~ScoreEffectView() override;
    void start();
    void destroy() override;

    // The streak line the popup shows, empty for none.
    static std::string streakText(uint32_t streak, bool surplus, bool goodGame);

private:
    int32_t value_;
    uint32_t streak_;
    bool surplus_, goodGame_;
    Destroyer destroyer_;
};

}  // namespace game
