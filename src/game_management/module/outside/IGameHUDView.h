#pragma once

namespace game {

// The round's HUD view as the outside-world service reads it.
class IGameHUDView {
public:
    virtual ~IGameHUDView() = default;
    virtual bool isVisible() const = 0;
};

}  // namespace game
