#pragma once

#include <memory>
#include <string>

#include "anim/MovieClip.h"
#include "ui/Button.h"

namespace game {

// A controls-library button whose look is an animation clip with one frame
// per state: up 1, hover 2, down 3 (a clip of two frames: up and hover 1,
// down 2). A skin that is not a clip never changes with the state. The label
// shows in the clip's text part named `labelTF`, and nowhere else.
class FeathersButton : public ui::Button {
public:
    explicit FeathersButton(std::shared_ptr<display::DisplayObject> skin);

    const std::string& labelTF() const { return labelTF_; }
    void setLabelTF(std::string name);
    anim::MovieClip* clip() const { return mc_.get(); }
    // Disposes the skin clip, then the button.
    void dispose() override;

protected:
    void changeState(const std::string& state) override;
    void draw() override;

private:
    std::shared_ptr<anim::MovieClip> mc_;
    std::string labelTF_;
};

}  // namespace game
