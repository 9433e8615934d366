#pragma once

namespace game {

// The level's scenery as the game layer drives it: its animation pauses while
// a dialog is over the level and resumes afterwards, and the layer destroys it
// after its own teardown.
class ISceneryView {
public:
    virtual ~ISceneryView() = default;
    virtual void pause() = 0;
    virtual void unpause() = 0;
    virtual void destroy() = 0;
};

}  // namespace game
